// Writes a file of the site in its shortest form, as every first visit
// downloads it. A JavaScript module: Debian's terser, whitespace and
// comments out, local names shortened, nothing evaluated from strings (the
// page's Content-Security-Policy forbids eval); of the comments only V8's
// compile hint (eager.js) is kept. A stylesheet: Debian's clean-css, its
// first level alone (each rule's own text: comments, spaces, colours and
// values in their shortest spelling), which leaves the rules and their
// order as they are. The same input gives the same bytes with the same
// tools.
//
//   NODE_PATH=/usr/share/nodejs node minify.mjs [--script|--stylesheet] SOURCE [OUTPUT]
//
// OUTPUT is SOURCE itself unless given; --script for a classic script (the
// service worker), whose top-level names are its own all the same.
import fs from 'node:fs';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
const kinds = ['--script', '--stylesheet'];
const kind = kinds.includes(process.argv[2]) ? process.argv[2] : '--module';
const [source, output = source] = process.argv.slice(kind === '--module' ? 2 : 3);
if (!source) {
  console.error('usage: node minify.mjs [--script|--stylesheet] SOURCE [OUTPUT]');
  process.exit(2);
}
const text = fs.readFileSync(source, 'utf8');
if (kind === '--stylesheet') {
  const CleanCSS = require('clean-css');
  const result = new CleanCSS({level: 1}).minify(text);
  if (result.errors.length || result.warnings.length) {
    console.error([...result.errors, ...result.warnings].join('\n'));
    process.exit(1);
  }
  fs.writeFileSync(output, result.styles);
} else {
  const {minify} = require('terser');
  const result = await minify(text, {
    module: kind === '--module',
    toplevel: true,
    ecma: 2020,
    compress: {passes: 2},
    mangle: true,
    // V8's compile hint stays: a script that opens with it is compiled whole
    // as it loads, away from the page's thread.
    format: {comments: /^# allFunctionsCalledOnLoad$/},
  });
  fs.writeFileSync(output, result.code);
}
