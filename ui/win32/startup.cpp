/*
 * Creates Form1, then Form2, reports an Exception from either, and returns the result of Run.
 */
#include "ui/win32/startup.h"

#include "convert/error_box.h"

TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;

int RunManevr(TApplication& application) {
  try {
    application.CreateForm(Form1);
    application.CreateForm(Form2);
  } catch (const Exception& failure) {
    ShowFatalFailure(failure);
  }
  return application.Run();
}
