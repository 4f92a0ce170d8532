#include "convert/error_box.h"

#include <dlfcn.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <cstdint>
#include <cstdlib>

#include "convert/error_text.h"

namespace {

std::string ExecutablePath() { return QCoreApplication::applicationFilePath().toStdString(); }

// A press-and-drag or an open popup would otherwise keep the mouse while the
// box is up.
void CancelMouseModes() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  while (QWidget* popup = QApplication::activePopupWidget()) {
    if (!popup->close()) break;
  }
}

void ShowStopBox(const QString& caption, const std::string& text, QWidget* over) {
  QMessageBox box(QMessageBox::Critical, caption, QString::fromStdString(text), QMessageBox::Ok, over);
  box.setTextFormat(Qt::PlainText);  // a quoted field text is never markup
  box.setWindowModality(Qt::ApplicationModal);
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
  QCoreApplication::setApplicationName(QString::fromStdString(ApplicationTitle(ExecutablePath())));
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

__attribute__((noinline)) void ShowFatalFailure(const Exception& failure) {
  const std::uintptr_t place = OffsetInModule(__builtin_return_address(0));
  const std::string path = ExecutablePath();
  ShowStopBox(QString::fromLatin1(kFatalFailureCaption),
              FatalFailureText(failure.ClassName(), ModuleFileName(path), place, failure.Message()), nullptr);
  std::exit(1);
}
