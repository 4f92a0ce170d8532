// The page's first script, written into index.html by the build (whose
// Content-Security-Policy allows it by its SHA-256, which the build writes
// beside it). It runs while the parser reads the head, before the page's
// first paint and long before page.js (a module, run after the document
// and its stylesheet). A press on a button of the form made while the page
// starts (a click, or Space or Enter on it) is kept for page.js, which
// answers the last one once the module runs.
//
// The module's file (its name in the script element's data-module) is
// asked for in the first frame, before that frame's paint, and its code
// compiles, and the loader (which the head's modulepreload link has
// fetched) loads, in the task after that frame. Begun with the parse, the
// compile took its turns on the cores that the first paint needed; a
// preload of the file, whose bytes then arrived while the page was laid
// out and painted, held the paint back as well.
//
// document.manevrStart = {pressed, firstFrame, file, compiled, loader}:
// the button or null; a promise kept in the task after the first frame (at
// once for a page opened hidden, which gets no frame until it is shown);
// the module's file, its compiled code and the loader's module namespace
// (promises), compiled null where the browser cannot compile a file as it
// loads.
{
  const start = document.manevrStart = {pressed: null, firstFrame: null, file: null, compiled: null, loader: null};
  document.addEventListener("click", event => {
    const button = event.target.closest?.(".form .button");
    if (button && document.documentElement.dataset.manevr === "starting") start.pressed = button;
  }, true);
  const module = document.currentScript.dataset.module;
  const framed = typeof requestAnimationFrame === "function" && document.visibilityState === "visible";
  start.file = new Promise(resolve => {
    if (framed) requestAnimationFrame(() => resolve(fetch(module)));
    else resolve(fetch(module));
  });
  start.file.catch(() => {});
  start.firstFrame = new Promise(resolve => {
    if (framed) requestAnimationFrame(() => setTimeout(resolve, 0));
    else resolve();
  });
  if (typeof WebAssembly === "object" && typeof WebAssembly.compileStreaming === "function") {
    start.compiled = start.firstFrame.then(() => WebAssembly.compileStreaming(start.file));
    start.compiled.catch(() => {});
  }
  start.loader = start.firstFrame.then(() => import(document.querySelector("link[rel=modulepreload]").href));
  start.loader.catch(() => {});
}
