// The main window on Win32: its stored layout (kForm1) as native controls,
// whose values the shared field model reads and writes (TForm1Fields). A
// field holds UTF-16; the core sees UTF-8.
//
//   TForm1 form;                         // hidden; initial texts, Earth checked
//   form.Button1Click(nullptr);          // Edit3 "6371", Edit4 "398560", ...
#pragma once

#include "ui/control_values.h"
#include "ui/form1_fields.h"
#include "ui/form1_published.h"
#include "ui/win32/form.h"

// Its published controls are window handles (HWND).
class TForm1 : public TForm,
               public TForm1Published<HWND__, HWND__, HWND__, HWND__>,
               public TControlValues,
               public TForm1Fields {
 public:
  TForm1();

  std::string Text(const TLaidOutControl& control) const override;
  void SetText(const TLaidOutControl& control, const std::string& text) override;
  bool IsChecked(const TLaidOutControl& control) const override;

 protected:
  void ButtonClick(const TLaidOutControl& button) override;
};
