#include "ui/qt/startup.h"

// Whatever the command line holds is ignored (see TApplication).
int main() {
  TApplication application;
  return RunForms(application, Form1, Form2);
}
