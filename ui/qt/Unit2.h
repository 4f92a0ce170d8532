// The second window: created hidden at start-up beside the main window and
// never shown or used.
#pragma once

#include "ui/qt/form.h"

class TForm2 : public TForm {
 public:
  TForm2();
};
