/*
 * Makes the application object, then exits with what RunManevr returns.
 */
#include "ui/startup.h"

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  return RunManevr(application);
}
