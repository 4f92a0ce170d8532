// Starts a program as the Start menu does, waits for its first visible
// top-level window and prints that window's caption; presses the button
// with the given caption (BM_CLICK, as a click does) and prints the texts
// of the window's fields (in the order EnumChildWindows gives); closes the window as its close
// box does (WM_CLOSE) and prints the program's exit code:
//
//   run_installed.exe "C:\Program Files\Manevr\manevr.exe" Считать
//   window: Ведрикс  !!!!!!!!
//   fields: 100|200|6371|398560|...
//   exit code: 0
//
// Exits with 1 when the program does not start, shows no window within
// 30 s, or does not end within 30 s of being closed.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD kPatienceMs = 30000;

void PrintLine(const char* label, const std::wstring& text) {
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
  std::printf("%s: %s\n", label, utf8.c_str());
  std::fflush(stdout);
}

struct WindowSearch {
  DWORD processId;
  HWND found;
};

// A window that the user can see: visible and with an area. The program's
// application window, which carries its taskbar button, is visible before
// its main window but has no size.
BOOL CALLBACK TakeVisibleWindowOf(HWND window, LPARAM search) {
  auto* wanted = reinterpret_cast<WindowSearch*>(search);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  RECT frame{};
  if (owner != wanted->processId || !IsWindowVisible(window) || !GetWindowRect(window, &frame) || IsRectEmpty(&frame)) {
    return TRUE;
  }
  wanted->found = window;
  return FALSE;
}

struct ChildSearch {
  std::wstring caption;
  HWND button = nullptr;
  std::wstring fields;
};

BOOL CALLBACK LookAtChild(HWND child, LPARAM search) {
  auto* state = reinterpret_cast<ChildSearch*>(search);
  wchar_t className[32] = {}, text[256] = {};
  GetClassNameW(child, className, 32);
  // GetWindowText does not ask a window of another process for its text.
  SendMessageW(child, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
  if (lstrcmpiW(className, L"Button") == 0 && state->caption == text) state->button = child;
  if (lstrcmpiW(className, L"Edit") == 0) state->fields += (state->fields.empty() ? L"" : L"|") + std::wstring(text);
  return TRUE;
}

HWND WaitForVisibleWindow(const PROCESS_INFORMATION& process) {
  for (DWORD waited = 0; waited < kPatienceMs; waited += 100) {
    WindowSearch search{process.dwProcessId, nullptr};
    EnumWindows(TakeVisibleWindowOf, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    if (WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: run_installed PROGRAM BUTTON\n");
    return 2;
  }
  std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "run_installed: the program does not start (error %lu)\n", GetLastError());
    return 1;
  }
  const HWND window = WaitForVisibleWindow(process);
  if (window == nullptr) {
    std::fprintf(stderr, "run_installed: the program showed no window\n");
    TerminateProcess(process.hProcess, 1);
    return 1;
  }
  wchar_t caption[256] = {};
  GetWindowTextW(window, caption, 256);
  PrintLine("window", caption);

  ChildSearch search{argv[2], nullptr, {}};
  EnumChildWindows(window, LookAtChild, reinterpret_cast<LPARAM>(&search));
  if (search.button == nullptr) {
    std::fprintf(stderr, "run_installed: the window has no such button\n");
    TerminateProcess(process.hProcess, 1);
    return 1;
  }
  SendMessageW(search.button, BM_CLICK, 0, 0);
  search.fields.clear();
  EnumChildWindows(window, LookAtChild, reinterpret_cast<LPARAM>(&search));
  PrintLine("fields", search.fields);

  PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, kPatienceMs) != WAIT_OBJECT_0) {
    std::fprintf(stderr, "run_installed: the program did not end after its window was closed\n");
    TerminateProcess(process.hProcess, 1);
    return 1;
  }
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  std::printf("exit code: %lu\n", exitCode);
  return 0;
}
