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

// The worker is registered once the page has loaded and the browser is
// idle, so that its install does not compete with the module's start. A
// page that a worker answered is installed already (the browser looks for
// a new sw.js on each visit by itself), and registering again would take
// back a retiring worker's unregistration.
if ("serviceWorker" in navigator && !navigator.serviceWorker.controller) {
  const register = () => navigator.serviceWorker.register("sw.js").catch(() => {});
  const idle = () => ("requestIdleCallback" in self ? requestIdleCallback(register, {timeout: 2000})
                                                      : setTimeout(register, 0));
  if (document.readyState === "complete") idle();
  else addEventListener("load", idle, {once: true});
}
