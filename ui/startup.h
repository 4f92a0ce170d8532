// The start-up order that every front end shares: the main window, then the
// second one, then the message loop until the main window is closed. A
// failure while the windows are created, of the Exception family or any
// other std::exception (std::bad_alloc when memory has run out), ends the
// process with the last-resort box and exit code 1, and the loop never
// starts; something thrown that is not a std::exception is not caught here.
//
//   int main() {
//     TApplication application;
//     return RunForms(application, Form1, Form2);   // 0 once Form1 is closed
//   }
//
// Application is a front end's application object (ui/front_end.h).
#pragma once

#include <exception>

#include "convert/error_box.h"
#include "ui/front_end.h"

template <class Application, class MainForm, class SecondForm>
  requires TFrontEndApplication<Application, MainForm, SecondForm>
int RunForms(Application& application, MainForm*& mainForm, SecondForm*& secondForm) {
  try {
    application.CreateForm(mainForm);
    application.CreateForm(secondForm);
  } catch (const std::exception& failure) {
    ShowFatalFailure(failure);
  }
  return application.Run();
}
