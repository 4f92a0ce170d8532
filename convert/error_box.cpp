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

}  // namespace

void DeriveApplicationTitle() {
  QCoreApplication::setApplicationName(QString::fromStdString(ApplicationTitle(ExecutablePath())));
}

void ShowFailure(const Exception& failure) {
  CancelMouseModes();
  const QPointer<QWidget> focus = QApplication::focusWidget();
  // Shown over the active window, so on that window's monitor.
  ShowStopBox(QCoreApplication::applicationName(), FailureBoxText(failure.Message()), QApplication::activeWindow());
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
