// The second window, Form2, the same on every front end: its stored layout
// (kForm2) as the front end's form, created hidden at start-up beside the
// main window and never shown or used.
//
//   using TForm2 = TSecondForm<TForm>;
#pragma once

#include "ui/layout.h"

template <class Form>
class TSecondForm : public Form {
 public:
  TSecondForm() : Form(kForm2) {}
};
