#include "ui/win32/startup.h"

// The command line is ignored; the show command comes from STARTUPINFO.
int main() {
  TApplication application;
  return RunForms(application, Form1, Form2);
}
