// The yardstick for the Windows program's start-up: a bare Win32 window with
// the same fifty controls at the same places (the stored layout, read as
// data), in the same font and with the same manifest (themed common controls,
// per-monitor DPI awareness), and no logic at all. bench/startup.py --windows
// starts it side by side with build/windows/ui/win32/manevr.exe under Wine.
//
// It takes no arguments and exits with 0 when its window is closed.
#include <windows.h>

#include <iterator>
#include <string>

#include "ui/layout.h"

namespace {

std::wstring Wide(const char* utf8) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring text(size > 0 ? size - 1 : 0, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), size);
  return text;
}

void Add(HWND window, HFONT font, const TLaidOutControl& c) {
  constexpr DWORD common = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  const std::wstring text = Wide(c.Text);
  const wchar_t* name = L"BUTTON";
  DWORD style = common, extended = 0;
  int width = c.Width, height = c.Height;
  switch (c.Kind) {
    case ckEdit: name = L"EDIT", style |= WS_TABSTOP | ES_AUTOHSCROLL, extended = WS_EX_CLIENTEDGE; break;
    case ckRadioButton: style |= BS_AUTORADIOBUTTON; break;
    case ckButton: style |= WS_TABSTOP | BS_PUSHBUTTON; break;
    case ckLabel: {
      name = L"STATIC", style |= SS_LEFT | SS_NOPREFIX;
      HDC dc = GetDC(window);
      HGDIOBJ previous = SelectObject(dc, font);
      SIZE extent{};
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
      SelectObject(dc, previous);
      ReleaseDC(window, dc);
      width = extent.cx, height = extent.cy;
      break;
    }
  }
  HWND control = CreateWindowExW(extended, name, text.c_str(), style, c.Left, c.Top, width, height, window, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"TBaselineForm";
  RegisterClassExW(&windowClass);

  constexpr DWORD frameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  RECT outer{0, 0, kForm1.Frame.ClientWidth(), kForm1.Frame.ClientHeight()};
  AdjustWindowRectEx(&outer, frameStyle, FALSE, 0);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, Wide(kForm1.Frame.Caption).c_str(), frameStyle,
                                kForm1.Frame.Left, kForm1.Frame.Top, outer.right - outer.left, outer.bottom - outer.top,
                                nullptr, nullptr, instance, nullptr);
  HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
  for (const TLaidOutControl& control : kForm1.Controls) Add(window, font, control);

  ShowWindow(window, SW_SHOWDEFAULT);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DeleteObject(font);
  return 0;
}
