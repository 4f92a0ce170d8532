// The yardstick for the Windows program's start-up: a bare Win32 window with
// the same fifty controls at the same places, in the same font and with the
// same manifest (themed common controls, per-monitor DPI awareness), and no
// logic at all. bench/startup.py --windows starts it side by side with
// build/windows/ui/win32/manevr.exe under Wine.
//
// It takes no arguments and exits with 0 when its window is closed.
#include <windows.h>

#include <iterator>
#include <string>

namespace {

enum class Kind { Edit, Label, Radio, Button };

struct Control {
  Kind kind;
  int left, top, width, height;
  const char* text;
};

// Labels size themselves to their caption, as the program's do.
constexpr Control kControls[] = {
    {Kind::Edit, 16, 24, 105, 21, "100"},
    {Kind::Edit, 16, 48, 105, 21, "200"},
    {Kind::Label, 128, 24, 0, 0, "h1 (км)"},
    {Kind::Label, 128, 48, 0, 0, "h2 (км)"},
    {Kind::Radio, 496, 64, 113, 17, "Земля"},
    {Kind::Radio, 496, 96, 113, 17, "Юпитер"},
    {Kind::Radio, 496, 80, 113, 17, "Марс"},
    {Kind::Radio, 496, 112, 113, 17, "Сатурн"},
    {Kind::Edit, 16, 72, 105, 21, ""},
    {Kind::Label, 128, 72, 0, 0, "R планеты (км)"},
    {Kind::Edit, 16, 96, 105, 21, ""},
    {Kind::Label, 128, 96, 0, 0, "mu планеты (км3/с2)"},
    {Kind::Edit, 16, 184, 105, 21, ""},
    {Kind::Edit, 16, 208, 105, 21, ""},
    {Kind::Label, 128, 184, 0, 0, "dV1  (м/c)"},
    {Kind::Label, 128, 208, 0, 0, "dV2  (м/c)"},
    {Kind::Label, 128, 120, 0, 0, "Круговая скорость для h1+R планеты (м/c)"},
    {Kind::Edit, 16, 120, 105, 21, ""},
    {Kind::Edit, 16, 144, 105, 21, ""},
    {Kind::Label, 128, 144, 0, 0, "Круговая скорость для h2+R планеты (м/c)"},
    {Kind::Button, 536, 296, 81, 25, "Считать"},
    {Kind::Edit, 16, 232, 105, 21, ""},
    {Kind::Label, 128, 232, 0, 0, "dVsum  (м/с)"},
    {Kind::Radio, 495, 48, 113, 17, "Венера"},
    {Kind::Radio, 495, 32, 113, 17, "Меркурий"},
    {Kind::Radio, 496, 128, 113, 17, "Уран"},
    {Kind::Radio, 496, 144, 113, 17, "Нептун"},
    {Kind::Radio, 496, 160, 113, 17, "Плутон"},
    {Kind::Radio, 560, 64, 56, 17, "Луна"},
    {Kind::Label, 312, 184, 0, 0, "Время перелета (с)"},
    {Kind::Edit, 200, 184, 105, 21, ""},
    {Kind::Label, 312, 208, 0, 0, "Время перелета (ч)"},
    {Kind::Edit, 200, 208, 105, 21, ""},
    {Kind::Label, 312, 232, 0, 0, "Время перелета (суток)"},
    {Kind::Edit, 200, 232, 105, 21, ""},
    {Kind::Label, 480, 272, 0, 0, "Baseline window"},
    {Kind::Label, 312, 24, 0, 0, "i1 (угол наклона,град)"},
    {Kind::Edit, 200, 24, 105, 21, "52"},
    {Kind::Edit, 200, 48, 105, 21, "52"},
    {Kind::Label, 312, 48, 0, 0, "i2 (угол наклона, град)"},
    {Kind::Label, 128, 280, 0, 0, "dVп  (м/с) - Скорость для поворота плоскости орбиты."},
    {Kind::Edit, 16, 280, 105, 21, ""},
    {Kind::Label, 128, 304, 0, 0, "dVsum`  (м/с)"},
    {Kind::Edit, 16, 304, 105, 21, ""},
    {Kind::Edit, 208, 360, 105, 21, "3300"},
    {Kind::Edit, 208, 384, 105, 21, ""},
    {Kind::Label, 200, 336, 0, 0, "Массовый анализ (задайте скорость истечения) "},
    {Kind::Label, 320, 360, 0, 0, "Cкорость истечения  (м/с)"},
    {Kind::Label, 320, 384, 0, 0, "Количество топлива (% от общей массы)"},
    {Kind::Label, 544, 336, 0, 0, "Версия 1.2 b"},
};
static_assert(std::size(kControls) == 50);

std::wstring Wide(const char* utf8) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring text(size > 0 ? size - 1 : 0, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), size);
  return text;
}

void Add(HWND window, HFONT font, const Control& c) {
  constexpr DWORD common = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  const std::wstring text = Wide(c.text);
  const wchar_t* name = L"BUTTON";
  DWORD style = common, extended = 0;
  int width = c.width, height = c.height;
  switch (c.kind) {
    case Kind::Edit: name = L"EDIT", style |= WS_TABSTOP | ES_AUTOHSCROLL, extended = WS_EX_CLIENTEDGE; break;
    case Kind::Radio: style |= BS_AUTORADIOBUTTON; break;
    case Kind::Button: style |= WS_TABSTOP | BS_PUSHBUTTON; break;
    case Kind::Label: {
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
  HWND control = CreateWindowExW(extended, name, text.c_str(), style, c.left, c.top, width, height, window, nullptr,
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

  // 675 x 418 inside, at 65,105 outside.
  constexpr DWORD frameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  RECT outer{0, 0, 675, 418};
  AdjustWindowRectEx(&outer, frameStyle, FALSE, 0);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, Wide("Ведрикс  !!!!!!!!").c_str(), frameStyle, 65, 105,
                                outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
  HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
  for (const Control& control : kControls) Add(window, font, control);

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
