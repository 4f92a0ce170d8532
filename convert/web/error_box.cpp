// The error boxes as the page's own dialogs (ErrorBox and FatalBox in
// ui/web/index.html), opened with showModal(): the page behind them is inert
// while one is open. The browser cannot wait in a call for the user, so
// ShowFailure returns while its box is still open; the box keeps the page
// from a second command until OK, Enter, Space or Esc closes it, and then
// gives the focus back to the control that had it. Its text scrolls within
// the box, so a long message is never cut and OK stays in reach; Ctrl+C
// with nothing selected copies the box as the desktop's boxes copy
// theirs, the whole message included.
//
// The stop icon is named for screen readers as on the desktop (kStopIconName).
// The application's title comes from the page's module, the .wasm file
// that the page loaded: manevr.wasm gives "manevr". WebAssembly code has no
// address that a page could read, so the last-resort box names the place
// as 0.
#include "convert/error_box.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "convert/error_text.h"
#include "convert/web/js_deps.h"

MANEVR_JS_DEPS(manevr_web_error_box, "$UTF8ToString,$stringToUTF8")

// The path of the module's URL, percent-encoding undone, into a buffer of
// `size` bytes.
EM_JS(void, ManevrModulePath, (char* buffer, int size), {
  let path = "manevr.wasm";
  try {
    path = decodeURIComponent(new URL(wasmBinaryFile, document.baseURI).pathname);
  } catch (e) {
  }
  stringToUTF8(path, buffer, size);
});

// Fills the box `id` (its caption, icon, text and OK are id + "Caption",
// "Icon", "Text", "OK") and opens it; `copied` is what a copy with nothing
// selected puts on the clipboard. A fatal box hides the page for good.
EM_JS(void, ManevrOpenBox, (const char* id, const char* caption, const char* iconName, const char* text,
                            const char* copied, bool fatal), {
  const name = UTF8ToString(id);
  const box = document.getElementById(name);
  if (!box) return;
  const ok = document.getElementById(name + "OK");
  const message = document.getElementById(name + "Text");
  document.getElementById(name + "Caption").textContent = UTF8ToString(caption);
  document.getElementById(name + "Icon").setAttribute("aria-label", UTF8ToString(iconName));
  message.textContent = UTF8ToString(text);
  box.manevrCopied = UTF8ToString(copied);
  if (!box.dataset.wired) {
    box.dataset.wired = "1";
    ok.addEventListener("click", () => box.close());
    box.addEventListener("keydown", event => {
      if ((event.key === "Enter" || event.key === " ") && event.target !== ok) {
        event.preventDefault();
        box.close();
      }
    });
    box.addEventListener("copy", event => {
      const selection = document.getSelection();
      if (selection && !selection.isCollapsed) return;
      event.clipboardData.setData("text/plain", box.manevrCopied);
      event.preventDefault();
    });
  }
  if (fatal) {
    for (const form of document.querySelectorAll(".form")) {
      form.inert = true;
      form.hidden = true;
    }
  } else {
    const back = document.activeElement;
    box.addEventListener("close", () => {
      if (back && back.isConnected && typeof back.focus === "function") back.focus();
    }, {once: true});
  }
  message.scrollTop = 0;
  box.showModal();
  ok.focus();
});

namespace {

std::string applicationTitle;

std::string ModulePath() {
  char path[1024] = {};
  ManevrModulePath(path, sizeof path);
  return path;
}

// Opens the box `id` over `caption` and `text`.
void OpenBox(const char* id, const std::string& caption, const std::string& text, bool fatal) {
  ManevrOpenBox(id, caption.c_str(), kStopIconName, text.c_str(), CopiedBoxText(caption, text).c_str(), fatal);
}

}  // namespace

void DeriveApplicationTitle() { applicationTitle = ApplicationTitle(ModulePath(), kPosixPathSeparators); }

void ShowFailure(const Exception& failure) {
  OpenBox("ErrorBox", applicationTitle, FailureBoxText(failure.Message()), false);
  ResetArithmetic();
}

void ShowFatalFailure(const std::exception& failure) {
  const std::string text = FatalBoxText(failure, ModulePath(), kPosixPathSeparators, 0);
  OpenBox("FatalBox", kFatalFailureCaption, text, true);
  // Nothing of the program runs after this: the runtime ends, and the page
  // stays as the box leaves it.
  emscripten_force_exit(1);
  std::abort();
}
