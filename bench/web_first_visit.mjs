// What a first visit to the page costs on the wire, by hand (not a test):
// a fresh Chromium profile visits the site until its service worker has
// installed and controls the page, and every byte that the server wrote is
// counted, headers, 304s and the worker's own fetches included, with the
// files gzip-compressed as a configured server sends them. Once for each
// way a server may answer: Cache-Control: no-cache and no validator (the
// page tests' server), Last-Modified alone (python3 -m http.server, nginx
// and Apache as installed), and both (a server configured as
// docs/DEPLOYING.md says for index.html and sw.js; the files named after
// their content, which it may let the browser keep for good, cost a first
// visit the same).
//
//   node bench/web_first_visit.mjs --site build/web/site [--runs 5]
// Needs tests/ui/web's npm packages (tools/install-deps.sh installs them).
import {parseArgs} from 'node:util';

import {openBrowser} from '../tests/ui/web/browsers.mjs';
import {serveFolder} from '../tests/ui/web/server.mjs';

const {values: args} = parseArgs({options: {
  site: {type: 'string', default: 'build/web/site'},
  runs: {type: 'string', default: '5'},
}});

async function firstVisit(caching) {
  const server = await serveFolder(args.site, {caching, gzip: true});
  const browser = await openBrowser('chromium');
  try {
    await browser.goto(server.url);
    await browser.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 400 && !navigator.serviceWorker.controller; ++i) await new Promise((r) => setTimeout(r, 25));
      if (!navigator.serviceWorker.controller) throw new Error('no service worker took the page');
    });
    // Whatever the worker still had under way.
    await new Promise((resolve) => setTimeout(resolve, 500));
    return {bytes: server.bytesSent(), requests: server.requests.map((r) => `${r.path} ${r.status}`)};
  } finally {
    await browser.close();
    await server.close();
  }
}

for (const caching of ['no-cache', 'last-modified', 'revalidate']) {
  const visits = [];
  for (let i = 0; i < Number(args.runs); ++i) visits.push(await firstVisit(caching));
  const bytes = visits.map((v) => v.bytes).sort((a, b) => a - b);
  console.log(`${caching}: ${bytes[Math.floor(bytes.length / 2)]} bytes median (${bytes[0]}-${bytes.at(-1)}), ` +
              `${visits[0].requests.length} requests:`);
  console.log(`  ${visits[0].requests.join(', ')}`);
}
