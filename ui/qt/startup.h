// From the application object to the end of the program with Qt: the
// shared start-up order (ui/startup.h) over this front end's windows.
//
//   int main() {
//     TApplication application;
//     return RunManevr(application);   // 0 once Form1 is closed
//   }
#pragma once

#include "ui/qt/Unit2.h"
#include "ui/qt/application.h"
#include "ui/qt/manevr1.h"

extern TForm1* Form1;
extern TForm2* Form2;

int RunManevr(TApplication& application);
