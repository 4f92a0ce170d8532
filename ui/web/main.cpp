#include "ui/web/startup.h"

// The page calls into the module after main has returned, so the application
// object is no local of main.
int main() {
  static TApplication application;
  return RunForms(application, Form1, Form2);
}
