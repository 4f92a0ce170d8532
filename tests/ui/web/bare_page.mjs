// A bare static page that looks as the page does once it is up, and has no
// logic at all: what the start-up benchmark holds the page to. It is the
// live page's own DOM as it stands ready in Chromium, with the fields'
// texts and the checked body written into the markup, less its scripts,
// its loader's preload, its manifest and its content policy;
// served beside the files of the site that it still links (the
// stylesheet, the icons), so that it waits for the same stylesheet and
// paints the same controls.
//
//   node bare_page.mjs SITE OUT      (OUT/index.html and the files it links)
import fs from 'node:fs';
import path from 'node:path';

import {openBrowser} from './browsers.mjs';
import {serveFolder} from './server.mjs';
import {pageReady} from './site.mjs';

// In the page: the markup of the document as it stands, with what the page
// fetches for its logic left out, and the site's files that it still links.
export function liveMarkup() {
  const copy = document.documentElement.cloneNode(true);
  // A field's text and a radio button's state live in properties that
  // cloning leaves behind.
  const live = document.querySelectorAll('input');
  copy.querySelectorAll('input').forEach((input, i) => {
    if (live[i].type === 'radio' || live[i].type === 'checkbox') input.toggleAttribute('checked', live[i].checked);
    else input.setAttribute('value', live[i].value);
  });
  // The page's policy goes too: it lets the page's scripts set styles,
  // and would refuse the same styles as the markup's attributes.
  copy.querySelectorAll('script, link[rel="modulepreload"], link[rel="manifest"], ' +
                        'meta[http-equiv="Content-Security-Policy" i]')
      .forEach((e) => e.remove());
  const files = [...copy.querySelectorAll('link[href]')].map((e) => e.getAttribute('href'))
      .filter((href) => !/^[a-z]+:/i.test(href));
  return {html: `<!DOCTYPE html>\n${copy.outerHTML}\n`, files};
}

// The bare page of the site in FOLDER, made in OUT.
export async function writeBarePage(folder, out) {
  const server = await serveFolder(folder);
  const browser = await openBrowser('chromium');
  try {
    await browser.goto(server.url);
    await browser.evaluate(pageReady);
    const {html, files} = await browser.evaluate(liveMarkup);
    fs.mkdirSync(out, {recursive: true});
    fs.writeFileSync(path.join(out, 'index.html'), html);
    for (const file of files) {
      fs.mkdirSync(path.dirname(path.join(out, file)), {recursive: true});
      fs.copyFileSync(path.join(folder, file), path.join(out, file));
    }
    return {html, files};
  } finally {
    await browser.close();
    await server.close();
  }
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, out] = process.argv.slice(2);
  await writeBarePage(folder, out);
}
