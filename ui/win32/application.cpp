#include "ui/win32/application.h"

#include <commctrl.h>

#include "convert/arithmetic.h"
#include "convert/error_box.h"
#include "convert/fixed4.h"
#include "convert/win32/application_window.h"

namespace {

constexpr const wchar_t* kApplicationClass = L"TApplication";

UINT TaskbarCreated() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

}  // namespace

int StartupShowCommand() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWNORMAL;
}

TApplication::TApplication() {
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = LoadIconW(windowClass.hInstance, L"MAINICON");
  windowClass.lpszClassName = kApplicationClass;
  RegisterClassExW(&windowClass);
  handle_ = CreateWindowExW(0, kApplicationClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, windowClass.hInstance,
                            nullptr);
  SetApplicationWindow(handle_);
  // After the system's own start, so that nothing it loaded changes the mode:
  // a process starts with the control word its system gives (0x27F on
  // Windows, 0x37F under Wine).
  ResetArithmetic();
  ReadDecimalPointChar();
  DeriveApplicationTitle();
}

TApplication::~TApplication() {
  forms_.clear();
  SetApplicationWindow(nullptr);
  if (handle_ != nullptr) DestroyWindow(handle_);
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  if (forms_.empty()) form->MakeMainForm();
  forms_.push_back(std::move(form));
}

int TApplication::Run() {
  TForm* main = MainForm();
  if (main == nullptr) return 0;
  main->Show(StartupShowCommand());
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (main->HandleKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

LRESULT CALLBACK TApplication::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTINGCHANGE || message == TaskbarCreated()) ReadDecimalPointChar();
  return DefWindowProcW(window, message, wParam, lParam);
}
