// Texts of any content and length between the page's fields, its module and
// its error box, in one browser engine: a NUL, a lone surrogate, a million
// combining marks and a long right-to-left text each reach the box as the
// native build quotes them (web_cases), the box shows a text too long for
// it with the middle elided and fitting, and Ctrl+C copies the whole box.
// How long a press takes is printed as a diagnostic, never held to a limit.
//
//   node texts_test.mjs --engine chromium|firefox|webkit --site DIR \
//        --layout-tool layout_json --cases-tool web_cases
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {openBrowser} from './browsers.mjs';
import {serveFolder} from './server.mjs';
import {checkedBody, errorBox, fieldTexts, nativeOutcomes, options, pageReady, setFieldTexts, watchCopies} from './site.mjs';

const args = options();
const engine = args.engine;
const native = (cases) => nativeOutcomes(args['cases-tool'], cases);

let server;
before(async () => {
  server = await serveFolder(args.site);
});
after(async () => {
  await server?.close();
});

async function openPage(t) {
  const browser = await openBrowser(engine);
  t.after(() => browser.close());
  await browser.setViewport({width: 800, height: 600});
  await browser.goto(server.url);
  await browser.evaluate(pageReady);
  await browser.evaluate(watchCopies);
  return browser;
}

// Inside the page: Button1 pressed as a click would press it, and how long
// until the box stood open with its text (the module runs the command and
// fills the box within the click). The page is laid out first, the fields'
// texts with it, as the user who typed them sees them.
function pressTimed() {
  void document.documentElement.offsetHeight;
  const start = performance.now();
  document.getElementById('Button1').click();
  return {ms: performance.now() - start, open: document.getElementById('ErrorBox').open};
}

// Inside the page: whether the box's text fits it, no line below its
// bottom, and the box within the viewport with OK in view.
function boxFits() {
  const box = document.getElementById('ErrorBox').getBoundingClientRect();
  const text = document.getElementById('ErrorBoxText');
  const ok = document.getElementById('ErrorBoxOK').getBoundingClientRect();
  const range = document.createRange();
  range.selectNodeContents(text);
  const lines = range.getBoundingClientRect();
  const within = (r) => r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;
  return {
    textFits: lines.bottom <= text.getBoundingClientRect().bottom + 1 && text.scrollHeight <= text.clientHeight + 1,
    boxInView: within(box),
    okInView: ok.width > 0 && within(ok),
  };
}

// Ctrl+C in the box with nothing selected. Firefox driven over WebDriver
// BiDi never turns Ctrl+C into the copy command: there the command is sent
// as the browser sends it, a copy event at the focused element.
async function copyBox(browser) {
  await browser.evaluate(() => {
    window.copiedText = null;
    document.getSelection().removeAllRanges();
  });
  if (engine === 'firefox') {
    await browser.evaluate(() => document.activeElement.dispatchEvent(
        new ClipboardEvent('copy', {clipboardData: new DataTransfer(), bubbles: true, cancelable: true})));
  } else {
    await browser.press('Control+c');
  }
  return browser.evaluate(() => window.copiedText);
}

// Sets Edit13, the first text that the command reads, checks Jupiter,
// presses Button1 and holds the fields to the native outcome; gives that
// outcome with what the page showed.
async function pressWith(browser, t, text) {
  const body = 'RadioButton2';
  // What the field holds of the text: WebKit's fields hold 524,288
  // characters at most.
  await browser.evaluate(setFieldTexts, {Edit13: text});
  const held = await browser.evaluate(() => document.getElementById('Edit13').value);
  if (held.length !== text.length) t.diagnostic(`${engine}: the field holds ${held.length} of ${text.length} characters`);
  text = held;
  const [expected] = native([{body, fields: {Edit13: text}}]);
  assert.notEqual(expected.box, null, 'the native command fails');
  await browser.evaluate(setFieldTexts, {...expected.before, Edit13: text});
  await browser.click(`#${body}`);
  assert.equal(await browser.evaluate(checkedBody), body);
  const {ms, open} = await browser.evaluate(pressTimed);
  t.diagnostic(`${engine}: the box stood open ${ms.toFixed(1)} ms after the press`);
  assert.equal(open, true, 'the error box is open');
  // The field keeps what the user typed; the module read it as UTF-8.
  assert.deepEqual(await browser.evaluate(fieldTexts), {...expected.after, Edit13: text});
  const box = await browser.evaluate(errorBox);
  const fits = await browser.evaluate(boxFits);
  const copied = await copyBox(browser);
  return {expected, box, fits, copied};
}

// The box's text as the message's start and end around "…": each a part of
// the native text, together shorter than it.
function assertElided(shown, whole) {
  const at = shown.indexOf('…');
  assert.ok(at >= 0, `an elided text: ${JSON.stringify(shown.slice(0, 80))}`);
  const start = shown.slice(0, at);
  const end = shown.slice(at + 1);
  assert.ok(whole.startsWith(start), 'the box starts as the message does');
  assert.ok(whole.endsWith(end), 'the box ends as the message does');
  assert.ok(start.length + end.length < whole.length, 'the middle is left out');
  assert.ok(end.length > 0, 'the message\'s end is shown');
  return {start, end};
}

describe(`${engine}: texts of any content in the error box`, () => {
  test('a NUL and a lone surrogate cross whole: the box and the copy as the native build gives them', async (t) => {
    const browser = await openPage(t);
    const cases = [
      {text: 'abc\0def', shown: '\'abc\0def\' is not a valid floating point value.'},
      // The surrogate becomes U+FFFD, the blank after it kept.
      {text: '1\uD800 00', shown: '\'1\uFFFD 00\' is not a valid floating point value.'},
      {text: '\uDC00x\uD83D\uDE00\uD83D', shown: '\'\uFFFDx\uD83D\uDE00\uFFFD\' is not a valid floating point value.'},
    ];
    for (const c of cases) {
      const {expected, box, fits, copied} = await pressWith(browser, t, c.text);
      assert.equal(expected.box, c.shown, 'the native text');
      assert.equal(box.text, expected.box, `the box for ${JSON.stringify(c.text)}`);
      assert.deepEqual(fits, {textFits: true, boxInView: true, okInView: true});
      assert.equal(copied, expected.copied, 'Ctrl+C copies the whole box');
      await browser.press('Escape');
      assert.equal((await browser.evaluate(errorBox)).open, false);
    }
  });

  const kLong = [
    // One character with a million marks on it: the run is left out.
    {title: 'a million combining marks', text: '\u0301'.repeat(1000000)},
    {title: 'a long right-to-left text', text: 'שלום עולם, מה שלומך? '.repeat(2000)},
    {title: 'a long Arabic text with its vowel marks', text: 'مَرْحَبًا بِالْعَالَمِ '.repeat(2000)},
    {title: 'a million plain characters', text: '7'.repeat(1000000)},
  ];
  for (const c of kLong) {
    test(`${c.title}: the box elided to fit, the copy whole`, async (t) => {
      const browser = await openPage(t);
      const {expected, box, fits, copied} = await pressWith(browser, t, c.text);
      const {start} = assertElided(box.text, expected.box);
      assert.ok(start.startsWith('\''), 'the box starts with the quoted text');
      assert.deepEqual(fits, {textFits: true, boxInView: true, okInView: true});
      assert.equal(copied, expected.copied, 'Ctrl+C copies the whole box');
      await browser.press('Escape');
      assert.equal((await browser.evaluate(errorBox)).open, false);
    });
  }

  test('the cut keeps whole the characters that a reader sees as one', async (t) => {
    const browser = await openPage(t);
    // Clusters of several UTF-16 units each: a letter with two marks, a
    // flag, a family joined by ZWJ.
    for (const cluster of ['e\u0301\u0323', '\uD83C\uDDFA\uD83C\uDDE6', '\uD83D\uDC69\u200D\uD83D\uDC67\u200D\uD83D\uDC66']) {
      const {expected, box} = await pressWith(browser, t, cluster.repeat(Math.ceil(40000 / cluster.length)));
      const {start, end} = assertElided(box.text, expected.box);
      const quoted = (part) => part.replace(/^'/, '').replace(/' is not a valid floating point value\.$/, '');
      for (const part of [quoted(start), quoted(end)]) {
        assert.equal(part.length % cluster.length, 0, `whole clusters of ${JSON.stringify(cluster)}`);
        assert.equal(part, cluster.repeat(part.length / cluster.length));
      }
      await browser.press('Escape');
    }
  });
});
