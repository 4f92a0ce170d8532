// The application object on Win32: the application window, the forms it
// owns, and the message loop.
//
//   TApplication application;                // arithmetic mode, separator, title
//   application.CreateForm(Form1);           // the first form is the main form
//   application.CreateForm(Form2);           // further forms stay hidden
//   return application.Run();                // 0 once the main form is closed
//
// The application window is a top-level window of no size: its text is the
// application's title, which labels its taskbar button and its entry in
// Alt+Tab and captions the error boxes, which it owns. The forms are owned
// by it, so that they have no button of their own. Minimising a form
// minimises the application: the forms are hidden and the application
// window is minimised; restoring the application window (its taskbar
// button, Alt+Tab) shows them again as they were, and activating it passes
// the activation on to the main form, which gives the focus back to the
// control that had it. The button's thumbnail and live preview show the
// main form (WindowPicture), where the desktop window manager asks for them.
// The window also receives the settings-change broadcasts (WM_SETTINGCHANGE,
// and "TaskbarCreated" after the shell restarts), upon which the decimal
// separator is read again.
//
// Run shows the main form as the process was asked to show its first
// window (STARTUPINFO: `start /max` maximised, `start /min` the application
// minimised), and dispatches messages until the main form is destroyed.
#pragma once

#include <windows.h>

#include <concepts>
#include <vector>

#include "ui/application.h"
#include "ui/win32/form.h"

class TApplication : public TFormOwner<TForm> {
 public:
  TApplication();
  ~TApplication();

  HWND Handle() const { return handle_; }

  // The forms it makes are owned by its window.
  template <std::derived_from<TForm> Created>
  void CreateForm(Created*& reference) {
    TFormOwner<TForm>::CreateForm(reference, handle_);
  }

  // Shows the application window and the main form as the show command says
  // (SW_SHOWNORMAL, SW_SHOWMAXIMIZED; SW_SHOWMINNOACTIVE and the other
  // minimising ones minimise the application with the form hidden).
  void ShowMainForm(int showCommand);
  int Run();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void MainFormCreated(TForm& form) override;
  void ConcealForms();
  void RevealForms();
  void ForwardActivation();
  void SendPicture(UINT message, LPARAM lParam);

  HWND handle_ = nullptr;
  std::vector<TForm*> concealed_;  // hidden while the application is minimised
};

// The show command that the process was started with, SW_SHOWNORMAL by default.
int StartupShowCommand();
