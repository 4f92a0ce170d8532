// The decimal symbols that the module knows for browser languages
// (convert/decimal_symbols.h), held to one browser engine's own number
// formatting: each listed language must be one the engine formats itself
// (not through its fallback to the default language), and each listed tag,
// and every two-letter region of a listed language that is not listed on
// its own, must give the symbol that Intl.NumberFormat(tag).formatToParts(1.5)
// gives there, with '.' where that is not one ASCII character. Where the
// engines differ for a tag, the table leaves it to the browser (null), and
// nothing is held to it here.
//
//   node decimal_symbols_test.mjs --engine chromium|firefox|webkit --symbols-tool decimal_symbols_json
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {parseArgs} from 'node:util';
import {after, before, test} from 'node:test';

import {openBrowser} from './browsers.mjs';
import {serveFolder} from './server.mjs';

const {values: args} = parseArgs({options: {engine: {type: 'string'}, 'symbols-tool': {type: 'string'}}});
for (const name of ['engine', 'symbols-tool']) {
  if (!args[name]) throw new Error(`--${name} is missing`);
}
const table = JSON.parse(execFileSync(args['symbols-tool'], {encoding: 'utf8'}));
const languages = Object.keys(table).filter((tag) => !tag.includes('-'));

// A blank page of the loopback: the engine's formatting, nothing of the
// module's.
let folder;
let server;
let browser;
before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'manevr-web-symbols-'));
  fs.writeFileSync(path.join(folder, 'index.html'), '<!doctype html><title>symbols</title>');
  server = await serveFolder(folder);
  browser = await openBrowser(args.engine);
  await browser.goto(server.url);
});
after(async () => {
  await browser?.close();
  await server?.close();
  if (folder) fs.rmSync(folder, {recursive: true, force: true});
});

test('the table is not empty and has the common languages', () => {
  for (const tag of ['en', 'de', 'fr', 'ru', 'es', 'zh', 'ja']) assert.ok(tag in table, tag);
});

test('every listed language is formatted by the engine as itself', async () => {
  const resolved = await browser.evaluate((tags) => tags.map((tag) => {
    try {
      return new Intl.NumberFormat(tag).resolvedOptions().locale;
    } catch (e) {
      return `refused: ${e}`;
    }
  }), languages);
  assert.deepEqual(resolved, languages);
});

// In the page: every tag held, with what the table answers and what the
// engine does where they differ.
function differences(table, languages) {
  const symbol = (tag) => {
    try {
      const part = new Intl.NumberFormat(tag).formatToParts(1.5).find((p) => p.type === 'decimal');
      const text = part ? part.value : '';
      return text.length === 1 && text.charCodeAt(0) < 128 ? text : '.';
    } catch (e) {
      return `refused: ${e}`;
    }
  };
  const tags = new Set(Object.keys(table));
  const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ';
  for (const language of languages) {
    for (const a of letters) for (const b of letters) tags.add(`${language}-${a}${b}`);
  }
  const out = [];
  let held = 0;
  for (const tag of tags) {
    const expected = tag in table ? table[tag] : table[tag.split('-')[0]];
    if (expected === null) continue;
    ++held;
    const actual = symbol(tag);
    if (actual !== expected) out.push({tag, table: expected, engine: actual});
  }
  return {held, out};
}

test('every listed tag and every two-letter region of a listed language give the engine\'s symbol', async () => {
  const {held, out} = await browser.evaluate(differences, table, languages);
  assert.ok(held >= languages.length * 26 * 26, `only ${held} tags held`);
  assert.deepEqual(out, []);
});
