// Drives the Windows program from outside, as another process on the same
// desktop: finds its windows, reads its controls and message boxes, sets
// texts, clicks buttons and announces setting changes, all with window
// messages. One command a run; each prints one JSON document.
//
//   window_driver window                 TForm1, once it or its owner (the application window) is
//                                        visible, and the process's other windows
//   window_driver syscommand HWND CODE   WM_SYSCOMMAND (SC_MINIMIZE, SC_RESTORE, ... in decimal), posted
//   window_driver tray                   the shell's taskbar window and its children, if there is one
//   window_driver controls HWND          the children of a window in z-order, top first
//   window_driver set HWND TEXT          WM_SETTEXT (TEXT in UTF-8)
//   window_driver click HWND             BM_CLICK, posted: a box it opens does not block the driver
//   window_driver close HWND             WM_CLOSE, posted
//   window_driver box PID                waits for that process's message box and describes it
//   window_driver ok HWND                presses the box's OK and waits until it is gone
//   window_driver decimal TEXT|-         sets (or removes) the user's sDecimal, then broadcasts
//                                        WM_SETTINGCHANGE "intl" as the regional settings do
//   window_driver screenshot FILE        the desktop as a 24-bit BMP file
//   window_driver icon EXE               the sizes of the exe's MAINICON and its manifest
#include <oleacc.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Converts in two calls: the first, with no buffer, returns the number of bytes needed, and the
// second fills a string of that size. The length is passed explicitly, so no terminating zero is
// counted or written.
std::string Utf8(const std::wstring& text) {
  // The API treats a length of zero as an error, so empty text is answered here.
  if (text.empty()) return {};
  std::string out(
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), static_cast<int>(out.size()),
                      nullptr, nullptr);
  return out;
}

// The reverse of Utf8, with the same two calls. It gives a text from the command line or the bytes
// of a resource the form that the wide Windows functions take.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  std::wstring out(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), static_cast<int>(out.size()));
  return out;
}

std::string Quoted(const std::wstring& text) {
  std::string out = "\"";
  for (wchar_t c : text) {
    if (c == L'"' || c == L'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      // Six characters and the terminating zero need seven of these eight bytes.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Handles travel between runs as decimal numbers: one run prints them and ParseHandle reads them
// back in the next. A null handle is printed as 0.
std::string Handle(HWND window) { return std::to_string(reinterpret_cast<std::uintptr_t>(window)); }

// Must read the same base that Handle writes. Empty text, which is what a missing argument
// becomes, gives a null handle.
HWND ParseHandle(const char* text) { return reinterpret_cast<HWND>(std::strtoull(text, nullptr, 10)); }

std::wstring TextOf(HWND window) {
  // WM_GETTEXT, not GetWindowText, which does not ask another process's controls.
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  // The extra character is room for the terminating zero, which WM_GETTEXTLENGTH does not count.
  // WM_GETTEXT returns the number of characters copied without that zero, so the resize below
  // drops it, and also any surplus where the announced length was larger than the text.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// The buffer starts zeroed, so a window that has gone in the meantime gives an empty name.
std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

// Writes left, top, width and height, not the right and bottom edges: a RECT of 16, 24, 121, 45
// becomes [16,24,105,21].
std::string Rect(const RECT& r) {
  return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
         std::to_string(r.bottom - r.top) + "]";
}

// The name a screen reader gives the control (MSAA; UI Automation takes it from there for standard controls).
std::wstring AccessibleName(HWND window) {
  // COM must be initialised on this thread before the call, which Controls does. Failures are
  // returned as text in angle brackets with their HRESULT, so one control without a name does not
  // stop the listing.
  IAccessible* accessible = nullptr;
  // The id of IAccessible. It has to match the type of the pointer that receives the object.
  static const IID accessibleInterface = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
  const HRESULT found = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), accessibleInterface,
                                                   reinterpret_cast<void**>(&accessible));
  if (FAILED(found) || accessible == nullptr) {
    wchar_t failure[32];
    swprintf(failure, 32, L"<no object %08lx>", static_cast<unsigned long>(found));
    return failure;
  }
  // CHILDID_SELF asks for the name of the object itself and not of one of its child elements.
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::wstring result = L"<none>";
  const HRESULT named = accessible->get_accName(self, &name);
  // Compared with S_OK and not tested with SUCCEEDED, because S_FALSE is a success code that means
  // there is no name. It is then reported as <no name 00000001>.
  if (named == S_OK && name != nullptr) {
    result = name;
  } else {
    wchar_t failure[32];
    swprintf(failure, 32, L"<no name %08lx>", static_cast<unsigned long>(named));
    result = failure;
  }
  // The BSTR belongs to the caller, and its text has been copied into the result by now.
  if (name != nullptr) SysFreeString(name);
  accessible->Release();
  return result;
}

// A window with the process that created it, noted during the enumeration so that TopLevelWindows
// can filter afterwards.
struct TTopLevel {
  HWND window;
  DWORD process;
};

// Returns the top-level windows of one process, hidden ones included, or those of all processes
// when the id is 0. The callback has to be a plain function pointer, so the lambda captures
// nothing and receives the vector through the LPARAM.
std::vector<HWND> TopLevelWindows(DWORD process) {
  std::vector<TTopLevel> all;
  EnumWindows(
      [](HWND window, LPARAM list) -> BOOL {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        reinterpret_cast<std::vector<TTopLevel>*>(list)->push_back({window, process});
        // TRUE keeps the enumeration going; FALSE would end it at this window.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  std::vector<HWND> windows;
  for (const TTopLevel& entry : all) {
    if (process == 0 || entry.process == process) windows.push_back(entry.window);
  }
  return windows;
}

RECT RectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// Reads the colour from the screen and not from the window, so it is what a user would see there:
// a window lying on top changes the answer. The point is given in client coordinates and converted
// first.
COLORREF ClientPixel(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  HDC screen = GetDC(nullptr);
  const COLORREF pixel = GetPixel(screen, point.x, point.y);
  ReleaseDC(nullptr, screen);
  return pixel;
}

// Looks ten times a second, so the default of 60 seconds means 600 tries, then describes the form,
// its thread's input state and the top-level windows of its process in one JSON object. Returns 1
// with an error object when no form is shown in time.
int Window(int seconds) {
  HWND form = nullptr;
  for (int i = 0; i < seconds * 10 && form == nullptr; ++i) {
    // Started minimised, the program shows its application window and
    // keeps the form hidden.
    HWND found = FindWindowW(L"TForm1", nullptr);
    // The owner is asked as well because the form alone would stay invisible for the whole wait in
    // that case.
    HWND owner = found != nullptr ? GetWindow(found, GW_OWNER) : nullptr;
    if (found != nullptr && (IsWindowVisible(found) || (owner != nullptr && IsWindowVisible(owner)))) form = found;
    if (form == nullptr) Sleep(100);
  }
  if (form == nullptr) {
    std::puts("{\"error\": \"no shown TForm1 window\"}");
    return 1;
  }
  Sleep(300);  // until the window has settled after showing
  DWORD process = 0;
  const DWORD thread = GetWindowThreadProcessId(form, &process);
  GUITHREADINFO gui{};
  // The call fails unless the structure's size is filled in first; the same goes for MONITORINFO
  // below.
  gui.cbSize = sizeof gui;
  // GetFocus and GetActiveWindow answer for the calling thread only. This asks the form's own
  // thread, and if it fails the zeroed structure makes the handles print as 0.
  GetGUIThreadInfo(thread, &gui);
  RECT frame{};
  GetWindowRect(form, &frame);
  RECT client{};
  GetClientRect(form, &client);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(form, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
  std::string out =
      "{\"hwnd\": " + Handle(form) + ", \"pid\": " + std::to_string(process) +
      ", \"caption\": " + Quoted(TextOf(form)) + ", \"frame\": " + Rect(frame) + ", \"client\": " + Rect(client) +
      ", \"work\": " + Rect(monitor.rcWork) + ", \"visible\": " + (IsWindowVisible(form) ? "true" : "false") +
      ", \"maximized\": " + (IsZoomed(form) ? "true" : "false") +
      ", \"minimized\": " + (IsIconic(form) ? "true" : "false") + ", \"style\": " + std::to_string(style) +
      ", \"face\": " + std::to_string(ClientPixel(form, 4, 4) == GetSysColor(COLOR_BTNFACE) ? 1 : 0) +
      ", \"dpi\": " + std::to_string(GetDpiForWindow(form)) + ", \"focus\": " + Handle(gui.hwndFocus) +
      ", \"active\": " + Handle(gui.hwndActive) + ", \"capture\": " + Handle(gui.hwndCapture) + ", \"windows\": [";
  bool first = true;
  // The list has no visibility filter, so hidden windows and the form itself appear in it; the
  // "visible" and "iconic" members tell them apart.
  for (HWND window : TopLevelWindows(process)) {
    out += std::string(first ? "" : ", ") + "{\"hwnd\": " + Handle(window) + ", \"class\": " + Quoted(ClassOf(window)) +
           ", \"text\": " + Quoted(TextOf(window)) + ", \"visible\": " + (IsWindowVisible(window) ? "true" : "false") +
           ", \"iconic\": " + (IsIconic(window) ? "true" : "false") + ", \"rect\": " + Rect(RectOf(window)) +
           ", \"exstyle\": " + std::to_string(GetWindowLongPtrW(window, GWL_EXSTYLE)) +
           ", \"owner\": " + Handle(GetWindow(window, GW_OWNER)) + "}";
    first = false;
  }
  std::puts((out + "]}").c_str());
  return 0;
}

// Prints a JSON array of the direct children; children of children are not visited. The tray
// command relies on this output being a complete value that can stand inside a larger object.
int Controls(HWND parent) {
  CoInitialize(nullptr);
  std::string out = "[";
  bool first = true;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect{};
    GetWindowRect(child, &rect);
    // Treats the RECT as two points and converts both from screen coordinates to the parent's
    // client area, so the places do not depend on where the window stands.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    const std::wstring kind = ClassOf(child);
    // Window class names are not case-sensitive, hence the comparison that ignores case.
    // BM_GETCHECK has a meaning for buttons only, so it is sent to no other class, which reports
    // false.
    const bool button = _wcsicmp(kind.c_str(), L"Button") == 0;
    out += std::string(first ? "" : ", ") + "{\"hwnd\": " + Handle(child) +
           ", \"id\": " + std::to_string(GetDlgCtrlID(child)) + ", \"class\": " + Quoted(kind) +
           ", \"rect\": " + Rect(rect) + ", \"text\": " + Quoted(TextOf(child)) +
           ", \"style\": " + std::to_string(style) +
           ", \"exstyle\": " + std::to_string(GetWindowLongPtrW(child, GWL_EXSTYLE)) +
           ", \"checked\": " + (button && SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? "true" : "false") +
           ", \"name\": " + Quoted(AccessibleName(child)) + "}";
    first = false;
  }
  std::puts((out + "]").c_str());
  // Comes after the loop because AccessibleName has released each object by then.
  CoUninitialize();
  return 0;
}

// The share of the icon's pixels on screen that are clearly red: the stop
// icon is a red disc, the others yellow or blue.
double RedShare(HWND icon) {
  RECT rect{};
  GetWindowRect(icon, &rect);
  HDC screen = GetDC(nullptr);
  int red = 0;
  int coloured = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      const COLORREF pixel = GetPixel(screen, x, y);
      const int r = GetRValue(pixel), g = GetGValue(pixel), b = GetBValue(pixel);
      // A pixel counts as grey when neighbouring channels differ by less than 40. With (232, 17,
      // 35) red and green differ by 215, so it is coloured, and it passes the red test below;
      // (255, 200, 0) is coloured too, but its green of 200 keeps it from counting as red.
      if (std::abs(r - g) < 40 && std::abs(g - b) < 40) continue;  // grey, white or the face colour
      ++coloured;
      if (r > 150 && g < 110 && b < 110) ++red;
    }
  }
  ReleaseDC(nullptr, screen);
  // An icon area without a coloured pixel gives 0 and not a division by zero.
  return coloured == 0 ? 0.0 : static_cast<double>(red) / coloured;
}

// Polls like Window, by default for 30 seconds, then collects the box's parts by the class and
// style of its children. A process id of 0 accepts a box of any process.
int Box(DWORD process, int seconds) {
  HWND box = nullptr;
  for (int i = 0; i < seconds * 10 && box == nullptr; ++i) {
    for (HWND window : TopLevelWindows(process)) {
      // #32770 is the system's class for dialogs, which message boxes use. The loop does not stop
      // at a match, so with several visible dialogs the last one enumerated is taken.
      if (ClassOf(window) == L"#32770" && IsWindowVisible(window)) box = window;
    }
    if (box == nullptr) Sleep(100);
  }
  if (box == nullptr) {
    std::puts("{\"error\": \"no message box\"}");
    return 1;
  }
  Sleep(300);  // drawn
  std::wstring text;
  std::string buttons = "[";
  HWND icon = nullptr;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring kind = ClassOf(child);
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    // The mask separates the kind of static control from the other style bits. An icon is one
    // kind; any other static is taken as the message text.
    if (_wcsicmp(kind.c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
      icon = child;
    } else if (_wcsicmp(kind.c_str(), L"Static") == 0) {
      text = TextOf(child);
    } else if (_wcsicmp(kind.c_str(), L"Button") == 0 && IsWindowVisible(child)) {
      RECT rect{};
      GetWindowRect(child, &rect);
      // The string starts as a lone bracket, so a size above 1 means that a button has been
      // written and a comma is due. These rectangles are in screen coordinates, like the frame,
      // whereas Controls gives client coordinates.
      buttons += std::string(buttons.size() > 1 ? ", " : "") + "{\"id\": " + std::to_string(GetDlgCtrlID(child)) +
                 ", \"text\": " + Quoted(TextOf(child)) + ", \"rect\": " + Rect(rect) + "}";
    }
  }
  RECT frame{};
  GetWindowRect(box, &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &monitor);
  HWND owner = GetWindow(box, GW_OWNER);
  // Found by class and not through the owner, so "formEnabled" can show whether the form is
  // blocked whichever window owns the box. It is false when there is no form.
  HWND form = FindWindowW(L"TForm1", nullptr);
  std::string out = "{\"hwnd\": " + Handle(box) + ", \"caption\": " + Quoted(TextOf(box)) +
                    ", \"text\": " + Quoted(text) + ", \"buttons\": " + buttons +
                    "], \"icon\": " + (icon != nullptr ? "true" : "false") +
                    ", \"red\": " + std::to_string(icon != nullptr ? RedShare(icon) : 0.0) +
                    ", \"frame\": " + Rect(frame) + ", \"work\": " + Rect(monitor.rcWork) +
                    ", \"owner\": " + Handle(owner) + ", \"ownerClass\": " + Quoted(owner ? ClassOf(owner) : L"") +
                    ", \"ownerText\": " + Quoted(owner ? TextOf(owner) : L"") +
                    ", \"formEnabled\": " + (form != nullptr && IsWindowEnabled(form) ? "true" : "false") + "}";
  std::puts(out.c_str());
  return 0;
}

int Ok(HWND box) {
  // Posted, so the driver is free to watch the box itself; the loop waits up to 100 times 100 ms,
  // about ten seconds. A hidden box counts as closed just like a destroyed one.
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  for (int i = 0; i < 100 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(100);
  const bool gone = !IsWindow(box) || !IsWindowVisible(box);
  std::puts(gone ? "{\"closed\": true}" : "{\"closed\": false}");
  return gone ? 0 : 1;
}

// Writes the registry first and announces afterwards, because a program that reacts to the message
// reads the settings again at that moment.
int Decimal(const std::string& value) {
  HKEY international = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &international, nullptr) != ERROR_SUCCESS) {
    std::puts("{\"error\": \"cannot open the user's regional settings\"}");
    return 1;
  }
  if (value == "-") {
    RegDeleteValueW(international, L"sDecimal");
  } else {
    const std::wstring wide = Wide(value);
    // The size is in bytes and includes the terminating zero: a single comma takes (1 + 1) * 2 =
    // 4.
    RegSetValueExW(international, L"sDecimal", 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                   static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
  }
  RegCloseKey(international);
  DWORD_PTR result = 0;
  // A plain broadcast with SendMessage would wait for every top-level window, so one that hangs
  // could block the driver. Here hung windows are skipped and the others get at most 5000 ms each.
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG, 5000,
                      &result);
  std::puts("{\"announced\": true}");
  return 0;
}

// Opens the file as data, so none of its code runs and its architecture need not match the
// driver's. An exe without the icon or the manifest gives an empty list or an empty string, not an
// error.
int Icon(const std::wstring& exe) {
  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) {
    std::puts("{\"error\": \"cannot open the exe\"}");
    return 1;
  }
  std::string sizes = "[";
  HRSRC group = FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  if (group != nullptr) {
    // GRPICONDIR: reserved, type, count, then 14-byte entries whose first byte is the width (0: 256).
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
    // The count is a little-endian 16-bit number in bytes 4 and 5, and the entries start at byte
    // 6, so the width of entry 2 is at 6 + 14 * 2 = 34.
    const int count = data[4] | (data[5] << 8);
    for (int i = 0; i < count; ++i) {
      const int width = data[6 + 14 * i] == 0 ? 256 : data[6 + 14 * i];
      sizes += std::string(i ? ", " : "") + std::to_string(width);
    }
  }
  // The embedded manifest (RT_MANIFEST 24, resource 1), as text.
  std::wstring manifest;
  if (HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    const auto* data = static_cast<const char*>(LockResource(LoadResource(module, resource)));
    // A resource has no terminating zero, so its length has to come from SizeofResource.
    manifest = Wide(std::string(data, SizeofResource(module, resource)));
  }
  std::puts(("{\"sizes\": " + sizes + "], \"manifest\": " + Quoted(manifest) + "}").c_str());
  return 0;
}

// Copies the primary monitor into a bitmap whose pixels this process can read, then writes the
// file header, the info header and the pixels one after another.
int Screenshot(const std::wstring& file) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  // A positive height makes the rows run from bottom to top, the usual order in a BMP file, so the
  // pixels can be written as they lie in memory.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  HGDIOBJ before = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  // A bitmap must not be deleted while it is selected in a device context, so the former one is
  // put back first.
  SelectObject(memory, before);
  // Rows are padded to a multiple of four bytes: at a width of 1366, 4098 bytes of pixels become
  // (4098 + 3) & ~3 = 4100.
  const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  const DWORD size = stride * static_cast<DWORD>(height);
  // 0x4D42 is stored as the letters BM, the mark of a bitmap file. The last field is the offset of
  // the pixels, 14 + 40 = 54 bytes.
  BITMAPFILEHEADER header{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + size), 0, 0,
                          sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
  info.bmiHeader.biSizeImage = size;
  bool written = false;
  if (FILE* out = _wfopen(file.c_str(), L"wb")) {
    written = std::fwrite(&header, sizeof header, 1, out) == 1 &&
              std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
              std::fwrite(pixels, size, 1, out) == 1;
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // because buffered data may reach the disk only here.
    written = std::fclose(out) == 0 && written;
  }
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  std::puts(written ? "{\"written\": true}" : "{\"written\": false}");
  return written ? 0 : 1;
}

}  // namespace

// Runs one command and returns its result as the exit code: 0 for success, 1 when the command
// failed, 2 for an unknown command.
int wmain(int argc, wchar_t** argv) {
  // Has to come before any window or screen is measured. Without it Windows may scale the
  // coordinates for this process, and the rectangles and pixels read would not be the real ones.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const std::wstring command = argc > 1 ? argv[1] : L"";
  // A missing argument becomes an empty string, which the number parsers used below turn into 0.
  const auto arg = [&](int i) { return i < argc ? Utf8(argv[i]) : std::string(); };
  if (command == L"window") return Window(argc > 2 ? std::atoi(arg(2).c_str()) : 60);
  if (command == L"controls") return Controls(ParseHandle(arg(2).c_str()));
  if (command == L"set") {
    // Sent and not posted, so the text is in place when this run ends. The converted string is a
    // temporary that lives until the call returns, which is long enough for a sent message but
    // would not be for a posted one.
    SendMessageW(ParseHandle(arg(2).c_str()), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(arg(3)).c_str()));
    std::puts("{}");
    return 0;
  }
  if (command == L"click" || command == L"close") {
    PostMessageW(ParseHandle(arg(2).c_str()), command == L"click" ? BM_CLICK : WM_CLOSE, 0, 0);
    std::puts("{}");
    return 0;
  }
  if (command == L"syscommand") {
    // Posted because minimising or restoring runs in the other process, and the driver need not
    // wait for it. The caller sees the effect with a later window command.
    PostMessageW(ParseHandle(arg(2).c_str()), WM_SYSCOMMAND, std::strtoul(arg(3).c_str(), nullptr, 10), 0);
    std::puts("{}");
    return 0;
  }
  if (command == L"tray") {
    HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (tray == nullptr) {
      std::puts("{\"error\": \"no Shell_TrayWnd\"}");
      return 1;
    }
    std::printf("{\"hwnd\": %s, \"visible\": %s, \"rect\": %s, \"children\": ", Handle(tray).c_str(),
                IsWindowVisible(tray) ? "true" : "false", Rect(RectOf(tray)).c_str());
    std::fflush(stdout);
    // Prints the array as the value of "children", which the text above left open; the brace below
    // completes the object. The line break between them is allowed in JSON.
    Controls(tray);
    std::puts("}");
    return 0;
  }
  if (command == L"box")
    return Box(static_cast<DWORD>(std::atoi(arg(2).c_str())), argc > 3 ? std::atoi(arg(3).c_str()) : 30);
  if (command == L"ok") return Ok(ParseHandle(arg(2).c_str()));
  if (command == L"decimal") return Decimal(arg(2));
  if (command == L"icon") return Icon(argv[2]);
  if (command == L"screenshot") return Screenshot(argv[2]);
  std::fputs("window_driver: unknown command\n", stderr);
  return 2;
}
