/*
 * Builds the main window in code and serves as the field model of its own calculate command. The
 * constructor creates the controls, keeps each in the member of its name, and ties Button1 to
 * Button1Click, which hands the form to Calculate. ReadField, WriteField and isChecked find the
 * right control through two constant tables of member pointers. Those tables name members, not
 * objects, so they give usable controls only once the constructor has filled the members.
 */
#include "ui/manevr1.h"

#include <iterator>
#include <utility>

namespace {

// The frame and caption repeat those of kForm1 in ui/layout.cpp; a change to one does not reach
// the other.
constexpr TFormLayout kForm1Layout{65, 105, 683, 445, "Ведрикс  !!!!!!!!"};

// The field model's fields, Edit1 to Edit18.
constexpr TEdit* TForm1::*kFieldEdits[kFieldCount] = {
    &TForm1::Edit1,  &TForm1::Edit2,  &TForm1::Edit3,  &TForm1::Edit4,  &TForm1::Edit5,  &TForm1::Edit6,
    &TForm1::Edit7,  &TForm1::Edit8,  &TForm1::Edit9,  &TForm1::Edit10, &TForm1::Edit11, &TForm1::Edit12,
    &TForm1::Edit13, &TForm1::Edit14, &TForm1::Edit15, &TForm1::Edit16, &TForm1::Edit17, &TForm1::Edit18,
};

// Each body's button, in TBodyId order: a member, so that a wrong entry is a
// compile error or a wrong body, never a button silently not found.
constexpr struct {
  // Read only by the compile-time check below; isChecked goes by position alone.
  TBodyId body;
  TRadioButton* TForm1::*button;
} kBodyButtons[] = {
    {biEarth, &TForm1::RadioButton1},   {biMars, &TForm1::RadioButton3},    {biVenus, &TForm1::RadioButton5},
    {biMercury, &TForm1::RadioButton6}, {biJupiter, &TForm1::RadioButton2}, {biSaturn, &TForm1::RadioButton4},
    {biUranus, &TForm1::RadioButton7},  {biNeptune, &TForm1::RadioButton8}, {biPluto, &TForm1::RadioButton9},
    {biMoon, &TForm1::RadioButton10},
};
// The array takes its size from its entries, so a body added without a button stops the build
// here.
static_assert(std::size(kBodyButtons) == kBodyCount);

// Swapping the entries of biMars and biVenus, for example, would put biVenus at position 1 and
// return false.
constexpr bool InBodyOrder() {
  for (std::size_t id = 0; id < kBodyCount; ++id)
    if (kBodyButtons[id].body != static_cast<TBodyId>(id)) return false;
  return true;
}
// isChecked relies on this when it uses a body as an index.
static_assert(InBodyOrder());

}  // namespace

// The controls come first, since the captions, the radio group, the initial check and the click
// handler below all use the members assigned here.
TForm1::TForm1() : TForm(kForm1Layout) {
  // Stored order, labels first; the last number of a place is its tab order.
  // Only the body captions repeat BodyTable; kBodyButtons binds each body to
  // its button.
  Label1 = AddLabel("Label1", 128, 24, "h1 (км)");
  Label2 = AddLabel("Label2", 128, 48, "h2 (км)");
  Label3 = AddLabel("Label3", 128, 72, "R планеты (км)");
  Label4 = AddLabel("Label4", 128, 96, "mu планеты (км3/с2)");
  Label5 = AddLabel("Label5", 128, 184, "dV1  (м/c)");
  Label6 = AddLabel("Label6", 128, 208, "dV2  (м/c)");
  Label7 = AddLabel("Label7", 128, 120, "Круговая скорость для h1+R планеты (м/c)");
  Label8 = AddLabel("Label8", 128, 144, "Круговая скорость для h2+R планеты (м/c)");
  Label9 = AddLabel("Label9", 128, 232, "dVsum  (м/с)");
  Label10 = AddLabel("Label10", 312, 184, "Время перелета (с)");
  Label11 = AddLabel("Label11", 312, 208, "Время перелета (ч)");
  Label12 = AddLabel("Label12", 312, 232, "Время перелета (суток)");
  Label13 = AddLabel("Label13", 480, 272, "(c) Команда manevr");
  Label14 = AddLabel("Label14", 312, 24, "i1 (угол наклона,град)");
  Label16 = AddLabel("Label16", 312, 48, "i2 (угол наклона, град)");
  Label15 = AddLabel("Label15", 128, 280, "dVп  (м/с) - Скорость для поворота плоскости орбиты.");
  Label17 = AddLabel("Label17", 128, 304, "dVsum`  (м/с)");
  Label18 = AddLabel("Label18", 200, 336, "Массовый анализ (задайте скорость истечения) ");
  Label19 = AddLabel("Label19", 320, 360, "Cкорость истечения  (м/с)");
  Label20 = AddLabel("Label20", 320, 384, "Количество топлива (% от общей массы)");
  Label21 = AddLabel("Label21", 544, 336, "Версия 1.2 b");
  // The numbers are left, top, width, height and tab order.
  Edit1 = AddEdit({"Edit1", 16, 24, 105, 21, 0}, "100");
  Edit2 = AddEdit({"Edit2", 16, 48, 105, 21, 1}, "200");
  RadioButton1 = AddRadioButton({"RadioButton1", 496, 64, 113, 17, 2}, "Земля");
  // Tab order and screen order differ here: this button has tab order 3 but stands at top 96,
  // below RadioButton3 with tab order 4 at top 80.
  RadioButton2 = AddRadioButton({"RadioButton2", 496, 96, 113, 17, 3}, "Юпитер");
  RadioButton3 = AddRadioButton({"RadioButton3", 496, 80, 113, 17, 4}, "Марс");
  RadioButton4 = AddRadioButton({"RadioButton4", 496, 112, 113, 17, 5}, "Сатурн");
  Edit3 = AddEdit({"Edit3", 16, 72, 105, 21, 6}, "");
  Edit4 = AddEdit({"Edit4", 16, 96, 105, 21, 7}, "");
  Edit5 = AddEdit({"Edit5", 16, 184, 105, 21, 8}, "");
  Edit6 = AddEdit({"Edit6", 16, 208, 105, 21, 9}, "");
  Edit7 = AddEdit({"Edit7", 16, 120, 105, 21, 10}, "");
  Edit8 = AddEdit({"Edit8", 16, 144, 105, 21, 11}, "");
  Button1 = AddButton({"Button1", 536, 296, 81, 25, 12}, "Считать");
  Edit9 = AddEdit({"Edit9", 16, 232, 105, 21, 13}, "");
  RadioButton5 = AddRadioButton({"RadioButton5", 495, 48, 113, 17, 14}, "Венера");
  RadioButton6 = AddRadioButton({"RadioButton6", 495, 32, 113, 17, 15}, "Меркурий");
  RadioButton7 = AddRadioButton({"RadioButton7", 496, 128, 113, 17, 16}, "Уран");
  RadioButton8 = AddRadioButton({"RadioButton8", 496, 144, 113, 17, 17}, "Нептун");
  RadioButton9 = AddRadioButton({"RadioButton9", 496, 160, 113, 17, 18}, "Плутон");
  // Its left edge, 560, lies within RadioButton1, which spans 496 to 609 in the same row. It must
  // be created later than that button to lie on top of it.
  RadioButton10 = AddRadioButton({"RadioButton10", 560, 64, 56, 17, 19}, "Луна");
  Edit10 = AddEdit({"Edit10", 200, 184, 105, 21, 20}, "");
  Edit11 = AddEdit({"Edit11", 200, 208, 105, 21, 21}, "");
  Edit12 = AddEdit({"Edit12", 200, 232, 105, 21, 22}, "");
  Edit13 = AddEdit({"Edit13", 200, 24, 105, 21, 23}, "52");
  Edit14 = AddEdit({"Edit14", 200, 48, 105, 21, 24}, "52");
  Edit15 = AddEdit({"Edit15", 16, 280, 105, 21, 25}, "");
  Edit16 = AddEdit({"Edit16", 16, 304, 105, 21, 26}, "");
  Edit17 = AddEdit({"Edit17", 208, 360, 105, 21, 27}, "3300");
  Edit18 = AddEdit({"Edit18", 208, 384, 105, 21, 28}, "");
  // A screen reader names each field by the caption that stands beside it.
  const std::pair<TLabel*, TEdit*> captions[] = {
      {Label1, Edit1},   {Label2, Edit2},   {Label3, Edit3},   {Label4, Edit4},   {Label5, Edit5},
      {Label6, Edit6},   {Label7, Edit7},   {Label8, Edit8},   {Label9, Edit9},   {Label10, Edit10},
      {Label11, Edit11}, {Label12, Edit12}, {Label14, Edit13}, {Label16, Edit14}, {Label15, Edit15},
      {Label17, Edit16}, {Label19, Edit17}, {Label20, Edit18},
  };
  // Pairs follow the places, not the numbers: Label14 stands at top 24 beside Edit13, and Label16
  // at top 48 beside Edit14. Labels 13, 18 and 21 name no field and are left out.
  for (const auto& [label, edit] : captions) label->setBuddy(edit);
  GroupForScreenReaders("Небесное тело", {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5,
                                          RadioButton6, RadioButton7, RadioButton8, RadioButton9, RadioButton10});
  // RadioButton1 is the button of biEarth, so a body is already chosen before the user's first
  // click.
  RadioButton1->setChecked(true);
  // The handler captures this, so the form must stay at its address for as long as Button1 can be
  // pressed.
  Button1->OnClick = [this](QObject* sender) { Button1Click(sender); };
  EndLayout();
}

// Catches nothing, so a failure in Calculate passes to whoever dispatched the click.
void TForm1::Button1Click(QObject* /*Sender*/) { Calculate(*this); }

// Fields count from 1 and the table from 0: TField::Edit3 reads slot 2, &TForm1::Edit3. The value
// is not checked, so it must lie between 1 and kFieldCount.
TEdit* TForm1::Edit(TField field) const { return this->*kFieldEdits[static_cast<int>(field) - 1]; }

// Returns the edit's text as it stands, converted to UTF-8; no number is parsed here.
std::string TForm1::ReadField(TField field) const { return Edit(field)->text().toStdString(); }

// Expects UTF-8 and replaces the edit's whole text.
void TForm1::WriteField(TField field, const std::string& text) { Edit(field)->setText(QString::fromStdString(text)); }

bool TForm1::isChecked(TBodyId body) const {
  // For biMars the index is 1, which selects RadioButton3.
  return (this->*kBodyButtons[body].button)->isChecked();
}
