// A bare static page with the main window's fifty controls at their stored
// places and no logic at all: what the start-up benchmark holds the real
// page to. Made from the stored layout (the layout_json tool's output).
//
//   node bare_page.mjs LAYOUT.json OUT.html
import fs from 'node:fs';

const kEscapes = {'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'};
const escape = (text) => text.replace(/[&<>"]/g, (c) => kEscapes[c]);

export function barePage(layout) {
  const place = (c) => `left:${c.left}px;top:${c.top}px` + (c.width ? `;width:${c.width}px;height:${c.height}px` : '');
  const labelled = new Map(layout.captions.map((c) => [c.label, c.field]));
  const controls = [];
  const radios = [];
  for (const c of layout.controls) {
    const style = `style="${place(c)}"`;
    if (c.kind === 'label') {
      const target = labelled.get(c.name);
      controls.push(`<label id="${c.name}" ${target ? `for="${target}" ` : ''}${style}>${escape(c.text)}</label>`);
    } else if (c.kind === 'edit') {
      controls.push(`<input type="text" id="${c.name}" ${style} value="${escape(c.text)}">`);
    } else if (c.kind === 'radio') {
      const checked = c.name === layout.checkedButton ? ' checked' : '';
      radios.push(`<label id="${c.name}" ${style}><input type="radio" name="body"${checked}>${escape(c.text)}</label>`);
    } else {
      controls.push(`<button type="button" id="${c.name}" ${style}>${escape(c.text)}</button>`);
    }
  }
  return `<!doctype html>
<html lang="ru"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${escape(layout.caption)}</title>
<style>
body{margin:0;background:#f0f0f0;font:11px "MS Sans Serif",sans-serif}
#Form1{position:relative;width:${layout.clientWidth}px;height:${layout.clientHeight}px}
#Form1 *{position:absolute;box-sizing:border-box;margin:0;font:inherit;white-space:pre}
#Form1 [role=radiogroup]{left:0;top:0}
#Form1 label input{position:static;margin:0 4px 0 0;vertical-align:middle}
</style></head>
<body><div id="Form1">
${controls.join('\n')}
<div role="radiogroup" aria-label="Небесное тело">
${radios.join('\n')}
</div>
</div></body></html>
`;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [layoutFile, out] = process.argv.slice(2);
  fs.writeFileSync(out, barePage(JSON.parse(fs.readFileSync(layoutFile, 'utf8'))));
}
