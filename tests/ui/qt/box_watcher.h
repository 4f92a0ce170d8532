// Plays the user in front of the error boxes: every message box that the
// application opens while a watcher lives is noted and closed with OK.
//
//   TBoxWatcher boxes;
//   form.Button1->click();               // returns once the box is closed
//   ASSERT_EQ(boxes.Seen().size(), 1u);
//   EXPECT_EQ(boxes.Seen()[0].text, "Floating point division by zero.");
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <ostream>
#include <vector>

// Failure messages show texts, not UTF-16 code units.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

struct TSeenBox {
  QString caption;
  QString text;
  Qt::TextFormat format;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  Qt::WindowModality modality;
  QPointer<QWidget> owner;  // the window it stands over, if any
};

class TBoxWatcher {
 public:
  TBoxWatcher() {
    // The timer also fires inside the box's own event loop, which is where
    // a box waits for its OK.
    QObject::connect(&timer_, &QTimer::timeout, [this] { CloseOpenBox(); });
    timer_.start(1);
  }

  const std::vector<TSeenBox>& Seen() const { return seen_; }
  // Called for each box while it is still open.
  std::function<void(const TSeenBox&)> OnSeen;

 private:
  void CloseOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    seen_.push_back({box->windowTitle(), box->text(), box->textFormat(), box->icon(), box->standardButtons(),
                     box->windowModality(), box->parentWidget()});
    if (OnSeen) OnSeen(seen_.back());
    box->button(QMessageBox::Ok)->click();
  }

  QTimer timer_;
  std::vector<TSeenBox> seen_;
};
