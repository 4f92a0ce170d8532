// Starts the calculator: its WebAssembly module (manevr.js with
// manevr.wasm) makes the window on the page. Where the browser has no
// WebAssembly or the module does not load, the page says so instead.
// Once the page is up, the service worker (sw.js) keeps the site for
// visits without a network.
// A start-up that ended in the last-resort box did load: the box says it all.
const unsupported = () => {
  if (!document.getElementById("FatalBox").open) document.getElementById("Unsupported").hidden = false;
};

if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
  unsupported();
} else {
  import("./manevr.js").then(module => module.default()).catch(unsupported);
}

if ("serviceWorker" in navigator) {
  navigator.serviceWorker.register("sw.js").catch(() => {});
}
