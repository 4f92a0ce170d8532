// The yardstick for the program's start-up: a bare Qt Widgets window with the
// same fifty controls at the same places (the stored layout, read as data), in
// the same font, and no logic at all. bench/startup.py starts it side by side
// with build/gcc/ui/manevr.
//
// It takes no arguments and exits with 0 when its window is closed.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "ui/layout.h"

namespace {

void Add(QWidget& window, const TLaidOutControl& c) {
  const QString text = QString::fromUtf8(c.Text);
  QWidget* widget = nullptr;
  switch (c.Kind) {
    case ckEdit: widget = new QLineEdit(text, &window); break;
    case ckRadioButton: widget = new QRadioButton(text, &window); break;
    case ckButton: widget = new QPushButton(text, &window); break;
    case ckLabel: {
      auto* label = new QLabel(text, &window);
      label->move(c.Left, c.Top);
      label->adjustSize();
      return;
    }
  }
  widget->setGeometry(c.Left, c.Top, c.Width, c.Height);
}

}  // namespace

int main(int argc, char** argv) {
  int qtArgc = 1;
  char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("manevr_baseline_window"), nullptr};
  QApplication application(qtArgc, qtArgv);

  QWidget window;
  window.setWindowTitle(QString::fromUtf8(kForm1.Frame.Caption));
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  font.setStyleHint(QFont::SansSerif);
  window.setFont(font);
  for (const TLaidOutControl& control : kForm1.Controls) Add(window, control);
  window.move(kForm1.Frame.Left, kForm1.Frame.Top);
  window.resize(kForm1.Frame.ClientWidth(), kForm1.Frame.ClientHeight());
  window.show();
  return application.exec();
}
