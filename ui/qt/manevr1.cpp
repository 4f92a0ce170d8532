/*
 * Ties the form's widgets to the shared field model. The constructor looks up the published
 * members by name; the model then reads and writes through the overrides here, which pick the
 * widget's class by cast, and a click on Button1 starts the calculation.
 */
#include "ui/qt/manevr1.h"

#include <QAbstractButton>
#include <iterator>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

// Bases are built in the order the class lists them, so the TControlValues part exists before
// TForm1Fields is handed it.
TForm1::TForm1() : TForm(kForm1), TForm1Fields(static_cast<TControlValues&>(*this)) {
  BindPublished([this]<class Control>(const std::string& name) { return Find<Control>(name); });
  std::vector<TRadioButton*> bodies;
  for (std::size_t id = 0; id < kBodyCount; ++id) bodies.push_back(Find<TRadioButton>(BodyButtonName(static_cast<TBodyId>(id))));
  GroupForScreenReaders("Небесное тело", std::move(bodies));
}

std::string TForm1::Text(const TLaidOutControl& control) const {
  const QWidget* widget = Control(control);
  if (const auto* edit = qobject_cast<const TEdit*>(widget)) return edit->text().toStdString();
  if (const auto* label = qobject_cast<const TLabel*>(widget)) return label->text().toStdString();
  // Only radio and push buttons may get here: the cast's result is used without a null test.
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
  // A control that is no radio button counts as unchecked.
  return button != nullptr && button->isChecked();
}

void TForm1::ButtonClick(const TLaidOutControl& button) {
  if (std::string_view(button.Name) == "Button1") Button1Click(Button1);
}
