#include "ui/web/form.h"

#include <emscripten/emscripten.h>

#include <exception>
#include <string>

#include "convert/arithmetic.h"
#include "convert/error_box.h"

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

// The buttons, named in the order given (a comma between names), into one
// <div role="radiogroup"> that stands where the first of them stood; the
// group itself is not placed, so each button keeps its place on the form.
EM_JS(void, ManevrGroup, (const char* firstButton, const char* label, const char* inputName, const char* buttons), {
  const group = document.createElement("div");
  group.setAttribute("role", "radiogroup");
  group.setAttribute("aria-label", UTF8ToString(label));
  document.getElementById(UTF8ToString(firstButton)).before(group);
  for (const name of UTF8ToString(buttons).split(",")) {
    const element = document.getElementById(name);
    element.querySelector("input").name = UTF8ToString(inputName);
    group.appendChild(element);
  }
});

EM_JS(void, ManevrShowForm, (const char* name, const char* firstStop), {
  document.getElementById(UTF8ToString(name)).hidden = false;
  if (firstStop) {
    const stop = document.getElementById(UTF8ToString(firstStop));
    (stop.querySelector("input") || stop).focus();
  }
});

TForm::TForm(const TStoredForm& layout, const char* name) : layout_(layout), name_(name) {
  ManevrCreateForm(name, layout.Frame.ClientWidth(), layout.Frame.ClientHeight());
  int layer = 0;
  for (const TLaidOutControl& control : layout.Controls) {
    elements_.push_back({&control});
    ManevrCreateControl(name, control.Kind, control.Name, control.Left, control.Top, control.Width, control.Height,
                        control.TabOrder + 1, ++layer, control.Text, this, &control);
    if (control.TabOrder >= 0 && (firstStop_ == nullptr || control.TabOrder < firstStop_->TabOrder))
      firstStop_ = &control;
  }
  for (const TFieldCaption& caption : layout.Captions) ManevrSetCaptionFor(caption.Label, caption.Field);
  if (layout.CheckedButton != nullptr) ManevrCheck(layout.CheckedButton);
}

void TForm::Show() { ManevrShowForm(name_.c_str(), firstStop_ != nullptr ? firstStop_->Name : nullptr); }

void TForm::GroupForScreenReaders(const char* label, const char* inputName, const std::vector<TRadioButton*>& buttons) {
  if (buttons.empty()) return;
  // The group stands where the first button of the stored order stood.
  const TRadioButton* first = buttons.front();
  for (const TRadioButton* button : buttons) {
    if (button->Control < first->Control) first = button;
  }
  std::string names;
  for (const TRadioButton* button : buttons) names.append(names.empty() ? "" : ",").append(button->Control->Name);
  ManevrGroup(first->Control->Name, label, inputName, names.c_str());
}

// The handling of one click ends here: whatever the handler lets through is
// reported and the page goes on.
extern "C" EMSCRIPTEN_KEEPALIVE void manevr_ButtonClick(TForm* form, const TLaidOutControl* button) {
  try {
    form->ButtonClick(*button);
  } catch (const Exception& failure) {
    ShowFailure(failure);
  } catch (const std::exception& failure) {
    ShowFailure(Exception(failure.what()));
  }
}
