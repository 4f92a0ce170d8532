// The calculate command over its field model, free of any window toolkit.
//
// TCalcFields is what the command sees of the window: eighteen field texts
// (Edit1 .. Edit18) and whether each body's button is checked. The window
// implements it over its controls, tests over plain texts.
//
// Calculate reads I1 (Edit13), I2 (Edit14) and the exhaust velocity (Edit17),
// selects the body and writes its radius (Edit3) and parameter (Edit4), reads
// H1 (Edit1) and H2 (Edit2), computes the transfer and writes the eleven
// results in the order Edit18, Edit16, Edit15, Edit7, Edit8, Edit9, Edit5,
// Edit6, Edit10, Edit11, Edit12. Each field is written as soon as its value
// is ready; a failure propagates unchanged and leaves every field that was
// not yet written as it was. Nothing is caught here.
//
//   Initial texts on Earth: Edit3 "6371", Edit4 "398560", Edit18 "1.8001",
//   ..., Edit10 "2620.4405", Edit11 "0.7279", Edit12 "0.0303".
#pragma once

#include <string>

#include "calc/bodies.h"

enum class TField {
  Edit1 = 1,
  Edit2,
  Edit3,
  Edit4,
  Edit5,
  Edit6,
  Edit7,
  Edit8,
  Edit9,
  Edit10,
  Edit11,
  Edit12,
  Edit13,
  Edit14,
  Edit15,
  Edit16,
  Edit17,
  Edit18,
};
inline constexpr int kFieldCount = 18;

class TCalcFields {
 public:
  virtual ~TCalcFields() = default;
  // The field's text exactly as it stands, blanks included.
  virtual std::string ReadField(TField field) const = 0;
  // Replaces the field's text at once.
  virtual void WriteField(TField field, const std::string& text) = 0;
  virtual bool isChecked(TBodyId body) const = 0;
};

void Calculate(TCalcFields& fields);
