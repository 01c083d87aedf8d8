// A static server for the built site, on 127.0.0.1 only: scripts/web.sh
// serves the page with it, and the browser tests start and stop their own.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
};

// Serves the files under root (and extra: url path -> text, for scripts the
// tests make); port 0 takes a free one. Resolves to { url, close }.
export function serve(root, { port = 0, extra = new Map() } = {}) {
  const base = normalize(root) + sep;
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (extra.has(path)) {
      response.writeHead(200, { 'Content-Type': TYPES['.txt'] });
      response.end(extra.get(path));
      return;
    }
    const file = normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(base)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': TYPES['.txt'] }).end('not found');
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}

// node serve.mjs ROOT [PORT]: serve until interrupted.
if (process.argv[1] && import.meta.url.endsWith(process.argv[1].split(sep).pop())) {
  const [root, port = '8080'] = process.argv.slice(2);
  try {
    const { url } = await serve(root, { port: Number(port) });
    console.log(`Kelvomar is at ${url} (Ctrl+C stops the server)`);
  } catch (e) {
    console.error(`web: cannot serve at 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  }
}
