#include "convert/error_box.h"

#include <dlfcn.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "convert/error_text.h"

namespace {

// Written with '/' on every system.
std::string ExecutablePath() { return QCoreApplication::applicationFilePath().toStdString(); }

// A press-and-drag or an open popup would otherwise keep the mouse while the
// box is up.
void CancelMouseModes() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  while (QWidget* popup = QApplication::activePopupWidget()) {
    if (!popup->close()) break;
  }
}

// The stop box, kept within the available area of its screen. A message too
// long for that area is shown with its middle elided ("…"), as much of its
// start and end as fit; Ctrl+C copies the whole message.
class TStopBox : public QMessageBox {
 public:
  // The text is set once the box is shown (FitTheScreen): a long one would
  // be measured in vain on the way.
  TStopBox(const QString& caption, const QString& message, QWidget* over)
      : QMessageBox(QMessageBox::Critical, caption, QString(), QMessageBox::Ok, over), message_(message) {
    setTextFormat(Qt::PlainText);  // a quoted field text is never markup
    setWindowModality(Qt::ApplicationModal);
    // A screen reader names the picture as a sighted user reads it.
    if (auto* icon = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
      icon->setAccessibleName(QString::fromUtf8(kStopIconName));
  }

 protected:
  void showEvent(QShowEvent* event) override {
    // Visible from here on, so each text sizes the box; it is placed after.
    FitTheScreen();
    QMessageBox::showEvent(event);
  }

  // Ctrl+C copies the box as the message boxes of Windows copy theirs, with
  // the whole message.
  void keyPressEvent(QKeyEvent* event) override {
    if (!event->matches(QKeySequence::Copy)) {
      QMessageBox::keyPressEvent(event);
      return;
    }
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(CopiedBoxText(windowTitle().toStdString(), message_.toStdString())));
  }

 private:
  // The screen that the box is placed on, as the dialog places it.
  QScreen* PlacingScreen() const {
    if (const QWidget* owner = parentWidget()) return owner->window()->screen();
    if (QGuiApplication::screens().size() > 1) {
      if (QScreen* under = QGuiApplication::screenAt(QCursor::pos())) return under;
    }
    return screen();
  }

  // The window frame around the box: that of the application's windows on
  // screen, or what the dialog assumes where none has one yet.
  static QSize FrameExtra() {
    int side = 0;
    int top = 0;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible()) continue;
      side = std::max(side, window->geometry().x() - window->x());
      top = std::max(top, window->geometry().y() - window->y());
    }
    if (side == 0 || top == 0 || side >= 10 || top >= 40) {
      side = 10;
      top = 40;
    }
    return {2 * side, top + side};
  }

  // The size of a text wrapped at blanks into lines of the given width,
  // counted no further down than `limit`; wider than the width if a word is.
  static QSizeF WrappedSize(const QString& text, const QFont& font, int width, qreal limit) {
    QTextLayout lines(text, font);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WordWrap);
    lines.setTextOption(wrapping);
    QSizeF size(0, 0);
    lines.beginLayout();
    for (QTextLine line = lines.createLine(); line.isValid() && size.height() <= limit; line = lines.createLine()) {
      line.setLineWidth(width);
      size = {std::max(size.width(), line.naturalTextWidth()), size.height() + line.height()};
    }
    lines.endLayout();
    return size;
  }

  bool Fits(const QSize& room) const {
    if (width() > room.width() || height() > room.height()) return false;
    const auto* label = findChild<const QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr || !label->wordWrap()) return true;  // one line, and the box sized to it
    // Wrapped at blanks as the label wraps it: no word wider than the label,
    // no line below it. (The box's own fall-back of wrapping anywhere does
    // not last through the label's next layout.)
    const QRect area = label->contentsRect();
    const QSizeF text = WrappedSize(label->text(), label->font(), area.width(), area.height() + 1);
    return text.width() <= area.width() && text.height() <= area.height() + 1;
  }

  // The message with its middle replaced by "…", keeping `kept` characters
  // of each end, cut between characters as a reader sees them.
  QString Elided(qsizetype kept) {
    if (!boundaries_.isValid()) boundaries_ = QTextBoundaryFinder(QTextBoundaryFinder::Grapheme, message_);
    boundaries_.setPosition(kept);
    if (!boundaries_.isAtBoundary()) boundaries_.toPreviousBoundary();
    const qsizetype head = std::max<qsizetype>(boundaries_.position(), 0);
    boundaries_.setPosition(message_.size() - kept);
    if (!boundaries_.isAtBoundary()) boundaries_.toNextBoundary();
    const qsizetype tail = std::max<qsizetype>(boundaries_.position(), head);
    return message_.left(head) + QChar(0x2026) + message_.mid(tail);
  }

  void FitTheScreen() {
    QScreen* screen = PlacingScreen();
    if (screen == nullptr) {
      setText(message_);
      return;
    }
    const QSize room = screen->availableGeometry().size() - FrameExtra();
    const std::size_t kept = FittingEnds(static_cast<std::size_t>(message_.size()), [&](std::size_t ends) {
      if (ends != kWholeMessage) {
        setText(Elided(static_cast<qsizetype>(ends)));
        return Fits(room);
      }
      // Laid out in lines as wide as the whole room, a text still taller
      // than the room cannot fit; the box need not measure it.
      if (WrappedSize(message_, font(), room.width(), room.height()).height() > room.height()) return false;
      setText(message_);
      return Fits(room);
    });
    if (kept != kWholeMessage) setText(Elided(static_cast<qsizetype>(kept)));
  }

  const QString message_;
  QTextBoundaryFinder boundaries_;
};

void ShowStopBox(const QString& caption, const std::string& text, QWidget* over) {
  TStopBox box(caption, QString::fromStdString(text), over);
  box.exec();
}

std::uintptr_t OffsetInModule(const void* address) {
  Dl_info module{};
  if (dladdr(address, &module) == 0 || module.dli_fbase == nullptr) return reinterpret_cast<std::uintptr_t>(address);
  return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module.dli_fbase);
}

// The box stands over the active window, so on that window's monitor. When
// none of the application's windows is active (a screen reader pressed the
// button, or no window manager hands out activation) it stands over the
// first window on screen, the main window, rather than anywhere.
QWidget* BoxOwner() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && !window->isMinimized() && window->windowType() == Qt::Window) return window;
  }
  return nullptr;
}

}  // namespace

void DeriveApplicationTitle() {
  QCoreApplication::setApplicationName(
      QString::fromStdString(ApplicationTitle(ExecutablePath(), kPosixPathSeparators)));
}

void ShowFailure(const Exception& failure) {
  CancelMouseModes();
  const QPointer<QWidget> focus = QApplication::focusWidget();
  ShowStopBox(QCoreApplication::applicationName(), FailureBoxText(failure.Message()), BoxOwner());
  if (focus) {
    focus->activateWindow();
    focus->setFocus(Qt::OtherFocusReason);
  }
}

__attribute__((noinline)) void ShowFatalFailure(const std::exception& failure) {
  const std::uintptr_t place = OffsetInModule(__builtin_return_address(0));
  ShowStopBox(QString::fromLatin1(kFatalFailureCaption),
              FatalBoxText(failure, ExecutablePath(), kPosixPathSeparators, place), nullptr);
  std::exit(1);
}
