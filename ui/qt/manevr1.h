// The main window with Qt: its stored layout (kForm1) as widgets, whose
// values the shared field model reads and writes (TForm1Fields): eighteen
// fields, twenty-one labels, ten body buttons and the button that runs the
// calculate command over them. The published members are the layout's
// controls of those names. Button1Click catches nothing, so a failure of
// the command ends at the button's dispatch, which shows it.
//
//   TForm1 form;                       // initial texts, Earth checked
//   form.Button1->click();             // Edit3 "6371", Edit4 "398560", ...
#pragma once

#include "ui/control_values.h"
#include "ui/form1_fields.h"
#include "ui/qt/form.h"

class TForm1 : public TForm, public TControlValues, public TForm1Fields {
 public:
  TForm1();

  TEdit* Edit1;
  TEdit* Edit2;
  TLabel* Label1;
  TLabel* Label2;
  TRadioButton* RadioButton1;
  TRadioButton* RadioButton2;
  TRadioButton* RadioButton3;
  TRadioButton* RadioButton4;
  TEdit* Edit3;
  TLabel* Label3;
  TEdit* Edit4;
  TLabel* Label4;
  TEdit* Edit5;
  TEdit* Edit6;
  TLabel* Label5;
  TLabel* Label6;
  TLabel* Label7;
  TEdit* Edit7;
  TEdit* Edit8;
  TLabel* Label8;
  TButton* Button1;
  TEdit* Edit9;
  TLabel* Label9;
  TRadioButton* RadioButton5;
  TRadioButton* RadioButton6;
  TRadioButton* RadioButton7;
  TRadioButton* RadioButton8;
  TRadioButton* RadioButton9;
  TRadioButton* RadioButton10;
  TLabel* Label10;
  TEdit* Edit10;
  TLabel* Label11;
  TEdit* Edit11;
  TLabel* Label12;
  TEdit* Edit12;
  TLabel* Label13;
  TLabel* Label14;
  TEdit* Edit13;
  TEdit* Edit14;
  TLabel* Label16;
  TLabel* Label15;
  TEdit* Edit15;
  TLabel* Label17;
  TEdit* Edit16;
  TEdit* Edit17;
  TEdit* Edit18;
  TLabel* Label18;
  TLabel* Label19;
  TLabel* Label20;
  TLabel* Label21;

  std::string Text(const TLaidOutControl& control) const override;
  void SetText(const TLaidOutControl& control, const std::string& text) override;
  bool IsChecked(const TLaidOutControl& control) const override;

 protected:
  void ButtonClick(const TLaidOutControl& button) override;
};
