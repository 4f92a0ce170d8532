// The main window's part that every front end shares: the calculate
// command's field model over the window's controls, and Button1Click.
//
// A field is the text of the edit of the same name (TField::Edit3 is
// Edit3), and a body is checked when its radio button (BodyButtonName) is.
//
//   TForm1Fields fields(controls);   // over a window's TControlValues (TMainForm in ui/manevr1.h)
//   fields.Button1Click(nullptr);    // Edit3 "6371", Edit4 "398560", ...
#pragma once

#include <array>

#include "ui/calculate.h"
#include "ui/control_values.h"

class TForm1Fields : public TCalcFields {
 public:
  explicit TForm1Fields(TControlValues& controls);

  // The one handler of the window: runs the calculate command over it. It
  // catches nothing; the front end's dispatch of the click shows a failure.
  void Button1Click(const void* Sender);

  std::string ReadField(TField field) const override;
  void WriteField(TField field, const std::string& text) override;
  bool isChecked(TBodyId body) const override;

 private:
  TControlValues& controls_;
  std::array<const TLaidOutControl*, kFieldCount> fields_;
  std::array<const TLaidOutControl*, kBodyCount> bodies_;
};
