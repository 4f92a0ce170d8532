// What the page's tests share: their options, the stored layout and the
// native command's texts (from the native tools), and the functions that
// look at the page from inside it.
//
//   node page_test.mjs --engine firefox --site build/web/site \
//        --layout-tool build/gcc/tools/layout_json --cases-tool build/gcc/tools/web_cases \
//        --screenshots build/web/tests/ui/web/screenshots
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import {parseArgs} from 'node:util';

export function options() {
  const {values} = parseArgs({
    options: {
      engine: {type: 'string'},
      site: {type: 'string'},
      'layout-tool': {type: 'string'},
      'cases-tool': {type: 'string'},
      screenshots: {type: 'string'},
      count: {type: 'string', default: '3000'},
      seed: {type: 'string', default: '1'},
      'probe-site': {type: 'string'},
    },
  });
  for (const name of ['engine', 'site', 'layout-tool', 'cases-tool']) {
    if (!values[name]) throw new Error(`--${name} is missing`);
  }
  for (const name of ['site', 'layout-tool', 'cases-tool']) {
    if (!fs.existsSync(values[name])) throw new Error(`${values[name]} (--${name}) does not exist`);
  }
  if (!fs.existsSync(`${values.site}/index.html`)) throw new Error(`no index.html in ${values.site}: make web`);
  return values;
}

// The site's files that the build names after their content
// (manevr.0123456789ab.wasm), by what each is: {module, loader, stylesheet,
// script}, each the one name of its kind in the folder.
export function contentNamedFiles(site) {
  const kinds = {module: /^manevr\.[0-9a-f]{12}\.wasm$/, loader: /^manevr\.[0-9a-f]{12}\.js$/,
                 stylesheet: /^manevr\.[0-9a-f]{12}\.css$/, script: /^page\.[0-9a-f]{12}\.js$/};
  const files = fs.readdirSync(site);
  return Object.fromEntries(Object.entries(kinds).map(([kind, pattern]) => {
    const named = files.filter((file) => pattern.test(file));
    if (named.length !== 1) throw new Error(`${site} has ${named.length} files like ${pattern}, not one`);
    return [kind, named[0]];
  }));
}

export function storedLayout(tool) {
  return JSON.parse(execFileSync(tool, {encoding: 'utf8'}));
}

const hex = (text) => Buffer.from(text, 'utf8').toString('hex');

// The native command over cases that a test writes: {body, fields: {Edit13: 'abc'}}
// each, fields not named holding the window's initial texts. Gives for each
// {before, after, box} as the native build shows them.
export function nativeOutcomes(tool, cases, separator = '.') {
  const input = cases.map(({body, fields = {}}) =>
    [body, ...Object.entries(fields).map(([name, text]) => `${name}=${hex(text)}`)].join(' ')).join('\n') + '\n';
  const out = execFileSync(tool, ['--given', '--separator', separator], {input, encoding: 'utf8',
                                                                       maxBuffer: 1 << 28});
  return out.trim().split('\n').map((line) => JSON.parse(line));
}

// Generated cases with the native command's outcome for each.
export function generatedCases(tool, {count, seed, separator}) {
  const out = execFileSync(tool, ['--count', String(count), '--seed', String(seed), '--separator', separator],
                           {encoding: 'utf8', maxBuffer: 1 << 28});
  return out.trim().split('\n').map((line) => JSON.parse(line));
}

// The focus order that the stored layout gives: controls by TabOrder; the
// body buttons are one stop, the checked one, at the place of the first of
// them in that order (the page's document holds them as one group there).
export function focusOrder(layout, checked = layout.checkedButton) {
  const stops = layout.controls.filter((c) => c.tabOrder >= 0).sort((a, b) => a.tabOrder - b.tabOrder);
  const group = stops.findIndex((c) => c.kind === 'radio');
  return stops.filter((c, i) => c.kind !== 'radio' || i === group).map((c) => (c.kind === 'radio' ? checked : c.name));
}

// The body buttons as the screen shows them, the order the arrow keys go
// through them: the layout's own (RadioGroupOrder).
export function bodyButtonCycle(layout) {
  if (!layout.radioGroupOrder) throw new Error('the layout tool gives no radioGroupOrder: rebuild it');
  return layout.radioGroupOrder;
}

export const kFieldNames = Array.from({length: 18}, (_, i) => `Edit${i + 1}`);

// Whitespace as the accessible name computation leaves it: runs of blanks
// collapsed to one, none at either end.
export const spokenForm = (text) => text.replace(/\s+/g, ' ').trim();

// ---- Functions run inside the page (each self-contained) ----

// Until the page's module runs (html[data-manevr="running"], page.js), at
// most a minute.
export async function pageReady() {
  const deadline = Date.now() + 60000;
  for (;;) {
    const state = document.documentElement.dataset.manevr;
    if (document.readyState === 'complete' && state === 'running') return true;
    if (state === 'unsupported') throw new Error('the page says it cannot run');
    if (Date.now() > deadline) throw new Error(`the page did not become ready (${state})`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// From now on window.copiedText is what the page puts on the clipboard as
// text, as it puts it there (Firefox lets no later listener read a copy
// event's data); null until it does.
export function watchCopies() {
  window.copiedText = null;
  const setData = DataTransfer.prototype.setData;
  DataTransfer.prototype.setData = function (type, data) {
    if (type === 'text/plain') window.copiedText = data;
    return setData.call(this, type, data);
  };
}

// The name of the control that has the focus: a body button is its label's id.
export function focusedControl() {
  const e = document.activeElement;
  if (!e || e === document.body) return null;
  return e.closest('label[id^="RadioButton"]')?.id ?? e.id ?? e.tagName;
}

export function fieldTexts() {
  const texts = {};
  for (let i = 1; i <= 18; ++i) texts[`Edit${i}`] = document.getElementById(`Edit${i}`).value;
  return texts;
}

export function setFieldTexts(texts) {
  for (const [name, text] of Object.entries(texts)) document.getElementById(name).value = text;
}

export function checkedBody() {
  const checked = document.querySelector('#Form1 input[type="radio"]:checked');
  return checked?.closest('label[id]')?.id ?? null;
}

// Each control's border box relative to #Form1's client area, CSS pixels.
export function controlRects(names) {
  const form = document.getElementById('Form1');
  const f = form.getBoundingClientRect();
  const originLeft = f.left + form.clientLeft;
  const originTop = f.top + form.clientTop;
  const rects = {};
  for (const name of names) {
    const e = document.getElementById(name);
    if (!e) {
      rects[name] = null;
      continue;
    }
    const r = e.getBoundingClientRect();
    rects[name] = {left: r.left - originLeft, top: r.top - originTop, width: r.width, height: r.height,
                   tag: e.tagName.toLowerCase(), type: e.type ?? null,
                   text: e.tagName === 'INPUT' ? e.value : e.textContent,
                   htmlFor: e.htmlFor ?? null};
  }
  return {rects, form: {width: form.clientWidth, height: form.clientHeight}, scale: devicePixelRatio};
}

export function errorBox() {
  const box = document.getElementById('ErrorBox');
  if (!box) return {present: false};
  const inert = (id) => {
    const e = document.getElementById(id);
    return e.closest('[inert]') !== null || e.inert === true;
  };
  const ok = document.getElementById('ErrorBoxOK');
  const r = ok?.getBoundingClientRect();
  return {
    present: true,
    open: box.open,
    modal: box.matches(':modal'),
    role: box.getAttribute('role'),
    caption: document.getElementById('ErrorBoxCaption')?.textContent ?? null,
    text: document.getElementById('ErrorBoxText')?.textContent ?? null,
    iconRole: document.getElementById('ErrorBoxIcon')?.getAttribute('role') ?? null,
    iconName: document.getElementById('ErrorBoxIcon')?.getAttribute('aria-label') ?? null,
    okText: ok?.textContent ?? null,
    okFocused: document.activeElement === ok,
    okInView: !!r && r.width > 0 && r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth,
    // With a modal dialog open the rest of the document is inert: what
    // elementFromPoint finds over Button1 is not Button1 taking a click.
    formInert: (() => {
      const b = document.getElementById('Button1').getBoundingClientRect();
      const hit = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2);
      return box.matches(':modal') || inert('Button1') || (hit !== null && !document.getElementById('Button1').contains(hit));
    })(),
  };
}
