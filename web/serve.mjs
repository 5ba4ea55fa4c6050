// A static file server for the built page, on 127.0.0.1 only. Used by `scripts/web --serve`
// and by the browser test. Sends the brotli or gzip copy the build stored beside a file when the
// browser accepts it. The files keep their names from build to build, so every answer says
// "no-cache": the browser keeps them but asks each time, and an unchanged file (same ETag) costs a
// 304 and no body. (Installed pages are served by their service worker and do not ask at all.)
// `server.sent` lists every answer (path, status, encoding, body bytes) for the browser test.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
const encodings = [['br', '.br'], ['gzip', '.gz']];

async function pick(file, accepted) {
  for (const [name, suffix] of encodings) {
    if (!accepted.includes(name)) continue;
    try {
      return { path: file + suffix, encoding: name, info: await stat(file + suffix) };
    } catch { /* no such copy */ }
  }
  return { path: file, encoding: null, info: await stat(file) };
}

export function serve(root, port = 0) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (path.includes('..')) { res.writeHead(400).end(); return; }
    const file = join(root, path.endsWith('/') ? join(path, 'index.html') : path);
    const accepted = String(req.headers['accept-encoding'] || '').split(',')
      .map((e) => e.trim().split(';')[0]);
    try {
      const { path: sent, encoding, info } = await pick(file, accepted);
      if (!info.isFile()) throw new Error('not a file');
      const etag = `"${info.size.toString(36)}-${Math.floor(info.mtimeMs).toString(36)}${encoding ? '-' + encoding : ''}"`;
      const headers = {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache', 'ETag': etag, 'Vary': 'Accept-Encoding',
      };
      if (req.headers['if-none-match'] === etag) {
        server.sent.push({ path, status: 304, encoding, bytes: 0 });
        res.writeHead(304, headers).end();
        return;
      }
      if (encoding) headers['Content-Encoding'] = encoding;
      headers['Content-Length'] = info.size;
      const head = req.method === 'HEAD';
      server.sent.push({ path, status: 200, encoding, bytes: head ? 0 : info.size });
      res.writeHead(200, headers);
      res.end(head ? undefined : await readFile(sent));
    } catch {
      server.sent.push({ path, status: 404, encoding: null, bytes: 9 });
      res.writeHead(404).end('not found');
    }
  });
  server.sent = [];
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, port] = [process.argv[2], Number(process.argv[3] || 8080)];
  const server = await serve(root, port);
  console.log(`Serving ${root} on http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
