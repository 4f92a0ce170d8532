#include "ui/win32/form.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "convert/error_box.h"
#include "convert/win32/wide_text.h"
#include "ui/front_end.h"

namespace {

constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL
constexpr int kFontHeight = -11;      // at 96 DPI
constexpr int kScrollLine = 8;        // at 96 DPI
constexpr int kTextHeight = 13;       // of a caption in the layout's font, at 96 DPI
constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

void RegisterFormClass(const wchar_t* className, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (GetClassInfoExW(Instance(), className, &windowClass)) return;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = Instance();
  windowClass.hIcon = LoadIconW(Instance(), L"MAINICON");
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(
      Instance(), L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = className;
  RegisterClassExW(&windowClass);
}

struct TControlClass {
  const wchar_t* name;
  DWORD style;
  DWORD extendedStyle;
};

TControlClass ClassOf(TControlKind kind) {
  constexpr DWORD common = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  switch (kind) {
    case ckLabel: return {L"STATIC", common | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
    case ckEdit: return {L"EDIT", common | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE};
    case ckRadioButton: return {L"BUTTON", common | BS_RADIOBUTTON, 0};
    case ckButton: return {L"BUTTON", common | WS_TABSTOP | BS_PUSHBUTTON, 0};
  }
  return {L"STATIC", common, 0};
}

TScreenRect ScreenRect(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The frame inside the monitor's work area (FrameInside).
RECT FrameOnMonitor(RECT frame) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor)) return frame;
  const TScreenRect inside = FrameInside(ScreenRect(frame), ScreenRect(monitor.rcWork));
  return {inside.Left, inside.Top, inside.Left + inside.Width, inside.Top + inside.Height};
}

// One of VK_LEFT, VK_UP, VK_RIGHT and VK_DOWN.
TArrowKey ArrowKeyOf(WPARAM key) {
  switch (key) {
    case VK_LEFT: return akLeft;
    case VK_UP: return akUp;
    case VK_RIGHT: return akRight;
    default: return akDown;
  }
}

}  // namespace

TForm::TForm(const TStoredForm& layout, HWND owner) : layout_(layout) {
  const std::wstring className = Wide(layout_.ClassName);
  RegisterFormClass(className.c_str(), WindowProc);
  // Laid out beforehand for the density the window is expected to get, so
  // that the frame and every control are made at their final places and
  // sizes; should the window get another density (that of another monitor),
  // it is laid out again for that one.
  Measure(GetDpiForSystem());
  const RECT expected = FrameAtDpi();
  window_ = CreateWindowExW(0, className.c_str(), Wide(layout_.Frame.Caption).c_str(), kFrameStyle, expected.left,
                            expected.top, expected.right - expected.left, expected.bottom - expected.top, owner,
                            nullptr, Instance(), this);
  if (window_ == nullptr) throw Exception("The window " + std::string(layout_.Frame.Caption) + " could not be created");
  const UINT dpi = GetDpiForWindow(window_);
  // The application's icon is the class's, at the system's density; a
  // window of another density gets it at its own size. (Icons of a window's
  // own would be converted for the display server at once, those of the
  // class only once the window is shown: never for a form that stays hidden.)
  if (dpi != 0 && dpi != GetDpiForSystem()) {
    for (const auto& [kind, size] : {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
      const int pixels = GetSystemMetricsForDpi(size, dpi);
      SendMessageW(
          window_, WM_SETICON, kind,
          reinterpret_cast<LPARAM>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON, pixels, pixels, LR_SHARED)));
    }
  }
  CreateControls();
  if ((dpi == 0 ? 96 : dpi) == dpi_) {
    UpdateScrollBars();
    return;
  }
  ApplyDpi(dpi);
  const RECT placed = FrameAtDpi();
  SetWindowPos(window_, nullptr, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT TForm::FrameAtDpi() const {
  // The client area of the layout at this density, in this system's frame.
  const TStoredFrame& frame = layout_.Frame;
  RECT outer{0, 0, Scaled(frame.ClientWidth()), Scaled(frame.ClientHeight())};
  AdjustWindowRectExForDpi(&outer, kFrameStyle, FALSE, 0, dpi_);
  OffsetRect(&outer, Scaled(frame.Left) - outer.left, Scaled(frame.Top) - outer.top);
  return FrameOnMonitor(outer);
}

TForm::~TForm() {
  if (IsWindow(window_)) DestroyWindow(window_);
  if (font_ != nullptr) DeleteObject(font_);
}

void TForm::CreateControls() {
  // A new child window goes to the bottom of its siblings: created top
  // first, the controls are in their final z-order at once, with no pass
  // over them afterwards (a round trip to the window server per control).
  controls_.assign(layout_.Controls.size(), nullptr);
  for (std::size_t i : StackingOrder()) {
    const TLaidOutControl& control = layout_.Controls[i];
    const TControlClass kind = ClassOf(control.Kind);
    HWND handle = CreateWindowExW(
        kind.extendedStyle, kind.name, Wide(control.Text).c_str(), kind.style, Scaled(control.Left) - scroll_.x,
        Scaled(control.Top) - scroll_.y, sizes_[i].cx, sizes_[i].cy, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + i)), Instance(), nullptr);
    if (handle == nullptr) throw Exception(std::string("The control ") + control.Name + " could not be created");
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (control.Kind == ckEdit) SendMessageW(handle, EM_SETLIMITTEXT, 0, 0);
    controls_[i] = handle;
  }
  tabOrder_ = TabOrder(layout_);
  if (layout_.CheckedButton != nullptr) Check(StoredIndex(layout_, layout_.CheckedButton));
  if (!tabOrder_.empty()) lastFocus_ = controls_[tabOrder_.front()];
}

std::vector<std::size_t> TForm::StackingOrder() const {
  // Later controls on top.
  std::vector<std::size_t> topDown(layout_.Controls.size());
  for (std::size_t i = 0; i < topDown.size(); ++i) topDown[i] = topDown.size() - 1 - i;
  // A screen reader names an edit by the label just above it in z-order; the
  // labels overlap nothing, so moving them there changes no pixel.
  for (const TFieldCaption& caption : layout_.Captions) {
    const std::size_t label = StoredIndex(layout_, caption.Label);
    const std::size_t field = StoredIndex(layout_, caption.Field);
    topDown.erase(std::find(topDown.begin(), topDown.end(), label));
    topDown.insert(std::find(topDown.begin(), topDown.end(), field), label);
  }
  return topDown;
}

void TForm::ApplyDpi(UINT dpi) {
  HFONT previous = font_;
  Measure(dpi);
  for (HWND control : controls_) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  if (previous != nullptr) DeleteObject(previous);
  PlaceControls();
  UpdateScrollBars();
  InvalidateRect(window_, nullptr, TRUE);
}

void TForm::Measure(UINT dpi) {
  dpi_ = dpi == 0 ? 96 : dpi;
  font_ = CreateFontW(Scaled(kFontHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
  // Labels take the size of their caption in this font (measured on the
  // screen, as the window may not exist yet; a form without labels never
  // asks for it).
  HDC dc = nullptr;
  HGDIOBJ before = nullptr;
  TEXTMETRICW metrics{};
  sizes_.clear();
  extent_ = {};
  for (std::size_t i = 0; i < layout_.Controls.size(); ++i) {
    const TLaidOutControl& control = layout_.Controls[i];
    SIZE size{Scaled(control.Width), Scaled(control.Height)};
    if (control.SizedToCaption()) {
      if (dc == nullptr) {
        dc = GetDC(nullptr);
        before = SelectObject(dc, font_);
        GetTextMetricsW(dc, &metrics);
      }
      const std::wstring caption = Wide(control.Text);
      RECT text{0, 0, 0, 0};
      DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      // With up to an average letter's room to spare, short of the next
      // control to the right: Wine draws its stand-in for the face up to a
      // few pixels wider than it measures it, which would cut the caption's
      // end off.
      const LONG measured = text.right - text.left;
      size = {std::max(measured, std::min(measured + metrics.tmAveCharWidth, RoomToTheRight(i))), metrics.tmHeight};
    }
    sizes_.push_back(size);
    extent_.cx = std::max<LONG>(extent_.cx, Scaled(control.Left) + size.cx);
    extent_.cy = std::max<LONG>(extent_.cy, Scaled(control.Top) + size.cy);
  }
  if (dc != nullptr) {
    SelectObject(dc, before);
    ReleaseDC(nullptr, dc);
  }
}

LONG TForm::RoomToTheRight(std::size_t index) const {
  const TLaidOutControl& label = layout_.Controls[index];
  LONG room = LONG_MAX;
  for (const TLaidOutControl& other : layout_.Controls) {
    const bool sameRows =
        other.Top < label.Top + kTextHeight && label.Top < other.Top + std::max(other.Height, kTextHeight);
    if (&other != &label && sameRows && other.Left > label.Left)
      room = std::min<LONG>(room, Scaled(other.Left - label.Left) - 1);
  }
  return room;
}

void TForm::PlaceControls() {
  HDWP positions = BeginDeferWindowPos(static_cast<int>(controls_.size()));
  for (std::size_t i = 0; i < controls_.size() && positions != nullptr; ++i) {
    const TLaidOutControl& control = layout_.Controls[i];
    positions =
        DeferWindowPos(positions, controls_[i], nullptr, Scaled(control.Left) - scroll_.x,
                       Scaled(control.Top) - scroll_.y, sizes_[i].cx, sizes_[i].cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (positions != nullptr) EndDeferWindowPos(positions);
}

void TForm::UpdateScrollBars() {
  // Showing one bar narrows the client area, which may call for the other.
  for (int pass = 0; pass < 2; ++pass) {
    RECT client{};
    GetClientRect(window_, &client);
    SCROLLINFO horizontal{sizeof horizontal,
                          SIF_RANGE | SIF_PAGE | SIF_POS,
                          0,
                          extent_.cx - 1,
                          static_cast<UINT>(client.right),
                          scroll_.x,
                          0};
    SCROLLINFO vertical{sizeof vertical,
                        SIF_RANGE | SIF_PAGE | SIF_POS,
                        0,
                        extent_.cy - 1,
                        static_cast<UINT>(client.bottom),
                        scroll_.y,
                        0};
    SetScrollInfo(window_, SB_HORZ, &horizontal, TRUE);
    SetScrollInfo(window_, SB_VERT, &vertical, TRUE);
  }
  ScrollTo(scroll_.x, scroll_.y);
}

void TForm::ScrollTo(int x, int y) {
  RECT client{};
  GetClientRect(window_, &client);
  const POINT clamped{std::clamp<LONG>(x, 0, std::max<LONG>(0, extent_.cx - client.right)),
                      std::clamp<LONG>(y, 0, std::max<LONG>(0, extent_.cy - client.bottom))};
  if (clamped.x == scroll_.x && clamped.y == scroll_.y) return;
  scroll_ = clamped;
  SetScrollPos(window_, SB_HORZ, scroll_.x, TRUE);
  SetScrollPos(window_, SB_VERT, scroll_.y, TRUE);
  PlaceControls();
  InvalidateRect(window_, nullptr, TRUE);
}

void TForm::OnScroll(int bar, WORD request) {
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(window_, bar, &info);
  int position = info.nPos;
  switch (request) {
    case SB_LINEUP: position -= Scaled(kScrollLine); break;
    case SB_LINEDOWN: position += Scaled(kScrollLine); break;
    case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = info.nMax; break;
    default: return;
  }
  if (bar == SB_HORZ) {
    ScrollTo(position, scroll_.y);
  } else {
    ScrollTo(scroll_.x, position);
  }
}

HWND TForm::Control(std::string_view name) const { return controls_[StoredIndex(layout_, name)]; }

HWND TForm::Control(const TLaidOutControl& control) const { return controls_[StoredIndex(layout_, control)]; }

std::size_t TForm::IndexOf(HWND control) const {
  return static_cast<std::size_t>(std::find(controls_.begin(), controls_.end(), control) - controls_.begin());
}

std::string TForm::Text(const TLaidOutControl& control) const {
  HWND handle = Control(control);
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(handle)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(handle, text.data(), static_cast<int>(text.size()))));
  return Utf8(text);
}

void TForm::SetText(const TLaidOutControl& control, const std::string& text) {
  SetWindowTextW(Control(control), Wide(text).c_str());
}

bool TForm::Checked(const TLaidOutControl& control) const {
  return control.Kind == ckRadioButton && SendMessageW(Control(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// One exclusive group of every radio button of the form, wherever it lies
// in the z-order; only the checked one is a stop of the tab order.
void TForm::Check(std::size_t index) {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (layout_.Controls[i].Kind != ckRadioButton) continue;
    // Each change is a round trip to the window server: what is as it
    // should be is left alone (at start-up, all but the checked button).
    const bool checked = i == index;
    if ((SendMessageW(controls_[i], BM_GETCHECK, 0, 0) == BST_CHECKED) != checked) {
      SendMessageW(controls_[i], BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    const LONG_PTR style = GetWindowLongPtrW(controls_[i], GWL_STYLE);
    const LONG_PTR wanted = checked ? (style | WS_TABSTOP) : (style & ~LONG_PTR{WS_TABSTOP});
    if (wanted != style) SetWindowLongPtrW(controls_[i], GWL_STYLE, wanted);
  }
}

void TForm::MoveFocus(bool backwards) {
  std::vector<std::size_t> stops;
  for (std::size_t index : tabOrder_) {
    const TLaidOutControl& control = layout_.Controls[index];
    if (control.Kind != ckRadioButton || Checked(control)) stops.push_back(index);
  }
  if (stops.empty()) return;
  const std::size_t focused = IndexOf(GetFocus());
  const auto at = std::find(stops.begin(), stops.end(), focused);
  std::size_t next = 0;
  if (at == stops.end()) {
    next = backwards ? stops.size() - 1 : 0;
  } else {
    const std::size_t position = static_cast<std::size_t>(at - stops.begin());
    next = backwards ? (position + stops.size() - 1) % stops.size() : (position + 1) % stops.size();
  }
  HWND target = controls_[stops[next]];
  SetFocus(target);
  if (layout_.Controls[stops[next]].Kind == ckEdit) SendMessageW(target, EM_SETSEL, 0, -1);
}

void TForm::MoveAmongRadioButtons(TArrowKey key) {
  const std::size_t to = RadioButtonAfterArrow(layout_, IndexOf(GetFocus()), key);
  SetFocus(controls_[to]);
  Check(to);
}

bool TForm::HandleKey(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  if (message.hwnd != window_ && GetParent(message.hwnd) != window_) return false;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const std::size_t focused = IndexOf(GetFocus());
  const TControlKind kind = focused < controls_.size() ? layout_.Controls[focused].Kind : ckLabel;
  switch (message.wParam) {
    case VK_TAB:
      if (control) return false;
      MoveFocus(shift);
      return true;
    case VK_RETURN:
      if (kind == ckButton) SendMessageW(controls_[focused], BM_CLICK, 0, 0);
      return true;
    case VK_ESCAPE: return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (kind != ckRadioButton) return false;
      MoveAmongRadioButtons(ArrowKeyOf(message.wParam));
      return true;
    default: return false;
  }
}

void TForm::Show(int showCommand) {
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
  if (lastFocus_ != nullptr && GetActiveWindow() == window_) SetFocus(lastFocus_);
}

void TForm::Conceal() {
  HWND focus = GetFocus();
  if (focus != nullptr && GetParent(focus) == window_) lastFocus_ = focus;
  ShowWindow(window_, SW_HIDE);
}

// Not ShowWindow, whose first call in a process may take the start-up show
// command in place of the one given; a hidden window keeps its maximised state.
void TForm::Reveal() {
  SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateWindow(window_);
}

LRESULT CALLBACK TForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  LRESULT result = 0;
  GuardMessage([&] { result = form->OnMessage(message, wParam, lParam); });
  return result;
}

LRESULT TForm::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const std::size_t index = static_cast<std::size_t>(LOWORD(wParam)) - kFirstControlId;
      if (HIWORD(wParam) != BN_CLICKED || index >= controls_.size()) break;
      const TLaidOutControl& control = layout_.Controls[index];
      if (control.Kind == ckRadioButton) Check(index);
      if (control.Kind == ckButton) PressButton(*this, control);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && GetParent(focus) == window_) lastFocus_ = focus;
      } else if (lastFocus_ != nullptr && !HIWORD(wParam)) {
        SetFocus(lastFocus_);
      }
      return 0;
    case WM_SETFOCUS:
      if (lastFocus_ != nullptr && IsWindow(lastFocus_)) SetFocus(lastFocus_);
      return 0;
    case WM_SIZE: UpdateScrollBars(); return 0;
    case WM_HSCROLL: OnScroll(SB_HORZ, LOWORD(wParam)); return 0;
    case WM_VSCROLL: OnScroll(SB_VERT, LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL:
      ScrollTo(scroll_.x, scroll_.y - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3 * Scaled(kScrollLine));
      return 0;
    case WM_DPICHANGED: {
      ApplyDpi(HIWORD(wParam));
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SYSCOMMAND:
      // A form minimised on its own would lie on the desktop as a small
      // title bar: the application is minimised instead.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        if (HWND owner = GetWindow(window_, GW_OWNER)) {
          SendMessageW(owner, WM_SYSCOMMAND, SC_MINIMIZE, 0);
          return 0;
        }
      }
      break;
    case WM_DESTROY:
      if (isMain_) PostQuitMessage(0);
      return 0;
    default: break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}
