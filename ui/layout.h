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
//
// What a screen reader calls the form's radio buttons as one group is stored
// here too, for every front end.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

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
  int Width;         // 0: sized to its caption
  int Height;        // 0: sized to its caption
  int TabOrder;      // -1: no stop of the focus order
  const char* Text;  // caption or initial text, UTF-8

  // Without a stored width or height it takes the size of its caption in
  // the window's font, as every label does.
  constexpr bool SizedToCaption() const { return Width == 0 || Height == 0; }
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
  // All radio buttons of a form are one exclusive group; a screen reader
  // names it so ("Небесное тело"). nullptr: no name.
  const char* RadioGroup;
  const char* ClassName;  // the form's type, "TForm1"
};

extern const TStoredForm kForm1;
extern const TStoredForm kForm2;

// The control of that name; std::out_of_range when the form has none.
const TLaidOutControl& LaidOutControl(const TStoredForm& form, std::string_view name);
// Its position in stored order.
std::size_t StoredIndex(const TStoredForm& form, std::string_view name);
// The position in stored order of one of the form's own entries.
std::size_t StoredIndex(const TStoredForm& form, const TLaidOutControl& control);

// The radio button of Form1 that selects the body.
const char* BodyButtonName(TBodyId body);

// The stored indices of the controls that take the focus, by tab order
// (controls of equal tab order in stored order). The focus starts at the
// first.
std::vector<std::size_t> TabOrder(const TStoredForm& form);

// The stored indices of the radio buttons in their group's screen order: top
// to bottom, and left to right in a row (equal places in stored order). A
// screen reader counts them so ("3 of 10"), and the arrow keys go through
// them so.
std::vector<std::size_t> RadioGroupOrder(const TStoredForm& form);

// The arrow keys among the radio buttons, one rule for every front end:
// Down and Right go to the next button of RadioGroupOrder, Up and Left to
// the previous one, round at the ends. The button reached is checked and is
// the group's only stop of the focus order.
//
//   // Form1's screen order: Меркурий Венера Земля Луна Марс ... Плутон
//   RadioButtonAfterArrow(kForm1, StoredIndex(kForm1, "RadioButton1"), akDown)
//       == StoredIndex(kForm1, "RadioButton10")   // Земля -> Луна
//   RadioButtonAfterArrow(kForm1, StoredIndex(kForm1, "RadioButton6"), akUp)
//       == StoredIndex(kForm1, "RadioButton9")    // Меркурий -> Плутон
enum TArrowKey { akLeft, akUp, akRight, akDown };
// from: the stored index of one of the form's radio buttons; otherwise
// std::out_of_range.
std::size_t RadioButtonAfterArrow(const TStoredForm& form, std::size_t from, TArrowKey key);

// A rectangle on the screen, in pixels.
struct TScreenRect {
  int Left;
  int Top;
  int Width;
  int Height;
  friend bool operator==(const TScreenRect&, const TScreenRect&) = default;
};

// Where a window opens: its stored frame where that fits the available area
// of its screen; otherwise the nearest frame inside the area, no larger than
// the stored one (moved and shrunk only as far as needed).
//
//   FrameInside({300, 400, 683, 445}, {0, 0, 800, 800}) == {117, 355, 683, 445}
TScreenRect FrameInside(const TScreenRect& frame, const TScreenRect& area);
