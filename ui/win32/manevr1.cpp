/*
 * Binds TForm1's published controls to their windows by name, carries text between those UTF-16
 * windows and the UTF-8 field model, and passes a press of Button1 on to Button1Click.
 */
#include "ui/win32/manevr1.h"

#include <string>

#include "convert/win32/wide_text.h"

TForm1::TForm1() : TForm(kForm1, L"TForm1"), TForm1Fields(static_cast<TControlValues&>(*this)) {
  BindPublished([this]<class Handle>(const std::string& name) -> Handle* { return Control(name); });
}

std::string TForm1::Text(const TLaidOutControl& control) const {
  HWND handle = Control(control);
  // The reported length leaves out the terminating null, so one more unit is allocated for it; the
  // resize then cuts the string to what was copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(handle)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(handle, text.data(), static_cast<int>(text.size()))));
  return Utf8(text);
}

void TForm1::SetText(const TLaidOutControl& control, const std::string& text) {
  SetWindowTextW(Control(control), Wide(text).c_str());
}

bool TForm1::IsChecked(const TLaidOutControl& control) const { return IsRadioChecked(control); }

void TForm1::ButtonClick(const TLaidOutControl& button) {
  if (std::string_view(button.Name) == "Button1") Button1Click(Button1);
}
