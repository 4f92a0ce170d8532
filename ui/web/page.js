//# allFunctionsCalledOnLoad
// (V8's hint, which must open the file: compile every function while the
// file loads, away from the page's thread, rather than each at its first
// call, as eager.js asks for the loader.)
// Starts the calculator: its WebAssembly module (manevr.js with
// manevr.wasm, which start.js in the head has begun to compile and load)
// binds to the window that the page already shows (written into index.html
// from the stored layout when the page was built). Until the module runs,
// the form says it is starting, and the last press on a button made
// meanwhile (kept by start.js) is answered once it runs. Where the browser has no
// WebAssembly or the module does not load, the page says what to do
// instead; where no script runs at all, the page's stylesheet shows that
// sentence by itself after a moment.
//
// Where the viewport is narrower than the window, or the reader's text
// size would make its controls overlap, the same controls flow down the
// screen (html.flow, manevr.css) in the order in which reading, Tab and the
// screen then meet them: the fields the user sets, the body, the button,
// the results.
//
// Once the page is up, the service worker (sw.js) keeps the site for
// visits without a network.
const root = document.documentElement;

// The module's code compiled and its loader loaded by the head's start
// (start.js) once the first frame is painted; the loader (emscripten's
// minimal runtime) then only instantiates the code it is given
// (Module.wasm), compiled here from the file's bytes where the browser
// cannot compile it as it loads.
const start = document.manevrStart;
const compiled = start.compiled;
const form = document.querySelector("main.form");
const status = form?.querySelector(".status");
const errorBox = document.getElementById("ErrorBox");
const fatalBox = document.getElementById("FatalBox");
const kUpdated = "Результаты обновлены";

// The module runs: a press kept meanwhile is answered at once, and the page
// says it runs (data-manevr, which the tests wait for) from the next frame,
// once the form's first focus, which that frame also sets (form.cpp), is
// where it goes.
let started = false;
const running = () => {
  started = true;
  form?.removeAttribute("aria-busy");
  if (start.pressed && !fatalBox.open) start.pressed.click();
  requestAnimationFrame(() => {
    root.dataset.manevr = "running";
    restyleWhole();
  });
  registerWorker();
};
// WebKitGTK lays out the text of every field again at the first modal box
// of a page (showModal() took 150 ms at the first press for a field of
// 200,000 units of Hebrew, 70 ms for a million letters, 1 ms at later
// presses), unless the page's style sheet has changed after its first
// frame: a rule put into it and taken out again, which changes no style,
// has WebKit restyle the page in this frame, while the fields hold the
// page's own short texts, and the box then costs 1 ms. (Before the first
// frame, the same change does not help.)
const restyleWhole = () => {
  for (const sheet of document.styleSheets) {
    try {
      sheet.insertRule(":not(*) {}", 0);
      sheet.deleteRule(0);
      return;
    } catch (e) {
    }
  }
};
// A start-up that ended in the last-resort box did run: the box says it all.
const unsupported = () => {
  if (fatalBox.open) return running();
  root.dataset.manevr = "unsupported";
  for (const element of document.querySelectorAll(".form")) element.hidden = true;
};

// The order of the document as the build wrote it (focus order), and the
// flowing layout's: each field with the labels before it, the fields that
// hold a value from the start (what the user sets), the radio group, the
// buttons, the empty ones (the results), then the rest.
const documentOrder = form ? [...form.children] : [];
const flowOrder = () => {
  const parts = {heading: [], inputs: [], group: [], buttons: [], results: [], rest: []};
  let held = [];
  for (const element of documentOrder) {
    if (element.classList.contains("label")) {
      held.push(element);
      continue;
    }
    const part = element.classList.contains("edit") ? (element.defaultValue !== "" ? "inputs" : "results")
        : element.classList.contains("button") ? "buttons"
        : element.matches("[role=radiogroup]") ? "group" : element.matches("h1") ? "heading" : "rest";
    parts[part].push(...held, element);
    held = [];
  }
  return [...parts.heading, ...parts.inputs, ...parts.group, ...parts.buttons, ...parts.results, ...held,
          ...parts.rest];
};

// Whether a label's text runs into another control or out of the window at
// the reader's text size. The other controls have their stored sizes
// whatever the text, so only a label can make a pair overlap that the
// stored layout does not.
const textOverlaps = () => {
  const bounds = form.getBoundingClientRect();
  const boxes = [...form.querySelectorAll(".label, .edit, .radio, .button")]
      .map(element => ({label: element.classList.contains("label"), r: element.getBoundingClientRect()}));
  const meet = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  return boxes.some((a, i) => a.label && (a.r.right > bounds.right || a.r.bottom > bounds.bottom ||
                                          boxes.some((b, j) => j !== i && meet(a.r, b.r))));
};

// What the arrangement depends on: the viewport's width and, for the
// reader's text size, a label's size. Each is read where the layout is
// current, so that a look that finds them unchanged costs nothing more.
let flowing = false;
let arranged = "";
const label = form?.querySelector(".label");
const measures = () => `${root.clientWidth} ${label?.offsetWidth} ${label?.offsetHeight}`;
const arrange = () => {
  if (!form || form.hidden || measures() === arranged) return;
  const [x, y] = [scrollX, scrollY];
  root.classList.remove("flow");
  const flow = root.clientWidth < form.offsetWidth || textOverlaps();
  root.classList.toggle("flow", flow);
  if (flow !== flowing) {
    flowing = flow;
    const focused = document.activeElement;
    form.append(...(flow ? flowOrder() : documentOrder));
    if (focused && document.activeElement !== focused) focused.focus({preventScroll: true});
  }
  arranged = measures();
  window.scrollTo(x, y);
};
arrange();
document.fonts?.ready.then(arrange);
window.addEventListener("resize", arrange);
// The reader's text size changed while the page is open (a zoom of the text
// alone, a minimum font size): a label's size changes with it.
if (label && "ResizeObserver" in window) new ResizeObserver(arrange).observe(label);

// After a press: the results in view where they flow below the button, and
// a polite word for screen readers when no box took over (the box is the
// alert).
document.addEventListener("click", event => {
  const button = event.target.closest?.(".form .button");
  if (!button || !started) return;
  if (flowing) button.scrollIntoView({block: "start"});
  status.textContent = "";
  if (!errorBox.open) setTimeout(() => { if (!errorBox.open) status.textContent = kUpdated; }, 100);
});

// A box centred in what the reader sees of the page (the visual viewport),
// also when the page is zoomed in or a keyboard covers part of it.
const centre = box => {
  const view = window.visualViewport;
  if (!box.open || !view) return;
  const dx = view.offsetLeft + view.width / 2 - root.clientWidth / 2;
  const dy = view.offsetTop + view.height / 2 - root.clientHeight / 2;
  box.style.translate = Math.abs(dx) < 1 && Math.abs(dy) < 1 ? "" : `${dx}px ${dy}px`;
};
for (const box of [errorBox, fatalBox]) {
  new MutationObserver(() => centre(box)).observe(box, {attributes: true, attributeFilter: ["open"]});
  window.visualViewport?.addEventListener("resize", () => centre(box));
  window.visualViewport?.addEventListener("scroll", () => centre(box));
}

// The focus ring of a field only when the keyboard moved the focus: a
// click into a field looks as it always has.
document.addEventListener("keydown", event => { if (event.key === "Tab") root.classList.add("keyboard"); }, true);
document.addEventListener("pointerdown", () => root.classList.remove("keyboard"), true);

// The fields ask for the decimal keyboard, which has digits, the separator
// and a minus on Android; Apple's touch keyboards have no minus on theirs,
// so there the fields keep the text keyboard, whose number layer has all
// three.
if (/iPhone|iPad|iPod/.test(navigator.userAgent) || (navigator.maxTouchPoints > 1 && /Macintosh/.test(navigator.userAgent))) {
  for (const field of document.querySelectorAll(".form .edit")) field.removeAttribute("inputmode");
}

// The module starts once the browser has painted the form that the HTML
// holds (start.firstFrame), so that its start, main() and the binding of
// every control, does not hold that paint back.
if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
  unsupported();
} else {
  // Compiled in any case: newer loaders take nothing else.
  const wasm = compiled ?? start.file.then(file => file.arrayBuffer()).then(bytes => WebAssembly.compile(bytes));
  Promise.all([start.loader, wasm]).then(([loader, wasm]) => loader.default({wasm})).then(running, unsupported);
}

// The worker is registered once the module runs and the browser is idle,
// so that its install (which fetches and hashes every file of the site)
// does not compete with the module's start. A page that a worker answered
// is installed already (the browser looks for a new sw.js on each visit by
// itself), and registering again would take back a retiring worker's
// unregistration.
function registerWorker() {
  if (!("serviceWorker" in navigator) || navigator.serviceWorker.controller) return;
  const register = () => navigator.serviceWorker.register("sw.js").catch(() => {});
  if ("requestIdleCallback" in self) requestIdleCallback(register, {timeout: 2000});
  else setTimeout(register, 0);
}
