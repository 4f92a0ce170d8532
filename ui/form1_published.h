// The main window's published controls, named as on every front end:
// Edit1 to Edit18, Label1 to Label21, RadioButton1 to RadioButton10 and
// Button1, each bound to the control of its name in the stored layout
// (kForm1). A front end gives its own control types and the lookup of a
// control by name, which throws where the layout has no such control
// (TMainForm in ui/manevr1.h binds them so):
//
//   BindPublished([this]<class C>(const std::string& name) { return this->template Find<C>(name); });
//   form.Edit17->text();   // "3300" with Qt
//
// On Win32 every control is a window handle, so each type is HWND__; on
// the page each is the control's entry in the stored layout, by which the
// form finds its element.
#pragma once

#include <cstddef>
#include <string>

#include "convert/number_text.h"

template <class Edit, class Label, class RadioButton, class Button>
class TForm1Published {
  // One of the published controls of type Control.
  template <class Control>
  using TPublished = Control* TForm1Published::*;

 public:
  Edit* Edit1;
  Edit* Edit2;
  Label* Label1;
  Label* Label2;
  RadioButton* RadioButton1;
  RadioButton* RadioButton2;
  RadioButton* RadioButton3;
  RadioButton* RadioButton4;
  Edit* Edit3;
  Label* Label3;
  Edit* Edit4;
  Label* Label4;
  Edit* Edit5;
  Edit* Edit6;
  Label* Label5;
  Label* Label6;
  Label* Label7;
  Edit* Edit7;
  Edit* Edit8;
  Label* Label8;
  Button* Button1;
  Edit* Edit9;
  Label* Label9;
  RadioButton* RadioButton5;
  RadioButton* RadioButton6;
  RadioButton* RadioButton7;
  RadioButton* RadioButton8;
  RadioButton* RadioButton9;
  RadioButton* RadioButton10;
  Label* Label10;
  Edit* Edit10;
  Label* Label11;
  Edit* Edit11;
  Label* Label12;
  Edit* Edit12;
  Label* Label13;
  Label* Label14;
  Edit* Edit13;
  Edit* Edit14;
  Label* Label16;
  Label* Label15;
  Edit* Edit15;
  Label* Label17;
  Edit* Edit16;
  Edit* Edit17;
  Edit* Edit18;
  Label* Label18;
  Label* Label19;
  Label* Label20;
  Label* Label21;

 protected:
  template <class FindControl>
  void BindPublished(FindControl find) {
    // The name of each is the prefix and its place here: Edit1 is the first.
    const TPublished<Edit> edits[] = {&TForm1Published::Edit1,  &TForm1Published::Edit2,  &TForm1Published::Edit3,
                                      &TForm1Published::Edit4,  &TForm1Published::Edit5,  &TForm1Published::Edit6,
                                      &TForm1Published::Edit7,  &TForm1Published::Edit8,  &TForm1Published::Edit9,
                                      &TForm1Published::Edit10, &TForm1Published::Edit11, &TForm1Published::Edit12,
                                      &TForm1Published::Edit13, &TForm1Published::Edit14, &TForm1Published::Edit15,
                                      &TForm1Published::Edit16, &TForm1Published::Edit17, &TForm1Published::Edit18};
    const TPublished<Label> labels[] = {
        &TForm1Published::Label1,  &TForm1Published::Label2,  &TForm1Published::Label3,  &TForm1Published::Label4,
        &TForm1Published::Label5,  &TForm1Published::Label6,  &TForm1Published::Label7,  &TForm1Published::Label8,
        &TForm1Published::Label9,  &TForm1Published::Label10, &TForm1Published::Label11, &TForm1Published::Label12,
        &TForm1Published::Label13, &TForm1Published::Label14, &TForm1Published::Label15, &TForm1Published::Label16,
        &TForm1Published::Label17, &TForm1Published::Label18, &TForm1Published::Label19, &TForm1Published::Label20,
        &TForm1Published::Label21};
    const TPublished<RadioButton> radioButtons[] = {&TForm1Published::RadioButton1, &TForm1Published::RadioButton2,
                                                    &TForm1Published::RadioButton3, &TForm1Published::RadioButton4,
                                                    &TForm1Published::RadioButton5, &TForm1Published::RadioButton6,
                                                    &TForm1Published::RadioButton7, &TForm1Published::RadioButton8,
                                                    &TForm1Published::RadioButton9, &TForm1Published::RadioButton10};
    Bind(find, edits, "Edit");
    Bind(find, labels, "Label");
    Bind(find, radioButtons, "RadioButton");
    Button1 = find.template operator()<Button>(std::string("Button1"));
  }

 private:
  template <class FindControl, class Control, std::size_t count>
  void Bind(FindControl& find, const TPublished<Control> (&members)[count], const char* prefix) {
    for (std::size_t i = 0; i < count; ++i)
      this->*members[i] = find.template operator()<Control>(prefix + DecimalText(i + 1));
  }
};
