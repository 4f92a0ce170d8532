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
  bodyButtonCycle, checkedBody, contentNamedFiles, controlRects, errorBox, fieldTexts, focusOrder, focusedControl,
  kFieldNames, nativeOutcomes, options, pageReady, setFieldTexts, spokenForm, storedLayout, watchCopies,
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
    assert.deepEqual(await step('ArrowUp'), [last, last], 'up from the first');
    await browser.click(`#${last}`);
    await tabTo(browser, last);
    assert.deepEqual(await step('ArrowDown'), [cycle[0], cycle[0]], 'down from the last');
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

  // Each arrow from a button, as the screen shows the group: Меркурий Венера
  // Земля Луна Марс Юпитер Сатурн Уран Нептун Плутон, round at both ends.
  const kArrows = [
    ['RadioButton1', 'ArrowDown', 'RadioButton10'],  // Земля -> Луна, on its row
    ['RadioButton1', 'ArrowRight', 'RadioButton10'],
    ['RadioButton10', 'ArrowUp', 'RadioButton1'],
    ['RadioButton10', 'ArrowLeft', 'RadioButton1'],
    ['RadioButton10', 'ArrowDown', 'RadioButton3'],  // Луна -> Марс, the next row
    ['RadioButton5', 'ArrowUp', 'RadioButton6'],
    ['RadioButton6', 'ArrowUp', 'RadioButton9'],     // Меркурий -> Плутон
    ['RadioButton6', 'ArrowLeft', 'RadioButton9'],
    ['RadioButton9', 'ArrowDown', 'RadioButton6'],   // Плутон -> Меркурий
    ['RadioButton9', 'ArrowRight', 'RadioButton6'],
  ];

  test('each arrow key checks the button the layout\'s rule names, round at both ends, the one stop', async (t) => {
    const browser = await openPage(t);
    const seen = [];
    for (const [from, key] of kArrows) {
      await browser.click(`#${from}`);
      await tabTo(browser, from);
      await browser.press(key);
      const at = await browser.evaluate(focusedControl);
      // The checked button, and the buttons left in the focus order (the
      // others have tabindex -1, so that no tool counts them as targets).
      const [checked, inTabOrder] = await browser.evaluate(() => {
        const inputs = [...document.querySelectorAll('#Form1 input[type="radio"]')];
        const ids = (list) => list.map((i) => i.closest('label').id).join(' ');
        return [ids(inputs.filter((i) => i.checked)), ids(inputs.filter((i) => i.tabIndex >= 0))];
      });
      seen.push([from, key, at, checked, inTabOrder]);
    }
    assert.deepEqual(seen, kArrows.map(([from, key, to]) => [from, key, to, to, to]));
    // The one stop is the button the arrow checked: Tab from it leaves the group.
    await browser.press('Shift+Tab');
    await browser.press('Tab');
    assert.equal(await browser.evaluate(focusedControl), kArrows.at(-1)[2]);
    await browser.press('Tab');
    assert.equal(await browser.evaluate(focusedControl), focusOrder(layout, kArrows.at(-1)[2])[3]);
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

  test('computed at zoom 2, and on a phone-sized viewport in one column', async (t) => {
    const browser = await openPage(t, {scale: 2});
    await browser.click('#Button1');
    await shot(browser, 'computed-2x');
    const phone = await openPage(t, {viewport: kPhoneViewport, scale: engine === 'webkit' ? 1 : 2});
    const scroll = await phone.evaluate(() => ({width: document.scrollingElement.scrollWidth, inner: innerWidth,
                                                viewport: document.querySelector('meta[name="viewport"]')?.content}));
    assert.ok(scroll.viewport?.includes('width=device-width'), `viewport meta tag: ${scroll.viewport}`);
    assert.ok(scroll.width <= scroll.inner && scroll.inner < layout.clientWidth, 'nothing to scroll sideways');
    // WebKit's driver misses an element of a page scrolled this far
    // (its click lands on the form beside it): there Space presses it.
    if (engine === 'webkit') {
      await phone.evaluate(() => document.getElementById('Button1').focus());
      await phone.press('Space');
    } else {
      await phone.evaluate(() => document.getElementById('Button1').scrollIntoView());
      await phone.click('#Button1');
    }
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
    await browser.evaluate(watchCopies);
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
      for (let i = 0; i < 1200 && !navigator.serviceWorker.controller; ++i) await new Promise((r) => setTimeout(r, 25));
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
      for (let i = 0; i < 1200 && document.getElementById('Unsupported').hidden; ++i) {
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
        for (let i = 0; i < 1200 && !box.open; ++i) await new Promise((r) => setTimeout(r, 25));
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

// ---- The page as people reach it ----

// The controls of #Form1 in the document's order, as [name, kind], labels
// and the one radio group included, and what the document says of itself.
function documentShape() {
  const form = document.getElementById('Form1');
  const order = [...form.querySelectorAll('.label, .edit, [role="radiogroup"], .button')].map((e) => e.id || 'group');
  return {
    order,
    tag: form.tagName.toLowerCase(),
    heading: form.querySelector('h1')?.textContent ?? null,
    labelledBy: document.getElementById(form.getAttribute('aria-labelledby'))?.tagName ?? null,
    positiveTabIndex: [...document.querySelectorAll('[tabindex]')].filter((e) => e.tabIndex > 0).map((e) => e.id),
    styleAttributes: [...document.querySelectorAll('[style]')].map((e) => e.id || e.tagName),
  };
}

// Every control's box on screen, in document order, from inside the page.
function screenBoxes() {
  const form = document.getElementById('Form1');
  return [...form.querySelectorAll('.label, .edit, .radio, .button')].map((e) => {
    const r = e.getBoundingClientRect();
    return {name: e.id, kind: e.className, left: r.left + scrollX, top: r.top + scrollY, width: r.width, height: r.height,
            right: r.right + scrollX, bottom: r.bottom + scrollY, fontSize: parseFloat(getComputedStyle(e).fontSize)};
  });
}

const overlaps = (boxes) => {
  const pairs = [];
  for (let i = 0; i < boxes.length; ++i) {
    for (let j = i + 1; j < boxes.length; ++j) {
      const [a, b] = [boxes[i], boxes[j]];
      if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) pairs.push(`${a.name}/${b.name}`);
    }
  }
  return pairs;
};

// The pairs that overlap in the stored layout itself: two sized controls
// (the Moon's button lies on the Earth's).
const kStoredOverlaps = (() => {
  const sized = layout.controls.filter((c) => c.width > 0);
  const pairs = new Set();
  for (const a of sized) {
    for (const b of sized) {
      if (a.name < b.name && a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
          b.top < a.top + a.height) pairs.add(`${a.name}/${b.name}`).add(`${b.name}/${a.name}`);
    }
  }
  return pairs;
})();

describe(`${engine}: the document`, () => {
  test('the controls stand in focus order, each caption before its field, in a main landmark with the caption as heading', async (t) => {
    const browser = await openPage(t);
    const shape = await browser.evaluate(documentShape);
    assert.equal(shape.tag, 'main');
    assert.equal(shape.heading, layout.caption);
    assert.equal(shape.labelledBy, 'H1');
    assert.deepEqual(shape.positiveTabIndex, [], 'no positive tabindex');
    assert.deepEqual(shape.styleAttributes, [], 'no style attribute (the policy forbids them)');
    // Without the labels, the document's order is the focus order, the
    // group at its checked button's place.
    const stops = shape.order.filter((name) => byName.get(name)?.kind !== 'label')
        .map((name) => (name === 'group' ? layout.checkedButton : name));
    assert.deepEqual(stops, focusOrder(layout));
    for (const {label, field} of layout.captions) {
      assert.equal(shape.order[shape.order.indexOf(field) - 1], label, `${label} right before ${field}`);
    }
    assert.deepEqual([...shape.order].sort(),
                     [...layout.controls.filter((c) => c.kind !== 'radio').map((c) => c.name), 'group'].sort());
  });

  // page.js and the module's .wasm are held back by the server until the
  // test lets them go, so that the press at the page's first paint comes
  // before any script but the head's own (start.js) has run, and the module
  // starts only after page.js has. Classic WebDriver's navigation waits for
  // the page's load, which waits for those files: WebKit cannot look at the
  // page meanwhile.
  if (engine !== 'webkit') test('the window is in the page before any script but the head\'s runs, and a press at its first paint is answered', async (t) => {
    const {module, script} = contentNamedFiles(args.site);
    const slow = await serveFolder(args.site, {held: [`/${script}`, `/${module}`]});
    t.after(() => slow.close());
    const browser = await openBrowser(engine);
    t.after(() => browser.close());
    await browser.setViewport(kDesktopViewport);
    await browser.goto(slow.url, {until: 'parsed'});
    const state = (names) => {
      const starting = document.getElementById('Form1Starting');
      return {state: document.documentElement.dataset.manevr, starting: starting.checkVisibility() ? starting.textContent : null,
              present: names.filter((name) => document.getElementById(name)?.checkVisibility()).length,
              busy: document.getElementById('Form1').getAttribute('aria-busy'), computed: document.getElementById('Edit3').value};
    };
    const names = layout.controls.map((c) => c.name);
    const starting = {state: 'starting', starting: 'Калькулятор запускается…', present: layout.controls.length,
                      busy: 'true', computed: ''};
    await browser.evaluate(() => new Promise((resolve) => new PerformanceObserver((list, observer) => {
      if (list.getEntriesByName('first-contentful-paint').length) resolve(observer.disconnect());
    }).observe({type: 'paint', buffered: true})));
    await browser.click('#Button1');
    assert.deepEqual(await browser.evaluate(state, names), starting, 'pressed at the first paint, before page.js');
    slow.release(`/${script}`);
    await browser.evaluate(() => new Promise((resolve) => {
      if (document.readyState === 'complete') resolve();
      else addEventListener('load', resolve, {once: true});
    }));
    assert.deepEqual(await browser.evaluate(state, names), starting, 'page.js run, the module not yet');
    slow.release(`/${module}`);
    await browser.evaluate(pageReady);
    const [expected] = native([{body: layout.checkedButton}]);
    assert.deepEqual(await browser.evaluate(fieldTexts), expected.after, 'the press is answered once the module runs');
    assert.equal(await browser.evaluate(() => document.getElementById('Form1Starting').checkVisibility()), false);
  });

  // Classic WebDriver runs no script before the page's own: WebKit's writes
  // cannot be watched, only the page after them.
  test('the presses rehearsed at the start leave the page as it was, and the first real press takes the fields as they are', async (t) => {
    const browser = await openBrowser(engine);
    t.after(() => browser.close());
    await browser.setViewport(kDesktopViewport);
    const watched = engine !== 'webkit';
    if (watched) {
      await browser.beforeEveryDocument(() => {
        window.resultWrites = {page: 0, detached: 0};
        window.boxesOpened = [];
        const showModal = HTMLDialogElement.prototype.showModal;
        HTMLDialogElement.prototype.showModal = function () {
          const text = this.querySelector('.text');
          queueMicrotask(() => window.boxesOpened.push(text.textContent));
          return showModal.call(this);
        };
        const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
        Object.defineProperty(HTMLInputElement.prototype, 'value', {...value, set(text) {
          if (this.id === 'Edit18' && text !== '') ++window.resultWrites[this.isConnected ? 'page' : 'detached'];
          value.set.call(this, text);
        }});
      });
    }
    await browser.goto(server.url);
    await browser.evaluate(pageReady);
    // A velocity of 0 fails a press: a rehearsal that took the page's texts
    // would open the box.
    await browser.evaluate(setFieldTexts, {Edit1: '321', Edit17: '0'});
    const before = await browser.evaluate(fieldTexts);
    const idle = () => new Promise((resolve) => (self.requestIdleCallback ?? setTimeout)(() => setTimeout(resolve, 0)));
    await browser.evaluate(idle);
    await browser.evaluate(idle);
    assert.deepEqual(await browser.evaluate(fieldTexts), before, 'the fields as they were');
    assert.deepEqual(await browser.evaluate(() => ({box: document.getElementById('ErrorBox').open,
                                                   status: document.getElementById('Form1Status').textContent})),
                     {box: false, status: ''}, 'no box, no word');
    assert.equal(await browser.evaluate(focusedControl), 'Edit1');
    if (watched) {
      assert.deepEqual(await browser.evaluate(() => window.resultWrites), {page: 0, detached: 1},
                       'a result written into Edit18 once, in the detached copy');
      assert.deepEqual(await browser.evaluate(() => window.boxesOpened),
                       ['\'?\' is not a valid floating point value.', 'Invalid floating point operation.'],
                       'each failing rehearsal opened the box (and closed it, as above)');
    }
    await pressAndCompare(browser, {body: layout.checkedButton, fields: {Edit1: '321', Edit17: '0'}});
  });

  test('the flowing layout and back: every pixel of the window where it was', async (t) => {
    if (!screenshots) return assert.fail('--screenshots is needed');
    const browser = await openPage(t);
    const file = (name) => path.join(screenshots, `${engine}-${name}.png`);
    await browser.evaluate(() => document.activeElement.blur());
    await browser.screenshot(file('window-before-flow'));
    // The page lays itself out again on the resize event, which the browser
    // sends when it next renders.
    const flowing = () => browser.evaluate(() => new Promise((resolve) => requestAnimationFrame(
        () => requestAnimationFrame(() => resolve(document.documentElement.classList.contains('flow'))))));
    await browser.setViewport({width: 360, height: 600});
    assert.equal(await flowing(), true, 'flowing at 360');
    await browser.setViewport(kDesktopViewport);
    assert.equal(await flowing(), false, 'back at 800');
    await browser.evaluate(() => document.activeElement.blur());
    await browser.screenshot(file('window-after-flow'));
    // WebKitGTK antialiases the radio buttons' captions differently once
    // the page has been laid out otherwise, every box in place: there the
    // boxes are compared, as the layout test holds them.
    if (engine !== 'webkit') {
      assert.ok(fs.readFileSync(file('window-before-flow')).equals(fs.readFileSync(file('window-after-flow'))),
                'the same pixels');
    }
    const {rects} = await browser.evaluate(controlRects, layout.controls.map((c) => c.name));
    for (const c of layout.controls) {
      const r = rects[c.name];
      assert.deepEqual([r.left, r.top, c.width ? r.width : c.width, c.width ? r.height : c.height],
                       [c.left, c.top, c.width, c.height], `${c.name} where it was`);
    }
    const stops = (await browser.evaluate(documentShape)).order.filter((name) => byName.get(name)?.kind !== 'label')
        .map((name) => (name === 'group' ? layout.checkedButton : name));
    assert.deepEqual(stops, focusOrder(layout), 'the document\'s order again');
  });
});

// The flowing layout as reading, Tab and the screen meet it: each control
// below the one before it, the Tab order the same, every target at least
// 44 by 44 CSS pixels, no text under 16.
async function holdFlow(browser, what) {
  const boxes = await browser.evaluate(screenBoxes);
  const targets = boxes.filter((b) => !b.kind.includes('label'));
  assert.deepEqual(targets.filter((b) => b.width < 44 || b.height < 44).map((b) => `${b.name} ${b.width}x${b.height}`), [],
                   `${what}: targets of 44 by 44`);
  assert.deepEqual(boxes.filter((b) => b.fontSize < 16).map((b) => `${b.name} ${b.fontSize}`), [], `${what}: text of 16`);
  assert.deepEqual(overlaps(boxes), [], `${what}: no two controls overlap`);
  for (let i = 1; i < boxes.length; ++i) {
    assert.ok(boxes[i].top >= boxes[i - 1].bottom - 0.5, `${what}: ${boxes[i].name} below ${boxes[i - 1].name}`);
  }
  // What the screen shows top to bottom: the set values, the body, the
  // button, the results.
  const order = boxes.map((b) => b.name);
  const inputs = layout.controls.filter((c) => c.kind === 'edit' && c.text !== '').map((c) => c.name);
  const results = layout.controls.filter((c) => c.kind === 'edit' && c.text === '').map((c) => c.name);
  const at = (name) => order.indexOf(name);
  assert.ok(Math.max(...inputs.map(at)) < Math.min(...layout.radioGroupOrder.map(at)), `${what}: inputs before the body`);
  assert.ok(Math.max(...layout.radioGroupOrder.map(at)) < at('Button1'), `${what}: the body before the button`);
  assert.ok(at('Button1') < Math.min(...results.map(at)), `${what}: the button before the results`);
  for (const {label, field} of layout.captions) assert.equal(order[at(field) - 1], label, `${what}: ${label} over ${field}`);
  // Tab goes down the screen.
  const checked = await browser.evaluate(checkedBody);
  const onScreen = order.filter((name) => byName.get(name).kind !== 'label' &&
                                          (byName.get(name).kind !== 'radio' || name === checked));
  await browser.evaluate((first) => document.getElementById(first).focus(), onScreen[0]);
  const seen = [onScreen[0]];
  for (let i = 1; i < onScreen.length; ++i) {
    await browser.press('Tab');
    seen.push(await browser.evaluate(focusedControl));
  }
  assert.deepEqual(seen, onScreen, `${what}: Tab in screen order`);
  assert.equal(await browser.evaluate(() => document.scrollingElement.scrollWidth <= document.documentElement.clientWidth),
               true, `${what}: no horizontal scrolling`);
}

describe(`${engine}: phones and large text`, () => {
  if (engine === 'chromium') {
    for (const phone of [{width: 360, height: 640, scale: 2}, {width: 390, height: 844, scale: 3}]) {
      const name = `${phone.width}x${phone.height}`;
      test(`a ${name} touch screen: one column, big targets, the results in view after a tap, the box in view`, async (t) => {
        const browser = await openBrowser(engine, {scale: phone.scale});
        t.after(() => browser.close());
        await browser.setViewport({...phone, mobile: true});
        await browser.goto(server.url);
        await browser.evaluate(pageReady);
        assert.equal(await browser.evaluate(() => innerWidth), phone.width, 'the viewport meta tag counts');
        await shot(browser, `phone-${name}`);
        await holdFlow(browser, name);
        await browser.evaluate(() => window.scrollTo(0, 0));
        await browser.tap('#Button1');
        const [expected] = native([{body: layout.checkedButton}]);
        assert.deepEqual(await browser.evaluate(fieldTexts), expected.after, 'a tap on Button1');
        const inView = await browser.evaluate(() => {
          const r = document.getElementById('Edit3').getBoundingClientRect();
          const view = visualViewport;
          return r.top >= 0 && r.bottom <= view.height && r.left >= 0 && r.right <= view.width;
        });
        assert.equal(inView, true, 'the first result in view');
        await shot(browser, `phone-${name}-computed`);
        // A failing press: the box in the middle of what the reader sees.
        await browser.evaluate(() => { document.getElementById('Edit17').value = '0'; });
        await browser.tap('#Button1');
        const box = await browser.evaluate(() => {
          const r = document.getElementById('ErrorBox').getBoundingClientRect();
          const ok = document.getElementById('ErrorBoxOK').getBoundingClientRect();
          const view = visualViewport;
          return {open: document.getElementById('ErrorBox').open, inside: r.left >= 0 && r.top >= 0 && r.right <= view.width &&
                  r.bottom <= view.height, dx: Math.abs(r.left + r.width / 2 - view.width / 2),
                  dy: Math.abs(r.top + r.height / 2 - view.height / 2), ok: [ok.width >= 44, ok.height >= 44]};
        });
        assert.deepEqual({...box, dx: box.dx <= 1, dy: box.dy <= 1}, {open: true, inside: true, dx: true, dy: true, ok: [true, true]});
        await shot(browser, `phone-${name}-error-box`);
      });
    }
  }

  test('a narrow window flows too, and the page says nothing of starting once it runs', async (t) => {
    const browser = await openPage(t, {viewport: {width: 400, height: 700}});
    assert.equal(await browser.evaluate(() => document.documentElement.classList.contains('flow')), true);
    assert.deepEqual(await browser.evaluate(() => ['Form1Starting', 'Unsupported']
        .map((id) => document.getElementById(id).checkVisibility())), [false, false]);
    await holdFlow(browser, 'a window of 400');
  });

  if (engine === 'firefox') {
    test('a 20-pixel minimum font size: the same controls, none over another', async (t) => {
      const browser = await openBrowser(engine, {prefs: {'font.minimum-size.x-cyrillic': 20,
                                                         'font.minimum-size.x-western': 20}});
      t.after(() => browser.close());
      await browser.setViewport(kDesktopViewport);
      await browser.goto(server.url);
      await browser.evaluate(pageReady);
      await shot(browser, 'minimum-font-20');
      await holdFlow(browser, 'minimum font 20');
      await browser.click('#Button1');
      const [expected] = native([{body: layout.checkedButton}]);
      assert.deepEqual(await browser.evaluate(fieldTexts), expected.after);
    });
  }

  test('at the window\'s size with default text, no control overlaps another that the layout does not', async (t) => {
    const browser = await openPage(t);
    const boxes = await browser.evaluate(screenBoxes);
    assert.deepEqual(overlaps(boxes).filter((pair) => !kStoredOverlaps.has(pair)), []);
    assert.equal(await browser.evaluate(() => document.documentElement.classList.contains('flow')), false);
  });
});

describe(`${engine}: what the page tells`, () => {
  test('a computing press is told politely; a failing one leaves it to the box', async (t) => {
    const browser = await openPage(t);
    // The news comes a while after the press (a reader hears a change, not
    // a text already there): waited for until it comes, on a loaded machine
    // too; where none may come, a quarter of a second past its time.
    const status = (told) => browser.evaluate(async (told) => {
      const s = document.getElementById('Form1Status');
      await new Promise((r) => setTimeout(r, 250));
      for (let i = 0; i < 1200 && told && s.textContent === ''; ++i) await new Promise((r) => setTimeout(r, 25));
      return {text: s.textContent, role: s.getAttribute('role'), live: s.getAttribute('aria-live')};
    }, told);
    await browser.click('#Button1');
    assert.deepEqual(await status(true), {text: 'Результаты обновлены', role: 'status', live: 'polite'});
    await pressAndCompare(browser, {body: 'RadioButton1', fields: {Edit17: '0'}});
    assert.equal((await status(false)).text, '', 'the box is the alert');
    await closeBox(browser, 'Escape');
  });

  // Firefox headless and WebKitGTK on an Xvfb without a window manager,
  // as driven here, never give the page's window the system's focus: no
  // element there matches :focus, and no focus ring can be seen.
  if (engine === 'chromium') test('the keyboard\'s focus is plain on every stop; a click looks as before', async (t) => {
    const browser = await openPage(t);
    const ring = () => browser.evaluate(() => {
      const e = document.activeElement;
      const s = getComputedStyle(e);
      return s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) >= 2;
    });
    const order = focusOrder(layout);
    const seen = [];
    await browser.click('#Edit1');
    assert.equal(await ring(), false, 'a clicked field has no ring');
    for (let i = 1; i < order.length; ++i) {
      await browser.press('Tab');
      seen.push([await browser.evaluate(focusedControl), await ring()]);
    }
    assert.deepEqual(seen, order.slice(1).map((name) => [name, true]));
    await browser.click('#Edit5');
    assert.equal(await ring(), false, 'a field clicked after Tab has no ring');
    await browser.click('#Button1');
    const button = await browser.evaluate(() => getComputedStyle(document.getElementById('Button1')).outlineStyle);
    assert.equal(button, 'none', 'a clicked button has no ring');
  });

  if (engine === 'chromium') {
    test('the stop icon in forced colours', async (t) => {
      const browser = await openPage(t);
      await browser.emulateMedia([{name: 'forced-colors', value: 'active'}]);
      assert.equal(await browser.evaluate(() => matchMedia('(forced-colors: active)').matches), true);
      await pressAndCompare(browser, {body: 'RadioButton1', fields: {Edit17: '0'}});
      const colours = await browser.evaluate(() => {
        const icon = document.getElementById('ErrorBoxIcon');
        return {box: getComputedStyle(document.getElementById('ErrorBox')).backgroundColor,
                icon: getComputedStyle(icon).backgroundColor, cross: getComputedStyle(icon, '::before').backgroundColor};
      });
      assert.notEqual(colours.icon, colours.box, 'the circle shows on the box');
      assert.notEqual(colours.cross, colours.icon, 'the cross shows on the circle');
      await shot(browser, 'forced-colours-box');
    });
  }
});

describe(`${engine}: from disk`, () => {
  const url = `file://${path.resolve(args.site)}/index.html`;
  if (engine === 'chromium') {
    test('opened from disk, where modules do not run: the page says what to do', async (t) => {
      const browser = await openBrowser(engine);
      t.after(() => browser.close());
      await browser.setViewport(kDesktopViewport);
      await browser.goto(url);
      const notice = await browser.evaluate(async () => {
        const notice = document.getElementById('Unsupported');
        for (let i = 0; i < 1200 && !notice.checkVisibility({visibilityProperty: true}); ++i) {
          await new Promise((r) => setTimeout(r, 25));
        }
        return {visible: notice.checkVisibility({visibilityProperty: true}), text: notice.textContent,
                state: document.documentElement.dataset.manevr};
      });
      assert.deepEqual({visible: notice.visible, state: notice.state}, {visible: true, state: 'starting'});
      assert.match(notice.text, /веб-сервер/);
      assert.match(notice.text, /^[^.]+[.:][^.]*\.$/, 'one sentence');
      await shot(browser, 'file-url');
    });
  }
  if (engine === 'firefox') {
    test('opened from disk, the page runs', async (t) => {
      const browser = await openBrowser(engine);
      t.after(() => browser.close());
      await browser.setViewport(kDesktopViewport);
      await browser.goto(url);
      await browser.evaluate(pageReady);
      await browser.click('#Button1');
      const [expected] = native([{body: layout.checkedButton}]);
      assert.deepEqual(await browser.evaluate(fieldTexts), expected.after);
      assert.equal(await browser.evaluate(() => document.getElementById('Unsupported').checkVisibility()), false);
    });
  }
});
