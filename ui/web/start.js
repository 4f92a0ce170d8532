// The page's first script, written into index.html by the build (whose
// Content-Security-Policy allows it by its SHA-256, which the build writes
// beside it). It runs while the parser reads the head, before the page's
// first paint and long before page.js (a module, run after the document
// and its stylesheet), and starts what page.js would otherwise start only
// then: the module's code compiling and its loader loading, from the files
// that the head's preload links name. A press on a button of the form made
// while the page starts (a click, or Space or Enter on it) is kept for
// page.js, which answers the last one once the module runs.
// document.manevrStart = {pressed, compiled, loader}: the button or null,
// the compiled module and the loader's module namespace (promises), or
// null where the browser cannot start them.
{
  const start = document.manevrStart = {pressed: null, compiled: null, loader: null};
  document.addEventListener("click", event => {
    const button = event.target.closest?.(".form .button");
    if (button && document.documentElement.dataset.manevr === "starting") start.pressed = button;
  }, true);
  const preloaded = selector => document.querySelector(selector)?.href;
  if (typeof WebAssembly === "object" && typeof WebAssembly.compileStreaming === "function") {
    start.compiled = WebAssembly.compileStreaming(fetch(preloaded("link[rel=preload][as=fetch]")));
    start.compiled.catch(() => {});
  }
  start.loader = import(preloaded("link[rel=modulepreload]"));
  start.loader.catch(() => {});
}
