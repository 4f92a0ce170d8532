// The window's field model over plain strings, for the calculate command
// without a window.
//
// PlainFields starts as the window starts: Edit1 "100", Edit2 "200", Edit13
// and Edit14 "52", Edit17 "3300", Earth checked, every other field empty.
// RecordingFields also keeps, in order, every field read and every text
// written.
//
//   RecordingFields fields;
//   Calculate(fields);
//   fields.Text(TField::Edit3) == "6371"; fields.writes.size() == 13
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "ui/calculate.h"

class PlainFields : public TCalcFields {
 public:
  PlainFields() {
    Set(TField::Edit1, "100");
    Set(TField::Edit2, "200");
    Set(TField::Edit13, "52");
    Set(TField::Edit14, "52");
    Set(TField::Edit17, "3300");
    Check(biEarth);
  }

  std::string ReadField(TField field) const override { return texts_[Index(field)]; }
  void WriteField(TField field, const std::string& text) override { texts_[Index(field)] = text; }
  bool isChecked(TBodyId body) const override { return checked_[body]; }

  const std::string& Text(TField field) const { return texts_[Index(field)]; }
  void Set(TField field, std::string text) { texts_[Index(field)] = std::move(text); }
  // Checks one body's button, as a click on it does.
  void Check(TBodyId body) {
    checked_ = {};
    checked_[body] = true;
  }
  void CheckNone() { checked_ = {}; }

 private:
  static std::size_t Index(TField field) { return static_cast<std::size_t>(field) - 1; }
  std::array<std::string, kFieldCount> texts_;
  TBodyChecks checked_{};
};

using TFieldWrites = std::vector<std::pair<TField, std::string>>;

class RecordingFields : public PlainFields {
 public:
  std::string ReadField(TField field) const override {
    reads_.push_back(field);
    return PlainFields::ReadField(field);
  }
  void WriteField(TField field, const std::string& text) override {
    writes.emplace_back(field, text);
    PlainFields::WriteField(field, text);
  }
  const std::vector<TField>& Reads() const { return reads_; }

  TFieldWrites writes;

 private:
  mutable std::vector<TField> reads_;
};
