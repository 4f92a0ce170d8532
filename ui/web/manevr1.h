// The main window as the page's form: its stored layout (kForm1) as
// elements of the page, whose values the shared field model reads and
// writes (TForm1Fields): eighteen fields, twenty-one labels, ten body
// buttons and the button that runs the calculate command over them. The
// published members are the layout's controls of those names. Button1Click
// catches nothing, so a failure of the command ends at the click's
// handling, which shows it.
//
//   TForm1 form;              // <div id="Form1">: initial texts, Earth checked
//   form.Button1Click(form.Button1);   // Edit3 "6371", Edit4 "398560", ...
#pragma once

#include "ui/control_values.h"
#include "ui/form1_fields.h"
#include "ui/form1_published.h"
#include "ui/web/form.h"

class TForm1 : public TForm,
               public TForm1Published<TEdit, TLabel, TRadioButton, TButton>,
               public TControlValues,
               public TForm1Fields {
 public:
  TForm1();

  std::string Text(const TLaidOutControl& control) const override;
  void SetText(const TLaidOutControl& control, const std::string& text) override;
  bool IsChecked(const TLaidOutControl& control) const override;

  void ButtonClick(const TLaidOutControl& button) override;
};
