// The application object of the page: the run-time's start-up, the forms it
// owns, and Run, which shows the main form and returns at once. A browser
// has no loop that a program could run: the page lives on after main
// returns and calls into the module for each click, so the application
// object and its forms must outlive main (a static, not a local of main).
//
//   static TApplication application;          // arithmetic mode, separator, title
//   application.CreateForm(Form1);            // the first form is the main form
//   application.CreateForm(Form2);            // further forms stay hidden
//   return application.Run();                 // 0 at once; the page goes on
//
// A change of the browser's preferred languages (the languagechange event)
// makes the number texts use the new language's decimal separator from the
// next conversion on. A page is not closed by the program, so the main form
// ends nothing.
#pragma once

#include "ui/application.h"
#include "ui/web/form.h"

class TApplication : public TFormOwner<TForm> {
 public:
  TApplication();

  // Shows the main form and returns 0.
  int Run();

 protected:
  void MainFormCreated(TForm& /*form*/) override {}
};
