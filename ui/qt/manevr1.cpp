#include "ui/qt/manevr1.h"

#include <QAbstractButton>
#include <iterator>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

namespace {

// The published members, each bound to the control of the layout whose name
// is the prefix and its position here (Edit1 is kEdits[0]).
constexpr TEdit* TForm1::*kEdits[] = {
    &TForm1::Edit1,  &TForm1::Edit2,  &TForm1::Edit3,  &TForm1::Edit4,  &TForm1::Edit5,  &TForm1::Edit6,
    &TForm1::Edit7,  &TForm1::Edit8,  &TForm1::Edit9,  &TForm1::Edit10, &TForm1::Edit11, &TForm1::Edit12,
    &TForm1::Edit13, &TForm1::Edit14, &TForm1::Edit15, &TForm1::Edit16, &TForm1::Edit17, &TForm1::Edit18,
};
constexpr TLabel* TForm1::*kLabels[] = {
    &TForm1::Label1,  &TForm1::Label2,  &TForm1::Label3,  &TForm1::Label4,  &TForm1::Label5,  &TForm1::Label6,
    &TForm1::Label7,  &TForm1::Label8,  &TForm1::Label9,  &TForm1::Label10, &TForm1::Label11, &TForm1::Label12,
    &TForm1::Label13, &TForm1::Label14, &TForm1::Label15, &TForm1::Label16, &TForm1::Label17, &TForm1::Label18,
    &TForm1::Label19, &TForm1::Label20, &TForm1::Label21,
};
constexpr TRadioButton* TForm1::*kRadioButtons[] = {
    &TForm1::RadioButton1, &TForm1::RadioButton2, &TForm1::RadioButton3, &TForm1::RadioButton4,
    &TForm1::RadioButton5, &TForm1::RadioButton6, &TForm1::RadioButton7, &TForm1::RadioButton8,
    &TForm1::RadioButton9, &TForm1::RadioButton10,
};

// Each member of the table to the control of its name: std::out_of_range or
// std::logic_error (TForm::Find) where the layout has no such control.
template <class Control, std::size_t count>
void Bind(TForm1& form, Control* TForm1::*const (&members)[count], const char* prefix) {
  for (std::size_t i = 0; i < count; ++i) form.*members[i] = form.Find<Control>(prefix + std::to_string(i + 1));
}

}  // namespace

TForm1::TForm1() : TForm(kForm1), TForm1Fields(static_cast<TControlValues&>(*this)) {
  Bind(*this, kEdits, "Edit");
  Bind(*this, kLabels, "Label");
  Bind(*this, kRadioButtons, "RadioButton");
  Button1 = Find<TButton>("Button1");
  std::vector<TRadioButton*> bodies;
  for (std::size_t id = 0; id < kBodyCount; ++id) bodies.push_back(Find<TRadioButton>(BodyButtonName(static_cast<TBodyId>(id))));
  GroupForScreenReaders("Небесное тело", std::move(bodies));
}

std::string TForm1::Text(const TLaidOutControl& control) const {
  const QWidget* widget = Control(control);
  if (const auto* edit = qobject_cast<const TEdit*>(widget)) return edit->text().toStdString();
  if (const auto* label = qobject_cast<const TLabel*>(widget)) return label->text().toStdString();
  return qobject_cast<const QAbstractButton*>(widget)->text().toStdString();
}

void TForm1::SetText(const TLaidOutControl& control, const std::string& text) {
  QWidget* widget = Control(control);
  const QString value = QString::fromStdString(text);
  if (auto* edit = qobject_cast<TEdit*>(widget)) {
    edit->setText(value);
  } else if (auto* label = qobject_cast<TLabel*>(widget)) {
    label->setText(value);
  } else {
    qobject_cast<QAbstractButton*>(widget)->setText(value);
  }
}

bool TForm1::IsChecked(const TLaidOutControl& control) const {
  const auto* button = qobject_cast<const QRadioButton*>(Control(control));
  return button != nullptr && button->isChecked();
}

void TForm1::ButtonClick(const TLaidOutControl& button) {
  if (std::string_view(button.Name) == "Button1") Button1Click(Button1);
}
