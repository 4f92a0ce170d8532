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
// next conversion on.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "ui/web/form.h"

class TApplication {
 public:
  TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  template <class Form>
  void CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>();
    reference = form.get();
    forms_.push_back(std::move(form));
  }

  TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

  // Shows the main form and returns 0.
  int Run();

 private:
  std::vector<std::unique_ptr<TForm>> forms_;
};
