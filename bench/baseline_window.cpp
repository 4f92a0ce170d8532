// The yardstick for the program's start-up: a bare Qt Widgets window with the
// same fifty controls at the same places, in the same font, and no logic at
// all. bench/startup.py starts it side by side with build/gcc/ui/manevr.
//
// It takes no arguments and exits with 0 when its window is closed.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace {

enum class Kind { Edit, Label, Radio, Button };

struct Control {
  Kind kind;
  int left, top, width, height;
  const char* text;
};

// Labels size themselves to their caption, as the program's do.
constexpr Control kControls[] = {
    {Kind::Edit, 16, 24, 105, 21, "100"},
    {Kind::Edit, 16, 48, 105, 21, "200"},
    {Kind::Label, 128, 24, 0, 0, "h1 (км)"},
    {Kind::Label, 128, 48, 0, 0, "h2 (км)"},
    {Kind::Radio, 496, 64, 113, 17, "Земля"},
    {Kind::Radio, 496, 96, 113, 17, "Юпитер"},
    {Kind::Radio, 496, 80, 113, 17, "Марс"},
    {Kind::Radio, 496, 112, 113, 17, "Сатурн"},
    {Kind::Edit, 16, 72, 105, 21, ""},
    {Kind::Label, 128, 72, 0, 0, "R планеты (км)"},
    {Kind::Edit, 16, 96, 105, 21, ""},
    {Kind::Label, 128, 96, 0, 0, "mu планеты (км3/с2)"},
    {Kind::Edit, 16, 184, 105, 21, ""},
    {Kind::Edit, 16, 208, 105, 21, ""},
    {Kind::Label, 128, 184, 0, 0, "dV1  (м/c)"},
    {Kind::Label, 128, 208, 0, 0, "dV2  (м/c)"},
    {Kind::Label, 128, 120, 0, 0, "Круговая скорость для h1+R планеты (м/c)"},
    {Kind::Edit, 16, 120, 105, 21, ""},
    {Kind::Edit, 16, 144, 105, 21, ""},
    {Kind::Label, 128, 144, 0, 0, "Круговая скорость для h2+R планеты (м/c)"},
    {Kind::Button, 536, 296, 81, 25, "Считать"},
    {Kind::Edit, 16, 232, 105, 21, ""},
    {Kind::Label, 128, 232, 0, 0, "dVsum  (м/с)"},
    {Kind::Radio, 495, 48, 113, 17, "Венера"},
    {Kind::Radio, 495, 32, 113, 17, "Меркурий"},
    {Kind::Radio, 496, 128, 113, 17, "Уран"},
    {Kind::Radio, 496, 144, 113, 17, "Нептун"},
    {Kind::Radio, 496, 160, 113, 17, "Плутон"},
    {Kind::Radio, 560, 64, 56, 17, "Луна"},
    {Kind::Label, 312, 184, 0, 0, "Время перелета (с)"},
    {Kind::Edit, 200, 184, 105, 21, ""},
    {Kind::Label, 312, 208, 0, 0, "Время перелета (ч)"},
    {Kind::Edit, 200, 208, 105, 21, ""},
    {Kind::Label, 312, 232, 0, 0, "Время перелета (суток)"},
    {Kind::Edit, 200, 232, 105, 21, ""},
    {Kind::Label, 480, 272, 0, 0, "Baseline window"},
    {Kind::Label, 312, 24, 0, 0, "i1 (угол наклона,град)"},
    {Kind::Edit, 200, 24, 105, 21, "52"},
    {Kind::Edit, 200, 48, 105, 21, "52"},
    {Kind::Label, 312, 48, 0, 0, "i2 (угол наклона, град)"},
    {Kind::Label, 128, 280, 0, 0, "dVп  (м/с) - Скорость для поворота плоскости орбиты."},
    {Kind::Edit, 16, 280, 105, 21, ""},
    {Kind::Label, 128, 304, 0, 0, "dVsum`  (м/с)"},
    {Kind::Edit, 16, 304, 105, 21, ""},
    {Kind::Edit, 208, 360, 105, 21, "3300"},
    {Kind::Edit, 208, 384, 105, 21, ""},
    {Kind::Label, 200, 336, 0, 0, "Массовый анализ (задайте скорость истечения) "},
    {Kind::Label, 320, 360, 0, 0, "Cкорость истечения  (м/с)"},
    {Kind::Label, 320, 384, 0, 0, "Количество топлива (% от общей массы)"},
    {Kind::Label, 544, 336, 0, 0, "Версия 1.2 b"},
};
static_assert(std::size(kControls) == 50);

void Add(QWidget& window, const Control& c) {
  const QString text = QString::fromUtf8(c.text);
  QWidget* widget = nullptr;
  switch (c.kind) {
    case Kind::Edit: widget = new QLineEdit(text, &window); break;
    case Kind::Radio: widget = new QRadioButton(text, &window); break;
    case Kind::Button: widget = new QPushButton(text, &window); break;
    case Kind::Label: {
      auto* label = new QLabel(text, &window);
      label->move(c.left, c.top);
      label->adjustSize();
      return;
    }
  }
  widget->setGeometry(c.left, c.top, c.width, c.height);
}

}  // namespace

int main(int argc, char** argv) {
  int qtArgc = 1;
  char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("manevr_baseline_window"), nullptr};
  QApplication application(qtArgc, qtArgv);

  QWidget window;
  window.setWindowTitle(QString::fromUtf8("Ведрикс  !!!!!!!!"));
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  font.setStyleHint(QFont::SansSerif);
  window.setFont(font);
  for (const Control& control : kControls) Add(window, control);
  // 683 x 445 outside: a 4-pixel frame round a 19-pixel title bar.
  window.move(65, 105);
  window.resize(683 - 2 * 4, 445 - 19 - 2 * 4);
  window.show();
  return application.exec();
}
