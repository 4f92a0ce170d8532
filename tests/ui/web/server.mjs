// A static web server on the loopback for the page's tests: serves one
// folder as any static server would, and writes down every request it gets,
// so that a test can see what the page fetched. close() takes the network
// away: the port then refuses every connection, as an origin that is off.
//
//   const server = await serveFolder('build/web/site');
//   server.url            // "http://127.0.0.1:40123/"
//   server.requests       // [{method: 'GET', path: '/index.html', status: 200}, ...]
//   const held = await serveFolder(folder, {held: ['/manevr.0123456789ab.wasm']});
//   held.release('/manevr.0123456789ab.wasm')   // only now is that file answered
//   await server.close();
//
// By default every answer says Cache-Control: no-cache. With caching
// 'last-modified' the server answers as python3 -m http.server, nginx or
// Apache do out of the box: Last-Modified from the file's time, 304 for an
// If-Modified-Since that is not older, and no Cache-Control, which leaves
// the browser to guess how long its copy is fresh (a tenth of the file's
// age); 'revalidate' sends both, as a server configured for the site does
// for index.html and sw.js (the files named after their content may be
// kept for good; the first visit costs the same).
// gzip compresses what the browser accepts so, as a configured server
// would; bytesSent() counts every byte written, headers and 304s included.
// port reopens a server where a closed one was.
//
//   const server = await serveFolder(folder, {caching: 'last-modified', gzip: true, port: 40123});
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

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

export async function serveFolder(folder, {extraRoutes = {}, caching = 'no-cache', gzip = false, port = 0, held = []} = {}) {
  if (!['no-cache', 'last-modified', 'revalidate'].includes(caching)) throw new Error(`unknown caching ${caching}`);
  const root = path.resolve(folder);
  const requests = [];
  const sockets = new Set();
  let closedBytes = 0;
  const releases = new Map(held.map((name) => {
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    return [name, {released, release}];
  }));
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    requests.push({method: request.method, path: url.pathname, status: null});
    const record = requests.at(-1);
    response.on('finish', () => { record.status = response.statusCode; });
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
    const headers = {'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream'};
    if (caching !== 'last-modified') headers['Cache-Control'] = 'no-cache';
    if (caching !== 'no-cache') {
      // HTTP dates have whole seconds.
      const modified = Math.floor(fs.statSync(file).mtimeMs / 1000) * 1000;
      headers['Last-Modified'] = new Date(modified).toUTCString();
      const since = Date.parse(request.headers['if-modified-since'] ?? '');
      if (!Number.isNaN(since) && modified <= since) {
        response.writeHead(304, {'Last-Modified': headers['Last-Modified']}).end();
        return;
      }
    }
    let body = fs.readFileSync(file);
    if (gzip && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
      body = zlib.gzipSync(body, {level: 9});
      headers['Content-Encoding'] = 'gzip';
      headers['Vary'] = 'Accept-Encoding';
    }
    response.writeHead(200, headers);
    if (releases.has(url.pathname)) releases.get(url.pathname).released.then(() => response.end(body));
    else response.end(body);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => {
      closedBytes += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  const {port: bound} = server.address();
  return {
    url: `http://127.0.0.1:${bound}/`,
    origin: `http://127.0.0.1:${bound}`,
    port: bound,
    requests,
    bytesSent() {
      let open = 0;
      for (const socket of sockets) open += socket.bytesWritten;
      return closedBytes + open;
    },
    release(name) {
      releases.get(name).release();
    },
    async close() {
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
