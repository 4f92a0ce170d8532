// The main window, Form1, the same on every front end: its stored layout
// (kForm1) as the front end's controls, the published controls bound to the
// controls of their names (TForm1Published), and the calculate command over
// their values (TForm1Fields). A front end's TForm1 is TMainForm over its own
// form (see ui/front_end.h for what that form provides).
//
//   using TForm1 = TMainForm<TForm>;
//   TForm1 form;                        // initial texts, Earth checked
//   form.Button1Click(nullptr);         // Edit3 "6371", Edit4 "398560", ...
//
// Pressing Button1 runs Button1Click, which catches nothing: a failure of the
// command ends at the press (PressButton), which shows it.
//
// What the front end's form takes beyond its layout is handed on to it (the
// Win32 form its owner window).
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <utility>

#include "ui/form1_fields.h"
#include "ui/form1_published.h"
#include "ui/front_end.h"
#include "ui/layout.h"

template <TFrontEndForm Form>
class TMainForm : public Form,
                  public TForm1Published<typename Form::TEdit, typename Form::TLabel, typename Form::TRadioButton,
                                         typename Form::TButton>,
                  public TForm1Fields {
 public:
  template <class... Context>
    requires std::constructible_from<Form, const TStoredForm&, Context...>
  explicit TMainForm(Context&&... context)
      : Form(kForm1, std::forward<Context>(context)...), TForm1Fields(static_cast<TControlValues&>(*this)) {
    this->BindPublished([this]<class Control>(const std::string& name) { return this->template Find<Control>(name); });
  }

  void ButtonClick(const TLaidOutControl& button) override {
    if (std::string_view(button.Name) == "Button1") this->Button1Click(this->Button1);
  }
};
