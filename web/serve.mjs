// A static server for the built site, on 127.0.0.1 only: scripts/web.sh
// serves the page with it, and the browser tests start and stop their own.
// Any web site the player has open can send it requests: a bad one is
// answered 400 and the server goes on.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

function answer(response, status, text) {
  response.writeHead(status, { 'Content-Type': TYPES['.txt'] }).end(text);
}

// The request's path, decoded; null when it cannot name a file.
function requestedPath(request) {
  try {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    return path.includes('\0') ? null : path;
  } catch {
    return null;  // a broken %-escape, or no address at all
  }
}

async function checkFolder(root) {
  let info;
  try {
    info = await stat(root);
  } catch {
    throw new Error(`cannot serve ${root}: no such folder (bash scripts/web.sh --build-only builds the site)`);
  }
  if (!info.isDirectory()) throw new Error(`cannot serve ${root}: not a folder`);
}

// Serves the files under root (and extra: url path -> text, or a function
// that answers, for what the tests make); port 0 takes a free one. Resolves
// to { url, close }; rejects with one line when root is not a folder or the
// port cannot be had.
export async function serve(root, { port = 0, extra = new Map() } = {}) {
  await checkFolder(root);
  const folder = resolve(root);
  const base = folder.endsWith(sep) ? folder : folder + sep;

  async function respond(request, response) {
    const path = requestedPath(request);
    if (path === null) {
      answer(response, 400, 'bad request');
      return;
    }
    if (extra.has(path)) {
      const body = extra.get(path);
      if (typeof body === 'function') body(response);
      else answer(response, 200, body);
      return;
    }
    const file = normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(base)) {
      answer(response, 403, 'forbidden');
      return;
    }
    let body;
    try {
      body = await readFile(file);
    } catch {
      answer(response, 404, 'not found');
      return;
    }
    response.writeHead(200, {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    response.end(body);
  }

  const server = createServer((request, response) => {
    respond(request, response).catch(() => {
      if (!response.headersSent) answer(response, 500, 'server error');
      else response.destroy();
    });
  });
  return new Promise((done, reject) => {
    server.once('error', (e) => reject(new Error(`cannot serve at 127.0.0.1:${port}: ${e.message}`)));
    server.listen(port, '127.0.0.1', () => {
      done({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((closed) => { server.closeAllConnections(); server.close(closed); }),
      });
    });
  });
}

// A port as the command line gives it: a whole number up to 65535 (0 takes
// a free one); null otherwise.
function portOf(text) {
  if (!/^[0-9]{1,5}$/.test(text)) return null;
  const port = Number(text);
  return port <= 65535 ? port : null;
}

// node serve.mjs ROOT [PORT]: serve until interrupted. A missing folder or a
// port that cannot be had is one line and exit code 1.
if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root, portText = '8080', ...rest] = process.argv.slice(2);
  if (!root || rest.length > 0) {
    console.error('usage: node web/serve.mjs ROOT [PORT]');
    process.exit(2);
  }
  const port = portOf(portText);
  if (port === null) {
    console.error(`web: port '${portText}' is not a number from 0 to 65535`);
    process.exit(1);
  }
  try {
    const { url } = await serve(root, { port });
    console.log(`Kelvomar is at ${url} (Ctrl+C stops the server)`);
  } catch (e) {
    console.error(`web: ${e.message}`);
    process.exit(1);
  }
}
