// The stored layouts of the two windows as plain data, the same for every
// front end: the window's frame and caption, and each control's name, kind,
// place on the client area (pixels at 96 per inch), tab order and caption or
// initial text, in stored order (the order of creation: a later control lies
// on top of an earlier one where they overlap).
//
//   const TLaidOutControl& edit = LaidOutControl(kForm1, "Edit17");
//   // edit.Kind == ckEdit, edit.Left == 208, edit.Top == 360, edit.Text == "3300"
//   BodyButtonName(biMoon)   // "RadioButton10"
//
// A label has no stored size: it sizes itself to its caption in the
// window's font (Width and Height 0), and it takes no focus (TabOrder -1).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "calc/bodies.h"

// Window properties of a stored layout. Left, Top, Width and Height are the
// outer frame, title bar included, in screen pixels at 96 per inch, as the
// layout's home platform draws it: the client area is Width - 2 * kFrameBorder
// by Height - kTitleBar - 2 * kFrameBorder (675 by 418 for Form1).
struct TStoredFrame {
  int Left;
  int Top;
  int Width;
  int Height;
  const char* Caption;  // UTF-8

  static constexpr int kFrameBorder = 4;
  static constexpr int kTitleBar = 19;
  constexpr int ClientWidth() const { return Width - 2 * kFrameBorder; }
  constexpr int ClientHeight() const { return Height - kTitleBar - 2 * kFrameBorder; }
};

enum TControlKind { ckLabel, ckEdit, ckRadioButton, ckButton };

struct TLaidOutControl {
  const char* Name;
  TControlKind Kind;
  int Left;
  int Top;
  int Width;     // 0: sized to its caption
  int Height;    // 0: sized to its caption
  int TabOrder;  // -1: no stop of the focus order
  const char* Text;  // caption or initial text, UTF-8
};

// A label that names a field for a screen reader: the caption that stands
// beside it.
struct TFieldCaption {
  const char* Label;
  const char* Field;
};

struct TStoredForm {
  TStoredFrame Frame;
  std::span<const TLaidOutControl> Controls;
  std::span<const TFieldCaption> Captions;
  const char* CheckedButton;  // the radio button checked at creation, or nullptr
};

extern const TStoredForm kForm1;
extern const TStoredForm kForm2;

// The control of that name; std::out_of_range when the form has none.
const TLaidOutControl& LaidOutControl(const TStoredForm& form, std::string_view name);
// Its position in stored order.
std::size_t StoredIndex(const TStoredForm& form, std::string_view name);

// The radio button of Form1 that selects the body.
const char* BodyButtonName(TBodyId body);
