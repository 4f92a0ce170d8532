// The program from start to end: its two windows, the message loop that
// reports failures and goes on, the exit codes, and the last-resort box.
#include "ui/qt/startup.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <QTimer>

#include "box_watcher.h"
#include "support/initial_earth.h"

namespace {

// Each test starts the program afresh in its own application object.
class Startup : public ::testing::Test {
 protected:
  // Runs the program; once its loop is going, user does what the user does.
  int Run(std::function<void()> user) {
    QTimer::singleShot(0, application.get(), std::move(user));
    return RunForms(*application, Form1, Form2);
  }

  std::unique_ptr<TApplication> application = std::make_unique<TApplication>();
};

std::vector<QWidget*> VisibleWindows() {
  std::vector<QWidget*> visible;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) visible.push_back(window);
  return visible;
}

TEST_F(Startup, ShowsOnlyTheMainWindowAndEndsWithZeroWhenItCloses) {
  QWidget other;  // a window of someone else's does not keep the program going
  const int exitCode = Run([&] {
    EXPECT_EQ(VisibleWindows(), std::vector<QWidget*>{Form1});
    EXPECT_EQ(Form1->windowTitle(), "Ведрикс  !!!!!!!!");
    EXPECT_EQ(Form1->pos(), QPoint(65, 105));
    EXPECT_EQ(application->MainForm(), Form1);
    ASSERT_NE(Form2, nullptr);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(Form2->windowTitle(), "Form2");
    EXPECT_FALSE(application->windowIcon().isNull());
    other.show();
    Form1->close();
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(Form2->isVisible());
}

TEST_F(Startup, AFailedCommandIsReportedAndTheProgramGoesOn) {
  TBoxWatcher boxes;
  const int exitCode = Run([&] {
    Form1->Edit17->setText("0");
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "Floating point division by zero.");
    EXPECT_EQ(boxes.Seen()[0].caption, "startup_tests");
    EXPECT_EQ(VisibleWindows(), std::vector<QWidget*>{Form1});

    Form1->Edit17->setText("3300");
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_EQ(Form1->Edit18->text(), initial_earth::Propellant);
    Form1->close();
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(boxes.Seen().size(), 1u);
}

// The probe is an executable named ORBIT.CALC that shows one ordinary box and
// then the last-resort box, and reports both.
TEST(LastResortBox, NamesKindModuleAndMessageAndEndsWithOne) {
  QProcess probe;
  probe.start(QStringLiteral(MANEVR_FATAL_PROBE), {});
  ASSERT_TRUE(probe.waitForFinished(60000));
  const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(probe.exitCode(), 1);
  ASSERT_EQ(lines.size(), 2) << probe.readAllStandardError().toStdString();

  // Ordinary box: the title cut at the first '.' and lower-cased after its first letter.
  EXPECT_EQ(lines[0], "Orbit|Floating point overflow.|critical|ok|application|owned");
  const QRegularExpression lastResort(
      "^Application Error\\|Exception EConvertError in module ORBIT\\.CALC at [0-9A-F]{16}\\.\\\\n"
      "'x' is not a valid floating point value\\.\\|critical\\|ok\\|application\\|unowned$");
  EXPECT_TRUE(lastResort.match(lines[1]).hasMatch()) << lines[1].toStdString();
}

// A failure outside the family, here the first allocation while the windows
// are made, still ends in the last-resort box, named by its C++ type.
TEST(LastResortBox, ShowsAnExceptionOutsideTheFamilyRaisedWhileTheWindowsAreMade) {
  QProcess probe;
  probe.start(QStringLiteral(MANEVR_FATAL_PROBE), {QStringLiteral("out-of-memory")});
  ASSERT_TRUE(probe.waitForFinished(60000));
  const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(probe.exitCode(), 1);
  ASSERT_EQ(lines.size(), 1) << probe.readAllStandardError().toStdString();
  const QRegularExpression lastResort(
      "^Application Error\\|Exception std::bad_alloc in module ORBIT\\.CALC at [0-9A-F]{16}\\.\\\\n"
      "std::bad_alloc\\.\\|critical\\|ok\\|application\\|unowned$");
  EXPECT_TRUE(lastResort.match(lines[0]).hasMatch()) << lines[0].toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return RUN_ALL_TESTS();
}
