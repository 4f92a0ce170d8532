// The page's start-up and presses in headless Chromium, by hand (not a
// test): prints the figures and the budgets they are held to.
//
//   node bench/web_startup.mjs --site build/web/site --layout-tool build/gcc/tools/layout_json [--runs 21]
//
// - start-up: from the navigation's start to the first computed result (the
//   press issued the moment Button1 exists, until Edit18 shows its text), on
//   a fresh profile each run, against a bare static page with the same fifty
//   controls and no logic, made from the stored layout (its first "result"
//   is Button1 itself). Budget: 1.5 times the bare page's median.
// - every later press: Button1's click handler in the page, timed by
//   performance.now() around a click, over the ten bodies and a failing
//   input whose box opens (and is closed). Budget: each under 2 ms.
// - what the first visit loads, the service worker's caching included,
//   gzip-compressed as a server would send it. Budget: under 64 KiB.
// Needs tests/ui/web's npm packages (tools/install-deps.sh installs them).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {parseArgs} from 'node:util';
import zlib from 'node:zlib';

import {barePage} from '../tests/ui/web/bare_page.mjs';
import {openBrowser} from '../tests/ui/web/browsers.mjs';
import {serveFolder} from '../tests/ui/web/server.mjs';
import {storedLayout} from '../tests/ui/web/site.mjs';

const {values: args} = parseArgs({options: {
  site: {type: 'string', default: 'build/web/site'},
  'layout-tool': {type: 'string', default: 'build/gcc/tools/layout_json'},
  runs: {type: 'string', default: '21'},
}});
const runs = Number(args.runs);

// In every document before its own scripts: Button1 is clicked the moment
// it exists, and the time Edit18 then shows a text is kept (the bare page
// has no logic: there the moment Button1 exists).
function timeFirstResult() {
  const done = (at) => { window.firstResult ??= at; };
  new MutationObserver((_, observer) => {
    const button = document.getElementById('Button1');
    if (!button) return;
    observer.disconnect();
    button.click();
    const result = document.getElementById('Edit18');
    if (result?.value) done(performance.now());
    else if (!document.querySelector('script')) done(performance.now());
  }).observe(document, {childList: true, subtree: true});
}

async function startup(url) {
  const browser = await openBrowser('chromium');
  try {
    await browser.beforeEveryDocument(timeFirstResult);
    await browser.goto(url);
    for (let i = 0; i < 400; ++i) {
      const at = await browser.evaluate(() => {
        const load = performance.getEntriesByType('navigation')[0]?.loadEventEnd;
        const paint = performance.getEntriesByName('first-contentful-paint')[0]?.startTime;
        return window.firstResult && load && paint ? {first: window.firstResult, load, paint} : null;
      });
      if (at !== null) return at;
      await new Promise((r) => setTimeout(r, 10));
    }
    throw new Error(`no first result on ${url}`);
  } finally {
    await browser.close();
  }
}

function pressTimes() {
  const button = document.getElementById('Button1');
  const box = document.getElementById('ErrorBox');
  const bodies = [...document.querySelectorAll('#Form1 input[type="radio"]')];
  const ok = [];
  const failing = [];
  for (let round = 0; round < 100; ++round) {
    for (const body of bodies) {
      body.click();
      const t0 = performance.now();
      button.click();
      ok.push(performance.now() - t0);
    }
    const velocity = document.getElementById('Edit17');
    velocity.value = '0';
    const t0 = performance.now();
    button.click();
    failing.push(performance.now() - t0);
    if (!box.open) throw new Error('no box for a failing press');
    document.getElementById('ErrorBoxOK').click();
    velocity.value = '3300';
  }
  return {ok, failing};
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * q))];
const ms = (x) => `${x.toFixed(2)} ms`;

const layout = storedLayout(args['layout-tool']);
const bareFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'manevr-bare-'));
fs.writeFileSync(path.join(bareFolder, 'index.html'), barePage(layout));
const site = await serveFolder(args.site);
const bare = await serveFolder(bareFolder);
try {
  const page = [];
  const plain = [];
  for (let i = 0; i < runs; ++i) {
    plain.push(await startup(bare.url));
    page.push(await startup(site.url));
  }
  const line = (name, xs) => `  ${name.padEnd(10)} median ${ms(median(xs))}  min ${ms(Math.min(...xs))}  max ${ms(Math.max(...xs))}`;
  console.log(`start-up, from the navigation's start, ${runs} cold runs each:`);
  for (const [what, key] of [['first computed result', 'first'], ['load event end', 'load'],
                             ['first contentful paint', 'paint']]) {
    console.log(` ${what}:`);
    console.log(line('bare page', plain.map((r) => r[key])));
    console.log(line('the page', page.map((r) => r[key])));
  }
  const budget = 1.5 * median(plain.map((r) => r.first));
  const measured = median(page.map((r) => r.first));
  console.log(`  budget 1.5 x bare = ${ms(budget)}: ${measured <= budget ? 'within' : 'OVER'} ` +
              `(page/bare ${(measured / median(plain.map((r) => r.first))).toFixed(2)})`);

  const browser = await openBrowser('chromium');
  try {
    await browser.goto(site.url);
    await browser.evaluate(async () => {
      for (let i = 0; i < 400 && !document.getElementById('Button1'); ++i) await new Promise((r) => setTimeout(r, 10));
    });
    const {ok, failing} = await browser.evaluate(pressTimes);
    console.log(`later presses (${ok.length} computing, ${failing.length} failing with the box), in the page:`);
    console.log(`  computing  median ${ms(median(ok))}  99% ${ms(quantile(ok, 0.99))}  max ${ms(Math.max(...ok))}`);
    console.log(`  failing    median ${ms(median(failing))}  99% ${ms(quantile(failing, 0.99))}  max ${ms(Math.max(...failing))}`);
    console.log(`  budget 2 ms each: ${Math.max(...ok, ...failing) < 2 ? 'within' : 'OVER'}`);
  } finally {
    await browser.close();
  }

  // A fresh visit, the service worker's caching with it, as the server saw it.
  site.requests.length = 0;
  const visit = await openBrowser('chromium');
  try {
    await visit.goto(site.url);
    await visit.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 200 && !navigator.serviceWorker.controller; ++i) await new Promise((r) => setTimeout(r, 25));
    });
  } finally {
    await visit.close();
  }
  const files = [...new Set(site.requests.map((r) => (r.path === '/' ? '/index.html' : r.path)))];
  let raw = 0;
  let compressed = 0;
  console.log('the first visit loads (bytes, gzip -9):');
  for (const file of files) {
    const bytes = fs.readFileSync(path.join(args.site, file));
    const gz = zlib.gzipSync(bytes, {level: 9}).length;
    raw += bytes.length;
    compressed += gz;
    console.log(`  ${file.padEnd(24)} ${String(bytes.length).padStart(7)} ${String(gz).padStart(7)}`);
  }
  console.log(`  total ${raw} bytes, ${compressed} compressed (${(compressed / 1024).toFixed(1)} KiB): ` +
              `${compressed < 64 * 1024 ? 'within' : 'OVER'} the 64 KiB budget`);
} finally {
  await site.close();
  await bare.close();
  fs.rmSync(bareFolder, {recursive: true, force: true});
}
