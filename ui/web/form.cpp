#include "ui/web/form.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "convert/error_box.h"
#include "convert/web/js_deps.h"
#include "ui/front_end.h"

MANEVR_JS_DEPS(manevr_web_form, "$UTF8ToString,$stringToUTF8,$lengthBytesUTF8")

// The form's element, hidden until Show.
EM_JS(void, ManevrCreateForm, (const char* name, int width, int height), {
  const form = document.createElement("div");
  form.id = UTF8ToString(name);
  form.className = "form";
  form.hidden = true;
  form.style.width = width + "px";
  form.style.height = height + "px";
  document.body.appendChild(form);
});

// One control's element on the form. kind: 0 label, 1 edit, 2 radio button,
// 3 push button (TControlKind). A push button's click calls
// manevr_ButtonClick(form, control) in the module.
EM_JS(void, ManevrCreateControl,
      (const char* formName, int kind, const char* name, int left, int top, int width, int height, int tabIndex,
       int layer, const char* text, void* form, const void* control), {
  const parent = document.getElementById(UTF8ToString(formName));
  const caption = UTF8ToString(text);
  let element;
  if (kind === 1) {
    element = document.createElement("input");
    element.type = "text";
    element.value = caption;
    element.spellcheck = false;
    element.autocomplete = "off";
    element.setAttribute("autocapitalize", "off");
    element.setAttribute("autocorrect", "off");
  } else if (kind === 2) {
    element = document.createElement("label");
    const input = document.createElement("input");
    input.type = "radio";
    input.name = UTF8ToString(formName) + "-radio";
    if (tabIndex > 0) input.tabIndex = tabIndex;
    element.append(input, caption);
  } else if (kind === 3) {
    element = document.createElement("button");
    element.type = "button";
    element.textContent = caption;
    element.addEventListener("click", () => Module["_manevr_ButtonClick"](form, control));
  } else {
    element = document.createElement("label");
    element.textContent = caption;
  }
  element.id = UTF8ToString(name);
  element.className = ["label", "edit", "radio", "button"][kind];
  if (kind !== 2 && tabIndex > 0) element.tabIndex = tabIndex;
  const style = element.style;
  style.left = left + "px";
  style.top = top + "px";
  if (width > 0) style.width = width + "px";
  if (height > 0) style.height = height + "px";
  style.zIndex = String(layer);
  parent.appendChild(element);
});

EM_JS(void, ManevrSetCaptionFor, (const char* label, const char* field), {
  document.getElementById(UTF8ToString(label)).htmlFor = UTF8ToString(field);
});

EM_JS(void, ManevrCheck, (const char* button), {
  document.getElementById(UTF8ToString(button)).querySelector("input").checked = true;
});

// The radio buttons, named in the order given (a comma between names), into
// one <div role="radiogroup"> that stands where the first button of stored
// order stood; the group itself is not placed, so each button keeps its
// place on the form.
EM_JS(void, ManevrGroup, (const char* firstButton, const char* label, const char* buttons), {
  const group = document.createElement("div");
  group.setAttribute("role", "radiogroup");
  group.setAttribute("aria-label", UTF8ToString(label));
  document.getElementById(UTF8ToString(firstButton)).before(group);
  for (const name of UTF8ToString(buttons).split(",")) group.appendChild(document.getElementById(name));
});

EM_JS(void, ManevrShowForm, (const char* name, const char* firstStop), {
  document.getElementById(UTF8ToString(name)).hidden = false;
  if (firstStop) {
    const stop = document.getElementById(UTF8ToString(firstStop));
    (stop.querySelector("input") || stop).focus();
  }
});

// An edit's value, another control's caption (a radio button's is the text
// beside its input), as a copy in UTF-8 that the caller frees, NUL
// characters included, hence the length in bytes; a lone surrogate, which
// UTF-8 cannot hold, becomes U+FFFD, as the desktop's conversion writes it.
EM_JS(char*, ManevrText, (const char* name, int* length), {
  const element = document.getElementById(UTF8ToString(name));
  const text = element.tagName === "INPUT" ? element.value : element.textContent;
  const bytes = new TextEncoder().encode(text);
  const copy = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, copy);
  HEAP32[length >> 2] = bytes.length;
  return copy;
});

// The text of `length` bytes of UTF-8, NUL characters and all.
EM_JS(void, ManevrSetText, (const char* name, const char* text, int length), {
  const element = document.getElementById(UTF8ToString(name));
  const value = new TextDecoder().decode(HEAPU8.subarray(text, text + length));
  if (element.tagName === "INPUT") {
    element.value = value;
  } else if (element.querySelector("input")) {
    element.lastChild.textContent = value;
  } else {
    element.textContent = value;
  }
});

EM_JS(bool, ManevrChecked, (const char* name), {
  const input = document.getElementById(UTF8ToString(name)).querySelector("input[type=radio]");
  return input !== null && input.checked;
});

namespace {

// TForm1's global reference is Form1.
std::string FormId(const TStoredForm& layout) {
  const std::string_view name = layout.ClassName;
  return std::string(name.starts_with('T') ? name.substr(1) : name);
}

// From top to bottom on the form, and left to right in a row: the order in
// which a screen reader counts the radio buttons and the arrow keys move
// through them.
std::string RadioButtonsOnScreen(const TStoredForm& layout) {
  std::vector<const TLaidOutControl*> buttons;
  for (const TLaidOutControl& control : layout.Controls) {
    if (control.Kind == ckRadioButton) buttons.push_back(&control);
  }
  std::stable_sort(buttons.begin(), buttons.end(), [](const TLaidOutControl* a, const TLaidOutControl* b) {
    return a->Top != b->Top ? a->Top < b->Top : a->Left < b->Left;
  });
  std::string names;
  for (const TLaidOutControl* button : buttons) names.append(names.empty() ? "" : ",").append(button->Name);
  return names;
}

}  // namespace

TForm::TForm(const TStoredForm& layout) : layout_(layout), id_(FormId(layout)) {
  ManevrCreateForm(id_.c_str(), layout.Frame.ClientWidth(), layout.Frame.ClientHeight());
  // A control's tabindex is its place in the focus order, from 1; 0 for none.
  std::vector<int> tabIndex(layout.Controls.size(), 0);
  const std::vector<std::size_t> tabOrder = TabOrder(layout);
  for (std::size_t place = 0; place < tabOrder.size(); ++place) tabIndex[tabOrder[place]] = static_cast<int>(place) + 1;
  const TLaidOutControl* firstRadioButton = nullptr;
  for (std::size_t i = 0; i < layout.Controls.size(); ++i) {
    const TLaidOutControl& control = layout.Controls[i];
    const bool sized = !control.SizedToCaption();
    ManevrCreateControl(id_.c_str(), control.Kind, control.Name, control.Left, control.Top, sized ? control.Width : 0,
                        sized ? control.Height : 0, tabIndex[i], static_cast<int>(i) + 1, control.Text, this, &control);
    if (control.Kind == ckRadioButton && firstRadioButton == nullptr) firstRadioButton = &control;
  }
  for (const TFieldCaption& caption : layout.Captions) ManevrSetCaptionFor(caption.Label, caption.Field);
  if (layout.CheckedButton != nullptr) ManevrCheck(layout.CheckedButton);
  // Nothing on screen changes: only screen readers see the group.
  if (layout.RadioGroup != nullptr && firstRadioButton != nullptr)
    ManevrGroup(firstRadioButton->Name, layout.RadioGroup, RadioButtonsOnScreen(layout).c_str());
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

void TForm::Click(const TLaidOutControl& button) { PressButton(*this, button); }

// The page's click on a push button.
extern "C" EMSCRIPTEN_KEEPALIVE void manevr_ButtonClick(TForm* form, const TLaidOutControl* button) {
  form->Click(*button);
}
