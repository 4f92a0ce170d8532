// Windows built from a stored layout (ui/layout.h) as elements of the page.
// The page's build writes them into index.html from the same layout
// (page_html.cpp), so that the window shows before any script runs; a form
// here binds to them by id: a form is an element of the layout's client
// size whose id is the name of its global reference (its class name without
// the leading T), and each control the element whose id is the control's
// name, at its stored rectangle in CSS pixels (96 per inch, as stored), in
// the form's font; the page's stylesheet (manevr.css and the placing rules
// written with it) draws them. A missing element is std::runtime_error.
//
//   TForm form(kForm1);              // binds <main id="Form1" class="form">
//   form.Find<TEdit>("Edit1");       // <input type="text" id="Edit1" value="100">
//   form.Show();                     // visible, the focus on its first stop
//
// Edits are <input type="text">, labels <label> sized to their caption (for=
// the field they caption), radio buttons <label>s that hold an <input
// type="radio"> and the caption, push buttons <button type="button">. A
// later control lies on top (z-index). The document holds the controls in
// focus order (TabOrder), so the browser's Tab is that order with no
// tabindex; the radio buttons are one group named RadioGroup, in their
// screen order (RadioGroupOrder), at the place of the first of them in
// focus order, and one stop, the checked one. The arrow keys among them
// follow RadioButtonAfterArrow in every engine. A push button is pressed
// (Click) when clicked or pressed with Space or Enter; nothing is the
// page's default button, so Enter in a field and Esc press none. The form
// is a front end's form (ui/front_end.h).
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

  // The radio button that an arrow key on `button` checks (ui/layout.h).
  const TLaidOutControl& RadioButtonAfterArrow(const TLaidOutControl& button, TArrowKey key) const;

  virtual void ButtonClick(const TLaidOutControl& /*button*/) {}

 private:
  const TStoredForm& layout_;
  const std::string id_;
};
