// A static web server on the loopback for the page's tests: serves one
// folder as any static server would, and writes down every request it gets,
// so that a test can see what the page fetched. close() takes the network
// away: the port then refuses every connection, as an origin that is off.
//
//   const server = await serveFolder('build/web/site');
//   server.url            // "http://127.0.0.1:40123/"
//   server.requests       // [{method: 'GET', path: '/index.html'}, ...]
//   const held = await serveFolder(folder, {held: ['/manevr.wasm']});
//   held.release('/manevr.wasm')   // only now is that file answered
//   await server.close();
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};

export async function serveFolder(folder, {extraRoutes = {}, held = []} = {}) {
  const root = path.resolve(folder);
  const requests = [];
  const releases = new Map(held.map((name) => {
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    return [name, {released, release}];
  }));
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    requests.push({method: request.method, path: url.pathname});
    if (extraRoutes[url.pathname]) {
      const {type, body} = extraRoutes[url.pathname];
      response.writeHead(200, {'Content-Type': type, 'Cache-Control': 'no-cache'});
      response.end(body);
      return;
    }
    let file = path.join(root, decodeURIComponent(url.pathname));
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    if (!fs.existsSync(file)) {
      response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
      return;
    }
    // As a plain static server sends them: no compression, the browser's
    // own cache rules.
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache',
    });
    const body = fs.readFileSync(file);
    if (releases.has(url.pathname)) releases.get(url.pathname).released.then(() => response.end(body));
    else response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const {port} = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    origin: `http://127.0.0.1:${port}`,
    requests,
    release(name) {
      releases.get(name).release();
    },
    async close() {
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
