// The start-up order that every front end shares: the main window, then the
// second one, then the message loop until the main window is closed. A
// failure while the windows are created, of the Exception family or any
// other (std::bad_alloc when memory has run out), ends the process with the
// last-resort box and exit code 1; the loop never starts.
//
//   int RunManevr(TApplication& application) {
//     return RunForms(application, Form1, Form2);   // 0 once Form1 is closed
//   }
//
// Application is a front end's application object: CreateForm(Form*&) makes
// a form and keeps it (the first becomes the main form), Run() shows the main
// form and dispatches messages.
#pragma once

#include <exception>

#include "convert/error_box.h"

template <class Application, class MainForm, class SecondForm>
int RunForms(Application& application, MainForm*& mainForm, SecondForm*& secondForm) {
  try {
    application.CreateForm(mainForm);
    application.CreateForm(secondForm);
  } catch (const std::exception& failure) {
    ShowFatalFailure(failure);
  }
  return application.Run();
}
