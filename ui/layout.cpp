/*
 * Holds the two windows as constant tables and answers questions about them: which entry bears a
 * name, which control takes the focus next, and where a window fits on its screen. Names tie the
 * tables together, while the ordering functions hand out positions in a form's control table, so a
 * result of one can be passed to another or used to index a front end's parallel list. Both orders
 * come from one filtering insertion sort, and arrow-key movement is a step through the radio
 * button order. Nothing here changes state; a name, entry or index that does not belong raises
 * std::out_of_range.
 */
#include "ui/layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "convert/number_text.h"

namespace {

// Stored order: the labels first, then the other controls; only those take
// a tab order.
constexpr TLaidOutControl kForm1Controls[] = {
    {"Label1", ckLabel, 128, 24, 0, 0, -1, "h1 (км)"},
    {"Label2", ckLabel, 128, 48, 0, 0, -1, "h2 (км)"},
    {"Label3", ckLabel, 128, 72, 0, 0, -1, "R планеты (км)"},
    {"Label4", ckLabel, 128, 96, 0, 0, -1, "mu планеты (км3/с2)"},
    {"Label5", ckLabel, 128, 184, 0, 0, -1, "dV1  (м/c)"},
    {"Label6", ckLabel, 128, 208, 0, 0, -1, "dV2  (м/c)"},
    {"Label7", ckLabel, 128, 120, 0, 0, -1, "Круговая скорость для h1+R планеты (м/c)"},
    {"Label8", ckLabel, 128, 144, 0, 0, -1, "Круговая скорость для h2+R планеты (м/c)"},
    {"Label9", ckLabel, 128, 232, 0, 0, -1, "dVsum  (м/с)"},
    {"Label10", ckLabel, 312, 184, 0, 0, -1, "Время перелета (с)"},
    {"Label11", ckLabel, 312, 208, 0, 0, -1, "Время перелета (ч)"},
    {"Label12", ckLabel, 312, 232, 0, 0, -1, "Время перелета (суток)"},
    {"Label13", ckLabel, 480, 272, 0, 0, -1, "(c) Команда manevr"},
    {"Label14", ckLabel, 312, 24, 0, 0, -1, "i1 (угол наклона,град)"},
    {"Label16", ckLabel, 312, 48, 0, 0, -1, "i2 (угол наклона, град)"},
    {"Label15", ckLabel, 128, 280, 0, 0, -1, "dVп  (м/с) - Скорость для поворота плоскости орбиты."},
    {"Label17", ckLabel, 128, 304, 0, 0, -1, "dVsum`  (м/с)"},
    {"Label18", ckLabel, 200, 336, 0, 0, -1, "Массовый анализ (задайте скорость истечения) "},
    {"Label19", ckLabel, 320, 360, 0, 0, -1, "Cкорость истечения  (м/с)"},
    {"Label20", ckLabel, 320, 384, 0, 0, -1, "Количество топлива (% от общей массы)"},
    {"Label21", ckLabel, 544, 336, 0, 0, -1, "Версия 1.2 b"},
    {"Edit1", ckEdit, 16, 24, 105, 21, 0, "100"},
    {"Edit2", ckEdit, 16, 48, 105, 21, 1, "200"},
    {"RadioButton1", ckRadioButton, 496, 64, 113, 17, 2, "Земля"},
    {"RadioButton2", ckRadioButton, 496, 96, 113, 17, 3, "Юпитер"},
    {"RadioButton3", ckRadioButton, 496, 80, 113, 17, 4, "Марс"},
    {"RadioButton4", ckRadioButton, 496, 112, 113, 17, 5, "Сатурн"},
    {"Edit3", ckEdit, 16, 72, 105, 21, 6, ""},
    {"Edit4", ckEdit, 16, 96, 105, 21, 7, ""},
    {"Edit5", ckEdit, 16, 184, 105, 21, 8, ""},
    {"Edit6", ckEdit, 16, 208, 105, 21, 9, ""},
    {"Edit7", ckEdit, 16, 120, 105, 21, 10, ""},
    {"Edit8", ckEdit, 16, 144, 105, 21, 11, ""},
    {"Button1", ckButton, 536, 296, 81, 25, 12, "Считать"},
    {"Edit9", ckEdit, 16, 232, 105, 21, 13, ""},
    {"RadioButton5", ckRadioButton, 495, 48, 113, 17, 14, "Венера"},
    {"RadioButton6", ckRadioButton, 495, 32, 113, 17, 15, "Меркурий"},
    {"RadioButton7", ckRadioButton, 496, 128, 113, 17, 16, "Уран"},
    {"RadioButton8", ckRadioButton, 496, 144, 113, 17, 17, "Нептун"},
    {"RadioButton9", ckRadioButton, 496, 160, 113, 17, 18, "Плутон"},
    {"RadioButton10", ckRadioButton, 560, 64, 56, 17, 19, "Луна"},
    {"Edit10", ckEdit, 200, 184, 105, 21, 20, ""},
    {"Edit11", ckEdit, 200, 208, 105, 21, 21, ""},
    {"Edit12", ckEdit, 200, 232, 105, 21, 22, ""},
    {"Edit13", ckEdit, 200, 24, 105, 21, 23, "52"},
    {"Edit14", ckEdit, 200, 48, 105, 21, 24, "52"},
    {"Edit15", ckEdit, 16, 280, 105, 21, 25, ""},
    {"Edit16", ckEdit, 16, 304, 105, 21, 26, ""},
    {"Edit17", ckEdit, 208, 360, 105, 21, 27, "3300"},
    {"Edit18", ckEdit, 208, 384, 105, 21, 28, ""},
};

// A screen reader names each field by the caption that stands beside it.
constexpr TFieldCaption kForm1Captions[] = {
    {"Label1", "Edit1"},   {"Label2", "Edit2"},   {"Label3", "Edit3"},   {"Label4", "Edit4"},   {"Label5", "Edit5"},
    {"Label6", "Edit6"},   {"Label7", "Edit7"},   {"Label8", "Edit8"},   {"Label9", "Edit9"},   {"Label10", "Edit10"},
    {"Label11", "Edit11"}, {"Label12", "Edit12"}, {"Label14", "Edit13"}, {"Label16", "Edit14"}, {"Label15", "Edit15"},
    {"Label17", "Edit16"}, {"Label19", "Edit17"}, {"Label20", "Edit18"},
};

// Indexed by TBodyId.
constexpr const char* kBodyButtons[kBodyCount] = {
    "RadioButton1", "RadioButton3", "RadioButton5", "RadioButton6", "RadioButton2",
    "RadioButton4", "RadioButton7", "RadioButton8", "RadioButton9", "RadioButton10",
};

}  // namespace

// The two tables are viewed through spans, not copied. Captions, body buttons and the checked
// button refer to controls by name text, which the compiler does not check, so renaming a control
// means changing it in each of these places.
const TStoredForm kForm1{{65, 105, 683, 445, "Ведрикс  !!!!!!!!"},
                         kForm1Controls,
                         kForm1Captions,
                         "RadioButton1",
                         "Небесное тело",
                         "TForm1"};
// With no controls, every name lookup on this form throws and both orders come back empty.
const TStoredForm kForm2{{201, 179, 544, 375, "Form2"}, {}, {}, nullptr, nullptr, "TForm2"};

std::size_t StoredIndex(const TStoredForm& form, std::string_view name) {
  for (std::size_t i = 0; i < form.Controls.size(); ++i) {
    // Compares the characters, not the pointers; if a name occurred twice, the earlier entry would
    // win.
    if (form.Controls[i].Name == name) return i;
  }
  throw std::out_of_range("no control " + std::string(name) + " in the layout of " + form.Frame.Caption);
}

// Identifies the entry by its address, not its contents: a copy of an entry is refused even though
// all its fields match.
std::size_t StoredIndex(const TStoredForm& form, const TLaidOutControl& control) {
  if (form.Controls.empty() || &control < form.Controls.data() ||
      &control >= form.Controls.data() + form.Controls.size())
    throw std::out_of_range(std::string("control ") + control.Name + " is not an entry of the layout of " +
                            form.Frame.Caption);
  // Pointer subtraction counts entries, not bytes, so the third entry gives 2.
  return static_cast<std::size_t>(&control - form.Controls.data());
}

// The reference points into the form's own table, so it can be handed back to StoredIndex; a copy
// of the control could not.
const TLaidOutControl& LaidOutControl(const TStoredForm& form, std::string_view name) {
  return form.Controls[StoredIndex(form, name)];
}

// The body is used directly as an index and must be below kBodyCount. Table order differs from
// button numbering: index 1 gives RadioButton3.
const char* BodyButtonName(TBodyId body) { return kBodyButtons[body]; }

namespace {

// The indices of the controls that Keep takes, ordered by Before and, where
// it leaves two alike, by their place in the layout: each steps back past
// those placed before it that it comes before. A form has a few dozen
// controls, and this is far smaller code than std::stable_sort's merges,
// which the page would carry twice.
template <class TKeep, class TBefore>
std::vector<std::size_t> StableOrder(const TStoredForm& form, TKeep keep, TBefore before) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < form.Controls.size(); ++i) {
    if (!keep(form.Controls[i])) continue;
    order.push_back(i);
    // Before must be strict: two controls that compare alike stop the walk, which keeps their
    // stored order. Testing at > 0 first keeps at - 1 from wrapping round. In Form1's radio group,
    // RadioButton3 (Top 80) steps past RadioButton2 (96) and stops behind RadioButton1 (64).
    for (std::size_t at = order.size() - 1; at > 0 && before(form.Controls[i], form.Controls[order[at - 1]]); --at)
      std::swap(order[at - 1], order[at]);
  }
  return order;
}

}  // namespace

// A negative tab order drops a control, which leaves out the labels. Form1 yields positions 21 to
// 49, starting with Edit1, because 21 labels precede it.
std::vector<std::size_t> TabOrder(const TStoredForm& form) {
  return StableOrder(
      form, [](const TLaidOutControl& control) { return control.TabOrder >= 0; },
      [](const TLaidOutControl& first, const TLaidOutControl& second) { return first.TabOrder < second.TabOrder; });
}

std::vector<std::size_t> RadioGroupOrder(const TStoredForm& form) {
  return StableOrder(
      form, [](const TLaidOutControl& control) { return control.Kind == ckRadioButton; },
      [](const TLaidOutControl& first, const TLaidOutControl& second) {
        // Left counts only within one row. RadioButton10 shares Top 64 with RadioButton1, and its
        // Left of 560 against 496 puts it second. Comparing Left first would pull the buttons at
        // 495 ahead of everything at 496.
        return first.Top != second.Top ? first.Top < second.Top : first.Left < second.Left;
      });
}

std::size_t RadioButtonAfterArrow(const TStoredForm& form, std::size_t from, TArrowKey key) {
  const std::vector<std::size_t> order = RadioGroupOrder(form);
  // Turns the stored index into a place within the group: RadioButton1 is stored at 23 but stands
  // at place 2.
  const auto place = std::find(order.begin(), order.end(), from);
  if (place == order.end())
    throw std::out_of_range("control " + DecimalText(from) + " is not a radio button of the layout of " +
                            form.Frame.Caption);
  const std::size_t at = static_cast<std::size_t>(place - order.begin());
  const bool forward = key == akDown || key == akRight;
  // The search succeeded, so the size is not zero. Adding it before subtracting 1 keeps the
  // unsigned value from wrapping below zero: of ten buttons, place 0 goes back to (0 + 10 - 1) %
  // 10 = 9, and place 9 goes forward to 0. A lone button leads to itself.
  return order[forward ? (at + 1) % order.size() : (at + order.size() - 1) % order.size()];
}

TScreenRect FrameInside(const TScreenRect& frame, const TScreenRect& area) {
  // The size is cut before the position is settled; otherwise the upper limits below could fall
  // under the lower ones, which std::clamp does not allow.
  const int width = std::min(frame.Width, area.Width);
  const int height = std::min(frame.Height, area.Height);
  // Limits start from the area's own corner, which need not be 0, 0. Form1's frame in a 640 by 480
  // area at 0, 0 becomes 640 by 445, with Left held to 0 and Top moved from 105 to 35.
  return {std::clamp(frame.Left, area.Left, area.Left + area.Width - width),
          std::clamp(frame.Top, area.Top, area.Top + area.Height - height), width, height};
}
