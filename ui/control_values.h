// What shared window code sees of a window's controls: their values, by the
// control's entry in the stored layout, as UTF-8 texts. Each front end
// implements it over its own controls; the rest of the window (drawing,
// keys, focus) stays with the front end.
//
//   void Show(TControlValues& controls) {
//     controls.SetText(LaidOutControl(kForm1, "Edit3"), "6371");
//   }
#pragma once

#include <string>

#include "ui/layout.h"

class TControlValues {
 public:
  virtual ~TControlValues() = default;
  // The text of an edit or the caption of another control, exactly as it
  // stands, blanks included.
  virtual std::string Text(const TLaidOutControl& control) const = 0;
  // Replaces it at once.
  virtual void SetText(const TLaidOutControl& control, const std::string& text) = 0;
  // Whether a radio button is checked (its Checked); false for other kinds.
  virtual bool Checked(const TLaidOutControl& control) const = 0;
};
