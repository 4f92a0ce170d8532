// The second window: made hidden at start-up beside the main window, as an
// empty hidden form on the page, and never shown or used.
#pragma once

#include "ui/web/form.h"

class TForm2 : public TForm {
 public:
  TForm2();
};
