// The page in one browser engine, as its user meets it: the fifty controls
// at their stored places, the keyboard, a press and its writes, the error
// box for each failure kind, the decimal comma, the accessibility tree, the
// requests it makes, and screenshots to look at. Every expected text comes
// from the native build (the layout_json and web_cases tools).
//
//   node page_test.mjs --engine chromium|firefox|webkit --site DIR \
//        --layout-tool layout_json --cases-tool web_cases [--screenshots DIR]
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {openBrowser} from './browsers.mjs';
import {serveFolder} from './server.mjs';
import {
  bodyButtonCycle, checkedBody, controlRects, errorBox, fieldTexts, focusOrder, focusedControl, kFieldNames,
  nativeOutcomes, options, pageReady, setFieldTexts, spokenForm, storedLayout,
} from './site.mjs';

const args = options();
const engine = args.engine;
const layout = storedLayout(args['layout-tool']);
const native = (cases, separator) => nativeOutcomes(args['cases-tool'], cases, separator);
const screenshots = args.screenshots;
if (screenshots) fs.mkdirSync(screenshots, {recursive: true});
const shot = (browser, name) => screenshots && browser.screenshot(path.join(screenshots, `${engine}-${name}.png`));

// The layout's own view is larger than any viewport the tests pick but the
// phone's.
const kDesktopViewport = {width: 800, height: 600};
const kPhoneViewport = {width: 360, height: 640};
const byName = new Map(layout.controls.map((c) => [c.name, c]));

let server;
before(async () => {
  server = await serveFolder(args.site);
});
after(async () => {
  await server?.close();
});

// A browser on the page, ready for input; closed when the test ends.
async function openPage(t, {language = 'en-US', scale = 1, viewport = kDesktopViewport} = {}) {
  const browser = await openBrowser(engine, {language, scale});
  t.after(() => browser.close());
  await browser.setViewport({...viewport, scale});
  await browser.goto(server.url);
  await browser.evaluate(pageReady);
  return browser;
}

async function press(browser, key, times = 1) {
  for (let i = 0; i < times; ++i) await browser.press(key);
}

// Firefox driven over WebDriver BiDi delivers Enter and Space to a focused
// button as key events but never as its activation (a plain <button> on a
// data: page does not click either, headless or on Xvfb), nor Ctrl+C as the
// copy command: there neither can be tested by the keyboard, and the tests
// press Button1 and OK with the pointer. The other engines take the keys.
const kKeysPressButtons = engine !== 'firefox';

// Puts the focus on a control by pressing Tab from Edit1, as a user gets there.
async function tabTo(browser, name) {
  await browser.evaluate(() => document.getElementById('Edit1').focus());
  const order = focusOrder(layout, await browser.evaluate(checkedBody));
  await press(browser, 'Tab', order.indexOf(name));
  assert.equal(await browser.evaluate(focusedControl), name, `Tab reached ${name}`);
}

// Sets the fields and the checked body, presses Button1 by the keyboard and
// holds every field and the box to the native command's outcome. The box is
// left open for the caller when there is one.
async function pressAndCompare(browser, {body, fields}, separator = '.') {
  const [expected] = native([{body, fields}], separator);
  await browser.evaluate(setFieldTexts, expected.before);
  await browser.click(`#${body}`);
  assert.equal(await browser.evaluate(checkedBody), body);
  await tabTo(browser, 'Button1');
  if (kKeysPressButtons) await browser.press('Space');
  else await browser.click('#Button1');
  assert.deepEqual(await browser.evaluate(fieldTexts), expected.after, `fields after a press on ${body}`);
  const box = await browser.evaluate(errorBox);
  if (expected.box === null) {
    assert.equal(box.open, false, 'no error box');
  } else {
    assert.equal(box.open, true, `the error box for ${expected.box.slice(0, 80)}`);
    assert.equal(box.text, expected.box);
  }
  return expected;
}

describe(`${engine}: layout`, () => {
  const names = layout.controls.map((c) => c.name);

  for (const scale of [1, 2]) {
    test(`the fifty controls at their stored places, zoom ${scale}`, async (t) => {
      const browser = await openPage(t, {scale});
      assert.equal(await browser.evaluate(() => document.querySelector('title').textContent), layout.caption);
      const {rects, form, scale: shown} = await browser.evaluate(controlRects, names);
      assert.equal(shown, scale, 'device pixel ratio');
      assert.deepEqual(form, {width: layout.clientWidth, height: layout.clientHeight}, '#Form1 is the client area');
      const kTags = {label: 'label', edit: 'input', radio: 'label', button: 'button'};
      for (const c of layout.controls) {
        const r = rects[c.name];
        assert.ok(r, `${c.name} is on the page`);
        assert.equal(r.tag, kTags[c.kind], `${c.name}'s element`);
        const want = {left: c.left, top: c.top, width: c.width || r.width, height: c.height || r.height};
        assert.deepEqual({left: r.left, top: r.top, width: r.width, height: r.height}, want, `${c.name}'s box`);
        assert.equal(r.text, c.text, `${c.name}'s caption or text`);
        if (c.kind === 'edit') assert.equal(r.type, 'text');
      }
      // A caption that is sized to its text ends before whatever stands to
      // its right on its row, and within the window.
      for (const c of layout.controls.filter((c) => c.kind === 'label')) {
        const r = rects[c.name];
        assert.ok(r.width > 0 && r.height > 0, `${c.name} shows`);
        const right = layout.controls
            .filter((o) => o.name !== c.name && o.left > c.left)
            .filter((o) => {
              const o2 = rects[o.name];
              return o2.top < r.top + r.height && r.top < o2.top + o2.height;
            })
            .reduce((least, o) => Math.min(least, o.left), layout.clientWidth);
        assert.ok(r.left + r.width <= right, `${c.name} (${r.left + r.width}) ends before ${right}`);
      }
      if (scale === 1) await shot(browser, 'initial-1x');
    });
  }

  test('labels name their fields, the body buttons form one group', async (t) => {
    const browser = await openPage(t);
    const {rects} = await browser.evaluate(controlRects, names);
    for (const {label, field} of layout.captions) assert.equal(rects[label].htmlFor, field, `${label} labels ${field}`);
    const group = await browser.evaluate(() => {
      const groups = [...document.querySelectorAll('[role="radiogroup"]')];
      return groups.map((g) => ({name: g.getAttribute('aria-label'),
                                 members: [...g.querySelectorAll('input[type="radio"]')].map((i) => i.closest('label').id),
                                 names: [...new Set([...g.querySelectorAll('input[type="radio"]')].map((i) => i.name))]}));
    });
    assert.equal(group.length, 1);
    assert.equal(group[0].name, layout.radioGroup);
    assert.deepEqual([...group[0].members].sort(), layout.controls.filter((c) => c.kind === 'radio').map((c) => c.name).sort());
    assert.equal(group[0].names.length, 1, 'one name for the ten inputs');
    assert.equal(await browser.evaluate(checkedBody), layout.checkedButton);
  });
});

describe(`${engine}: keyboard`, () => {
  test('Tab and Shift+Tab go through the focus order, the focus starting in Edit1', async (t) => {
    const browser = await openPage(t);
    const order = focusOrder(layout);
    assert.equal(await browser.evaluate(focusedControl), order[0]);
    const seen = [order[0]];
    for (let i = 1; i < order.length; ++i) {
      await browser.press('Tab');
      seen.push(await browser.evaluate(focusedControl));
    }
    assert.deepEqual(seen, order);
    const back = [];
    for (let i = 1; i < order.length; ++i) {
      await browser.press('Shift+Tab');
      back.push(await browser.evaluate(focusedControl));
    }
    assert.deepEqual(back, order.slice(0, -1).reverse());
  });

  // WebKit's own arrow keys in a radio group stop at its ends; Chromium's
  // and Firefox's go round from the last button to the first, as the
  // desktop's do.
  const kArrowsWrap = engine !== 'webkit';

  test('the arrows go through the ten body buttons, each checked in turn, the checked one the only stop', async (t) => {
    const browser = await openPage(t);
    const cycle = bodyButtonCycle(layout);
    await browser.click(`#${cycle[0]}`);
    await tabTo(browser, cycle[0]);
    const step = async (key) => {
      await browser.press(key);
      return [await browser.evaluate(focusedControl), await browser.evaluate(checkedBody)];
    };
    const down = [];
    for (let i = 1; i < cycle.length; ++i) down.push(await step('ArrowDown'));
    assert.deepEqual(down, cycle.slice(1).map((name) => [name, name]), 'down through the ten');
    const up = [];
    for (let i = 1; i < cycle.length; ++i) up.push(await step('ArrowUp'));
    assert.deepEqual(up, cycle.slice(0, -1).reverse().map((name) => [name, name]), 'and up again');
    const last = cycle.at(-1);
    assert.deepEqual(await step('ArrowUp'), kArrowsWrap ? [last, last] : [cycle[0], cycle[0]], 'up from the first');
    await browser.click(`#${last}`);
    await tabTo(browser, last);
    assert.deepEqual(await step('ArrowDown'), kArrowsWrap ? [cycle[0], cycle[0]] : [last, last], 'down from the last');
    // With the Moon checked, its button takes the stop in the focus order.
    await browser.click('#RadioButton10');
    const order = focusOrder(layout, 'RadioButton10');
    await browser.evaluate(() => document.getElementById('Edit1').focus());
    const seen = ['Edit1'];
    for (let i = 1; i < order.length; ++i) {
      await browser.press('Tab');
      seen.push(await browser.evaluate(focusedControl));
    }
    assert.deepEqual(seen, order);
  });

  test('Space and Enter on Button1 press it; Enter in a field and Esc press nothing', async (t) => {
    const browser = await openPage(t);
    const edit3 = () => browser.evaluate(() => document.getElementById('Edit3').value);
    await browser.press('Enter');
    await browser.press('Escape');
    assert.equal(await edit3(), '', 'Enter and Esc in Edit1');
    await tabTo(browser, 'Edit13');
    await browser.press('Enter');
    assert.equal(await edit3(), '', 'Enter in Edit13');
    await tabTo(browser, 'Button1');
    await browser.press('Escape');
    assert.equal(await edit3(), '', 'Esc on Button1');
    const [earth] = native([{body: 'RadioButton1'}]);
    for (const key of kKeysPressButtons ? ['Space', 'Enter'] : []) {
      await browser.evaluate(() => { document.getElementById('Edit3').value = ''; });
      await tabTo(browser, 'Button1');
      await browser.press(key);
      assert.equal(await edit3(), earth.after.Edit3, `${key} on Button1`);
      assert.equal(await browser.evaluate(focusedControl), 'Button1', `the focus stays after ${key}`);
    }
  });

  test('a typed text is what the command reads', async (t) => {
    const browser = await openPage(t);
    await browser.evaluate(() => { document.getElementById('Edit1').select(); });
    await browser.type('250.5');
    const [expected] = native([{body: 'RadioButton1', fields: {Edit1: '250.5'}}]);
    await browser.click('#Button1');
    assert.deepEqual(await browser.evaluate(fieldTexts), expected.after);
  });
});

describe(`${engine}: the command`, () => {
  test('a press on each body writes the thirteen fields as the native build does', async (t) => {
    const browser = await openPage(t);
    for (const body of layout.bodyButtons) {
      await browser.click(`#${body}`);
      await browser.click('#Button1');
      const [expected] = native([{body}]);
      assert.deepEqual(await browser.evaluate(fieldTexts), expected.after, body);
      const written = kFieldNames.filter((name) => expected.after[name] !== expected.before[name]);
      assert.equal(written.length, 13, `${body}: thirteen writes`);
    }
    await shot(browser, 'computed-1x');
  });

  test('computed at zoom 2, and on a phone-sized viewport that scrolls', async (t) => {
    const browser = await openPage(t, {scale: 2});
    await browser.click('#Button1');
    await shot(browser, 'computed-2x');
    const phone = await openPage(t, {viewport: kPhoneViewport, scale: engine === 'webkit' ? 1 : 2});
    const scroll = await phone.evaluate(() => ({width: document.scrollingElement.scrollWidth, inner: innerWidth,
                                                viewport: document.querySelector('meta[name="viewport"]')?.content}));
    assert.ok(scroll.viewport?.includes('width=device-width'), `viewport meta tag: ${scroll.viewport}`);
    assert.ok(scroll.width >= layout.clientWidth && scroll.inner < layout.clientWidth, 'the layout scrolls');
    await phone.evaluate(() => document.getElementById('Button1').scrollIntoView());
    await phone.click('#Button1');
    const [expected] = native([{body: layout.checkedButton}]);
    assert.deepEqual(await phone.evaluate(fieldTexts), expected.after, 'a tap on Button1');
    await phone.evaluate(() => window.scrollTo(0, 0));
    await shot(phone, 'phone');
  });
});

// Each failure kind at each place in the command where it can arise. The
// outputs hold "~" before the press, so that those the command wrote before
// failing stand out from those it left.
const kMarked = Object.fromEntries(layout.controls.filter((c) => c.kind === 'edit' && c.text === '').map((c) => [c.name, '~']));
const kFailures = [
  {title: 'a text that is no number, read first', body: 'RadioButton2', fields: {...kMarked, Edit13: 'abc'}},
  {title: 'an emptied altitude, after the body\'s two writes', body: 'RadioButton10', fields: {...kMarked, Edit1: ''}},
  {title: 'the other separator', body: 'RadioButton3', fields: {...kMarked, Edit2: '200,5'}},
  {title: 'a division by zero', body: 'RadioButton1', fields: {...kMarked, Edit17: '0'}},
  {title: 'an invalid operation', body: 'RadioButton5', fields: {...kMarked, Edit1: '-7000'}},
  {title: 'an overflow', body: 'RadioButton1', fields: {...kMarked, Edit14: '90', Edit17: '-1'}},
  {title: 'a result too large to show, after eight results', body: 'RadioButton1',
   fields: {...kMarked, Edit1: '400000000000', Edit2: '400000000000'}},
];

const kClosingKeys = kKeysPressButtons ? ['Enter', 'Space', 'Escape'] : ['Escape', 'OK'];

// Closes the box with a key, or with a click on OK.
async function closeBox(browser, key) {
  if (key === 'OK') await browser.click('#ErrorBoxOK');
  else await browser.press(key);
}

describe(`${engine}: the error box`, () => {
  test('each failure kind in the box, the writes before it kept, the page inert, the focus back', async (t) => {
    const browser = await openPage(t);
    const kinds = new Set();
    for (const failure of kFailures) {
      const expected = await pressAndCompare(browser, failure);
      kinds.add(expected.box.replace(/^'.*' is/s, "'...' is"));
      const box = await browser.evaluate(errorBox);
      assert.deepEqual({role: box.role, modal: box.modal, caption: box.caption, iconRole: box.iconRole,
                        iconName: box.iconName, okText: box.okText, okFocused: box.okFocused, formInert: box.formInert},
                       {role: 'alertdialog', modal: true, caption: 'manevr', iconRole: 'img', iconName: layout.stopIcon,
                        okText: 'OK', okFocused: true, formInert: true}, failure.title);
      // Tab reaches no control of the page behind, nor does a click there.
      await browser.press('Tab');
      assert.equal(await browser.evaluate(() => document.getElementById('Form1').contains(document.activeElement)), false,
                   'Tab reaches nothing behind the box');
      // (WebKit's driver refuses the click outright: the field cannot be
      // interacted with while the box is open.)
      await browser.click('#Edit5').catch((error) => {
        if (error.name !== 'ElementNotInteractableError' && error.name !== 'ElementClickInterceptedError') throw error;
      });
      assert.equal(await browser.evaluate(() => document.getElementById('Form1').contains(document.activeElement)), false,
                   'a click reaches nothing behind the box');
      await browser.evaluate(() => document.getElementById('ErrorBoxOK').focus());
      await closeBox(browser, kClosingKeys[kinds.size % kClosingKeys.length]);
      const closed = await browser.evaluate(errorBox);
      assert.equal(closed.open, false, `${failure.title}: the box closes`);
      assert.equal(await browser.evaluate(focusedControl), 'Button1', 'the focus is back on Button1');
      assert.deepEqual(await browser.evaluate(fieldTexts), expected.after, 'closing the box changes no field');
    }
    assert.equal(kinds.size, 4, `four messages: ${[...kinds].join(' | ')}`);
  });

  test('every key that closes the box, and the page usable after it', async (t) => {
    const browser = await openPage(t);
    for (const key of kClosingKeys) {
      await pressAndCompare(browser, {body: 'RadioButton1', fields: {Edit17: '0'}});
      await closeBox(browser, key);
      assert.equal((await browser.evaluate(errorBox)).open, false, `${key} closes the box`);
      await pressAndCompare(browser, {body: 'RadioButton4', fields: {Edit17: '3300'}});
    }
  });

  test('a message of 30,000 characters keeps OK in view, its start and end in the box, the whole copied', async (t) => {
    const browser = await openPage(t, {viewport: {width: 800, height: 600}});
    // The message quotes the text whole: 39 characters more.
    const long = '1'.repeat(15000) + 'x'.repeat(14961);
    const [expected] = native([{body: 'RadioButton1', fields: {Edit13: long}}]);
    assert.equal(expected.box.length, 30000);
    await browser.evaluate(setFieldTexts, expected.before);
    await browser.click('#RadioButton1');
    await tabTo(browser, 'Button1');
    if (kKeysPressButtons) await browser.press('Space');
    else await browser.click('#Button1');
    assert.deepEqual(await browser.evaluate(fieldTexts), expected.after);
    const box = await browser.evaluate(errorBox);
    assert.equal(box.open, true);
    // The desktop's boxes show as much of the start and the end as fits.
    const [start, end] = box.text.split('…');
    assert.ok(start.length > 0 && end.length > 0 && start.length + end.length < expected.box.length &&
              expected.box.startsWith(start) && expected.box.endsWith(end),
              `the message's start and end, its middle elided: ${start.length} + ${end.length} characters`);
    assert.equal(box.okInView, true, 'OK is in the viewport');
    assert.equal(box.okFocused, true);
    await shot(browser, 'error-box-long');
    // Ctrl+C in the box copies its text, the whole message in it.
    // What the page puts on the clipboard, as it puts it there (Firefox lets
    // no later listener read a copy event's data).
    await browser.evaluate(() => {
      window.copiedText = null;
      const setData = DataTransfer.prototype.setData;
      DataTransfer.prototype.setData = function (type, data) {
        if (type === 'text/plain') window.copiedText = data;
        return setData.call(this, type, data);
      };
    });
    if (kKeysPressButtons) {
      await browser.press('Control+c');
      const copied = await browser.evaluate(() => window.copiedText);
      assert.ok(copied?.includes(expected.box), `Ctrl+C copies the whole message (${copied?.length} characters copied)`);
    }
    await closeBox(browser, 'Escape');
    assert.equal((await browser.evaluate(errorBox)).open, false);
  });

  test('screenshot of an error box', async (t) => {
    const browser = await openPage(t);
    await pressAndCompare(browser, {body: 'RadioButton1', fields: {Edit17: '0'}});
    await shot(browser, 'error-box');
  });
});

describe(`${engine}: the decimal separator`, () => {
  test('ru-RU: a decimal comma in and out', async (t) => {
    const browser = await openPage(t, {language: 'ru-RU'});
    assert.equal(await browser.evaluate(() => navigator.languages[0]), 'ru-RU');
    await pressAndCompare(browser, {body: 'RadioButton10', fields: {Edit1: '100,25', Edit13: '51,5'}}, ',');
    const failed = await pressAndCompare(browser, {body: 'RadioButton10', fields: {Edit1: '100.25'}}, ',');
    assert.match(failed.box, /is not a valid/);
    await closeBox(browser, 'Escape');
  });

  test('a language change while the page is open takes effect at the next press', async (t) => {
    const browser = await openPage(t, {language: 'en-US'});
    const period = await pressAndCompare(browser, {body: 'RadioButton6', fields: {Edit2: '1234.5'}}, '.');
    assert.match(period.after.Edit7, /\./);
    const how = await browser.changeLanguage('ru-RU');
    assert.equal(await browser.evaluate(() => navigator.languages[0]), 'ru-RU', how);
    const comma = await pressAndCompare(browser, {body: 'RadioButton6', fields: {Edit2: '1234,5'}}, ',');
    assert.match(comma.after.Edit7, /,/);
  });
});

describe(`${engine}: accessibility`, () => {
  test('the browser\'s accessibility tree names every field, the group, the buttons and the box', async (t) => {
    const browser = await openPage(t);
    const captions = new Map(layout.captions.map((c) => [c.field, byName.get(c.label).text]));
    const wanted = [
      ...[...captions].map(([field, caption]) => ({id: field, role: 'textbox', name: caption})),
      ...layout.controls.filter((c) => c.kind === 'radio').map((c) => ({id: c.name, role: 'radio', name: c.text})),
      {id: 'Button1', role: 'button', name: byName.get('Button1').text},
    ];
    wanted.push({id: 'radiogroup', role: 'radiogroup', name: layout.radioGroup});
    const found = [];
    for (const w of wanted) found.push({...w, ...(await accessible(browser, w))});
    // The box is in the tree while it is open.
    await pressAndCompare(browser, {body: 'RadioButton1', fields: {Edit17: '0'}});
    for (const w of [{id: 'ErrorBox', role: 'alertdialog', name: 'manevr'},
                     {id: 'ErrorBoxIcon', role: 'img', name: layout.stopIcon},
                     {id: 'ErrorBoxOK', role: 'button', name: 'OK'}]) {
      found.push({...w, ...(await accessible(browser, w))});
    }
    await browser.press('Escape');
    assert.deepEqual(found.filter((f) => !f.ok), []);
  });
});

// What the engine's accessibility tree says of one element: by the element
// that the tree names so (Chromium's and Firefox's ARIA queries), or by the
// role and label that WebDriver computes (WebKit).
async function accessible(browser, {id, role, name}) {
  if (engine === 'webkit') {
    if (id === 'radiogroup') {
      id = await browser.evaluate(() => {
        const g = document.querySelector('[role="radiogroup"]');
        g.id ||= 'radiogroup';
        return g.id;
      });
    }
    // A body button's element is its label; the radio input inside takes the role.
    const got = await browser.accessibleOf(id, role === 'radio' ? 'input' : null);
    // ARIA 1.3 calls the img role image too; WebKit reports that name.
    const sameRole = got.role === role || (role === 'img' && got.role === 'image');
    return {ok: sameRole && spokenForm(got.name) === spokenForm(name), got};
  }
  const kPuppeteerRoles = {img: 'image'};
  const element = await browser.elementByAccessibleName(kPuppeteerRoles[role] ?? role, spokenForm(name));
  const ok = id === 'radiogroup' ? element !== null : element === id;
  return {ok, got: element};
}

describe(`${engine}: the network`, () => {
  test('no request leaves the page\'s origin, and the page forbids any', async (t) => {
    const browser = await openPage(t);
    await browser.click('#Button1');
    await pressAndCompare(browser, {body: 'RadioButton9', fields: {Edit17: '0'}});
    await closeBox(browser, 'Escape');
    await browser.reload();
    await browser.evaluate(pageReady);
    const urls = await browser.requestedUrls();
    assert.ok(urls.length >= 4, `the page's files were seen: ${urls.join(' ')}`);
    assert.deepEqual(urls.filter((url) => new URL(url).origin !== server.origin), []);
    const policy = await browser.evaluate(
        () => document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? null);
    assert.match(policy ?? '', /default-src 'self'/);
  });

  test('after the first visit the page works with the network off', async (t) => {
    const own = await serveFolder(args.site);
    t.after(() => own.close());
    const browser = await openBrowser(engine);
    t.after(() => browser.close());
    await browser.setViewport(kDesktopViewport);
    await browser.goto(own.url);
    await browser.evaluate(pageReady);
    const controlled = await browser.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 200 && !navigator.serviceWorker.controller; ++i) await new Promise((r) => setTimeout(r, 25));
      return navigator.serviceWorker.controller !== null;
    });
    assert.equal(controlled, true, 'the service worker controls the page');
    const served = own.requests.length;
    await own.close();
    await browser.reload();
    await browser.evaluate(pageReady);
    assert.equal(own.requests.length, served, 'nothing reached the server');
    await pressAndCompare(browser, {body: 'RadioButton4', fields: {Edit1: '321'}});
  });
});

describe(`${engine}: where the page cannot run`, () => {
  // Classic WebDriver runs no script before the page's own, so WebKit's
  // WebAssembly cannot be taken away for this one.
  if (engine !== 'webkit') test('without WebAssembly the page says so instead of showing a form', async (t) => {
    const browser = await openBrowser(engine);
    t.after(() => browser.close());
    await browser.beforeEveryDocument(() => { delete globalThis.WebAssembly; });
    await browser.goto(server.url);
    const shown = await browser.evaluate(async () => {
      for (let i = 0; i < 200 && document.getElementById('Unsupported').hidden; ++i) {
        await new Promise((r) => setTimeout(r, 25));
      }
      const notice = document.getElementById('Unsupported');
      return {hidden: notice.hidden, visible: notice.checkVisibility(), text: notice.textContent,
              form: document.getElementById('Form1')?.checkVisibility() ?? false};
    });
    assert.deepEqual({hidden: shown.hidden, visible: shown.visible, form: shown.form},
                     {hidden: false, visible: true, form: false});
    assert.match(shown.text, /^[^.]+[.:][^.]*\.$/, 'one sentence');
  });

  const probe = args['probe-site'];
  test('a start-up that fails shows the last-resort box and stops there', async (t) => {
    assert.ok(probe && fs.existsSync(path.join(probe, 'index.html')), `the probe site (--probe-site ${probe})`);
    const own = await serveFolder(probe);
    t.after(() => own.close());
    const browser = await openBrowser(engine);
    t.after(() => browser.close());
    await browser.setViewport(kDesktopViewport);
    for (const [query, kind, message] of [['', 'EConvertError', "'probe' is not a valid floating point value."],
                                          ['?kind=bad_alloc', 'std::bad_alloc', 'std::bad_alloc.']]) {
      await browser.goto(own.url + query);
      const box = await browser.evaluate(async () => {
        const box = document.getElementById('FatalBox');
        for (let i = 0; i < 400 && !box.open; ++i) await new Promise((r) => setTimeout(r, 25));
        return {open: box.open, modal: box.matches(':modal'),
                caption: document.getElementById('FatalBoxCaption').textContent,
                text: document.getElementById('FatalBoxText').textContent,
                okFocused: document.activeElement === document.getElementById('FatalBoxOK'),
                form: document.getElementById('Form1')?.checkVisibility() ?? false};
      });
      assert.deepEqual(box, {open: true, modal: true, caption: 'Application Error',
                             text: `Exception ${kind} in module manevr.wasm at 0000000000000000.\n${message}`,
                             okFocused: true, form: false}, kind);
      if (!query) await shot(browser, 'fatal-box');
    }
  });
});
