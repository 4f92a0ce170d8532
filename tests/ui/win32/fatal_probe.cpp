// Shows the two kinds of error box, as the program shows them, under an
// executable named ORBIT.CALC.exe: an ordinary box (caption "Orbit"), then
// the last-resort box, which ends the process with exit code 1. The window
// test reads both from outside and presses their OK.
#include "convert/error_box.h"
#include "ui/win32/application.h"

int main() {
  TApplication application;
  ShowFailure(EOverflow());
  ShowFatalFailure(EConvertError("'x' is not a valid floating point value"));
}
