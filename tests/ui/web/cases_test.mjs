// Generated cases through the page in one engine, against the native
// build's calculate command over the same texts: every field's text after
// the press and the error box's text, exactly. The cases run inside the page
// in batches (a real keyboard for each would take hours); the page's own
// button and box handle each, as a click would.
//
//   node cases_test.mjs --engine chromium|firefox|webkit --site DIR \
//        --layout-tool layout_json --cases-tool web_cases [--count N] [--seed S]
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {openBrowser} from './browsers.mjs';
import {serveFolder} from './server.mjs';
import {generatedCases, options, pageReady} from './site.mjs';

const args = options();
const count = Number(args.count);
const seed = Number(args.seed);
const kBatch = 250;

let server;
before(async () => {
  server = await serveFolder(args.site);
});
after(async () => {
  await server?.close();
});

// Runs in the page: each case's texts into the fields, its body checked,
// Button1 clicked, and what the fields and the box then show.
async function runBatch(cases) {
  const outcomes = [];
  const box = document.getElementById('ErrorBox');
  for (const c of cases) {
    for (const [name, text] of Object.entries(c.before)) document.getElementById(name).value = text;
    document.querySelector(`#${c.body} input`).click();
    document.getElementById('Button1').click();
    await null;
    const after = {};
    for (let i = 1; i <= 18; ++i) after[`Edit${i}`] = document.getElementById(`Edit${i}`).value;
    let shown = null;
    let problem = null;
    if (box.open) {
      shown = document.getElementById('ErrorBoxText').textContent;
      document.getElementById('ErrorBoxOK').click();
      await null;
      if (box.open) problem = 'OK did not close the box';
    }
    outcomes.push({after, box: shown, problem});
  }
  return outcomes;
}

for (const [language, separator] of [['en-US', '.'], ['ru-RU', ',']]) {
  test(`${args.engine}, ${language}: ${count} generated cases as the native build shows them`, async (t) => {
    const cases = generatedCases(args['cases-tool'], {count, seed: seed + (separator === ',' ? 1 : 0), separator});
    assert.equal(cases.length, count);
    const browser = await openBrowser(args.engine, {language});
    t.after(() => browser.close());
    await browser.goto(server.url);
    await browser.evaluate(pageReady);
    const mismatches = [];
    let failures = 0;
    for (let start = 0; start < cases.length; start += kBatch) {
      const batch = cases.slice(start, start + kBatch);
      const outcomes = await browser.evaluate(runBatch, batch.map(({before, body}) => ({before, body})));
      outcomes.forEach((got, i) => {
        const want = batch[i];
        if (want.box !== null) ++failures;
        const wrongFields = Object.keys(want.after).filter((name) => got.after[name] !== want.after[name]);
        if (wrongFields.length || got.box !== want.box || got.problem) {
          mismatches.push({case: want.case, body: want.body, before: want.before, problem: got.problem,
                           box: {page: got.box, native: want.box},
                           fields: Object.fromEntries(wrongFields.map((n) => [n, {page: got.after[n], native: want.after[n]}]))});
        }
      });
    }
    t.diagnostic(`${failures} of ${count} cases end in the error box`);
    assert.deepEqual(mismatches.slice(0, 5), [], `${mismatches.length} of ${count} cases differ`);
  });
}
