#include "ui/startup.h"

#include "convert/error_box.h"

TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;

int RunManevr(TApplication& application) {
  try {
    application.CreateForm(Form1);
    application.CreateForm(Form2);
  } catch (const std::exception& failure) {  // the family, and std::bad_alloc and its like
    ShowFatalFailure(failure);
  }
  return application.Run();
}
