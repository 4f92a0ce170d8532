// From the application object to the end of the program on Win32: the two
// windows are created, the main one is shown and the message loop runs until
// it is closed. A failure while the windows are created ends the process
// with the last-resort box (exit code 1).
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
