// The application object: the platform's start-up, the windows it owns and
// the message loop.
//
//   TApplication application(argc, argv);   // arithmetic mode, separator, title
//   application.CreateForm(Form1);           // the first form is the main form
//   application.CreateForm(Form2);           // further forms stay hidden
//   return application.Run();                // until the main form is closed
//
// Closing the main form ends Run, whatever other windows are open. A locale
// change that the desktop announces makes the number texts use the new
// decimal separator from the next conversion on.
#pragma once

#include <QApplication>
#include <memory>
#include <vector>

#include "ui/form.h"

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  template <class Form>
  void CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>();
    reference = form.get();
    Adopt(std::move(form));
  }

  TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

  // Shows the main form and dispatches messages until it is closed; 0 then.
  int Run();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Adopt(std::unique_ptr<TForm> form);

  std::vector<std::unique_ptr<TForm>> forms_;
};
