#include "ui/win32/application.h"

#include <commctrl.h>
#include <dwmapi.h>

#include <algorithm>
#include <utility>

#include "convert/fixed4.h"
#include "convert/win32/box_owner.h"
#include "ui/win32/window_picture.h"

namespace {

constexpr const wchar_t* kApplicationClass = L"TApplication";
// A caption and a system menu with Minimise, which the taskbar's button
// offers, on a window that has no size and so never shows them.
constexpr DWORD kApplicationStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS;
// Posted: activation is passed on once the activation under way is complete.
constexpr UINT kForwardActivation = WM_APP + 1;

UINT TaskbarCreated() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

bool Minimises(int showCommand) {
  return showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINNOACTIVE ||
         showCommand == SW_FORCEMINIMIZE;
}

HICON MainIcon(int metric) {
  const int pixels = GetSystemMetrics(metric);
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, pixels, pixels, LR_SHARED));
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
  // The icon of its taskbar button and Alt+Tab entry, which the window
  // shows having none of its own.
  windowClass.hIcon = MainIcon(SM_CXICON);
  windowClass.hIconSm = MainIcon(SM_CXSMICON);
  windowClass.lpszClassName = kApplicationClass;
  RegisterClassExW(&windowClass);
  // In the middle of the primary monitor, where a box it owns opens.
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
  const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
  handle_ = CreateWindowExW(WS_EX_APPWINDOW, kApplicationClass, L"", kApplicationStyle, x, y, 0, 0, nullptr, nullptr,
                            windowClass.hInstance, this);
  SetBoxOwner(handle_);
  // The window shows nothing of its own: the thumbnail and the live preview
  // are pictures of the main form. Without a desktop window manager (Wine)
  // these fail, and the taskbar shows what it shows of any window.
  const BOOL yes = TRUE;
  DwmSetWindowAttribute(handle_, DWMWA_FORCE_ICONIC_REPRESENTATION, &yes, sizeof yes);
  DwmSetWindowAttribute(handle_, DWMWA_HAS_ICONIC_BITMAP, &yes, sizeof yes);
  // A process starts with the control word its system gives (0x27F on
  // Windows, 0x37F under Wine).
  StartApplication();
}

TApplication::~TApplication() {
  concealed_.clear();
  DestroyForms();
  SetBoxOwner(nullptr);
  if (handle_ != nullptr) {
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
}

void TApplication::MainFormCreated(TForm& form) { form.MakeMainForm(); }

void TApplication::ShowMainForm(int showCommand) {
  TForm* main = MainForm();
  if (main == nullptr) return;
  if (Minimises(showCommand)) {
    concealed_.push_back(main);
    ShowWindow(handle_, SW_SHOWMINNOACTIVE);
    return;
  }
  // Not ShowWindow, whose first call in a process may take the start-up
  // show command in place of the one given.
  SetWindowPos(handle_, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  main->Show(showCommand);
}

int TApplication::Run() {
  TForm* main = MainForm();
  if (main == nullptr) return 0;
  ShowMainForm(StartupShowCommand());
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (main->HandleKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    // The thumbnail is kept until it is declared stale: what a key or a
    // click changed shows in the next one.
    if (message.message == WM_KEYUP || message.message == WM_LBUTTONUP) DwmInvalidateIconicBitmaps(handle_);
  }
  return 0;
}

void TApplication::ConcealForms() {
  for (const auto& form : Forms()) {
    if (!IsWindowVisible(form->Handle())) continue;
    form->Conceal();
    concealed_.push_back(form.get());
  }
  DwmInvalidateIconicBitmaps(handle_);
}

void TApplication::RevealForms() {
  for (TForm* form : std::exchange(concealed_, {})) form->Reveal();
}

// To the box while one is open, else to the form that was active last, the
// main form at first.
void TApplication::ForwardActivation() {
  if (IsIconic(handle_) || GetActiveWindow() != handle_) return;
  HWND target = GetLastActivePopup(handle_);
  if (target == handle_ && MainForm() != nullptr) target = MainForm()->Handle();
  if (target != handle_ && IsWindowVisible(target) && IsWindowEnabled(target)) SetActiveWindow(target);
}

void TApplication::SendPicture(UINT message, LPARAM lParam) {
  TForm* main = MainForm();
  if (main == nullptr) return;
  HWND form = main->Handle();
  if (message == WM_DWMSENDICONICTHUMBNAIL) {
    // The largest size the thumbnail may take: width high, height low.
    if (HBITMAP picture = WindowPicture(form, {HIWORD(lParam), LOWORD(lParam)})) {
      DwmSetIconicThumbnail(handle_, picture, 0);
      DeleteObject(picture);
    }
    return;
  }
  RECT frame{};
  RECT host{};
  GetWindowRect(form, &frame);
  GetWindowRect(handle_, &host);
  POINT offset{frame.left - host.left, frame.top - host.top};
  if (HBITMAP picture = WindowPicture(form, {frame.right - frame.left, frame.bottom - frame.top})) {
    DwmSetIconicLivePreviewBitmap(handle_, picture, &offset, 0);
    DeleteObject(picture);
  }
}

LRESULT CALLBACK TApplication::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  if (message == WM_SETTINGCHANGE || message == TaskbarCreated()) ReadDecimalPointChar();
  auto* application = reinterpret_cast<TApplication*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (application == nullptr || application->handle_ != window) return DefWindowProcW(window, message, wParam, lParam);
  return application->OnMessage(message, wParam, lParam);
}

LRESULT TApplication::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        ConcealForms();
        ShowWindow(handle_, SW_MINIMIZE);
        return 0;
      }
      break;
    case WM_SIZE:
      // However the window was minimised or restored (the taskbar, Alt+Tab,
      // another program's ShowWindow).
      if (wParam == SIZE_MINIMIZED) {
        ConcealForms();
      } else if (!concealed_.empty()) {
        RevealForms();
        PostMessageW(handle_, kForwardActivation, 0, 0);
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) PostMessageW(handle_, kForwardActivation, 0, 0);
      break;
    case kForwardActivation: ForwardActivation(); return 0;
    case WM_CLOSE:
      // Closing the taskbar's button closes the main form, which ends the program.
      if (MainForm() != nullptr) PostMessageW(MainForm()->Handle(), WM_CLOSE, 0, 0);
      return 0;
    case WM_DWMSENDICONICTHUMBNAIL:
    case WM_DWMSENDICONICLIVEPREVIEWBITMAP: SendPicture(message, lParam); return 0;
    default: break;
  }
  return DefWindowProcW(handle_, message, wParam, lParam);
}
