/*
 * Carries the calculate command's field reads, writes and body checks to the window's
 * TControlValues, using layout entries found by name once, at construction.
 */
#include "ui/form1_fields.h"

#include <string>

#include "convert/number_text.h"

TForm1Fields::TForm1Fields(TControlValues& controls) : controls_(controls) {
  // Edits are numbered from 1, so slot 0 holds Edit1; a missing name throws here.
  for (int i = 0; i < kFieldCount; ++i) fields_[i] = &LaidOutControl(kForm1, "Edit" + DecimalText(i + 1));
  for (std::size_t id = 0; id < kBodyCount; ++id)
    bodies_[id] = &LaidOutControl(kForm1, BodyButtonName(static_cast<TBodyId>(id)));
}

void TForm1Fields::Button1Click(const void* /*Sender*/) { Calculate(*this); }

std::string TForm1Fields::ReadField(TField field) const {
  return controls_.Text(*fields_[static_cast<int>(field) - 1]);
}

void TForm1Fields::WriteField(TField field, const std::string& text) {
  controls_.SetText(*fields_[static_cast<int>(field) - 1], text);
}

bool TForm1Fields::isChecked(TBodyId body) const { return controls_.Checked(*bodies_[body]); }
