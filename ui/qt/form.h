// Windows built from a stored layout (ui/layout.h) with Qt: a form is a
// top-level window whose controls sit at their stored places on its client
// area, at 96 pixels per inch, in the window's font. Resizing the window
// neither moves nor stretches them; a window smaller than the layout scrolls.
//
//   TForm form(kForm1);               // every control of the layout, hidden
//   auto* edit = form.Find<TEdit>("Edit1");
//   edit->text();                     // "100"
//
// Controls are created in stored order, so a later one lies on top of an
// earlier one where they overlap. The focus order follows their tab order,
// not the order of creation, and starts on its first stop. Each field
// caption of the layout becomes its field's buddy, the layout's checked
// button starts checked, and its radio buttons are one named group to
// screen readers. The form is a front end's form (ui/front_end.h). Where
// the stored frame does not fit the available area of its screen (a small
// screen, or a large scale factor), the window opens inside the area, moved
// and shrunk as far as needed, and scrolls.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control_values.h"
#include "ui/layout.h"

using TEdit = QLineEdit;
using TLabel = QLabel;

// A body button: radio buttons on one form form one exclusive group, and only
// the checked one is a stop of the focus order. Its whole rectangle takes the
// click, not only the circle and the caption; where a later button lies over
// it, that one is on top and takes it. An arrow key on it runs OnArrow, in
// place of the toolkit's own moving among buttons by their geometry.
class TRadioButton : public QRadioButton {
 public:
  explicit TRadioButton(QWidget* parent);
  std::function<void(TArrowKey key)> OnArrow;

 protected:
  bool hitButton(const QPoint& pos) const override;
  void keyPressEvent(QKeyEvent* event) override;
};

// A push button that runs OnClick when clicked, or pressed with Space or
// Enter while it has the focus. It is never a default button, so Enter typed
// elsewhere does not press it. The form's OnClick is its press (PressButton,
// ui/front_end.h), which shows a failure in the error box and drops it.
class TButton : public QPushButton {
 public:
  explicit TButton(QWidget* parent);
  std::function<void(QObject* sender)> OnClick;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class TForm : public QScrollArea, public TControlValues {
 public:
  using TEdit = ::TEdit;
  using TLabel = ::TLabel;
  using TRadioButton = ::TRadioButton;
  using TButton = ::TButton;

  explicit TForm(const TStoredForm& layout);

  std::string Text(const TLaidOutControl& control) const override;
  void SetText(const TLaidOutControl& control, const std::string& text) override;
  bool Checked(const TLaidOutControl& control) const override;

  QWidget* Control(const TLaidOutControl& control) const;
  // The control of that name as what it is; std::out_of_range when the
  // layout has none, std::logic_error when it is of another kind.
  template <class Control>
  Control* Find(std::string_view name) const {
    auto* control = dynamic_cast<Control*>(controls_[StoredIndex(layout_, name)]);
    if (control == nullptr) throw std::logic_error("the control " + std::string(name) + " is of another kind");
    return control;
  }

  // A push button was pressed (clicked, or Space or Enter on it).
  virtual void ButtonClick(const TLaidOutControl& /*button*/) {}

 private:
  QWidget* Create(const TLaidOutControl& control);
  // Checks the radio button that the arrow key goes to from that one
  // (RadioButtonAfterArrow) and gives it the focus.
  void MoveAmongRadioButtons(const TLaidOutControl& from, TArrowKey key);

  const TStoredForm layout_;
  QWidget* client_;
  std::vector<QWidget*> controls_;  // in stored order
};
