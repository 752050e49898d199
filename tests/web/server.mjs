// A static file server for the built page on 127.0.0.1 (a page's WebAssembly does not load from
// file://). Only files under the root are served; the port is the system's choice. setBuild(name)
// serves the service worker as if a new build named `name` were on the server ('' for the real one).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

export function serve(root) {
  const base = path.resolve(root);
  let build = '';
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.resolve(base, '.' + decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname));
    if (!file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      if (build && path.basename(file) === 'sw.js')
        body = Buffer.from(body.toString().replace("const BUILD = '", `const BUILD = '${build}-`));
      res.end(body);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        root: base,
        setBuild: (name) => { build = name; },
        close: () => server.close(),
      });
    });
  });
}
