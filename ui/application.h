// The application object: the platform's start-up, the windows it owns and
// the message loop.
//
//   TApplication application;                // arithmetic mode, separator, title
//   application.CreateForm(Form1);           // the first form is the main form
//   application.CreateForm(Form2);           // further forms stay hidden
//   return application.Run();                // until the main form is closed
//
// Closing the main form ends Run, whatever other windows are open. A locale
// change that the desktop announces makes the number texts use the new
// decimal separator from the next conversion on.
//
// The program takes no command line: the toolkit is handed the program's
// name alone, so that none of its own options (-platform, -stylesheet,
// -style, ...) can be given. The display is chosen by the environment
// (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY) as for every Qt program.
#pragma once

#include <QApplication>
#include <memory>
#include <vector>

#include "ui/form.h"

// The argument vector the toolkit gets: the program's name and nothing else.
// A base of its own, so that it is in place before the toolkit reads it and
// stays as long as the toolkit keeps pointers into it.
class TProgramName {
 protected:
  int argc_ = 1;
  char name_[8] = "manevr";
  char* argv_[2] = {name_, nullptr};
};

class TApplication : private TProgramName, public QApplication {
 public:
  TApplication();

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
