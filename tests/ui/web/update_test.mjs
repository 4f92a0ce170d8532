// A deploy as a visitor meets it, in one browser engine: the site's previous
// release is served and visited, its folder is swapped for the site on the
// same port, and by the second visit the page is the new release, every
// file of it and none of the old one, and still is with the server off;
// then the site is taken down (sw.js answers 404) and the installation
// stops answering. The server sends Last-Modified and no Cache-Control, as
// python3 -m http.server (make run-web), nginx and Apache do out of the
// box, with the files dated as a release's: the browser then takes its
// copies for fresh for days, so that whatever the service worker fetches
// through the HTTP cache is the old release. Each later visit opens a new
// window, as a visitor who comes back does: WebKit keeps the loader that a
// window's first visit fetched in its memory cache, past any service
// worker, and gives it to every later page of that window's process while
// its Last-Modified makes it look fresh.
//
//   node update_test.mjs --engine chromium|firefox|webkit --site DIR --previous-site DIR
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {parseArgs} from 'node:util';

import {openBrowser} from './browsers.mjs';
import {serveFolder} from './server.mjs';
import {pageReady} from './site.mjs';

const {values: args} = parseArgs({options: {
  engine: {type: 'string'},
  site: {type: 'string'},
  'previous-site': {type: 'string'},
}});
for (const name of ['engine', 'site', 'previous-site']) {
  if (!args[name]) throw new Error(`--${name} is missing`);
  if (name !== 'engine' && !fs.existsSync(path.join(args[name], 'sw.js'))) {
    throw new Error(`no sw.js in ${args[name]} (--${name}): build the web configuration`);
  }
}
const engine = args.engine;

const kDay = 24 * 60 * 60 * 1000;
// What the page loads, by the paths a cache keeps them under.
const kPageFiles = ['/', '/index.html', '/manevr.css', '/page.js', '/manevr.js', '/manevr.wasm'];

function release(name, folder) {
  const worker = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
  const cache = worker.match(/"(manevr-[^"]*-[0-9a-f]{16})"/)?.[1];
  assert.ok(cache, `${folder}/sw.js names its cache`);
  const digest = (file) => crypto.createHash('sha256').update(fs.readFileSync(path.join(folder, file))).digest('hex');
  return {name, folder, cache, digest, loader: fs.readFileSync(path.join(folder, 'manevr.js'), 'utf8')};
}

const previous = release('previous', args['previous-site']);
const current = release('new', args.site);
const kPreviousDate = new Date(Date.now() - 60 * kDay);
// The new release's files dated later, as a release's are; and, but for
// sw.js, dated as the previous one's, as by a deploy that kept the old
// files' dates: there a conditional request gets a 304 for the browser's
// old copy. (A sw.js that kept its date too would never be seen: the
// browser's own look for a new one is a conditional request.)
const kNewDate = new Date(Date.now() - kDay);
const kDeploys = [
  {what: 'the new release dated later', dates: () => kNewDate},
  {what: 'the new release dated as the previous one but sw.js',
   dates: (file) => (file === 'sw.js' ? kNewDate : kPreviousDate)},
];

// Puts a release in place of the site's folder at once, its files dated.
function deploy(work, {folder}, dates) {
  const served = path.join(work, 'site');
  const next = path.join(work, 'next');
  fs.cpSync(folder, next, {recursive: true});
  for (const file of fs.readdirSync(next)) fs.utimesSync(path.join(next, file), dates(file), dates(file));
  fs.rmSync(path.join(work, 'old'), {recursive: true, force: true});
  if (fs.existsSync(served)) fs.renameSync(served, path.join(work, 'old'));
  fs.renameSync(next, served);
}

// ---- Functions run inside the page (each self-contained) ----

// The site's caches with the SHA-256 of each file they keep, by path;
// whether a service worker controls the page (in a visit that no worker
// took over during, the one that answered it); and the text of the loader
// that the page runs.
async function installation() {
  const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
  const held = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    held[name] = {};
    for (const request of await cache.keys()) {
      const body = await (await cache.match(request)).arrayBuffer();
      held[name][new URL(request.url).pathname] = hex(await crypto.subtle.digest('SHA-256', body));
    }
  }
  const loader = await import(new URL('manevr.js', location.href).href);
  return {caches: held, controlled: navigator.serviceWorker.controller !== null, loader: loader.default.toString()};
}

// Until the site's only cache is that one and a worker controls the page,
// at most half a minute; the caches there are then.
async function installed(cache) {
  for (let i = 0; i < 1200; ++i) {
    const names = await caches.keys();
    if (names.length === 1 && names[0] === cache && navigator.serviceWorker.controller) return names;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  return caches.keys();
}

// Until the site has no registration and no cache, at most half a minute.
async function retired() {
  for (let i = 0; i < 1200; ++i) {
    const registration = await navigator.serviceWorker.getRegistration();
    const names = await caches.keys();
    if (!registration && names.length === 0) return {registered: false, caches: names};
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  return {registered: !!(await navigator.serviceWorker.getRegistration()), caches: await caches.keys()};
}

// ----

async function visit(browser, url) {
  await browser.newWindow();
  await browser.goto(url);
}

// Whose each file is that the page runs and the site's caches hold: every
// one must be the release's.
async function assertRelease(browser, expected, when) {
  const seen = await browser.evaluate(installation);
  assert.equal(seen.controlled, true, `${when}: a service worker controls the page`);
  assert.deepEqual(Object.keys(seen.caches), [expected.cache], `${when}: the site's caches`);
  const held = seen.caches[expected.cache];
  for (const file of kPageFiles) assert.ok(file in held, `${when}: ${file} is cached`);
  const whose = (file, digest) => {
    const name = file === '/' ? 'index.html' : file.slice(1);
    return [current, previous].filter((r) => fs.existsSync(path.join(r.folder, name)) && r.digest(name) === digest)
        .map((r) => r.name).join(' and ') || 'neither release';
  };
  const owners = Object.fromEntries(Object.entries(held).map(([file, digest]) => [file, whose(file, digest)]));
  const wanted = Object.fromEntries(Object.keys(held).map((file) => {
    const name = file === '/' ? 'index.html' : file.slice(1);
    // A file that both releases have alike belongs to both.
    return [file, previous.digest(name) === current.digest(name) ? 'new and previous' : expected.name];
  }));
  assert.deepEqual(owners, wanted, `${when}: the release each cached file is of`);
  assert.ok(expected.loader.includes(seen.loader), `${when}: the page runs the ${expected.name} release's loader`);
}

for (const {what, dates} of kDeploys) describe(`${engine}: ${what} over the previous release`, () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'manevr-web-update-'));
  const served = path.join(work, 'site');
  let server;
  let browser;
  let port;
  before(async () => {
    // The two builds differ where a release's program changes.
    for (const file of ['manevr.js', 'manevr.wasm', 'sw.js']) {
      assert.notEqual(previous.digest(file), current.digest(file), `the two releases' ${file}`);
    }
    deploy(work, previous, () => kPreviousDate);
    server = await serveFolder(served, {caching: 'last-modified'});
    port = server.port;
    browser = await openBrowser(engine);
    await browser.setViewport({width: 800, height: 600});
  });
  after(async () => {
    await browser?.close();
    await server?.close();
    fs.rmSync(work, {recursive: true, force: true});
  });

  test('the first visit installs the previous release', async () => {
    await browser.goto(server.url);
    await browser.evaluate(pageReady);
    assert.deepEqual(await browser.evaluate(installed, previous.cache), [previous.cache]);
    await visit(browser, server.url);
    await browser.evaluate(pageReady);
    await assertRelease(browser, previous, 'the visit after the first');
  });

  test('by the second visit after the deploy the page is the new release, every file of it', async () => {
    deploy(work, current, dates);
    await visit(browser, server.url);
    await browser.evaluate(pageReady);
    assert.deepEqual(await browser.evaluate(installed, current.cache), [current.cache],
                     'the new release installed on the first visit after the deploy');
    await visit(browser, server.url);
    await browser.evaluate(pageReady);
    await assertRelease(browser, current, 'the second visit');
  });

  test('with the server off the page is still the new release', async () => {
    await server.close();
    server = null;
    await visit(browser, `http://127.0.0.1:${port}/`);
    await browser.evaluate(pageReady);
    await assertRelease(browser, current, 'offline');
  });

  test('once the site is taken down the installation stops answering', async () => {
    fs.rmSync(served, {recursive: true, force: true});
    fs.mkdirSync(served);
    server = await serveFolder(served, {caching: 'last-modified', port});
    // The first visit may still be the cached page: its worker finds sw.js
    // gone and retires.
    await visit(browser, server.url);
    assert.deepEqual(await browser.evaluate(retired), {registered: false, caches: []});
    assert.ok(server.requests.some((r) => r.path === '/sw.js' && r.status === 404), 'sw.js was asked for');
    await visit(browser, server.url);
    const page = await browser.evaluate(() => ({text: document.body.textContent,
                                                form: document.getElementById('Form1') !== null}));
    assert.deepEqual(page, {text: 'not found', form: false}, 'the server answered the visit');
  });
});
