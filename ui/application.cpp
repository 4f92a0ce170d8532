#include "ui/application.h"

#include <QEvent>
#include <QIcon>
#include <QPixmap>

#include "convert/arithmetic.h"
#include "convert/error_box.h"
#include "convert/fixed4.h"

namespace {
#include "ui/MAINICON.xpm"
}  // namespace

TApplication::TApplication() : QApplication(argc_, argv_) {
  // After the toolkit's own start, so that nothing it loads changes the mode.
  ResetArithmetic();
  ReadDecimalPointChar();
  DeriveApplicationTitle();
  setWindowIcon(QIcon(QPixmap(MAINICON)));
  // Binds the windows to manevr.desktop where the desktop asks for it.
  setDesktopFileName(QStringLiteral("manevr"));
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  if (forms_.empty()) form->installEventFilter(this);
  forms_.push_back(std::move(form));
}

int TApplication::Run() {
  if (TForm* main = MainForm()) main->show();
  return exec();
}

bool TApplication::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) ReadDecimalPointChar();
  return QApplication::event(event);
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close && watched == MainForm()) quit();
  return QApplication::eventFilter(watched, event);
}
