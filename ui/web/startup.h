// The page's program: its application object, and the shared TForm1 and
// TForm2 (ui/manevr1.h, ui/Unit2.h) over its form, with their global
// references, which RunForms (ui/startup.h) sets.
//
//   int main() {
//     static TApplication application;   // the page calls in after main returns
//     return RunForms(application, Form1, Form2);   // 0 at once, Form1 on the page
//   }
#pragma once

#include "ui/Unit2.h"
#include "ui/manevr1.h"
#include "ui/startup.h"
#include "ui/web/application.h"

using TForm1 = TMainForm<TForm>;
using TForm2 = TSecondForm<TForm>;

inline TForm1* Form1 = nullptr;
inline TForm2* Form2 = nullptr;
