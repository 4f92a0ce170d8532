// Writes a JavaScript module of the site in its shortest form, as every
// first visit downloads it: Debian's terser, whitespace and comments out,
// local names shortened, nothing evaluated from strings (the page's
// Content-Security-Policy forbids eval). The same input gives the same
// bytes with the same terser. Of the comments only V8's compile hint
// (eager.js) is kept.
//
//   NODE_PATH=/usr/share/nodejs node minify.mjs [--script] SOURCE [OUTPUT]
//
// OUTPUT is SOURCE itself unless given; --script for a classic script (the
// service worker), whose top-level names are its own all the same.
import fs from 'node:fs';
import {createRequire} from 'node:module';

const {minify} = createRequire(import.meta.url)('terser');
const script = process.argv[2] === '--script';
const [source, output = source] = process.argv.slice(script ? 3 : 2);
if (!source) {
  console.error('usage: node minify.mjs [--script] SOURCE [OUTPUT]');
  process.exit(2);
}
const result = await minify(fs.readFileSync(source, 'utf8'), {
  module: !script,
  toplevel: true,
  ecma: 2020,
  compress: {passes: 2},
  mangle: true,
  // V8's compile hint stays: a script that opens with it is compiled whole
  // as it loads, away from the page's thread.
  format: {comments: /^# allFunctionsCalledOnLoad$/},
});
fs.writeFileSync(output, result.code);
