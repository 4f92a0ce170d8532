// What a front end provides: the checklist of a new one. The window's logic
// is shared (the stored layouts, TForm1, TForm2, the calculate command, the
// start-up order, the rules of the error boxes); a front end gives what its
// toolkit alone can give, in a folder per room:
//
//   convert/<platform>/  the three functions of convert/error_box.h (the
//                        error boxes, and the application's title), and
//                        RegionalDecimalPoint (convert/fixed4.h) unless the
//                        platform's separator comes from another folder's
//                        (MANEVR_SEPARATOR_SOURCE in the top CMakeLists.txt);
//   ui/<platform>/       a form (TFrontEndForm) and an application object
//                        (TFrontEndApplication) over it; TForm1 and TForm2
//                        as TMainForm and TSecondForm of that form, with
//                        their global references Form1 and Form2; and main,
//                        which makes the application object and calls
//                        RunForms (ui/startup.h).
//
// A form is built from a stored layout: the window and its controls at their
// stored places, a later control on top, the focus order of TabOrder
// starting at its first stop, only the checked radio button a stop, the
// layout's CheckedButton checked, each of Captions naming its field and
// RadioGroup naming the radio buttons for screen readers, labels sized to
// their captions where the layout says so (SizedToCaption). The arrow keys
// on a radio button follow RadioButtonAfterArrow. It gives its controls'
// values (TControlValues) and each control by name as its own type (Find),
// and has a virtual ButtonClick, which TMainForm overrides; a press of a
// push button (a click, Space or Enter on it) goes through PressButton.
//
// The application object starts the platform, then StartApplication
// (ui/application.h); it owns the forms (TFormOwner), and Run shows the main
// form and dispatches the messages until the main form is closed, then
// returns 0. Where the platform's loop goes on without it (a browser, in
// which main returns while the page lives), Run returns at once and the
// application object and its forms must outlive main.
#pragma once

#include <concepts>
#include <string_view>

#include "convert/error_box.h"
#include "ui/control_values.h"
#include "ui/layout.h"

// A form's controls by name, each as the front end's own type, and the
// virtual ButtonClick that a press of a push button calls.
template <class Form>
concept TFormControls = requires(const Form& form, Form& pressed, std::string_view name, const TLaidOutControl& b) {
  { form.template Find<typename Form::TEdit>(name) } -> std::convertible_to<typename Form::TEdit*>;
  { form.template Find<typename Form::TLabel>(name) } -> std::convertible_to<typename Form::TLabel*>;
  { form.template Find<typename Form::TRadioButton>(name) } -> std::convertible_to<typename Form::TRadioButton*>;
  { form.template Find<typename Form::TButton>(name) } -> std::convertible_to<typename Form::TButton*>;
  pressed.ButtonClick(b);
};

template <class Form>
concept TFrontEndForm =
    std::derived_from<Form, TControlValues> && std::constructible_from<Form, const TStoredForm&> && TFormControls<Form>;

// What an application object does with the forms of these types: makes
// them (the main form first; CreateForm takes only forms of its TForm),
// gives the main form back, and runs them.
template <class Application, class... Forms>
concept TFormRunner = requires(Application& application, Forms*&... forms) {
  (application.CreateForm(forms), ...);
  { application.MainForm() } -> std::convertible_to<typename Application::TForm*>;
  { application.Run() } -> std::same_as<int>;
};

// An application object that makes forms of these types (the main form
// first) and runs them.
template <class Application, class... Forms>
concept TFrontEndApplication = TFrontEndForm<typename Application::TForm> && TFormRunner<Application, Forms...>;

// The one way a press of a push button reaches the form: its ButtonClick,
// within GuardMessage, so that a failure is shown in the error box and
// dropped, and the window goes on.
template <TFrontEndForm Form>
void PressButton(Form& form, const TLaidOutControl& button) {
  GuardMessage([&] { form.ButtonClick(button); });
}
