// The page's start-up and presses in headless Chromium, by hand (not a
// test): prints the figures and the budgets they are held to.
//
//   node bench/web_startup.mjs --site build/web/site [--runs 21] [--cores 12,13]
//
// - start-up, against a bare page that looks the same and has no logic:
//   the live page's own DOM once it is up and its own stylesheet
//   (tests/ui/web/bare_page.mjs). Each run is a cold start: a new Chromium
//   on a fresh profile, pinned with everything it starts to two cores
//   (taskset), the two pages taking turns (which one goes first alternates),
//   after one start of each that is not counted. Both pages are timed to
//   their first contentful paint. The page's first result is the later of
//   that paint and Edit18's text being written in answer to a press of
//   Button1 issued in the task right after the first frame that holds it
//   (the frame that paints it), the first moment a person could press it
//   (Button1 is in the HTML, so it exists before any script could keep a
//   press): a press that the page keeps and answers once its module is up
//   counts when it is answered; a press it loses ends the benchmark. The
//   bare page has nothing to compute: its first result is its first paint.
//   Budget: the page's first result under 1.5 times the bare page's,
//   medians.
// - every later press: Button1's click handler in the page, timed around a
//   click and the style and layout that the press leaves to do (a read of
//   the page's height forces them), so that a failing press counts until
//   its box is laid out to be shown; over the ten bodies and a failing input
//   whose box opens (and is closed). Painting waits for the next frame and
//   is not counted. Each press is timed by two clocks: the wall's
//   (performance.now()) and the page's thread's own (the thread times of
//   the marks around it in a trace), which leaves out the turns that the
//   other threads take on the two cores meanwhile: the worker's install
//   (which fetches, hashes and stores the whole site) and the browser's
//   optimising compiles. Timed twice, each in a new Chromium: at once when
//   the page says it runs, and a second after its service worker is
//   installed and the page idle. Budget: under 2 ms of the page's thread,
//   the first press of each kind and the 99th percentile (nearest rank),
//   in both.
// - what a first visit transfers: every response the server sent, the
//   service worker's own fetches for its cache included (a file fetched
//   twice counts twice: the server sends no validators), each gzip -9
//   compressed as a server would send it, the bodies alone (the budget of
//   40 KiB is held by bench/web_first_visit.mjs, which counts every byte
//   the server wrote, headers included).
// Needs tests/ui/web's npm packages (tools/install-deps.sh installs them).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {parseArgs} from 'node:util';
import zlib from 'node:zlib';

import {writeBarePage} from '../tests/ui/web/bare_page.mjs';
import {openBrowser} from '../tests/ui/web/browsers.mjs';
import {serveFolder} from '../tests/ui/web/server.mjs';
import {pageReady} from '../tests/ui/web/site.mjs';

const lastTwoCores = () => `${os.cpus().length - 2},${os.cpus().length - 1}`;
const {values: args} = parseArgs({options: {
  site: {type: 'string', default: 'build/web/site'},
  runs: {type: 'string', default: '21'},
  cores: {type: 'string', default: lastTwoCores()},
}});
const runs = Number(args.runs);
const cores = args.cores;

// In every document before its own scripts: Button1 is pressed at the
// first contentful paint, and the first time a text is written into the
// page's Edit18 after that press is kept (a field's text is its value
// property, whose setter is watched; a detached copy's, as the page's
// rehearsal of a press writes, does not count), however long the page takes
// to answer.
function timeFirstResult() {
  const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
  Object.defineProperty(HTMLInputElement.prototype, 'value', {
    ...value,
    set(text) {
      value.set.call(this, text);
      if (this.id === 'Edit18' && this.isConnected && window.pressedAt !== undefined && text !== '') {
        window.writtenAt ??= performance.now();
      }
    },
  });
  // The press the moment a person could make it: in the task right after
  // the first frame that holds Button1, which is the frame whose paint shows
  // it. (The page's HTML holds the form, so Button1 exists while the parser
  // still runs, before any of the page's scripts could keep a press.) Not
  // when the page is told of that paint: the paint entry arrives a frame or
  // two after the paint's time (26-31 ms here), and a press then would time
  // the report, not the page.
  const pressAfterFrame = () => {
    const button = document.getElementById('Button1');
    if (!button) return requestAnimationFrame(pressAfterFrame);
    setTimeout(() => {
      window.pressedAt = performance.now();
      button.click();
    }, 0);
  };
  requestAnimationFrame(pressAfterFrame);
}

// Until the page has painted and, where it computes, answered the press.
async function startup(url, computes) {
  const browser = await openBrowser('chromium', {cores});
  try {
    await browser.beforeEveryDocument(timeFirstResult);
    await browser.goto(url);
    let at = {};
    for (let i = 0; i < 2000; ++i) {
      at = await browser.evaluate(() => ({
        paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
        load: performance.getEntriesByType('navigation')[0]?.loadEventEnd || undefined,
        pressed: window.pressedAt,
        written: window.writtenAt,
        text: document.getElementById('Edit18')?.value,
      }));
      if (at.paint !== undefined && at.load !== undefined && (!computes || at.written !== undefined)) {
        return {...at, result: computes ? Math.max(at.paint, at.written) : at.paint};
      }
      if (at.text && at.written === undefined && at.pressed !== undefined) {
        throw new Error(`${url}: Edit18 shows a text that the watched setter never wrote`);
      }
      await new Promise((r) => setTimeout(r, 10));
    }
    throw new Error(`${url}: no answer in 20 s to the press at ${at.pressed} ms: the press was lost`);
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
      performance.mark('manevr-press');
      const t0 = performance.now();
      button.click();
      void document.documentElement.offsetHeight;
      ok.push(performance.now() - t0);
      performance.mark('manevr-pressed');
    }
    const velocity = document.getElementById('Edit17');
    velocity.value = '0';
    performance.mark('manevr-press');
    const t0 = performance.now();
    button.click();
    void document.documentElement.offsetHeight;
    failing.push(performance.now() - t0);
    performance.mark('manevr-pressed');
    if (!box.open) throw new Error('no box for a failing press');
    document.getElementById('ErrorBoxOK').click();
    velocity.value = '3300';
  }
  return {ok, failing};
}

// The time that the page's thread itself spent on each press, from the
// thread clock of the marks around it in a trace (the wall clock also
// counts the other threads' turns on the two cores): pressTimes' presses in
// its order, `computing` of them before each failing one.
function threadTimes(file, computing) {
  const marks = JSON.parse(fs.readFileSync(file, 'utf8')).traceEvents
      .filter((e) => e.name === 'manevr-press' || e.name === 'manevr-pressed').sort((a, b) => a.ts - b.ts);
  const ok = [];
  const failing = [];
  for (let i = 0; i + 1 < marks.length; i += 2) {
    if (marks[i].name !== 'manevr-press' || marks[i + 1].name !== 'manevr-pressed' || marks[i].tts === undefined) {
      throw new Error(`${file}: the marks around the presses are not in pairs with thread times`);
    }
    ((i / 2) % (computing + 1) === computing ? failing : ok).push((marks[i + 1].tts - marks[i].tts) / 1000);
  }
  return {ok, failing};
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const quantile = (xs, q) => [...xs].sort((a, b) => a - b)[Math.max(0, Math.ceil(xs.length * q) - 1)];
const ms = (x) => `${x.toFixed(2)} ms`;
const mean = (xs) => xs.reduce((sum, x) => sum + x, 0) / xs.length;
const line = (name, xs) => `  ${name.padEnd(10)} median ${ms(median(xs))}  mean ${ms(mean(xs))}  ` +
                           `min ${ms(Math.min(...xs))}  max ${ms(Math.max(...xs))}`;

const bareFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'manevr-bare-'));
await writeBarePage(args.site, bareFolder);
const site = await serveFolder(args.site);
const bare = await serveFolder(bareFolder);
try {
  await startup(bare.url, false);
  await startup(site.url, true);
  const page = [];
  const plain = [];
  for (let i = 0; i < runs; ++i) {
    if (i % 2 === 0) plain.push(await startup(bare.url, false));
    page.push(await startup(site.url, true));
    if (i % 2 === 1) plain.push(await startup(bare.url, false));
  }
  console.log(`start-up, from the navigation's start, ${runs} cold starts each on cores ${cores}:`);
  for (const [what, key] of [['first contentful paint', 'paint'], ['first result', 'result'],
                             ['load event end', 'load']]) {
    console.log(` ${what}:`);
    console.log(line('bare page', plain.map((r) => r[key])));
    console.log(line('the page', page.map((r) => r[key])));
  }
  console.log(' the press in the page:');
  console.log(line('issued', page.map((r) => r.pressed)));
  console.log(line('answered', page.map((r) => r.written)));
  console.log(line('issued after the paint', page.map((r) => r.pressed - r.paint)));
  // Chromium gives paint times in steps of about 4 ms, a twentieth of a
  // paint here: the ratio of the means is printed beside that of the
  // medians, which moves by those steps.
  const ratio = (of, key) => of(page.map((r) => r[key])) / of(plain.map((r) => r.paint));
  const paintRatio = ratio(median, 'paint');
  const resultRatio = ratio(median, 'result');
  console.log(`  first paint  page/bare ${paintRatio.toFixed(2)} (means ${ratio(mean, 'paint').toFixed(2)}): ` +
              `${paintRatio <= 1.1 ? 'within' : 'OVER'} the budget of 1.1`);
  console.log(`  first result page/bare ${resultRatio.toFixed(2)} (means ${ratio(mean, 'result').toFixed(2)}): ` +
              `${resultRatio <= 1.5 ? 'within' : 'OVER'} the budget of 1.5`);

  let within = true;
  for (const settled of [false, true]) {
    const browser = await openBrowser('chromium', {cores});
    try {
      await browser.goto(site.url);
      await browser.evaluate(pageReady);
      if (settled) {
        await browser.evaluate(async () => {
          await navigator.serviceWorker.ready;
          await new Promise((resolve) => requestIdleCallback(resolve));
          await new Promise((resolve) => setTimeout(resolve, 1000));
        });
      }
      const trace = path.join(bareFolder, 'presses.json');
      await browser.page.tracing.start({path: trace, categories: ['blink.user_timing']});
      const {ok, failing} = await browser.evaluate(pressTimes);
      await browser.page.tracing.stop();
      const thread = threadTimes(trace, ok.length / failing.length);
      console.log(`later presses (${ok.length} computing, ${failing.length} failing with the box), ` +
                  (settled ? 'a second after the worker is installed and the page idle:' : 'at once when the page runs:'));
      for (const [name, wall, cpu] of [['computing', ok, thread.ok], ['failing', failing, thread.failing]]) {
        for (const [clock, xs] of [['wall', wall], ['thread', cpu]]) {
          console.log(`  ${name.padEnd(10)} ${clock.padEnd(6)} first ${ms(xs[0])}  median ${ms(median(xs))}  ` +
                      `99% ${ms(quantile(xs, 0.99))}  max ${ms(Math.max(...xs))}`);
        }
        within &&= cpu[0] < 2 && quantile(cpu, 0.99) < 2;
      }
    } finally {
      await browser.close();
    }
  }
  console.log(`  budget 2 ms of the page's thread, the first and the 99th percentile: ${within ? 'within' : 'OVER'}`);

  // A fresh visit, the service worker's caching with it, as the server saw it.
  site.requests.length = 0;
  const visit = await openBrowser('chromium', {cores});
  try {
    await visit.goto(site.url);
    await visit.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 200 && !navigator.serviceWorker.controller; ++i) await new Promise((r) => setTimeout(r, 25));
    });
    // Until the worker has filled its cache: no request for a while.
    for (let seen = -1; seen !== site.requests.length;) {
      seen = site.requests.length;
      await new Promise((r) => setTimeout(r, 500));
    }
  } finally {
    await visit.close();
  }
  const sent = new Map();
  for (const {path: asked} of site.requests) {
    const file = asked === '/' ? '/index.html' : asked;
    sent.set(file, (sent.get(file) ?? 0) + 1);
  }
  let raw = 0;
  let compressed = 0;
  console.log('the first visit transfers (bytes, each time the server sent it; gzip -9):');
  for (const [file, times] of sent) {
    const local = path.join(args.site, file);
    if (!fs.existsSync(local)) {
      console.log(`  ${file.padEnd(24)} not found (${times}x)`);
      continue;
    }
    const bytes = fs.readFileSync(local);
    const gz = zlib.gzipSync(bytes, {level: 9}).length;
    raw += times * bytes.length;
    compressed += times * gz;
    console.log(`  ${file.padEnd(24)} ${String(bytes.length).padStart(7)} ${String(gz).padStart(7)}  ${times}x`);
  }
  console.log(`  total ${raw} bytes, ${compressed} compressed (${(compressed / 1024).toFixed(1)} KiB): ` +
              'the bodies alone (bench/web_first_visit.mjs counts the headers too)');
} finally {
  await site.close();
  await bare.close();
  fs.rmSync(bareFolder, {recursive: true, force: true});
}
