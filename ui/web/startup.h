// From the application object to the running page: the shared start-up
// order (ui/startup.h) over this front end's forms.
//
//   int main() {
//     static TApplication application;
//     return RunManevr(application);   // 0 at once, Form1 on the page
//   }
#pragma once

#include "ui/web/Unit2.h"
#include "ui/web/application.h"
#include "ui/web/manevr1.h"

extern TForm1* Form1;
extern TForm2* Form2;

int RunManevr(TApplication& application);
