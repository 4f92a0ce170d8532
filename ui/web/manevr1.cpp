#include "ui/web/manevr1.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// An edit's value, another control's caption (a radio button's is the text
// beside its input), as a copy that the caller frees; NUL characters
// included, hence the length.
EM_JS(char*, ManevrText, (const char* name, int* length), {
  const element = document.getElementById(UTF8ToString(name));
  const text = element.tagName === "INPUT" ? element.value : element.textContent;
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  HEAP32[length >> 2] = size - 1;
  return copy;
});

EM_JS(void, ManevrSetText, (const char* name, const char* text), {
  const element = document.getElementById(UTF8ToString(name));
  const value = UTF8ToString(text);
  if (element.tagName === "INPUT") {
    element.value = value;
  } else if (element.querySelector("input")) {
    element.lastChild.textContent = value;
  } else {
    element.textContent = value;
  }
});

EM_JS(bool, ManevrIsChecked, (const char* name), {
  const input = document.getElementById(UTF8ToString(name)).querySelector("input[type=radio]");
  return input !== null && input.checked;
});

TForm1::TForm1() : TForm(kForm1, "Form1"), TForm1Fields(static_cast<TControlValues&>(*this)) {
  BindPublished([this]<class Control>(const std::string& name) { return Find<Control>(name); });
  // From top to bottom on the screen, and left to right in a row: the order
  // in which a screen reader counts them and the arrow keys move.
  std::vector<TRadioButton*> bodies;
  for (const char* name : {"RadioButton6", "RadioButton5", "RadioButton1", "RadioButton10", "RadioButton3",
                           "RadioButton2", "RadioButton4", "RadioButton7", "RadioButton8", "RadioButton9"})
    bodies.push_back(Find<TRadioButton>(name));
  GroupForScreenReaders("Небесное тело", "body", bodies);
}

std::string TForm1::Text(const TLaidOutControl& control) const {
  int length = 0;
  const std::unique_ptr<char, void (*)(void*)> text(ManevrText(control.Name, &length), std::free);
  return std::string(text.get(), static_cast<std::size_t>(length));
}

void TForm1::SetText(const TLaidOutControl& control, const std::string& text) {
  ManevrSetText(control.Name, text.c_str());
}

bool TForm1::IsChecked(const TLaidOutControl& control) const { return ManevrIsChecked(control.Name); }

void TForm1::ButtonClick(const TLaidOutControl& button) {
  if (std::string_view(button.Name) == "Button1") Button1Click(Button1);
}
