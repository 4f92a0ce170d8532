// How long the error box takes for long texts of many kinds, by hand (not a
// test): for each text and engine a fresh browser opens the page at
// 800 x 600, the text goes into Edit13 (the first field the command
// reads), Jupiter is checked as in texts_test.mjs, and Button1 is
// clicked; the time is from the click until the box stands open with its
// text measured and set (the page laid out first, the field's text with
// it, as the user who typed it sees it). Prints the median and the
// greatest of the runs, the medians of the time in the modal state and of
// the forms laid out, and how many units of the message the box shows,
// with a mark where the median misses the goal of 100 ms.
//
//   node bench/web_box_texts.mjs --site build/web/site [--engines webkit,chromium] [--runs 3] [--texts word-one-mark,...]
// Needs tests/ui/web's npm packages (tools/install-deps.sh installs them).
import {parseArgs} from 'node:util';

import {kEngines, openBrowser} from '../tests/ui/web/browsers.mjs';
import {serveFolder} from '../tests/ui/web/server.mjs';
import {pageReady} from '../tests/ui/web/site.mjs';

const {values: args} = parseArgs({options: {
  site: {type: 'string', default: 'build/web/site'},
  engines: {type: 'string', default: kEngines.join(',')},
  runs: {type: 'string', default: '3'},
  texts: {type: 'string'},
}});

// About 40,000 units each, but where a kind is its length.
const kTexts = {
  'million-marks': '\u0301'.repeat(1000000),
  'million-digits': '7'.repeat(1000000),
  'hebrew': 'שלום עולם, מה שלומך? '.repeat(2000),
  'arabic-marks': 'مَرْحَبًا بِالْعَالَمِ '.repeat(2000),
  'flags': '\uD83C\uDDFA\uD83C\uDDE6'.repeat(10000),
  'zwj-families': '\uD83D\uDC69\u200D\uD83D\uDC67\u200D\uD83D\uDC66'.repeat(5000),
  'vietnamese': 'Tiếng Việt có dấu như thế này. '.repeat(1300),
  'letters-one-mark-spaced': 'e\u0301 '.repeat(13334),
  // One word: no blank, nowhere to break but between its characters.
  'word-two-marks': 'e\u0301\u0323'.repeat(13334),
  'word-one-mark': 'e\u0301'.repeat(20000),
  'word-greek-marks': 'ά\u0301λ\u0301φ\u0301α\u0301'.repeat(5000),
  'word-cyrillic-marks': 'й\u0306ё\u0308'.repeat(10000),
  'word-kerned-marks': 'V\u0301A\u0301T\u0301o\u0301'.repeat(5000),
  'word-latin-hebrew': 'aשb'.repeat(13334),
  'word-latin-hebrew-marks': 'a\u0301ש\u05B8b\u0301'.repeat(6667),
};

const chosen = args.texts ? args.texts.split(',') : Object.keys(kTexts);
for (const name of chosen) if (!(name in kTexts)) throw new Error(`no text ${name}: ${Object.keys(kTexts).join(', ')}`);

// Inside the page: Button1 pressed and timed, with what tells where the
// time went: the time in the modal state (showModal() and the restyle and
// layout of the page that it causes, which in some engines lays out the
// fields' texts again) and how many forms of the text the box laid out to
// fit it (the texts set into it).
function pressTimed() {
  const box = document.getElementById('ErrorBox');
  const text = document.getElementById('ErrorBoxText');
  const showModal = box.showModal;
  const textContent = Object.getOwnPropertyDescriptor(Node.prototype, 'textContent');
  let modal = 0;
  let forms = 0;
  box.showModal = function() {
    const start = performance.now();
    showModal.call(this);
    void document.documentElement.offsetHeight;
    modal += performance.now() - start;
  };
  Object.defineProperty(text, 'textContent', {
    configurable: true,
    get() { return textContent.get.call(this); },
    set(value) {
      if (value !== '') ++forms;
      textContent.set.call(this, value);
    },
  });
  void document.documentElement.offsetHeight;
  const start = performance.now();
  document.getElementById('Button1').click();
  const ms = performance.now() - start;
  delete box.showModal;
  delete text.textContent;
  return {ms, modal, forms, open: box.open, shown: text.textContent.length};
}

async function timedPress(engine, server, text) {
  const browser = await openBrowser(engine);
  try {
    await browser.setViewport({width: 800, height: 600});
    await browser.goto(server.url);
    await browser.evaluate(pageReady);
    await browser.evaluate((value) => {
      document.getElementById('Edit13').value = value;
    }, text);
    await browser.click('#RadioButton2');
    const press = await browser.evaluate(pressTimed);
    if (!press.open) throw new Error('no box opened');
    return press;
  } finally {
    await browser.close();
  }
}

const server = await serveFolder(args.site);
try {
  for (const engine of args.engines.split(',')) {
    console.log(`${engine}:`);
    for (const name of chosen) {
      const presses = [];
      for (let i = 0; i < Number(args.runs); ++i) presses.push(await timedPress(engine, server, kTexts[name]));
      const median = (key) => presses.map((p) => p[key]).sort((a, b) => a - b)[Math.floor(presses.length / 2)];
      const most = Math.max(...presses.map((p) => p.ms));
      console.log(`  ${name.padEnd(24)} ${median('ms').toFixed(0).padStart(5)} ms median ` +
                  `(the modal state ${median('modal').toFixed(0)}, ${median('forms')} forms), ${most.toFixed(0)} at most; ` +
                  `${presses[0].shown} units shown${median('ms') >= 100 ? '   over 100 ms' : ''}`);
    }
  }
} finally {
  await server.close();
}
