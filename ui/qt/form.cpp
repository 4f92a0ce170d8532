/*
 * Turns a stored layout into a scrolling Qt window and serves the texts and checked states of its
 * controls. The TForm constructor makes one widget per stored control through Create, then links
 * the captions, checks the starting button, sizes the client area and sets the focus order.
 * controls_ runs parallel to layout_.Controls, so a stored index leads to its widget. Presses and
 * arrow keys come back through the callbacks that Create installs, to PressButton and
 * MoveAmongRadioButtons.
 */
#include "ui/qt/form.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <string>
#include <utility>
#include <vector>

#include "ui/front_end.h"
#include "ui/qt/form_accessible.h"

namespace {

// The layout was drawn in "MS Sans Serif" at 8 points on 96 pixels per inch,
// characters 11 pixels high. Liberation Sans at the same pixel height keeps
// every caption inside the room the coordinates leave it.
QFont FormFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  // Set in pixels, not points, so that the height does not follow the screen's logical DPI while
  // the stored coordinates stay fixed.
  font.setPixelSize(11);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// The layout's frame inside the available area of its screen (FrameInside).
QRect FrameOnScreen(const QRect& frame) {
  QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
  // The frame's corner may lie on no screen; the primary one is then used, and without any screen
  // the stored frame is kept.
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return frame;
  const QRect area = screen->availableGeometry();
  const TScreenRect inside = FrameInside({frame.x(), frame.y(), frame.width(), frame.height()},
                                         {area.x(), area.y(), area.width(), area.height()});
  return {inside.Left, inside.Top, inside.Width, inside.Height};
}

constexpr std::pair<int, TArrowKey> kArrowKeys[] = {
    {Qt::Key_Left, akLeft}, {Qt::Key_Up, akUp}, {Qt::Key_Right, akRight}, {Qt::Key_Down, akDown}};

}  // namespace

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent) {
  setFocusPolicy(Qt::ClickFocus);
  // Connected before the form checks its starting button, so that this setChecked already makes
  // the button a Tab stop.
  connect(this, &QAbstractButton::toggled, this,
          [this](bool checked) { setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); });
}

bool TRadioButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void TRadioButton::keyPressEvent(QKeyEvent* event) {
  for (const auto& [key, arrow] : kArrowKeys) {
    if (event->key() == key && OnArrow) {
      OnArrow(arrow);
      return;
    }
  }
  QRadioButton::keyPressEvent(event);
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  setDefault(false);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (OnClick) OnClick(this);
  });
}

void TButton::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

TForm::TForm(const TStoredForm& layout) : layout_(layout), client_(new QWidget) {
  // A static initialiser runs once however many forms are built, so the factory is installed a
  // single time, before the first control exists.
  static const bool accessibleAsWindow = (QAccessible::installFactory(FormAccessible), true);
  (void)accessibleAsWindow;
  const TStoredFrame& stored = layout_.Frame;
  setWindowTitle(QString::fromUtf8(stored.Caption));
  setFont(FormFont());
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);          // the window itself is no stop of the focus order
  setBackgroundRole(QPalette::Button);  // the colour of button faces
  viewport()->setBackgroundRole(QPalette::Button);
  client_->setBackgroundRole(QPalette::Button);
  client_->setAutoFillBackground(true);
  setWidget(client_);
  const QRect frame = FrameOnScreen({stored.Left, stored.Top, stored.Width, stored.Height});
  move(frame.topLeft());
  // The stored size is that of the outer frame, while resize() sets the inside: two borders come
  // off the width, two borders and the title bar off the height.
  resize(frame.width() - 2 * TStoredFrame::kFrameBorder,
         frame.height() - TStoredFrame::kTitleBar - 2 * TStoredFrame::kFrameBorder);

  for (const TLaidOutControl& control : layout_.Controls) controls_.push_back(Create(control));
  // Runs after all controls exist, since a caption's field may be stored behind its label.
  for (const TFieldCaption& caption : layout_.Captions)
    Find<TLabel>(caption.Label)->setBuddy(Control(LaidOutControl(layout_, caption.Field)));
  if (layout_.CheckedButton != nullptr) Find<TRadioButton>(layout_.CheckedButton)->setChecked(true);

  // The scroll range is the extent of the controls.
  const QRect extent = client_->childrenRect();
  // QRect::right() is left + width - 1, hence the + 1: a control at 200 that is 75 wide has
  // right() 274 and needs a client area 275 wide.
  client_->resize(extent.right() + 1, extent.bottom() + 1);
  const std::vector<std::size_t> tabOrder = TabOrder(layout_);
  // Each call puts the second widget behind the first, so the pairs are chained from front to
  // back.
  for (std::size_t i = 1; i < tabOrder.size(); ++i)
    QWidget::setTabOrder(controls_[tabOrder[i - 1]], controls_[tabOrder[i]]);
  if (!tabOrder.empty()) controls_[tabOrder.front()]->setFocus();

  // Nothing on screen changes: only screen readers see the group.
  if (layout_.RadioGroup != nullptr) {
    std::vector<TRadioButton*> buttons;
    // The cast is unchecked: RadioGroupOrder has to yield indexes of radio buttons only.
    for (const std::size_t index : RadioGroupOrder(layout_))
      buttons.push_back(static_cast<TRadioButton*>(controls_[index]));
    // Owned by client_ as its QObject parent, so the pointer is not kept here.
    new TScreenReaderGroup(client_, QString::fromUtf8(layout_.RadioGroup), std::move(buttons));
  }
}

// Makes the widget of one stored control as a child of client_, which owns it. A new kind needs
// its own case, because the lines after the switch use widget unconditionally.
QWidget* TForm::Create(const TLaidOutControl& control) {
  const QString text = QString::fromUtf8(control.Text);
  QWidget* widget = nullptr;
  switch (control.Kind) {
    case ckLabel: {
      auto* label = new TLabel(client_);
      // Keeps a caption that looks like markup from being shown as rich text.
      label->setTextFormat(Qt::PlainText);
      label->setText(text);
      widget = label;
      break;
    }
    case ckEdit: {
      auto* edit = new TEdit(client_);
      edit->setText(text);
      widget = edit;
      break;
    }
    case ckRadioButton: {
      auto* button = new TRadioButton(client_);
      button->setText(text);
      // The callback holds a reference into layout_.Controls, so Create must be given the form's
      // own element, never a temporary copy.
      button->OnArrow = [this, &control](TArrowKey key) { MoveAmongRadioButtons(control, key); };
      widget = button;
      break;
    }
    case ckButton: {
      auto* button = new TButton(client_);
      button->setText(text);
      button->OnClick = [this, &control](QObject*) { PressButton(*this, control); };
      widget = button;
      break;
    }
  }
  widget->setObjectName(QString::fromLatin1(control.Name));
  // adjustSize() works from the text and font, so the text has to be set before this; the stored
  // width and height go unused here.
  if (control.SizedToCaption()) {
    widget->move(control.Left, control.Top);
    widget->adjustSize();
  } else {
    widget->setGeometry(control.Left, control.Top, control.Width, control.Height);
  }
  return widget;
}

QWidget* TForm::Control(const TLaidOutControl& control) const { return controls_[StoredIndex(layout_, control)]; }

void TForm::MoveAmongRadioButtons(const TLaidOutControl& from, TArrowKey key) {
  auto* to = static_cast<TRadioButton*>(controls_[RadioButtonAfterArrow(layout_, StoredIndex(layout_, from), key)]);
  // The buttons share one parent and are exclusive, so this also unchecks the previous one, and
  // the toggled handlers move the Tab stop along.
  to->setChecked(true);
  to->setFocus(key == akLeft || key == akUp ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

namespace {

// A text in UTF-8 for the core, a lone surrogate (which UTF-8 cannot hold)
// as U+FFFD, as the Windows and the page's front ends write it:
// QString::toUtf8 would write '?', and the same field would then give
// another box on this desktop.
std::string Utf8(QString text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    // U+1F600, held as D83D DE00, is stepped over as a pair; a D83D followed by A fails this test
    // and becomes U+FFFD, and A is then read by itself.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
    } else if (text[i].isSurrogate()) {
      text[i] = QChar::ReplacementCharacter;
    }
  }
  return text.toStdString();
}

}  // namespace

std::string TForm::Text(const TLaidOutControl& control) const {
  const QWidget* widget = Control(control);
  if (const auto* edit = qobject_cast<const TEdit*>(widget)) return Utf8(edit->text());
  if (const auto* label = qobject_cast<const TLabel*>(widget)) return Utf8(label->text());
  // Create makes only edits, labels and two kinds of button, so what is left here is a button.
  return Utf8(qobject_cast<const QAbstractButton*>(widget)->text());
}

void TForm::SetText(const TLaidOutControl& control, const std::string& text) {
  QWidget* widget = Control(control);
  const QString value = QString::fromStdString(text);
  if (auto* edit = qobject_cast<TEdit*>(widget)) {
    edit->setText(value);
  } else if (auto* label = qobject_cast<TLabel*>(widget)) {
    label->setText(value);
  } else {
    qobject_cast<QAbstractButton*>(widget)->setText(value);
  }
}

bool TForm::Checked(const TLaidOutControl& control) const {
  const auto* button = qobject_cast<const QRadioButton*>(Control(control));
  // A control that is no radio button counts as unchecked.
  return button != nullptr && button->isChecked();
}
