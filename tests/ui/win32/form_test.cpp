// The Win32 forms in the test process itself: what another process cannot
// ask of them (the arithmetic mode, class and font objects), the scroll
// bars of a small window, a change of the monitor's density, minimising and
// restoring the application, and the pictures of the taskbar's thumbnail.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

#include "convert/arithmetic.h"
#include "convert/fpu/fpu.h"
#include "ui/win32/startup.h"
#include "ui/win32/window_picture.h"

namespace {

RECT PlaceOf(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void ExpectPlace(HWND control, int left, int top, int width, int height) {
  const RECT rect = PlaceOf(control);
  EXPECT_EQ(rect.left, left);
  EXPECT_EQ(rect.top, top);
  EXPECT_EQ(rect.right - rect.left, width);
  EXPECT_EQ(rect.bottom - rect.top, height);
}

LONG FontHeight(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Windows starts a program's main thread at 0x27F (53-bit precision),
// Wine at 0x37F; either way the application object sets the system's mode.
TEST(Application, SetsTheArithmeticModeWhateverTheSystemStartedWith) {
  for (const std::uint16_t start : {std::uint16_t{0x027F}, std::uint16_t{0x037F}}) {
    fpu::LoadControlWord(start);
    TApplication application;
    EXPECT_EQ(fpu::StoreControlWord(), kMaskedArithmeticMode) << std::hex << start;
    wchar_t title[64] = {};
    GetWindowTextW(application.Handle(), title, 64);
    EXPECT_STREQ(title, L"win32_form_tests");
    EXPECT_FALSE(IsWindowVisible(application.Handle()));
  }
}

class Forms : public ::testing::Test {
 protected:
  void SetUp() override {
    application.CreateForm(form);
    application.CreateForm(second);
  }
  TApplication application;
  TForm1* form = nullptr;
  TForm2* second = nullptr;
};

// The published members are the controls of their names: a wrong binding
// would read or write another field than the one the command means.
TEST_F(Forms, EachPublishedControlIsTheControlOfItsName) {
  const std::pair<HWND, const char*> published[] = {
      {form->Edit1, "Edit1"},     {form->Edit17, "Edit17"},
      {form->Edit18, "Edit18"},   {form->Label1, "Label1"},
      {form->Label21, "Label21"}, {form->RadioButton1, "RadioButton1"},
      {form->Button1, "Button1"}, {form->RadioButton10, "RadioButton10"},
  };
  for (const auto& [handle, name] : published) EXPECT_EQ(handle, form->Control(name)) << name;
  wchar_t text[16] = {};
  GetWindowTextW(form->Edit17, text, 16);
  EXPECT_STREQ(text, L"3300");
}

TEST_F(Forms, TheWindowsCarryTheIconTheFaceColourAndTheirLayout) {
  for (HWND window : {form->Handle(), second->Handle()}) {
    // The application's icon at both sizes, as the title bar and the task
    // switcher find it: the window's own or else its class's.
    for (const auto& [kind, classIcon, metric] :
         {std::tuple{ICON_BIG, GCLP_HICON, SM_CXICON}, std::tuple{ICON_SMALL, GCLP_HICONSM, SM_CXSMICON}}) {
      auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, kind, 0));
      if (icon == nullptr) icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, classIcon));
      const int pixels = GetSystemMetricsForDpi(metric, GetDpiForWindow(window));
      EXPECT_EQ(icon, LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, pixels, pixels, LR_SHARED))
          << kind;
    }
    EXPECT_EQ(GetClassLongPtrW(window, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
    EXPECT_FALSE(IsWindowVisible(window));
  }
  RECT client{};
  GetClientRect(form->Handle(), &client);
  EXPECT_EQ(client.right, 675);
  EXPECT_EQ(client.bottom, 418);
  GetClientRect(second->Handle(), &client);
  EXPECT_EQ(client.right, 536);
  EXPECT_EQ(client.bottom, 348);
  EXPECT_EQ(FontHeight(form->Control("Edit1")), -11);
  EXPECT_EQ(FontHeight(form->Control("Label1")), -11);
}

// Each label is as wide as its caption, measured in the label's own font
// and device context, so that its last letter is not cut off.
TEST_F(Forms, EveryCaptionFitsItsLabel) {
  form->Show(SW_SHOWNORMAL);
  for (const TLaidOutControl& control : kForm1.Controls) {
    if (control.Kind != ckLabel) continue;
    HWND label = form->Control(control);
    HDC dc = GetDC(label);
    HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    wchar_t text[128] = {};
    GetWindowTextW(label, text, 128);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
    SelectObject(dc, before);
    ReleaseDC(label, dc);
    RECT client{};
    GetClientRect(label, &client);
    EXPECT_GE(client.right, extent.cx) << control.Name;
  }
}

TEST_F(Forms, ASmallWindowScrollsAndNothingMovesOrStretches) {
  HWND window = form->Handle();
  form->Show(SW_SHOWNORMAL);
  SetWindowPos(window, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_HSCROLL);
  EXPECT_TRUE(style & WS_VSCROLL);
  RECT client{};
  GetClientRect(window, &client);
  // Scrolled to the end, the lowest and the rightmost control end at the
  // client area's edges, unstretched.
  SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
  const RECT edit18 = PlaceOf(form->Control("Edit18"));
  EXPECT_EQ(edit18.bottom, client.bottom);
  EXPECT_EQ(edit18.left, 208);
  EXPECT_EQ(edit18.right - edit18.left, 105);
  SendMessageW(window, WM_HSCROLL, SB_BOTTOM, 0);
  const RECT button1 = PlaceOf(form->Control("Button1"));
  EXPECT_EQ(button1.right, client.right);
  EXPECT_EQ(button1.bottom - button1.top, 25);
  SendMessageW(window, WM_VSCROLL, SB_TOP, 0);
  SendMessageW(window, WM_HSCROLL, SB_TOP, 0);
  ExpectPlace(form->Control("Edit1"), 16, 24, 105, 21);

  SetWindowPos(window, nullptr, 0, 0, 1200, 900, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  EXPECT_FALSE(GetWindowLongPtrW(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
  ExpectPlace(form->Control("Edit18"), 208, 384, 105, 21);
  ExpectPlace(form->Control("Button1"), 536, 296, 81, 25);
}

// Moved to a monitor of 144 DPI, the window scales its layout and font by
// 1.5, and back.
TEST_F(Forms, ADensityChangeScalesPlacesAndFont) {
  HWND window = form->Handle();
  RECT suggested{100, 100, 100 + 1025, 100 + 668};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  ExpectPlace(form->Control("Edit1"), 24, 36, 158, 32);
  ExpectPlace(form->Control("RadioButton10"), 840, 96, 84, 26);
  EXPECT_EQ(FontHeight(form->Control("Edit1")), -17);
  EXPECT_EQ(PlaceOf(form->Control("Label20")).left, 480);

  RECT back{65, 105, 65 + 683, 105 + 445};
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&back));
  ExpectPlace(form->Control("Edit1"), 16, 24, 105, 21);
  EXPECT_EQ(FontHeight(form->Control("Edit1")), -11);
}

TEST_F(Forms, FieldsHoldUtf16AndTheCoreSeesUtf8) {
  form->SetText(LaidOutControl(kForm1, "Edit9"), "Земля 1,5 \xE2\x80\xA6");
  wchar_t text[32] = {};
  GetWindowTextW(form->Control("Edit9"), text, 32);
  EXPECT_STREQ(text, L"Земля 1,5 \u2026");
  SetWindowTextW(form->Control("Edit1"), L"\u00A0100");
  EXPECT_EQ(form->ReadField(TField::Edit1),
            "\xC2\xA0"
            "100");
}

TEST_F(Forms, TheApplicationWindowOwnsTheFormsAndTheTaskbarButton) {
  for (HWND window : {form->Handle(), second->Handle()}) EXPECT_EQ(GetWindow(window, GW_OWNER), application.Handle());
  EXPECT_EQ(GetWindow(application.Handle(), GW_OWNER), nullptr);
  EXPECT_TRUE(GetWindowLongPtrW(application.Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
  EXPECT_FALSE(GetWindowLongPtrW(application.Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_NE(GetClassLongPtrW(application.Handle(), GCLP_HICON), 0);
  application.ShowMainForm(SW_SHOWNORMAL);
  RECT frame{};
  GetWindowRect(application.Handle(), &frame);
  EXPECT_TRUE(IsWindowVisible(application.Handle()));
  EXPECT_TRUE(IsRectEmpty(&frame));
}

// The form's minimise box minimises the application; the taskbar's restore
// brings the form back as it was, active, with the focus where it was. The
// hidden second form stays hidden.
TEST_F(Forms, MinimisingTheFormMinimisesTheApplicationAndRestoringBringsItBackAsItWas) {
  for (const int show : {SW_SHOWNORMAL, SW_SHOWMAXIMIZED}) {
    application.ShowMainForm(show);
    Pump();
    SetFocus(form->Control("Edit2"));
    SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    EXPECT_TRUE(IsIconic(application.Handle())) << show;
    EXPECT_FALSE(IsWindowVisible(form->Handle())) << show;
    EXPECT_FALSE(IsIconic(form->Handle())) << show;
    SendMessageW(application.Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    Pump();
    EXPECT_FALSE(IsIconic(application.Handle())) << show;
    EXPECT_TRUE(IsWindowVisible(form->Handle())) << show;
    EXPECT_EQ(IsZoomed(form->Handle()) != 0, show == SW_SHOWMAXIMIZED) << show;
    EXPECT_EQ(GetActiveWindow(), form->Handle()) << show;
    EXPECT_EQ(GetFocus(), form->Control("Edit2")) << show;
    EXPECT_FALSE(IsWindowVisible(second->Handle())) << show;
  }
}

TEST_F(Forms, StartedMinimisedTheFormAppearsWhenTheApplicationIsRestored) {
  application.ShowMainForm(SW_SHOWMINNOACTIVE);
  Pump();
  EXPECT_TRUE(IsIconic(application.Handle()));
  EXPECT_FALSE(IsWindowVisible(form->Handle()));
  ShowWindow(application.Handle(), SW_RESTORE);  // as Alt+Tab does
  Pump();
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  EXPECT_FALSE(IsZoomed(form->Handle()) || IsIconic(form->Handle()));
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  EXPECT_EQ(GetFocus(), form->Control("Edit1"));
  EXPECT_FALSE(IsWindowVisible(second->Handle()));
}

TEST(WindowPicture, FitsTheLimitKeepingTheAspectRatio) {
  struct {
    SIZE size, limit, fitted;
  } const cases[] = {
      {{683, 445}, {683, 445}, {683, 445}},  // the live preview: as it is
      {{683, 445}, {200, 120}, {184, 120}},  // a thumbnail: the height meets the limit
      {{683, 445}, {120, 200}, {120, 78}},   // the width does
      {{100, 50}, {300, 300}, {300, 150}},   // larger where there is room
      {{1000, 1}, {10, 10}, {10, 1}},        // never thinner than a pixel
      {{0, 445}, {200, 120}, {0, 0}},       {{683, 445}, {0, 120}, {0, 0}},
  };
  for (const auto& c : cases) {
    const SIZE fitted = FittedSize(c.size, c.limit);
    EXPECT_EQ(fitted.cx, c.fitted.cx) << c.size.cx << "x" << c.size.cy << " in " << c.limit.cx << "x" << c.limit.cy;
    EXPECT_EQ(fitted.cy, c.fitted.cy) << c.size.cx << "x" << c.size.cy << " in " << c.limit.cx << "x" << c.limit.cy;
  }
}

// The picture the desktop window manager asks for while the application is
// minimised: of the hidden form, opaque, its client area in the face colour.
TEST_F(Forms, ThePictureOfTheHiddenFormIsTheFormAtTheSizeAskedFor) {
  application.ShowMainForm(SW_SHOWNORMAL);
  Pump();
  SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump();
  ASSERT_FALSE(IsWindowVisible(form->Handle()));
  RECT frame{};
  GetWindowRect(form->Handle(), &frame);
  POINT client{0, 0};
  ClientToScreen(form->Handle(), &client);
  const SIZE whole{frame.right - frame.left, frame.bottom - frame.top};
  for (const SIZE limit : {whole, SIZE{200, 120}}) {
    HBITMAP picture = WindowPicture(form->Handle(), limit);
    ASSERT_NE(picture, nullptr);
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(picture, sizeof section, &section), static_cast<int>(sizeof section));
    const SIZE fitted = FittedSize(whole, limit);
    EXPECT_EQ(section.dsBm.bmWidth, fitted.cx);
    EXPECT_EQ(section.dsBm.bmHeight, fitted.cy);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
    const auto* pixels = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
    const std::size_t count = static_cast<std::size_t>(fitted.cx) * static_cast<std::size_t>(fitted.cy);
    EXPECT_EQ(std::count_if(pixels, pixels + count, [](std::uint32_t pixel) { return pixel >> 24 != 0xFF; }), 0);
    if (limit.cx == whole.cx) {
      const COLORREF face = GetSysColor(COLOR_BTNFACE);
      const std::uint32_t expected = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
      const std::uint32_t pixel = pixels[(client.y - frame.top + 4) * whole.cx + (client.x - frame.left + 4)];
      EXPECT_EQ(pixel & 0xFFFFFF, expected) << std::hex << pixel;
    }
    DeleteObject(picture);
  }
  // Answered, whether or not this system has a desktop window manager.
  EXPECT_EQ(SendMessageW(application.Handle(), WM_DWMSENDICONICTHUMBNAIL, 0, MAKELPARAM(120, 200)), 0);
  EXPECT_EQ(SendMessageW(application.Handle(), WM_DWMSENDICONICLIVEPREVIEWBITMAP, 0, 0), 0);
}

}  // namespace
