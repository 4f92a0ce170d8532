// The three browser engines behind one small interface, each driven as it
// best lets itself be, and each the browser that Debian installs (nothing
// is downloaded):
//   chromium  /usr/bin/chromium, headless, over the DevTools protocol (puppeteer-core)
//   firefox   /usr/bin/firefox-esr, headless, over WebDriver BiDi (puppeteer-core)
//   webkit    WebKitGTK's MiniBrowser through /usr/bin/WebKitWebDriver, over
//             classic WebDriver (selenium-webdriver), on an Xvfb of its own
//
//   const browser = await openBrowser('firefox', {language: 'ru-RU', scale: 2});
//   await browser.goto(server.url);
//   await browser.press('Tab');                      // a real key press
//   await browser.evaluate((id) => document.getElementById(id).value, 'Edit1');
//   await browser.close();
//
// A browser that is missing fails the test that asked for it: nothing here
// skips.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

import puppeteer from 'puppeteer-core';
import webdriver from 'selenium-webdriver';

export const kEngines = ['chromium', 'firefox', 'webkit'];

const kChromium = '/usr/bin/chromium';
const kFirefox = '/usr/bin/firefox-esr';
const kWebKitDriver = '/usr/bin/WebKitWebDriver';
const kXvfb = '/usr/bin/Xvfb';

function requireFile(file, packageName) {
  if (!fs.existsSync(file)) throw new Error(`${file} is missing: install the Debian package ${packageName}`);
  return file;
}

// MiniBrowser lives in the WebKitGTK library's folder, whose API version
// differs between Debian releases.
function miniBrowser() {
  const libs = `/usr/lib/${process.arch === 'arm64' ? 'aarch64' : 'x86_64'}-linux-gnu`;
  for (const api of ['webkitgtk-6.0', 'webkit2gtk-4.1', 'webkit2gtk-4.0']) {
    const file = path.join(libs, api, 'MiniBrowser');
    if (fs.existsSync(file)) return file;
  }
  throw new Error(`no MiniBrowser under ${libs}: install the Debian package webkit2gtk-driver`);
}

const kKeys = {
  Tab: webdriver.Key.TAB, Enter: webdriver.Key.ENTER, Space: webdriver.Key.SPACE, Escape: webdriver.Key.ESCAPE,
  ArrowDown: webdriver.Key.ARROW_DOWN, ArrowUp: webdriver.Key.ARROW_UP,
  ArrowLeft: webdriver.Key.ARROW_LEFT, ArrowRight: webdriver.Key.ARROW_RIGHT,
  Shift: webdriver.Key.SHIFT, Control: webdriver.Key.CONTROL,
};

// A key as 'Tab', 'Shift+Tab', 'Space' or 'Control+c'.
function splitKey(key) {
  const parts = key.split('+');
  return {modifiers: parts.slice(0, -1), key: parts.at(-1)};
}

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const {port} = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

function freshFolder(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `manevr-web-${prefix}-`));
}

// What puppeteer-core offers alike for Chromium and Firefox.
class PuppeteerBrowser {
  constructor(engine, browser, page, profile) {
    this.engine = engine;
    this.browser = browser;
    this.page = page;
    this.profile = profile;
    // Every URL the page asked for, as the browser saw it, service worker
    // answers included.
    this.requested = [];
    page.on('request', (request) => this.requested.push(request.url()));
  }

  // Every URL that the page loaded or asked for.
  async requestedUrls() {
    return this.requested;
  }
  // A function run in every document before its own scripts.
  async beforeEveryDocument(fn) {
    await this.page.evaluateOnNewDocument(fn);
  }

  // until: 'load', 'domcontentloaded' for a page whose later files are
  // still on their way, or 'parsed' for one whose deferred scripts are (the
  // document parsed, its scripts not run: it has no DOMContentLoaded yet).
  async goto(url, {until = 'load'} = {}) {
    if (until !== 'parsed') return void await this.page.goto(url, {waitUntil: until});
    this.page.goto(url, {waitUntil: 'load'}).catch(() => {});
    await this.page.waitForFunction((href) => location.href === href && document.readyState !== 'loading',
                                    {polling: 20}, url);
  }
  async reload() {
    await this.page.reload({waitUntil: 'load'});
  }
  evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }
  // A classic script's source run in the page by the driver, as the page's
  // own Content-Security-Policy would never let the page run it.
  async runScript(source) {
    await this.page.evaluate(source);
  }
  async press(key) {
    const {modifiers, key: name} = splitKey(key);
    const keyName = name === 'Space' ? ' ' : name;
    for (const m of modifiers) await this.page.keyboard.down(m);
    await this.page.keyboard.press(keyName);
    for (const m of modifiers.reverse()) await this.page.keyboard.up(m);
    await this.evaluate(settle);
  }
  async type(text) {
    await this.page.keyboard.type(text);
  }
  // A real pointer click (or tap) at the middle of the element.
  async click(selector) {
    await this.page.click(selector);
    await this.evaluate(settle);
  }
  // mobile: a phone's touch screen, where the page's viewport meta tag counts.
  async setViewport({width, height, scale = 1, mobile = false}) {
    await this.page.setViewport({width, height, deviceScaleFactor: scale, isMobile: mobile, hasTouch: mobile});
  }
  // A tap of the touch screen at the middle of the element.
  async tap(selector) {
    await this.page.tap(selector);
    await this.evaluate(settle);
  }
  async screenshot(file) {
    await this.page.screenshot({path: file});
  }
  // The element of the page that the browser's accessibility tree names so
  // with that role, as its id (or tag name); null when there is none.
  async elementByAccessibleName(role, name) {
    const handle = await this.page.$(`::-p-aria([name=${JSON.stringify(name)}][role=${JSON.stringify(role)}])`);
    if (!handle) return null;
    return handle.evaluate((e) => e.id || e.closest('[id]')?.id || e.tagName);
  }
  async close() {
    await this.browser.close();
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

class ChromiumBrowser extends PuppeteerBrowser {
  // The accessible name and role of an element by its id, from Chromium's
  // own accessibility tree.
  async accessibleOf(id) {
    const cdp = await this.page.createCDPSession();
    try {
      const {root} = await cdp.send('DOM.getDocument', {depth: 0});
      const {nodeId} = await cdp.send('DOM.querySelector', {nodeId: root.nodeId, selector: `#${id}`});
      if (!nodeId) return null;
      const {nodes} = await cdp.send('Accessibility.getPartialAXTree', {nodeId, fetchRelatives: false});
      const node = nodes[0];
      return {role: node.role?.value, name: node.name?.value, ignored: node.ignored};
    } finally {
      await cdp.detach();
    }
  }
  // The browser's preferred languages changed while the page is open, by
  // the DevTools protocol. Chromium sends languagechange when its own
  // setting changes, not for this override: the event is sent here.
  async changeLanguage(language) {
    const cdp = await this.page.createCDPSession();
    const userAgent = await this.browser.userAgent();
    await cdp.send('Emulation.setUserAgentOverride', {userAgent, acceptLanguage: language});
    this.keepSession = cdp;
    await this.evaluate(() => window.dispatchEvent(new Event('languagechange')));
    return 'Emulation.setUserAgentOverride, then languagechange';
  }
  // CSS media features as the page sees them: [{name: 'forced-colors', value: 'active'}].
  // (By the DevTools protocol: puppeteer's own call knows no forced-colors.)
  async emulateMedia(features) {
    const cdp = await this.page.createCDPSession();
    await cdp.send('Emulation.setEmulatedMedia', {features});
    this.keepMedia = cdp;
  }
  async setOffline(offline) {
    await this.page.setOfflineMode(offline);
  }
}

class FirefoxBrowser extends PuppeteerBrowser {
  // Firefox takes its languages from a preference that WebDriver BiDi cannot
  // change while it runs: the page's navigator.languages is overridden and
  // the event the browser would send is sent.
  async changeLanguage(language) {
    await this.evaluate(overrideLanguages, language);
    return 'navigator.languages overridden in the page';
  }
}

// Until the events that a key or a click queued have run (Firefox runs a
// button's click for Space after the driver's call has returned).
function settle() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

function overrideLanguages(language) {
  Object.defineProperty(Navigator.prototype, 'languages', {configurable: true, get: () => [language]});
  Object.defineProperty(Navigator.prototype, 'language', {configurable: true, get: () => language});
  window.dispatchEvent(new Event('languagechange'));
}

// Chromium's flags for a quiet headless run of the tests, shared with the
// audit's own launch of it.
export const kChromiumArgs = [
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-gpu', '--disable-default-apps', '--disable-extensions', '--hide-scrollbars', '--mute-audio',
  '--font-render-hinting=none',
];

// Chromium run by a script that pins it and every process it starts to
// the given cores (taskset's list, as "2,3"), for the benchmarks.
function pinnedChromium(profile, cores) {
  if (!/^[0-9,-]+$/.test(cores)) throw new Error(`cores ${cores}: a list as taskset takes it, like 2,3`);
  const script = path.join(profile, 'chromium-pinned');
  const taskset = requireFile('/usr/bin/taskset', 'util-linux');
  fs.writeFileSync(script, `#!/bin/sh\nexec ${taskset} -c ${cores} ${requireFile(kChromium, 'chromium')} "$@"\n`,
                   {mode: 0o755});
  return script;
}

async function openChromium({language, scale, cores}) {
  const profile = freshFolder('chromium');
  // Headless Chromium's navigator.languages follows this preference alone,
  // not --lang.
  fs.mkdirSync(path.join(profile, 'Default'));
  fs.writeFileSync(path.join(profile, 'Default', 'Preferences'),
                   JSON.stringify({intl: {accept_languages: language}}));
  const args = [...kChromiumArgs, `--lang=${language}`];
  if (process.geteuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    browser: 'chrome', headless: true,
    executablePath: cores ? pinnedChromium(profile, cores) : requireFile(kChromium, 'chromium'),
    userDataDir: profile, args, defaultViewport: {width: 800, height: 600, deviceScaleFactor: scale},
    env: {...process.env, LANGUAGE: language.replace('-', '_'), TZ: 'UTC'},
  });
  const [page] = await browser.pages();
  return new ChromiumBrowser('chromium', browser, page, profile);
}

async function openFirefox({language, scale, prefs}) {
  const profile = freshFolder('firefox');
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: requireFile(kFirefox, 'firefox-esr'), headless: true,
    userDataDir: profile, defaultViewport: {width: 800, height: 600, deviceScaleFactor: scale},
    extraPrefsFirefox: {
      'intl.accept_languages': language,
      'intl.locale.requested': language,
      // A headless window that never has the system's focus would take no
      // key as a button's activation.
      'focusmanager.testmode': true,
      'browser.safebrowsing.malware.enabled': false,
      'browser.safebrowsing.phishing.enabled': false,
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
      'browser.region.network.url': '',
      ...prefs,
    },
    env: {...process.env, TZ: 'UTC'},
  });
  const page = (await browser.pages())[0] ?? (await browser.newPage());
  return new FirefoxBrowser('firefox', browser, page, profile);
}

// A process of ours, ended with the browser.
function start(command, args, env) {
  const child = spawn(command, args, {stdio: ['ignore', 'ignore', 'pipe'], env});
  let errors = '';
  child.stderr.on('data', (chunk) => { errors = (errors + chunk).slice(-4000); });
  child.errors = () => errors;
  return child;
}

async function startXvfb() {
  requireFile(kXvfb, 'xvfb');
  const child = spawn(kXvfb, ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
                      {stdio: ['ignore', 'ignore', 'pipe', 'pipe']});
  const display = await new Promise((resolve, reject) => {
    let text = '';
    child.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    child.on('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
  });
  return {child, display};
}

// Generous: a driver starts slowly on a machine loaded by the other tests.
async function waitForPort(port, child) {
  for (const deadline = Date.now() + 60000; Date.now() < deadline;) {
    if (child.exitCode !== null) throw new Error(`${child.spawnfile} ended: ${child.errors()}`);
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.destroy(); resolve(true); });
      socket.on('error', () => resolve(false));
    });
    if (open) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`${child.spawnfile} did not listen on ${port}`);
}

class WebKitBrowser {
  constructor(driver, processes, profile) {
    this.engine = 'webkit';
    this.driver = driver;
    this.processes = processes;
    this.profile = profile;
  }

  async goto(url) {
    await this.driver.get(url);
  }
  // Classic WebDriver sees no requests: the page's own record of what it
  // loaded, which the Resource Timing entries keep.
  async requestedUrls() {
    return this.evaluate(() => [location.href, ...performance.getEntriesByType('resource').map((e) => e.name)]);
  }
  async reload() {
    await this.driver.navigate().refresh();
  }
  // A function of the test run in the page, also an async one; its value
  // comes back as JSON would carry it.
  async evaluate(fn, ...args) {
    const outcome = await this.driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         Promise.resolve().then(() => (${fn.toString()}).apply(null, Array.from(arguments).slice(0, -1)))
           .then((value) => done({value: value === undefined ? null : value}),
                 (error) => done({error: String(error && error.stack || error)}));`,
        ...args);
    if (outcome.error) throw new Error(`in the page: ${outcome.error}`);
    return outcome.value;
  }
  async runScript(source) {
    await this.driver.executeScript(source);
  }
  async press(key) {
    const {modifiers, key: name} = splitKey(key);
    let actions = this.driver.actions();
    for (const m of modifiers) actions = actions.keyDown(kKeys[m]);
    actions = actions.sendKeys(kKeys[name] ?? name);
    for (const m of modifiers.reverse()) actions = actions.keyUp(kKeys[m]);
    await actions.perform();
    await this.evaluate(settle);
  }
  async type(text) {
    await this.driver.actions().sendKeys(text).perform();
  }
  async click(selector) {
    const element = await this.driver.findElement(webdriver.By.css(selector));
    await this.driver.actions().move({origin: element}).press().release().perform();
    await this.evaluate(settle);
  }
  // The window's outer size is what WebDriver sets: it is grown until the
  // viewport has the size asked for.
  async setViewport({width, height}) {
    await this.driver.manage().window().setRect({width, height});
    for (let i = 0; i < 3; ++i) {
      const inner = await this.evaluate(() => [innerWidth, innerHeight]);
      if (inner[0] === width && inner[1] === height) return;
      const outer = await this.driver.manage().window().getRect();
      await this.driver.manage().window().setRect({width: outer.width + width - inner[0],
                                                   height: outer.height + height - inner[1]});
    }
  }
  // After two frames: WebKitGTK's screenshot is the last frame it drew,
  // which may be older than the page's last change.
  async screenshot(file) {
    await this.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    fs.writeFileSync(file, Buffer.from(await this.driver.takeScreenshot(), 'base64'));
  }
  // WebDriver's computed role and label, of the element or of the one
  // inside it that `inner` selects.
  async accessibleOf(id, inner = null) {
    const element = await this.driver.findElement(webdriver.By.css(inner ? `#${id} ${inner}` : `#${id}`));
    return {role: await element.getAriaRole(), name: await element.getAccessibleName()};
  }
  async changeLanguage(language) {
    await this.evaluate(overrideLanguages, language);
    return 'navigator.languages overridden in the page';
  }
  async close() {
    try {
      await this.driver.quit();
    } finally {
      // The profile goes once nothing writes into it any more.
      await Promise.all(this.processes.map((child) => new Promise((resolve) => {
        if (child.exitCode !== null || child.signalCode !== null) return resolve();
        child.once('exit', resolve);
        child.kill();
      })));
      fs.rmSync(this.profile, {recursive: true, force: true, maxRetries: 5});
    }
  }
}

async function openWebKit({language, scale}) {
  requireFile(kWebKitDriver, 'webkit2gtk-driver');
  const profile = freshFolder('webkit');
  const xvfb = await startXvfb();
  const port = await freePort();
  // WebKitGTK takes its languages from the process's locale, and its device
  // pixel ratio from GDK_SCALE.
  const locale = `${language.replace('-', '_')}.UTF-8`;
  const env = {
    ...process.env, DISPLAY: xvfb.display, LANG: locale, LC_ALL: locale, LANGUAGE: language.replace('-', '_'),
    GDK_SCALE: String(scale), HOME: profile, XDG_CACHE_HOME: path.join(profile, 'cache'),
    XDG_DATA_HOME: path.join(profile, 'data'), XDG_CONFIG_HOME: path.join(profile, 'config'),
    TZ: 'UTC',
  };
  delete env.WAYLAND_DISPLAY;
  const driverProcess = start(kWebKitDriver, [`--port=${port}`, '--host=127.0.0.1'], env);
  try {
    await waitForPort(port, driverProcess);
    const driver = await new webdriver.Builder()
        .usingServer(`http://127.0.0.1:${port}`)
        .withCapabilities({
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': {binary: miniBrowser(), args: ['--automation']},
        })
        .build();
    await driver.manage().setTimeouts({script: 120000});
    const browser = new WebKitBrowser(driver, [driverProcess, xvfb.child], profile);
    await browser.setViewport({width: 800, height: 600});
    return browser;
  } catch (error) {
    driverProcess.kill();
    xvfb.child.kill();
    throw error;
  }
}

const kOpeners = {chromium: openChromium, firefox: openFirefox, webkit: openWebKit};

// language: the first preferred language the browser reports (navigator.languages[0]);
// scale: the device pixel ratio; cores: Chromium's alone, the cores it runs
// on; prefs: Firefox's preferences besides the tests' own (Firefox only).
export async function openBrowser(engine, {language = 'en-US', scale = 1, cores = null, prefs = {}} = {}) {
  const opener = kOpeners[engine];
  if (!opener) throw new Error(`unknown engine ${engine}: one of ${kEngines.join(', ')}`);
  if (Object.keys(prefs).length > 0 && engine !== 'firefox') throw new Error(`prefs are Firefox's, not ${engine}'s`);
  return opener({language, scale, cores, prefs});
}
