// Shows the two kinds of error box and prints what each showed, one line a
// box: caption|text|icon|buttons|modality|owner, line breaks as \n. The last
// box ends the process.
#include <QTest>
#include <cstdio>

#include "box_watcher.h"
#include "convert/error_box.h"
#include "ui/application.h"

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

int main() {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application;
  QWidget window;  // the ordinary box stands over the active window
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) return 2;
  TBoxWatcher boxes;
  boxes.OnSeen = Print;
  ShowFailure(EOverflow());
  ShowFatalFailure(EConvertError("'x' is not a valid floating point value"));
}
