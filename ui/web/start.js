// The page's first script, written into index.html by the build (whose
// Content-Security-Policy allows it by its SHA-256, which the build writes
// beside it). It runs while the parser reads the head, before the page's
// first paint and long before page.js (a module, run after the document
// and its stylesheet). A press on a button of the form made while the page
// starts (a click, or Space or Enter on it) is kept for page.js, which
// answers the last one once the module runs. The module's code starts to
// compile and its loader to load in the task after the first frame, from
// the files that the head's preload links have fetched meanwhile: begun
// with the parse, the compile took its turns on the cores that the first
// paint needed, and held it back by a tenth.
// document.manevrStart = {pressed, firstFrame, compiled, loader}: the button
// or null; a promise kept in the task after the first frame (at once for
// a page opened hidden, which gets no frame until it is shown); the
// compiled module and the loader's module namespace (promises), or null
// where the browser cannot start them.
{
  const start = document.manevrStart = {pressed: null, firstFrame: null, compiled: null, loader: null};
  document.addEventListener("click", event => {
    const button = event.target.closest?.(".form .button");
    if (button && document.documentElement.dataset.manevr === "starting") start.pressed = button;
  }, true);
  const preloaded = selector => document.querySelector(selector)?.href;
  start.firstFrame = new Promise(resolve => {
    if (document.visibilityState !== "visible" || typeof requestAnimationFrame !== "function") resolve();
    else requestAnimationFrame(() => setTimeout(resolve, 0));
  });
  if (typeof WebAssembly === "object" && typeof WebAssembly.compileStreaming === "function") {
    start.compiled = start.firstFrame.then(() => WebAssembly.compileStreaming(fetch(preloaded("link[rel=preload][as=fetch]"))));
    start.compiled.catch(() => {});
  }
  start.loader = start.firstFrame.then(() => import(preloaded("link[rel=modulepreload]")));
  start.loader.catch(() => {});
}
