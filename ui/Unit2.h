// The second window, Form2, the same on every front end: its stored layout
// (kForm2) as the front end's form, created hidden at start-up beside the
// main window and never shown or used.
//
//   using TForm2 = TSecondForm<TForm>;
#pragma once

#include <concepts>
#include <utility>

#include "ui/layout.h"

template <class Form>
class TSecondForm : public Form {
 public:
  // What the front end's form takes beyond its layout is handed on to it,
  // as by TMainForm.
  template <class... Context>
    requires std::constructible_from<Form, const TStoredForm&, Context...>
  explicit TSecondForm(Context&&... context) : Form(kForm2, std::forward<Context>(context)...) {}
};
