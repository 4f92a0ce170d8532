// Windows built from a stored layout: a form is a top-level window whose
// controls sit at fixed pixel positions on its client area, at 96 pixels per
// inch, in the window's font. Resizing the window neither moves nor stretches
// them; a window smaller than the layout scrolls.
//
//   TForm form({65, 105, 683, 445, "Caption"});      // outer frame on screen
//   TEdit* edit = form.AddEdit({"Edit1", 16, 24, 105, 21, 0}, "100");
//   ...
//   form.EndLayout();   // scroll range and focus order from what was added
//
// Controls are created in stored order, so a later one lies on top of an
// earlier one where they overlap. The focus order follows the tab order
// given to each control, not the order of creation.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <functional>
#include <utility>
#include <vector>

using TEdit = QLineEdit;
using TLabel = QLabel;

// A body button: radio buttons on one form form one exclusive group, and only
// the checked one is a stop of the focus order. Its whole rectangle takes the
// click, not only the circle and the caption; where a later button lies over
// it, that one is on top and takes it.
class TRadioButton : public QRadioButton {
 public:
  explicit TRadioButton(QWidget* parent);

 protected:
  bool hitButton(const QPoint& pos) const override;
};

// A push button that runs OnClick when clicked, or pressed with Space or
// Enter while it has the focus. It is never a default button, so Enter typed
// elsewhere does not press it. A failure that OnClick lets through ends with
// the handling of the click: it is shown in the error box and dropped.
class TButton : public QPushButton {
 public:
  explicit TButton(QWidget* parent);
  std::function<void(QObject* sender)> OnClick;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Window properties of a stored layout. Left, Top, Width and Height are the
// outer frame, title bar included, in screen pixels. Where that frame does not
// fit the available area of its screen (a small screen, or a large scale
// factor), the window opens inside the area, moved and shrunk as far as
// needed, and scrolls.
struct TFormLayout {
  int Left;
  int Top;
  int Width;
  int Height;
  const char* Caption;
};

// Where a control of the layout goes, relative to the client area.
struct TControlPlace {
  const char* Name;
  int Left;
  int Top;
  int Width;
  int Height;
  int TabOrder;
};

class TForm : public QScrollArea {
 public:
  explicit TForm(const TFormLayout& layout);

  // The frame of the layout's home platform: what Width and Height add to the
  // client area.
  static constexpr int kFrameBorder = 4;
  static constexpr int kTitleBar = 19;

  TEdit* AddEdit(const TControlPlace& place, const char* text);
  // Labels take no focus and size themselves to their caption.
  TLabel* AddLabel(const char* name, int left, int top, const char* caption);
  TRadioButton* AddRadioButton(const TControlPlace& place, const char* caption);
  TButton* AddButton(const TControlPlace& place, const char* caption);
  // Radio buttons that a screen reader presents as one named group, in the
  // order they stand on screen; nothing on screen changes.
  void GroupForScreenReaders(const char* name, std::vector<TRadioButton*> buttons);
  // After the last control: the scroll range becomes the extent of the
  // controls and the focus order their tab order.
  void EndLayout();

 private:
  template <class Control>
  Control* Place(Control* control, const TControlPlace& place, const char* text);

  QWidget* client_;
  std::vector<std::pair<int, QWidget*>> tabOrder_;
};
