/*
 * Defines the global form pointers, null until RunManevr has RunForms set them.
 */
#include "ui/web/startup.h"

#include "ui/startup.h"

TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;

int RunManevr(TApplication& application) { return RunForms(application, Form1, Form2); }
