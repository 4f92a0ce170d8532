#include "ui/web/form.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "convert/error_box.h"
#include "convert/web/js_deps.h"
#include "ui/front_end.h"

MANEVR_JS_DEPS(manevr_web_form, "$UTF8ToString")

// The page holds every control already, written from the same stored
// layout when the page was built (page_html.cpp): the form binds to them.
// false when the page has no element of that id.
// clang-format off
EM_JS(bool, ManevrHasElement, (const char* name), {
  return document.getElementById(UTF8ToString(name)) !== null;
});
// clang-format on

// The element of that id: in the page, or while a press is rehearsed, in the
// rehearsal's copy of the form (Module.manevrScope).
// clang-format off
EM_JS(void, ManevrUseScope, (), {
  Module.manevrElement = name => (Module.manevrScope || document).getElementById(UTF8ToString(name));
});
// clang-format on

// A push button's click calls manevr_ButtonClick(form, control) in the module.
// Until the first click, the press is rehearsed three times, right after
// the module's start, on a detached copy of the form with its initial
// texts and check, so that the code of a press is compiled and the box laid
// out before the user's first one needs them: as it is; with every field
// that holds a number at the start given a text that is none (it fails as
// it reads them); and with each of them 0 (it fails in the arithmetic, an
// invalid operation). A failing press opens the page's own error box, which
// is closed again in the same task, before the browser renders anything:
// nothing of it is ever shown, and the focus goes back where it was. (The
// first box of a page otherwise costs its press 4-5 ms more than later
// ones: the dialog's first style and top layer, and the failure's code run,
// and compiled, for the first time.) The page's own fields, boxes and words
// stay as they are.
// clang-format off
EM_JS(void, ManevrBindButton, (const char* name, void* form, const void* control), {
  const button = document.getElementById(UTF8ToString(name));
  let pressed = false;
  button.addEventListener("click", () => {
    pressed = true;
    _manevr_ButtonClick(form, control);
  });
  // numbers: the text of every field that holds a number at the start, or
  // null for the texts it holds.
  const rehearse = numbers => {
    if (pressed || document.querySelector("dialog[open]")) return;
    const copy = button.closest(".form").cloneNode(true);
    for (const input of copy.querySelectorAll("input")) {
      input.value = numbers !== null && input.type === "text" && input.defaultValue !== "" ? numbers : input.defaultValue;
      input.checked = input.defaultChecked;
    }
    const scope = document.createDocumentFragment();
    scope.append(copy);
    const focused = document.activeElement;
    const selection = focused && focused.selectionStart !== undefined && focused.selectionStart !== null
        ? [focused.selectionStart, focused.selectionEnd, focused.selectionDirection] : null;
    Module.manevrScope = scope;
    try {
      _manevr_ButtonClick(form, control);
    } finally {
      Module.manevrScope = null;
      const box = document.querySelector("dialog[open]");
      if (box) {
        box.close();
        // Where nothing had the focus, a box closed leaves it on its OK.
        if (box.contains(document.activeElement)) document.activeElement.blur();
        if (focused && focused !== document.activeElement && typeof focused.focus === "function") {
          focused.focus({preventScroll: true});
        }
        if (selection) focused.setSelectionRange(...selection);
      }
    }
  };
  // In the tasks after the module's start rather than at idle: a press made
  // soon after the page shows would otherwise come before an idle moment
  // and run cold. Each rehearsal in a task of its own, so that a press can
  // come between them.
  const rehearsals = [null, "?", "0"];
  const next = () => {
    rehearse(rehearsals.shift());
    if (rehearsals.length) setTimeout(next, 0);
  };
  setTimeout(next, 0);
});
// clang-format on

// An arrow key on a radio button checks and focuses the button that
// manevr_RadioArrow names, the browser's own arrow keys kept out, so that
// every engine goes round the group alike. key: TArrowKey. The checked
// button is the group's one stop: the others are out of the focus order
// (tabindex -1), whichever way the check moves (a click, Space, an arrow).
// clang-format off
EM_JS(void, ManevrBindRadioButton, (const char* name, void* form, const void* control), {
  const input = document.getElementById(UTF8ToString(name)).querySelector("input");
  const rove = checked => {
    for (const other of document.getElementsByName(checked.name)) other.tabIndex = other === checked ? 0 : -1;
  };
  if (input.checked) rove(input);
  input.addEventListener("change", () => { if (input.checked) rove(input); });
  input.addEventListener("keydown", event => {
    const key = ["ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown"].indexOf(event.key);
    if (key < 0 || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    event.preventDefault();
    const next = document.getElementById(UTF8ToString(_manevr_RadioArrow(form, control, key)));
    const nextInput = next.querySelector("input");
    nextInput.checked = true;
    rove(nextInput);
    nextInput.focus();
  });
});
// clang-format on

// Shown, the focus on its first stop unless the user has put it elsewhere
// while the page was starting (or a press answered then has opened a box);
// in a field, the caret after its text, as a field whose text a program set
// has it (WebKit would select all of it). The focus is set at the next
// frame, in its own style and layout, so that the start-up forces none of
// its own (the page says it runs from that frame on, page.js).
// clang-format off
EM_JS(void, ManevrShowForm, (const char* name, const char* firstStop), {
  document.getElementById(UTF8ToString(name)).hidden = false;
  if (!firstStop) return;
  const stop = document.getElementById(UTF8ToString(firstStop));
  requestAnimationFrame(() => {
    const focused = document.activeElement;
    if (focused !== null && focused !== document.body) return;
    if (stop.type === "text") stop.setSelectionRange(stop.value.length, stop.value.length);
    (stop.querySelector("input") || stop).focus();
  });
});
// clang-format on

// An edit's value, another control's caption (a radio button's is the text
// beside its input), as a copy in UTF-8 that the caller frees, NUL
// characters included, hence the length in bytes; a lone surrogate, which
// UTF-8 cannot hold, becomes U+FFFD, as the desktop's conversion writes it.
// clang-format off
EM_JS(char*, ManevrText, (const char* name, int* length), {
  const element = Module.manevrElement(name);
  const text = element.tagName === "INPUT" ? element.value : element.textContent;
  const bytes = new TextEncoder().encode(text);
  const copy = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, copy);
  HEAP32[length >> 2] = bytes.length;
  return copy;
});
// clang-format on

// The text of `length` bytes of UTF-8, NUL characters and all.
// clang-format off
EM_JS(void, ManevrSetText, (const char* name, const char* text, int length), {
  const element = Module.manevrElement(name);
  const value = new TextDecoder().decode(HEAPU8.subarray(text, text + length));
  if (element.tagName === "INPUT") {
    element.value = value;
  } else if (element.querySelector("input")) {
    element.lastChild.textContent = value;
  } else {
    element.textContent = value;
  }
});
// clang-format on

// clang-format off
EM_JS(bool, ManevrChecked, (const char* name), {
  const input = Module.manevrElement(name).querySelector("input[type=radio]");
  return input !== null && input.checked;
});
// clang-format on

namespace {

// TForm1's global reference is Form1.
std::string FormId(const TStoredForm& layout) {
  const std::string_view name = layout.ClassName;
  return std::string(name.starts_with('T') ? name.substr(1) : name);
}

void RequireElement(const char* name) {
  if (!ManevrHasElement(name)) throw std::runtime_error(std::string("the page has no element ") + name);
}

}  // namespace

TForm::TForm(const TStoredForm& layout) : layout_(layout), id_(FormId(layout)) {
  ManevrUseScope();
  RequireElement(id_.c_str());
  for (const TLaidOutControl& control : layout.Controls) {
    RequireElement(control.Name);
    if (control.Kind == ckButton) ManevrBindButton(control.Name, this, &control);
    if (control.Kind == ckRadioButton) ManevrBindRadioButton(control.Name, this, &control);
  }
}

void TForm::Show() {
  const std::vector<std::size_t> tabOrder = TabOrder(layout_);
  ManevrShowForm(id_.c_str(), tabOrder.empty() ? nullptr : layout_.Controls[tabOrder.front()].Name);
}

std::string TForm::Text(const TLaidOutControl& control) const {
  int length = 0;
  const std::unique_ptr<char, void (*)(void*)> text(ManevrText(control.Name, &length), std::free);
  return std::string(text.get(), static_cast<std::size_t>(length));
}

void TForm::SetText(const TLaidOutControl& control, const std::string& text) {
  ManevrSetText(control.Name, text.data(), static_cast<int>(text.size()));
}

bool TForm::Checked(const TLaidOutControl& control) const { return ManevrChecked(control.Name); }

const TLaidOutControl& TForm::RadioButtonAfterArrow(const TLaidOutControl& button, TArrowKey key) const {
  return layout_.Controls[::RadioButtonAfterArrow(layout_, StoredIndex(layout_, button), key)];
}

void TForm::Click(const TLaidOutControl& button) { PressButton(*this, button); }

// The page's click on a push button.
extern "C" EMSCRIPTEN_KEEPALIVE void manevr_ButtonClick(TForm* form, const TLaidOutControl* button) {
  form->Click(*button);
}

// The page's arrow key on a radio button: the name of the button it goes to.
extern "C" EMSCRIPTEN_KEEPALIVE const char* manevr_RadioArrow(TForm* form, const TLaidOutControl* button, int key) {
  return form->RadioButtonAfterArrow(*button, static_cast<TArrowKey>(key)).Name;
}
