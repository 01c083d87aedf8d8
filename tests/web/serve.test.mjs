// The local web server (web/serve.mjs) as a player runs it, by real
// requests: a bad request is answered and the server goes on; a bad root
// folder or port is one line and exit code 1.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { once } from 'node:events';

import { scratch } from './browser.mjs';

const server = resolve(import.meta.dirname, '../../web/serve.mjs');

// The status and body of a GET for a raw path, sent as it is written.
function get(url, path) {
  return new Promise((done, fail) => {
    const { hostname, port } = new URL(url);
    request({ hostname, port, path }, (response) => {
      let body = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => done({ status: response.statusCode, body }));
    }).on('error', fail).end();
  });
}

// The server as a running process; resolves to { url, stop }.
async function startServer(...args) {
  const child = spawn(process.execPath, [server, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  child.stdout.setEncoding('utf8');
  while (!/http:\S+\//.test(out)) {
    const [chunk] = await Promise.race([
      once(child.stdout, 'data'),
      once(child, 'exit').then(([code]) => { throw new Error(`the server exited with ${code}`); }),
    ]);
    out += chunk;
  }
  const url = out.match(/http:\S+\//)[0];
  return {
    url,
    child,
    async stop() {
      child.kill();
      await once(child, 'exit');
    },
  };
}

// Runs the server expecting it to refuse at once: its exit code and lines.
function refusal(...args) {
  return new Promise((done) => {
    execFile(process.execPath, [server, ...args], { timeout: 10000 }, (error, stdout, stderr) => {
      done({ code: error ? error.code : 0, stdout, lines: stderr.split('\n').filter((l) => l) });
    });
  });
}

let files;
before(() => {
  files = scratch();
  mkdirSync(join(files.folder, 'site/scripts'), { recursive: true });
  writeFileSync(join(files.folder, 'site/index.html'), '<p>the page</p>');
  writeFileSync(join(files.folder, 'site/scripts/y.replay'), '1 Y\n');
  writeFileSync(join(files.folder, 'secret.txt'), 'outside the site');
});
after(() => files.remove());

describe('a bad request is answered 400, and the server goes on', () => {
  let running;
  before(async () => { running = await startServer(join(files.folder, 'site'), '0'); });
  after(() => running.stop());

  const cases = [
    { path: '/%', status: 400 },
    { path: '/%E0%A4%A', status: 400 },
    { path: '/scripts/%ZZ.replay', status: 400 },
    { path: '/%00', status: 400 },
    { path: '/scripts/..%2f..%2fsecret.txt', status: 403 },
    { path: '/missing.replay', status: 404 },
    { path: '/scripts/', status: 404 },
  ];
  for (const c of cases) {
    test(c.path, async () => {
      assert.equal((await get(running.url, c.path)).status, c.status);
      assert.deepEqual(await get(running.url, '/scripts/y.replay'), { status: 200, body: '1 Y\n' });
      assert.equal(running.child.exitCode, null);
    });
  }
});

test('a root folder given with a trailing slash serves the site', async () => {
  const running = await startServer(join(files.folder, 'site') + '/', '0');
  try {
    assert.deepEqual(await get(running.url, '/'), { status: 200, body: '<p>the page</p>' });
    assert.deepEqual(await get(running.url, '/scripts/y.replay'), { status: 200, body: '1 Y\n' });
  } finally {
    await running.stop();
  }
});

describe('a missing root folder or a bad port is one line and exit code 1', () => {
  const cases = [
    { what: 'a missing folder', args: () => [join(files.folder, 'nowhere'), '0'], says: 'no such folder' },
    { what: 'a file for a folder', args: () => [join(files.folder, 'secret.txt'), '0'], says: 'not a folder' },
    { what: 'a port that is a word', args: () => [join(files.folder, 'site'), 'abc'], says: "port 'abc'" },
    { what: 'a port too high', args: () => [join(files.folder, 'site'), '70000'], says: "port '70000'" },
    { what: 'a negative port', args: () => [join(files.folder, 'site'), '-1'], says: "port '-1'" },
  ];
  for (const c of cases) {
    test(c.what, async () => {
      const result = await refusal(...c.args());
      assert.equal(result.code, 1);
      assert.equal(result.stdout, '', 'the address was printed');
      assert.equal(result.lines.length, 1, result.lines.join('\n'));
      assert.match(result.lines[0], /^web: /);
      assert.ok(result.lines[0].includes(c.says), result.lines[0]);
    });
  }
});
