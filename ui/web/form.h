// Windows built from a stored layout (ui/layout.h) as elements of the page:
// a form is a <div class="form"> of the layout's client size, and each
// control an element whose id is the control's name, absolutely placed at
// its stored rectangle in CSS pixels (96 per inch, as stored), in the form's
// font; the page's stylesheet (manevr.css) draws them. The form's id is the
// name of its global reference, its class name without the leading T.
//
//   TForm form(kForm1);              // <div id="Form1" class="form" hidden>
//   form.Find<TEdit>("Edit1");       // <input type="text" id="Edit1" value="100">
//   form.Show();                     // visible, the focus on its first stop
//
// Edits are <input type="text">, labels <label> sized to their caption (for=
// the field they caption), radio buttons <label>s that hold an <input
// type="radio"> and the caption, push buttons <button type="button">.
// Controls are made in stored order and a later one lies on top (z-index).
// The focus order is TabOrder's (tabindex); the layout's checked button
// starts checked, and the radio buttons are one stop, the checked one, with
// the arrow keys moving through them, as the browser keeps radio inputs of
// one name; for screen readers they are one group named RadioGroup, in the
// order in which they stand on the form. A push button is pressed (Click)
// when clicked or pressed with Space or Enter; nothing is the page's default
// button, so Enter in a field and Esc press none. The form is a front end's
// form (ui/front_end.h).
//
// A control here is its entry in the layout: the element's id is its name,
// and the page keeps its state.
#pragma once

#include <string>
#include <string_view>

#include "ui/control_values.h"
#include "ui/layout.h"

class TForm : public TControlValues {
 public:
  // Every control is its entry in the layout.
  using TEdit = const TLaidOutControl;
  using TLabel = const TLaidOutControl;
  using TRadioButton = const TLaidOutControl;
  using TButton = const TLaidOutControl;

  explicit TForm(const TStoredForm& layout);
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  std::string Text(const TLaidOutControl& control) const override;
  void SetText(const TLaidOutControl& control, const std::string& text) override;
  bool Checked(const TLaidOutControl& control) const override;

  // The control of that name; std::out_of_range when the layout has none.
  // Every kind is the same type, so Control only says what the caller
  // expects.
  template <class Control>
  Control* Find(std::string_view name) const {
    return &LaidOutControl(layout_, name);
  }

  // Shown on the page, the focus on its first stop.
  void Show();

  // Presses a push button, as a click, Space or Enter on it does: ButtonClick
  // within GuardMessage, so that a failure is shown in the error box.
  void Click(const TLaidOutControl& button);

  virtual void ButtonClick(const TLaidOutControl& /*button*/) {}

 private:
  const TStoredForm& layout_;
  const std::string id_;
};
