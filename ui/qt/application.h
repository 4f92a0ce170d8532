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
//
// Before the toolkit starts, the application object settles what the toolkit
// would otherwise improvise (TDesktopStart): with no display to open, the
// program ends with one line on standard error and exit code 1; with no
// session bus announced, none is launched; with no runtime directory
// announced, none is created. Nothing started or written on the program's
// behalf outlives it.
#pragma once

#include <QApplication>

#include "ui/application.h"
#include "ui/qt/form.h"

// The argument vector the toolkit gets: the program's name and nothing else.
// A base of its own, so that it is in place before the toolkit reads it and
// stays as long as the toolkit keeps pointers into it.
class TProgramName {
 protected:
  int argc_ = 1;
  char name_[8] = "manevr";
  char* argv_[2] = {name_, nullptr};
};

// The desktop session as the toolkit is going to meet it, settled in the
// environment of this process before the toolkit starts:
//   - DBUS_SESSION_BUS_ADDRESS unset and no bus socket in the runtime
//     directory: the address "disabled:", on which the bus library fails at
//     once, where it would otherwise autolaunch a bus through the X server
//     (dbus-launch leaves a daemon running and a file under ~/.dbus).
//   - XDG_RUNTIME_DIR unset: the user's existing runtime directory
//     (/run/user/UID) or, failing that, the home directory, where either is
//     a directory of the user's own with mode 0700. The toolkit looks into the
//     runtime directory once while it starts and, with none announced,
//     creates one under the temporary folder.
//   - No display for the toolkit to open (neither DISPLAY nor WAYLAND_DISPLAY
//     set, while QT_QPA_PLATFORM asks for none or for X11 or Wayland): one line
//     on standard error and exit code 1. A display that is named but cannot be
//     opened ends the same way once the toolkit has said why, instead of the
//     toolkit's abort.
class TDesktopStart {
 protected:
  TDesktopStart();
  // The toolkit is up: its own failures are its own again.
  void Started();
};

// The forms' owner is the last base, so that the forms go before the toolkit.
class TApplication : private TProgramName, private TDesktopStart, public QApplication, public TFormOwner<TForm> {
 public:
  TApplication();

  // Shows the main form and dispatches messages until it is closed; 0 then.
  int Run();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void MainFormCreated(TForm& form) override;
};
