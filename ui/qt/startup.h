// The Qt front end's program: its application object, and the shared
// TForm1 and TForm2 (ui/manevr1.h, ui/Unit2.h) over its form, with their
// global references, which RunForms (ui/startup.h) sets.
//
//   int main() {
//     TApplication application;
//     return RunForms(application, Form1, Form2);   // 0 once Form1 is closed
//   }
#pragma once

#include "ui/Unit2.h"
#include "ui/manevr1.h"
#include "ui/qt/application.h"
#include "ui/startup.h"

using TForm1 = TMainForm<TForm>;
using TForm2 = TSecondForm<TForm>;

inline TForm1* Form1 = nullptr;
inline TForm2* Form2 = nullptr;
