// A deploy as a visitor meets it, in one browser engine: the site's previous
// release is served and visited, its folder is swapped for the site on the
// same port, and by the second visit the page is the new release, every
// file of it and none of the old one, and still is with the server off;
// then the site is taken down (sw.js answers 404) and the installation
// stops answering. The server sends Last-Modified and no Cache-Control, as
// python3 -m http.server (make run-web), nginx and Apache do out of the
// box, with the files dated as a release's: the browser then takes its
// copies for fresh for days, so that whatever the service worker fetches
// through the HTTP cache is the old release. Each later visit is a
// navigation in the same window, as a visitor who comes back to the tab or
// reloads it makes: WebKit keeps the files that a window has fetched in its
// memory cache, past any service worker, and gives them to the later pages
// of that window while their Last-Modified makes them look fresh. What
// keeps a page of the new release from the old release's loader there is
// that every file the page loads is named after its content.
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
import {contentNamedFiles, pageReady} from './site.mjs';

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

// A release's site: its cache's name, the files that its page loads by the
// paths a cache keeps them under, and its loader's text.
function release(name, folder) {
  const worker = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
  const cache = worker.match(/"(manevr-[^"]*-[0-9a-f]{16})"/)?.[1];
  assert.ok(cache, `${folder}/sw.js names its cache`);
  const has = (file) => fs.existsSync(path.join(folder, file));
  const digest = (file) => crypto.createHash('sha256').update(fs.readFileSync(path.join(folder, file))).digest('hex');
  const named = contentNamedFiles(folder);
  const pageFiles = ['/', '/index.html', ...Object.values(named).map((file) => `/${file}`)];
  const loader = fs.readFileSync(path.join(folder, named.loader), 'utf8');
  return {name, folder, cache, has, digest, named, pageFiles, loader};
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
// took over during, the one that answered it); the text of the loader that
// the page runs, and the paths of the files it loaded.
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
  const loader = await import(document.querySelector('link[rel=modulepreload]').href);
  const loaded = performance.getEntriesByType('resource').map((entry) => new URL(entry.name))
      .filter((url) => url.origin === location.origin).map((url) => url.pathname);
  return {caches: held, controlled: navigator.serviceWorker.controller !== null, loader: loader.default.toString(),
          loaded: [...new Set(loaded)]};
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

// Whose each file is that the page runs and the site's caches hold: every
// one must be the release's.
async function assertRelease(browser, expected, when) {
  const seen = await browser.evaluate(installation);
  assert.equal(seen.controlled, true, `${when}: a service worker controls the page`);
  assert.deepEqual(Object.keys(seen.caches), [expected.cache], `${when}: the site's caches`);
  const held = seen.caches[expected.cache];
  for (const file of expected.pageFiles) assert.ok(file in held, `${when}: ${file} is cached`);
  const nameOf = (file) => (file === '/' ? 'index.html' : file.slice(1));
  const whose = (file, digest) => [current, previous]
      .filter((r) => r.has(nameOf(file)) && r.digest(nameOf(file)) === digest)
      .map((r) => r.name).join(' and ') || 'neither release';
  const owners = Object.fromEntries(Object.entries(held).map(([file, digest]) => [file, whose(file, digest)]));
  const wanted = Object.fromEntries(Object.keys(held).map((file) => {
    const name = nameOf(file);
    // A file that both releases have alike belongs to both.
    const alike = previous.has(name) && current.has(name) && previous.digest(name) === current.digest(name);
    return [file, alike ? 'new and previous' : expected.name];
  }));
  assert.deepEqual(owners, wanted, `${when}: the release each cached file is of`);
  assert.ok(expected.loader.includes(seen.loader), `${when}: the page runs the ${expected.name} release's loader`);
  assert.deepEqual(seen.loaded.filter((file) => !expected.has(nameOf(file))), [],
                   `${when}: the page loaded only files of the ${expected.name} release`);
}

for (const {what, dates} of kDeploys) describe(`${engine}: ${what} over the previous release`, () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'manevr-web-update-'));
  const served = path.join(work, 'site');
  let server;
  let browser;
  let port;
  before(async () => {
    // The two builds differ where a release's program changes, and so do
    // the names of the files that differ; page.js names none of the
    // program's files, and is one file of both.
    assert.equal(previous.named.script, current.named.script, "the two releases' page.js");
    for (const file of ['sw.js', 'index.html']) {
      assert.notEqual(previous.digest(file), current.digest(file), `the two releases' ${file}`);
    }
    for (const kind of ['module', 'loader']) {
      assert.notEqual(previous.named[kind], current.named[kind], `the two releases' ${kind}`);
    }
    for (const r of [previous, current]) {
      for (const file of Object.values(r.named)) {
        assert.equal(file.split('.')[1], r.digest(file).slice(0, 12), `${r.name}: ${file} is named after its content`);
      }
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
    await browser.goto(server.url);
    await browser.evaluate(pageReady);
    await assertRelease(browser, previous, 'the visit after the first');
  });

  test('by the second visit after the deploy the page is the new release, every file of it', async () => {
    deploy(work, current, dates);
    await browser.goto(server.url);
    await browser.evaluate(pageReady);
    assert.deepEqual(await browser.evaluate(installed, current.cache), [current.cache],
                     'the new release installed on the first visit after the deploy');
    await browser.goto(server.url);
    await browser.evaluate(pageReady);
    await assertRelease(browser, current, 'the second visit');
  });

  test('with the server off the page is still the new release', async () => {
    await server.close();
    server = null;
    await browser.goto(`http://127.0.0.1:${port}/`);
    await browser.evaluate(pageReady);
    await assertRelease(browser, current, 'offline');
  });

  test('once the site is taken down the installation stops answering', async () => {
    fs.rmSync(served, {recursive: true, force: true});
    fs.mkdirSync(served);
    server = await serveFolder(served, {caching: 'last-modified', port});
    // The first visit may still be the cached page: its worker finds sw.js
    // gone and retires.
    await browser.goto(server.url);
    assert.deepEqual(await browser.evaluate(retired), {registered: false, caches: []});
    assert.ok(server.requests.some((r) => r.path === '/sw.js' && r.status === 404), 'sw.js was asked for');
    await browser.goto(server.url);
    const page = await browser.evaluate(() => ({text: document.body.textContent,
                                                form: document.getElementById('Form1') !== null}));
    assert.deepEqual(page, {text: 'not found', form: false}, 'the server answered the visit');
  });
});
