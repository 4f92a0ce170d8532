// From the application object to the end of the program on Win32: the
// shared start-up order (ui/startup.h) over this front end's windows.
//
//   int main() {
//     TApplication application;
//     return RunManevr(application);   // 0 once Form1 is closed
//   }
#pragma once

#include "ui/win32/Unit2.h"
#include "ui/win32/application.h"
#include "ui/win32/manevr1.h"

extern TForm1* Form1;
extern TForm2* Form2;

int RunManevr(TApplication& application);
