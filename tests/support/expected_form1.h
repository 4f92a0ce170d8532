// The main window as its user meets it, written down apart from the stored
// layout that makes it: each control's name, kind, place and size, its
// initial text and the name a screen reader gives it. The stored layout's
// test and each front end's window tests hold what they see to it.
//
//   expected_form1::kControls[21] is Edit1 at 16,24, 105x21, "100", named "h1 (км)"
#pragma once

#include "ui/layout.h"

namespace expected_form1 {

struct TExpectedControl {
  const char* name;
  TControlKind kind;
  int left;
  int top;
  int width;           // 0: sized to its caption
  int height;          // 0: sized to its caption
  const char* text;    // nullptr: free
  const char* spoken;  // the caption that names it; nullptr: its own text
};

// The window itself: where its frame opens on a screen with room, the size
// of its client area, and its title.
struct TExpectedWindow {
  int left;
  int top;
  int clientWidth;
  int clientHeight;
  const char* caption;
};
inline constexpr TExpectedWindow kWindow{65, 105, 675, 418, "Ведрикс  !!!!!!!!"};

// In the order in which the window creates them.
inline constexpr TExpectedControl kControls[] = {
    {"Label1", ckLabel, 128, 24, 0, 0, "h1 (км)", nullptr},
    {"Label2", ckLabel, 128, 48, 0, 0, "h2 (км)", nullptr},
    {"Label3", ckLabel, 128, 72, 0, 0, "R планеты (км)", nullptr},
    {"Label4", ckLabel, 128, 96, 0, 0, "mu планеты (км3/с2)", nullptr},
    {"Label5", ckLabel, 128, 184, 0, 0, "dV1  (м/c)", nullptr},
    {"Label6", ckLabel, 128, 208, 0, 0, "dV2  (м/c)", nullptr},
    {"Label7", ckLabel, 128, 120, 0, 0, "Круговая скорость для h1+R планеты (м/c)", nullptr},
    {"Label8", ckLabel, 128, 144, 0, 0, "Круговая скорость для h2+R планеты (м/c)", nullptr},
    {"Label9", ckLabel, 128, 232, 0, 0, "dVsum  (м/с)", nullptr},
    {"Label10", ckLabel, 312, 184, 0, 0, "Время перелета (с)", nullptr},
    {"Label11", ckLabel, 312, 208, 0, 0, "Время перелета (ч)", nullptr},
    {"Label12", ckLabel, 312, 232, 0, 0, "Время перелета (суток)", nullptr},
    {"Label13", ckLabel, 480, 272, 0, 0, nullptr, nullptr},
    {"Label14", ckLabel, 312, 24, 0, 0, "i1 (угол наклона,град)", nullptr},
    {"Label16", ckLabel, 312, 48, 0, 0, "i2 (угол наклона, град)", nullptr},
    {"Label15", ckLabel, 128, 280, 0, 0, "dVп  (м/с) - Скорость для поворота плоскости орбиты.", nullptr},
    {"Label17", ckLabel, 128, 304, 0, 0, "dVsum`  (м/с)", nullptr},
    {"Label18", ckLabel, 200, 336, 0, 0, "Массовый анализ (задайте скорость истечения) ", nullptr},
    {"Label19", ckLabel, 320, 360, 0, 0, "Cкорость истечения  (м/с)", nullptr},
    {"Label20", ckLabel, 320, 384, 0, 0, "Количество топлива (% от общей массы)", nullptr},
    {"Label21", ckLabel, 544, 336, 0, 0, "Версия 1.2 b", nullptr},
    {"Edit1", ckEdit, 16, 24, 105, 21, "100", "h1 (км)"},
    {"Edit2", ckEdit, 16, 48, 105, 21, "200", "h2 (км)"},
    {"RadioButton1", ckRadioButton, 496, 64, 113, 17, "Земля", nullptr},
    {"RadioButton2", ckRadioButton, 496, 96, 113, 17, "Юпитер", nullptr},
    {"RadioButton3", ckRadioButton, 496, 80, 113, 17, "Марс", nullptr},
    {"RadioButton4", ckRadioButton, 496, 112, 113, 17, "Сатурн", nullptr},
    {"Edit3", ckEdit, 16, 72, 105, 21, "", "R планеты (км)"},
    {"Edit4", ckEdit, 16, 96, 105, 21, "", "mu планеты (км3/с2)"},
    {"Edit5", ckEdit, 16, 184, 105, 21, "", "dV1  (м/c)"},
    {"Edit6", ckEdit, 16, 208, 105, 21, "", "dV2  (м/c)"},
    {"Edit7", ckEdit, 16, 120, 105, 21, "", "Круговая скорость для h1+R планеты (м/c)"},
    {"Edit8", ckEdit, 16, 144, 105, 21, "", "Круговая скорость для h2+R планеты (м/c)"},
    {"Button1", ckButton, 536, 296, 81, 25, "Считать", nullptr},
    {"Edit9", ckEdit, 16, 232, 105, 21, "", "dVsum  (м/с)"},
    {"RadioButton5", ckRadioButton, 495, 48, 113, 17, "Венера", nullptr},
    {"RadioButton6", ckRadioButton, 495, 32, 113, 17, "Меркурий", nullptr},
    {"RadioButton7", ckRadioButton, 496, 128, 113, 17, "Уран", nullptr},
    {"RadioButton8", ckRadioButton, 496, 144, 113, 17, "Нептун", nullptr},
    {"RadioButton9", ckRadioButton, 496, 160, 113, 17, "Плутон", nullptr},
    {"RadioButton10", ckRadioButton, 560, 64, 56, 17, "Луна", nullptr},
    {"Edit10", ckEdit, 200, 184, 105, 21, "", "Время перелета (с)"},
    {"Edit11", ckEdit, 200, 208, 105, 21, "", "Время перелета (ч)"},
    {"Edit12", ckEdit, 200, 232, 105, 21, "", "Время перелета (суток)"},
    {"Edit13", ckEdit, 200, 24, 105, 21, "52", "i1 (угол наклона,град)"},
    {"Edit14", ckEdit, 200, 48, 105, 21, "52", "i2 (угол наклона, град)"},
    {"Edit15", ckEdit, 16, 280, 105, 21, "", "dVп  (м/с) - Скорость для поворота плоскости орбиты."},
    {"Edit16", ckEdit, 16, 304, 105, 21, "", "dVsum`  (м/с)"},
    {"Edit17", ckEdit, 208, 360, 105, 21, "3300", "Cкорость истечения  (м/с)"},
    {"Edit18", ckEdit, 208, 384, 105, 21, "", "Количество топлива (% от общей массы)"},
};

}  // namespace expected_form1
