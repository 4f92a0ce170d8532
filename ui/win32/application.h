// The application object on Win32: the hidden application window, the
// forms it owns, and the message loop.
//
//   TApplication application;                // arithmetic mode, separator, title
//   application.CreateForm(Form1);           // the first form is the main form
//   application.CreateForm(Form2);           // further forms stay hidden
//   return application.Run();                // 0 once the main form is closed
//
// The application window is a top-level window that is never shown. Its text
// is the application's title, from which the error boxes take their caption,
// and it owns them. It receives the settings-change broadcasts
// (WM_SETTINGCHANGE, and "TaskbarCreated" after the shell restarts), upon
// which the decimal separator is read again.
//
// Run shows the main form as the process was asked to show its first
// window (STARTUPINFO: `start /max` maximised, `start /min` minimised), and
// dispatches messages until the main form is destroyed.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "ui/win32/form.h"

class TApplication {
 public:
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  template <class Form>
  void CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>();
    reference = form.get();
    Adopt(std::move(form));
  }

  TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
  HWND Handle() const { return handle_; }

  int Run();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Adopt(std::unique_ptr<TForm> form);

  HWND handle_ = nullptr;
  std::vector<std::unique_ptr<TForm>> forms_;
};

// The show command that the process was started with, SW_SHOWNORMAL by default.
int StartupShowCommand();
