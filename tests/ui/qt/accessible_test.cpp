// The main window as a screen reader asks for it, in the test process: the
// fields' text queries at every boundary and offset, their attribute runs,
// the body buttons' group and the error box's icon.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QString>

#include "box_watcher.h"
#include "ui/qt/startup.h"

namespace {

constexpr QAccessible::TextBoundaryType kBoundaries[] = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary,
};

QAccessibleTextInterface* TextOf(QWidget* control) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
  return accessible == nullptr ? nullptr : accessible->textInterface();
}

class Accessible : public ::testing::Test {
 protected:
  TForm1 form;
};

// The toolkit's own line edit never returns from a word or line query at the
// end of its text; a frozen test ends at its time limit.
TEST_F(Accessible, EveryTextQueryOfAFieldAnswersAtEveryOffset) {
  QAccessibleTextInterface* text = TextOf(form.Edit16);
  ASSERT_NE(text, nullptr);
  for (const QString& value :
       {QString(), QStringLiteral("7"), QStringLiteral("   "), QStringLiteral("7788.0929"),
        QStringLiteral("12 345,5  Ok. 7.5!"), QStringLiteral("7788.0929 Ok. ").repeated(2341).left(32767)}) {
    form.Edit16->setText(value);
    ASSERT_EQ(text->characterCount(), value.size());
    const int length = static_cast<int>(value.size());
    for (int offset = 0; offset <= length + 2; offset += (offset < 40 || offset >= length - 40) ? 1 : 997) {
      for (const auto boundary : kBoundaries) {
        SCOPED_TRACE(testing::Message() << "boundary " << boundary << " offset " << offset << " of " << length);
        int start = 0;
        int end = 0;
        const QString at = text->textAtOffset(offset, boundary, &start, &end);
        if (offset > length) {
          EXPECT_EQ(at, QString());
          continue;
        }
        EXPECT_EQ(at, start < 0 ? QString() : value.mid(start, end - start));
        if (offset < length) {
          EXPECT_TRUE(start <= offset && offset < end) << start << ".." << end;
        } else if (boundary != QAccessible::CharBoundary) {
          EXPECT_EQ(end, length);
        }
        const QString before = text->textBeforeOffset(offset, boundary, &start, &end);
        EXPECT_EQ(before, start < 0 ? QString() : value.mid(start, end - start));
        const QString after = text->textAfterOffset(offset, boundary, &start, &end);
        EXPECT_EQ(after, start < 0 ? QString() : value.mid(start, end - start));
      }
    }
  }
}

// A reader speaks the extent of the run around the caret; runs of no length
// made it speak every value one character short.
TEST_F(Accessible, OneAttributeRunCoversTheWholeField) {
  QAccessibleTextInterface* text = TextOf(form.Edit1);
  ASSERT_NE(text, nullptr);
  for (int offset = 0; offset < 3; ++offset) {
    int start = -1;
    int end = -1;
    text->attributes(offset, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
  }
}

TEST_F(Accessible, TheTenBodyButtonsAreOneNamedGroupInScreenOrder) {
  QAccessibleInterface* earth = QAccessible::queryAccessibleInterface(form.RadioButton1);
  ASSERT_NE(earth, nullptr);
  QAccessibleInterface* group = earth->parent();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->role(), QAccessible::Grouping);
  EXPECT_EQ(group->text(QAccessible::Name), "Небесное тело");
  QStringList names;
  for (int i = 0; i < group->childCount(); ++i) names << group->child(i)->text(QAccessible::Name);
  EXPECT_EQ(names, QStringList({"Меркурий", "Венера", "Земля", "Луна", "Марс", "Юпитер", "Сатурн", "Уран", "Нептун",
                                "Плутон"}));
  EXPECT_EQ(group->indexOfChild(earth), 2);  // "3 of 10"
  EXPECT_TRUE(earth->state().checked);
  EXPECT_TRUE(earth->state().checkable);

  // The group takes the place of the buttons among the client's children,
  // and the whole tree stays consistent from either end.
  QAccessibleInterface* client = group->parent();
  ASSERT_NE(client, nullptr);
  const int index = client->indexOfChild(group);
  ASSERT_GE(index, 0);
  EXPECT_EQ(client->child(index), group);
  int buttons = 0;
  for (int i = 0; i < client->childCount(); ++i) {
    buttons += client->child(i)->role() == QAccessible::RadioButton;
    EXPECT_EQ(client->child(i)->parent(), client);
  }
  EXPECT_EQ(buttons, 0);

  // Toggled through the reader, a button checks its body.
  QAccessibleInterface* moon = QAccessible::queryAccessibleInterface(form.RadioButton10);
  ASSERT_TRUE(moon->actionInterface() != nullptr);
  moon->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(form.RadioButton10->isChecked());
  EXPECT_FALSE(form.RadioButton1->isChecked());
}

TEST_F(Accessible, TheErrorBoxIconIsNamed) {
  form.show();
  form.Edit1->setText("abc");
  QString iconName;
  TBoxWatcher boxes;
  boxes.OnSeen = [&iconName](const TSeenBox&) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    for (QLabel* label : box->findChildren<QLabel*>()) {
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
      if (!label->pixmap().isNull()) iconName = accessible->text(QAccessible::Name);
    }
  };
  form.Button1->click();
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(iconName, "Ошибка");
}

}  // namespace
