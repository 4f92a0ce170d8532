// The page under the auditors that people run on it, each failing finding
// printed in full:
//   --check lighthouse   Lighthouse in Debian's Chromium, as a phone and as
//                        a desktop: accessibility, best practices and SEO at
//                        100; its JSON and HTML reports kept in --reports
//   --check axe          axe-core in the page of one engine (--engine): no
//                        violation on the fresh page, after a press of
//                        Button1, with the error box open, and in the
//                        last-resort box of a site whose start-up fails
//                        (--probe-site)
//
//   node audit_test.mjs --check lighthouse --site build/web/site --reports DIR
//   node audit_test.mjs --check axe --engine webkit --site build/web/site --probe-site PROBE
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {parseArgs} from 'node:util';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse, {desktopConfig} from 'lighthouse';

import {kChromiumArgs, openBrowser} from './browsers.mjs';
import {serveFolder} from './server.mjs';
import {pageReady} from './site.mjs';

const {values: args} = parseArgs({options: {
  check: {type: 'string'},
  engine: {type: 'string'},
  site: {type: 'string'},
  reports: {type: 'string'},
  'probe-site': {type: 'string'},
}});
if (!['lighthouse', 'axe'].includes(args.check)) throw new Error('--check lighthouse or --check axe');
if (!args.site || !fs.existsSync(path.join(args.site, 'index.html'))) throw new Error(`no index.html in --site ${args.site}`);
if (args.check === 'axe' && !args.engine) throw new Error('--engine is missing');
if (args.check === 'lighthouse' && !args.reports) throw new Error('--reports is missing');
if (args.check === 'axe' && !(args['probe-site'] && fs.existsSync(path.join(args['probe-site'], 'index.html')))) {
  throw new Error(`no index.html in --probe-site ${args['probe-site']}`);
}

let server;
before(async () => {
  server = await serveFolder(args.site);
});
after(async () => {
  await server?.close();
});

// ---- Lighthouse ----

// Chromium as the user's PATH finds it: Debian's, never one of Lighthouse's.
function chromiumOnPath() {
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    const file = path.join(folder, 'chromium');
    try {
      fs.accessSync(file, fs.constants.X_OK);
      return file;
    } catch {
      // not in this folder
    }
  }
  throw new Error('no chromium on PATH: install the Debian package chromium');
}

const kCategories = ['accessibility', 'best-practices', 'seo'];

// Every audit that takes from a category's score, as lines to print: its
// id, title, score and what it found. An audit that could not run has no
// score and counts as 0.
function failingAudits(lhr, category) {
  const lines = [];
  for (const ref of lhr.categories[category].auditRefs) {
    const audit = lhr.audits[ref.id];
    if (ref.weight === 0 || audit.score === 1) continue;
    lines.push(`${category}: ${audit.id} (score ${audit.score}) ${audit.title}` +
               (audit.displayValue ? ` - ${audit.displayValue}` : '') +
               (audit.errorMessage ? ` - ${audit.errorMessage}` : ''));
    for (const item of audit.details?.items ?? []) {
      const found = item.node ? `${item.node.selector}: ${item.node.explanation ?? item.node.snippet}`
                              : JSON.stringify(item);
      lines.push(`    ${found.replace(/\s+/g, ' ').slice(0, 400)}`);
    }
  }
  return lines;
}

async function runLighthouse(formFactor) {
  const chromeFlags = ['--headless', ...kChromiumArgs, '--lang=en-US'];
  if (process.geteuid?.() === 0) chromeFlags.push('--no-sandbox');
  const chrome = await chromeLauncher.launch({chromePath: chromiumOnPath(), chromeFlags, logLevel: 'error'});
  try {
    const flags = {port: chrome.port, output: ['json', 'html'], logLevel: 'error'};
    const result = await lighthouse(server.url, flags, formFactor === 'desktop' ? desktopConfig : undefined);
    if (!result) throw new Error('Lighthouse gave no result');
    fs.mkdirSync(args.reports, {recursive: true});
    const base = path.join(args.reports, `lighthouse-${formFactor}`);
    fs.writeFileSync(`${base}.json`, result.report[0]);
    fs.writeFileSync(`${base}.html`, result.report[1]);
    return result.lhr;
  } finally {
    chrome.kill();
  }
}

if (args.check === 'lighthouse') {
  describe('Lighthouse', () => {
    for (const formFactor of ['mobile', 'desktop']) {
      test(`${formFactor}: accessibility, best practices and SEO at 100`, async () => {
        const lhr = await runLighthouse(formFactor);
        assert.equal(lhr.configSettings.formFactor, formFactor);
        if (lhr.runtimeError) assert.fail(`Lighthouse: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
        const scores = Object.fromEntries(Object.values(lhr.categories).map((c) => [c.id, Math.round(c.score * 100)]));
        console.log(`${formFactor}: ${JSON.stringify(scores)} (reports in ${args.reports})`);
        for (const warning of lhr.runWarnings) console.log(`Lighthouse warns: ${warning}`);
        const failing = kCategories.flatMap((c) => failingAudits(lhr, c));
        assert.deepEqual(Object.fromEntries(kCategories.map((c) => [c, scores[c]])),
                         Object.fromEntries(kCategories.map((c) => [c, 100])),
                         `${formFactor}, failing audits:\n${failing.join('\n')}`);
        assert.deepEqual(failing, []);
      });
    }
  });
}

// ---- axe-core ----

const kAxeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// In the page: axe over the whole document with its default rules and
// every rule of WCAG 2.0 to 2.2 at levels A and AA that it leaves off by
// default (target-size among them), each violation with the elements it
// names.
async function axeViolations() {
  const wcag = /^wcag2\d?a{1,2}$/;
  const rules = Object.fromEntries(window.axe.getRules()
      .filter((r) => r.tags.some((tag) => wcag.test(tag)) && !r.tags.includes('deprecated') &&
                     !r.tags.includes('experimental'))
      .map((r) => [r.ruleId, {enabled: true}]));
  const results = await window.axe.run(document, {resultTypes: ['violations'], rules});
  return results.violations.map((v) => ({
    id: v.id, impact: v.impact, help: v.help,
    nodes: v.nodes.map((n) => `${n.target.join(' ')}: ${n.failureSummary.replace(/\s+/g, ' ')}`),
  }));
}

function describeViolations(violations) {
  return violations.map((v) => `${v.id} (${v.impact}) ${v.help}\n${v.nodes.map((n) => `    ${n}`).join('\n')}`)
      .join('\n');
}

// The page in a state, as axe finds it.
async function audit(browser, state) {
  await browser.runScript(kAxeSource);
  const violations = await browser.evaluate(axeViolations);
  assert.deepEqual(violations.map((v) => v.id), [], `${state}:\n${describeViolations(violations)}`);
}

// A pointer press of Button1, scrolled into view first as a user would
// (on a phone the typed field may have taken it off the screen). WebKitGTK's
// driver places its pointer wrongly on a page scrolled that far (the click
// lands on the form beside the button, more or less often as the page
// lies): there Space on the focused button presses it, as a keyboard user
// does.
async function pressButton1(browser, engine) {
  if (engine === 'webkit') {
    await browser.evaluate(() => document.getElementById('Button1').focus());
    await browser.press('Space');
    return;
  }
  await browser.evaluate(() => document.getElementById('Button1').scrollIntoView({block: 'center'}));
  await browser.click('#Button1');
}

// The page at the tests' desktop size, and on a phone, where it lays
// itself out for a narrow screen and a finger.
const kViewports = [{name: 'desktop', width: 800, height: 600}, {name: 'phone', width: 360, height: 640}];

if (args.check === 'axe') {
  const engine = args.engine;
  describe(`${engine}: axe-core`, () => {
    for (const {name, ...viewport} of kViewports) {
      test(`${name}: no violation fresh, after a press, and with the error box open`, async (t) => {
        const browser = await openBrowser(engine, {language: 'ru-RU'});
        t.after(() => browser.close());
        await browser.setViewport(viewport);
        await browser.goto(server.url);
        await browser.evaluate(pageReady);
        await t.test('fresh', () => audit(browser, `${name}, the fresh page`));

        await t.test('after a press', async () => {
          await pressButton1(browser, engine);
          assert.notEqual(await browser.evaluate(() => document.getElementById('Edit18').value), '');
          await audit(browser, `${name}, after a press of Button1`);
        });

        await t.test('the error box open', async () => {
          await browser.evaluate(() => {
            const field = document.getElementById('Edit17');
            field.focus();
            field.select();
          });
          await browser.type('3,3,0');
          await pressButton1(browser, engine);
          assert.equal(await browser.evaluate(() => document.getElementById('ErrorBox').open), true,
                       'a bad number opens the box');
          await audit(browser, `${name}, with the error box open`);
        });
      });
    }

    test('no violation in the last-resort box', async (t) => {
      const probe = await serveFolder(args['probe-site']);
      t.after(() => probe.close());
      const browser = await openBrowser(engine, {language: 'ru-RU'});
      t.after(() => browser.close());
      await browser.goto(probe.url);
      assert.equal(await browser.evaluate(async () => {
        const box = document.getElementById('FatalBox');
        for (let i = 0; i < 1200 && !box.open; ++i) await new Promise((r) => setTimeout(r, 25));
        return box.open;
      }), true, 'the probe site\'s start-up fails into the box');
      await audit(browser, 'the last-resort box');
    });
  });
}
