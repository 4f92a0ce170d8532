// The main of the window tests that run in one application object, on Qt's
// offscreen display unless QT_QPA_PLATFORM names another.
#include <gtest/gtest.h>

#include "ui/qt/application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application;
  return RUN_ALL_TESTS();
}
