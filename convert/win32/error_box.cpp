// The error boxes on Windows: the system's message box, owned by the
// application's hidden window.
#include "convert/error_box.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/error_text.h"
#include "convert/win32/box_owner.h"
#include "convert/win32/wide_text.h"

namespace {

HWND applicationWindow = nullptr;

std::wstring ModulePath(HMODULE module) {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  return std::wstring(path, length);
}

std::wstring ApplicationCaption() {
  if (applicationWindow == nullptr) return Wide(ApplicationTitle(Utf8(ModulePath(nullptr)), kWindowsPathSeparators));
  wchar_t caption[256] = {};
  GetWindowTextW(applicationWindow, caption, 256);
  return caption;
}

// The application's windows that take input, disabled while the box is
// open: the box is modal to the whole application, not to its owner alone.
struct TDisabledWindows {
  std::vector<HWND> windows;
  TDisabledWindows() {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM self) -> BOOL {
          if (window != applicationWindow && IsWindowVisible(window) && IsWindowEnabled(window)) {
            reinterpret_cast<TDisabledWindows*>(self)->windows.push_back(window);
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
    for (HWND window : windows) EnableWindow(window, FALSE);
  }
  ~TDisabledWindows() {
    for (HWND window : windows) EnableWindow(window, TRUE);
  }
};

// When none of the application's windows is active (a screen reader pressed
// the button), the box stands over the first of them on screen, the main
// window, rather than wherever another program's window is.
HWND FirstWindowOnScreen() {
  HWND first = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM found) -> BOOL {
        if (window == applicationWindow || !IsWindowVisible(window) || IsIconic(window)) return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&first));
  return first;
}

// The box opens centred on the monitor of its owner: the hidden window goes
// to the middle of the active window's monitor, or of the main window's.
void PlaceOwnerOn(HWND over) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (applicationWindow == nullptr || !GetMonitorInfoW(MonitorFromWindow(over, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
    return;
  }
  const RECT& area = monitor.rcWork;
  SetWindowPos(applicationWindow, nullptr, (area.left + area.right) / 2, (area.top + area.bottom) / 2, 0, 0,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

// The size of a text as the box lays it out: wrapped at blanks into lines
// no wider than `width`, in the message font.
SIZE TextExtent(HDC dc, const std::wstring& text, int width) {
  RECT rect{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// The message with its middle replaced by "…", keeping `kept` UTF-16 units
// of each end and no half of a surrogate pair.
std::wstring Elided(const std::wstring& text, std::size_t kept) {
  std::size_t head = kept;
  if (head > 0 && IS_HIGH_SURROGATE(text[head - 1])) --head;
  std::size_t tail = text.size() - kept;
  if (tail < text.size() && IS_LOW_SURROGATE(text[tail])) ++tail;
  return text.substr(0, head) + L'\u2026' + text.substr(tail);
}

// A message too long for the monitor would push the box and its OK past
// the screen's edge: it is shown with its start and end and the middle
// elided, as much of both as fits into half the monitor's work area when
// wrapped as narrowly as a message box may wrap it (Wine's are about 300
// pixels wide at 96 DPI, those of Windows wider).
std::wstring FittingTheScreen(const std::wstring& text, HWND over) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(over, MONITOR_DEFAULTTOPRIMARY), &monitor)) return text;
  const UINT dpi = over != nullptr ? GetDpiForWindow(over) : GetDpiForSystem();
  const int width =
      std::min<int>(MulDiv(240, static_cast<int>(dpi), 96), (monitor.rcWork.right - monitor.rcWork.left) / 2);
  const int height = (monitor.rcWork.bottom - monitor.rcWork.top) / 2;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HDC dc = GetDC(nullptr);
  HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
  HGDIOBJ before = SelectObject(dc, font);
  const auto fits = [&](const std::wstring& shown) {
    const SIZE size = TextExtent(dc, shown, width);
    return size.cx <= width && size.cy <= height;
  };
  const std::size_t kept = FittingEnds(
      text.size(), [&](std::size_t ends) { return fits(ends == kWholeMessage ? text : Elided(text, ends)); });
  const std::wstring shown = kept == kWholeMessage ? text : Elided(text, kept);
  SelectObject(dc, before);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return shown;
}

// The module that holds an address, and the address's offset into it.
struct TPlace {
  std::wstring module;
  std::uintptr_t offset;
};

TPlace PlaceOf(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(address), &module)) {
    return {ModulePath(nullptr), reinterpret_cast<std::uintptr_t>(address)};
  }
  return {ModulePath(module), reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module)};
}

}  // namespace

void SetBoxOwner(HWND window) { applicationWindow = window; }

void DeriveApplicationTitle() {
  if (applicationWindow == nullptr) return;
  SetWindowTextW(applicationWindow, Wide(ApplicationTitle(Utf8(ModulePath(nullptr)), kWindowsPathSeparators)).c_str());
}

void ShowFailure(const Exception& failure) {
  // A press-and-drag, a menu or a scroll bar in its loop lets go first.
  if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
  const HWND active = GetActiveWindow();
  const HWND focus = GetFocus();
  const HWND over = active != nullptr ? active : FirstWindowOnScreen();
  const std::wstring text = FittingTheScreen(Wide(FailureBoxText(failure.Message())), over);
  const std::wstring caption = ApplicationCaption();
  PlaceOwnerOn(over);
  {
    TDisabledWindows disabled;
    MessageBoxW(applicationWindow, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP | MB_APPLMODAL);
  }
  if (active != nullptr && IsWindow(active)) SetActiveWindow(active);
  if (focus != nullptr && IsWindow(focus)) SetFocus(focus);
  // The box and whatever it loaded ran in their own floating-point mode.
  ResetArithmetic();
}

__attribute__((noinline)) void ShowFatalFailure(const std::exception& failure) {
  const TPlace place = PlaceOf(__builtin_return_address(0));
  const std::string text = FatalBoxText(failure, Utf8(place.module), kWindowsPathSeparators, place.offset);
  MessageBoxW(nullptr, Wide(text).c_str(), Wide(kFatalFailureCaption).c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  std::exit(1);
}
