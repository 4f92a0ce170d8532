// Windows built from a stored layout (ui/layout.h) on Win32: a top-level
// window, owned by the window given (the application window, so that it has
// no taskbar button of its own), with the default frame whose client area is
// the layout's, in the system colour of button faces, and the layout's
// controls as EDIT, STATIC and BUTTON windows at their stored places in
// "MS Sans Serif" of height -11. Places and font are scaled by the window's
// DPI / 96, again whenever the window moves to a monitor of another density;
// resizing moves and stretches nothing, and a client area smaller than the
// layout scrolls.
//
//   TForm form(kForm1, owner);  // created hidden, of the window class TForm1
//   form.Show(SW_SHOWNORMAL);
//   HWND edit = form.Control("Edit1");
//
// A later control in stored order lies on top where two overlap. The
// keyboard is the form's own (HandleKey, called by the message loop before
// a key is dispatched): Tab and Shift+Tab follow the tab order, in which
// only the checked radio button is a stop; Enter on a push button presses
// it; Enter elsewhere and Esc press nothing; on a radio button the arrow
// keys check the one that RadioButtonAfterArrow goes to. All radio buttons
// of a form form one exclusive group. (The dialog manager's navigation
// follows the z-order, which here has to put later controls on top
// instead.) The form is a front end's form (ui/front_end.h): a field holds
// UTF-16, TControlValues gives UTF-8.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/control_values.h"
#include "ui/layout.h"

class TForm : public TControlValues {
 public:
  // Every control is a window handle (HWND).
  using TEdit = HWND__;
  using TLabel = HWND__;
  using TRadioButton = HWND__;
  using TButton = HWND__;

  // owner: nullptr for a form of its own, with a taskbar button.
  explicit TForm(const TStoredForm& layout, HWND owner = nullptr);
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  std::string Text(const TLaidOutControl& control) const override;
  void SetText(const TLaidOutControl& control, const std::string& text) override;
  bool Checked(const TLaidOutControl& control) const override;

  HWND Handle() const { return window_; }
  HWND Control(std::string_view name) const;
  HWND Control(const TLaidOutControl& control) const;
  // The control of that name, of whichever kind; std::out_of_range when the
  // layout has none.
  template <class Kind>
  HWND Find(std::string_view name) const {
    return Control(name);
  }

  // Shows the window as the show command says (SW_SHOWNORMAL,
  // SW_SHOWMAXIMIZED, ...), with the focus on the first stop of the tab order
  // or, later, on the control that had it last.
  void Show(int showCommand);
  // Hidden while the application is minimised, and shown again as it was
  // (normal or maximised), without taking the activation.
  void Conceal();
  void Reveal();
  // Whether the key message was one of the form's own keys, now handled.
  bool HandleKey(const MSG& message);
  // Closing the main form ends the message loop.
  void MakeMainForm() { isMain_ = true; }

  // A push button was pressed (clicked, or Space or Enter on it).
  virtual void ButtonClick(const TLaidOutControl& /*button*/) {}

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  // Stored indices from the top of the z-order down.
  std::vector<std::size_t> StackingOrder() const;
  // The font and the controls' sizes for this density (font_ is replaced,
  // not deleted).
  void Measure(UINT dpi);
  void ApplyDpi(UINT dpi);
  RECT FrameAtDpi() const;
  void PlaceControls();
  void UpdateScrollBars();
  void ScrollTo(int x, int y);
  void OnScroll(int bar, WORD request);
  void Check(std::size_t index);
  void MoveFocus(bool backwards);
  void MoveAmongRadioButtons(TArrowKey key);
  int Scaled(int value) const { return MulDiv(value, static_cast<int>(dpi_), 96); }
  // The width a label may take before it meets the next control on its row.
  LONG RoomToTheRight(std::size_t index) const;
  std::size_t IndexOf(HWND control) const;

  const TStoredForm& layout_;
  HWND window_ = nullptr;
  std::vector<HWND> controls_;         // in stored order
  std::vector<SIZE> sizes_;            // at the current DPI
  std::vector<std::size_t> tabOrder_;  // stored indices, by tab order
  HFONT font_ = nullptr;
  UINT dpi_ = 96;
  SIZE extent_{};   // of the controls, at the current DPI
  POINT scroll_{};  // scrolled-off part of the layout
  HWND lastFocus_ = nullptr;
  bool isMain_ = false;
};
