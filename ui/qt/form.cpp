#include "ui/qt/form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>
#include <exception>
#include <utility>

#include "convert/arithmetic.h"
#include "convert/error_box.h"
#include "ui/qt/form_accessible.h"

namespace {

// The layout was drawn in "MS Sans Serif" at 8 points on 96 pixels per inch,
// characters 11 pixels high. Liberation Sans at the same pixel height keeps
// every caption inside the room the coordinates leave it.
QFont FormFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// The layout's frame where it fits the available area of its screen;
// otherwise the nearest frame inside that area, no larger than the layout's.
QRect FrameOnScreen(QRect frame) {
  QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return frame;
  const QRect area = screen->availableGeometry();
  if (area.contains(frame)) return frame;
  frame.setSize(frame.size().boundedTo(area.size()));
  frame.moveTo(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()),
               std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height()));
  return frame;
}

}  // namespace

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent) {
  setFocusPolicy(Qt::ClickFocus);
  connect(this, &QAbstractButton::toggled, this,
          [this](bool checked) { setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); });
}

bool TRadioButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  setDefault(false);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (!OnClick) return;
    // The handling of one window message ends here: whatever the handler
    // lets through is reported and the loop goes on.
    try {
      OnClick(this);
    } catch (const Exception& failure) {
      ShowFailure(failure);
    } catch (const std::exception& failure) {
      ShowFailure(Exception(failure.what()));
    }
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
  static const bool accessibleAsWindow = (QAccessible::installFactory(FormAccessible), true);
  (void)accessibleAsWindow;
  const TStoredFrame& stored = layout_.Frame;
  setWindowTitle(QString::fromUtf8(stored.Caption));
  setFont(FormFont());
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);  // the window itself is no stop of the focus order
  setBackgroundRole(QPalette::Button);  // the colour of button faces
  viewport()->setBackgroundRole(QPalette::Button);
  client_->setBackgroundRole(QPalette::Button);
  client_->setAutoFillBackground(true);
  setWidget(client_);
  const QRect frame = FrameOnScreen({stored.Left, stored.Top, stored.Width, stored.Height});
  move(frame.topLeft());
  resize(frame.width() - 2 * TStoredFrame::kFrameBorder,
         frame.height() - TStoredFrame::kTitleBar - 2 * TStoredFrame::kFrameBorder);

  std::vector<std::pair<int, QWidget*>> tabOrder;
  for (const TLaidOutControl& control : layout_.Controls) {
    controls_.push_back(Create(control));
    if (control.TabOrder >= 0) tabOrder.emplace_back(control.TabOrder, controls_.back());
  }
  for (const TFieldCaption& caption : layout_.Captions)
    Find<TLabel>(caption.Label)->setBuddy(Control(LaidOutControl(layout_, caption.Field)));
  if (layout_.CheckedButton != nullptr) Find<TRadioButton>(layout_.CheckedButton)->setChecked(true);

  // The scroll range is the extent of the controls.
  const QRect extent = client_->childrenRect();
  client_->resize(extent.right() + 1, extent.bottom() + 1);
  std::stable_sort(tabOrder.begin(), tabOrder.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
  if (!tabOrder.empty()) tabOrder.front().second->setFocus();
}

QWidget* TForm::Create(const TLaidOutControl& control) {
  const QString text = QString::fromUtf8(control.Text);
  QWidget* widget = nullptr;
  switch (control.Kind) {
    case ckLabel: {
      auto* label = new TLabel(client_);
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
      widget = button;
      break;
    }
    case ckButton: {
      auto* button = new TButton(client_);
      button->setText(text);
      button->OnClick = [this, &control](QObject*) { ButtonClick(control); };
      widget = button;
      break;
    }
  }
  widget->setObjectName(QString::fromLatin1(control.Name));
  if (control.Width == 0 && control.Height == 0) {
    widget->move(control.Left, control.Top);
    widget->adjustSize();
  } else {
    widget->setGeometry(control.Left, control.Top, control.Width, control.Height);
  }
  return widget;
}

QWidget* TForm::Control(const TLaidOutControl& control) const {
  return controls_[static_cast<std::size_t>(&control - layout_.Controls.data())];
}

void TForm::GroupForScreenReaders(const char* name, std::vector<TRadioButton*> buttons) {
  new TScreenReaderGroup(client_, QString::fromUtf8(name), std::move(buttons));
}
