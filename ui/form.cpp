#include "ui/form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>
#include <exception>

#include "convert/arithmetic.h"
#include "convert/error_box.h"
#include "ui/form_accessible.h"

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

TForm::TForm(const TFormLayout& layout) : client_(new QWidget) {
  static const bool accessibleAsWindow = (QAccessible::installFactory(FormAccessible), true);
  (void)accessibleAsWindow;
  setWindowTitle(QString::fromUtf8(layout.Caption));
  setFont(FormFont());
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);  // the window itself is no stop of the focus order
  setBackgroundRole(QPalette::Button);  // the colour of button faces
  viewport()->setBackgroundRole(QPalette::Button);
  client_->setBackgroundRole(QPalette::Button);
  client_->setAutoFillBackground(true);
  setWidget(client_);
  const QRect frame = FrameOnScreen({layout.Left, layout.Top, layout.Width, layout.Height});
  move(frame.topLeft());
  resize(frame.width() - 2 * kFrameBorder, frame.height() - kTitleBar - 2 * kFrameBorder);
}

template <class Control>
Control* TForm::Place(Control* control, const TControlPlace& place, const char* text) {
  control->setObjectName(QString::fromLatin1(place.Name));
  control->setText(QString::fromUtf8(text));
  control->setGeometry(place.Left, place.Top, place.Width, place.Height);
  tabOrder_.emplace_back(place.TabOrder, control);
  return control;
}

TEdit* TForm::AddEdit(const TControlPlace& place, const char* text) {
  return Place(new TEdit(client_), place, text);
}

TRadioButton* TForm::AddRadioButton(const TControlPlace& place, const char* caption) {
  return Place(new TRadioButton(client_), place, caption);
}

TButton* TForm::AddButton(const TControlPlace& place, const char* caption) {
  return Place(new TButton(client_), place, caption);
}

TLabel* TForm::AddLabel(const char* name, int left, int top, const char* caption) {
  auto* label = new TLabel(client_);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setText(QString::fromUtf8(caption));
  label->move(left, top);
  label->adjustSize();
  return label;
}

void TForm::GroupForScreenReaders(const char* name, std::vector<TRadioButton*> buttons) {
  new TScreenReaderGroup(client_, QString::fromUtf8(name), std::move(buttons));
}

void TForm::EndLayout() {
  const QRect extent = client_->childrenRect();
  client_->resize(extent.right() + 1, extent.bottom() + 1);

  std::stable_sort(tabOrder_.begin(), tabOrder_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < tabOrder_.size(); ++i) QWidget::setTabOrder(tabOrder_[i - 1].second, tabOrder_[i].second);
  if (!tabOrder_.empty()) tabOrder_.front().second->setFocus();
  tabOrder_.clear();
}
