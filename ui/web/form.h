// Windows built from a stored layout (ui/layout.h) as elements of the page:
// a form is a <div class="form"> of the layout's client size, and each
// control an element whose id is the control's name, absolutely placed at
// its stored rectangle in CSS pixels (96 per inch, as stored), in the form's
// font; the page's stylesheet (form.css) draws them.
//
//   TForm form(kForm1, "Form1");     // <div id="Form1" class="form" hidden>
//   form.Find<TEdit>("Edit1");       // <input type="text" id="Edit1" value="100">
//   form.Show();                     // visible, the focus on its first stop
//
// Edits are <input type="text">, labels <label> sized to their caption (for=
// the field they caption), radio buttons <label>s that hold an <input
// type="radio"> and the caption, push buttons <button type="button">.
// Controls are made in stored order and a later one lies on top (z-index).
// The focus order is the tab order (tabindex); the layout's checked button
// starts checked, and radio buttons of one group are one stop, the checked
// one, with the arrow keys moving through them, as the browser keeps
// radio inputs of one name. A push button runs ButtonClick when clicked or
// pressed with Space or Enter; nothing is the page's default button, so
// Enter in a field and Esc press none. A failure that ButtonClick lets
// through ends with the click's handling: it is shown in the error box.
//
// A control here is its entry in the layout: the element's id is its name,
// and the page keeps its state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/layout.h"

struct TElement {
  const TLaidOutControl* Control;
};
using TEdit = TElement;
using TLabel = TElement;
using TRadioButton = TElement;
using TButton = TElement;

class TForm {
 public:
  // The form's element gets `name` as its id.
  TForm(const TStoredForm& layout, const char* name);
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;
  virtual ~TForm() = default;

  // The control of that name; std::out_of_range when the layout has none.
  // Every kind is a TElement, so Control only says what the caller expects.
  template <class Control>
  Control* Find(std::string_view name) {
    return &elements_[StoredIndex(layout_, name)];
  }

  // Shown on the page, the focus on its first stop.
  void Show();

  // A push button was pressed; the page calls it through the click.
  virtual void ButtonClick(const TLaidOutControl& /*button*/) {}

 protected:
  // Radio buttons that a screen reader presents as one group named `label`,
  // in the order given; their inputs share the name `inputName`. Nothing on
  // screen changes.
  void GroupForScreenReaders(const char* label, const char* inputName, const std::vector<TRadioButton*>& buttons);

  const std::string& Name() const { return name_; }

 private:
  const TStoredForm& layout_;
  const std::string name_;
  std::vector<TElement> elements_;  // in stored order
  const TLaidOutControl* firstStop_ = nullptr;
};
