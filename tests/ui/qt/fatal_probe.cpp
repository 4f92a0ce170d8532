// Shows the two kinds of error box and prints what each showed, one line a
// box: caption|text|icon|buttons|modality|owner, line breaks as \n. The last
// box ends the process.
//   ORBIT.CALC                 an ordinary box, then the last-resort box
//   ORBIT.CALC out-of-memory   the program's start-up, whose first allocation
//                              fails as when memory has run out
#include <QTest>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "box_watcher.h"
#include "convert/error_box.h"
#include "ui/qt/application.h"
#include "ui/qt/startup.h"

namespace {

std::atomic<bool> failNextAllocation{false};

}  // namespace

void* operator new(std::size_t size) {
  if (failNextAllocation.exchange(false)) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

void Print(const TSeenBox& box) {
  QString text = box.text;
  text.replace('\n', QStringLiteral("\\n"));
  const QString line = QStringList{box.caption,
                                   text,
                                   box.icon == QMessageBox::Critical ? "critical" : "other",
                                   box.buttons == QMessageBox::Ok ? "ok" : "other",
                                   box.modality == Qt::ApplicationModal ? "application" : "other",
                                   box.owner ? "owned" : "unowned"}
                           .join('|');
  std::fputs((line + '\n').toUtf8().constData(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application;
  if (argc > 1 && std::strcmp(argv[1], "out-of-memory") == 0) {
    TBoxWatcher boxes;
    boxes.OnSeen = Print;
    failNextAllocation = true;
    return RunForms(application, Form1, Form2);  // 0 would mean the windows were made after all
  }
  QWidget window;  // the ordinary box stands over the active window
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) return 2;
  TBoxWatcher boxes;
  boxes.OnSeen = Print;
  ShowFailure(EOverflow());
  ShowFatalFailure(EConvertError("'x' is not a valid floating point value"));
}
