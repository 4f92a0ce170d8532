// The main window as the user meets it: its controls, the body buttons, the
// focus order and keys, the button running the command, and the error boxes.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "box_watcher.h"
#include "convert/error_box.h"
#include "convert/fixed4.h"
#include "support/expected_form1.h"
#include "support/initial_earth.h"
#include "ui/qt/startup.h"

namespace {

// A new fixture, and so a new form, is built for each test, so tests may overwrite fields and
// leave them that way. Only state outside the form, such as the environment, has to be put back by
// the test that changes it.
class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    form.activateWindow();
    // Until the window is active there is no focus widget, and the key tests below send their keys
    // to whatever QApplication::focusWidget() returns. A failed ASSERT in SetUp makes the
    // framework skip the test body, so no test goes on without an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  // The search goes through the whole widget tree and gives null when no widget has the name, so
  // callers check the result before using it.
  QWidget* Control(const char* name) { return form.findChild<QWidget*>(QString::fromLatin1(name)); }

  // The names of the focused controls, starting with the focused one and
  // pressing Tab count - 1 times.
  std::vector<std::string> FocusWalk(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      // The first name is taken before any key is pressed, so a count of 3 presses Tab twice. The
      // focus widget is looked up anew for each press, since the previous Tab has moved it; some
      // control must have the focus when the walk starts.
      if (i > 0) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      names.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    return names;
  }

  TForm1 form;
};

using expected_form1::TExpectedControl;

// The result is handed to QObject::inherits, which also accepts subclasses, so the form's own
// control classes match the toolkit class they derive from. A kind outside the enumeration gives
// "", which matches no class and fails the expectation.
const char* QtClassOf(TControlKind kind) {
  switch (kind) {
    case ckLabel: return "QLabel";
    case ckEdit: return "QLineEdit";
    case ckRadioButton: return "QRadioButton";
    case ckButton: return "QPushButton";
  }
  return "";
}

QAccessible::Role RoleOf(TControlKind kind) {
  switch (kind) {
    case ckLabel: return QAccessible::StaticText;
    case ckEdit: return QAccessible::EditableText;
    case ckRadioButton: return QAccessible::RadioButton;
    case ckButton: return QAccessible::Button;
  }
  return QAccessible::NoRole;
}

// Accepts labels, line edits and buttons only: radio and push buttons share the last branch
// through their common base class, and that cast is used without a null check.
QString TextOf(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  return qobject_cast<QAbstractButton*>(control)->text();
}

TEST_F(MainWindow, EveryControlStandsAtItsPlaceWithItsTextAndSpokenName) {
  for (const TExpectedControl& expected : expected_form1::kControls) {
    SCOPED_TRACE(expected.name);
    QWidget* control = Control(expected.name);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->inherits(QtClassOf(expected.kind)));
    EXPECT_EQ(control->pos(), QPoint(expected.left, expected.top));
    // A width of 0 in the table means that the size is not checked, only the position.
    if (expected.width != 0) {
      EXPECT_EQ(control->size(), QSize(expected.width, expected.height));
    }
    // A null text skips the comparison, whereas an empty string is compared and demands an empty
    // control.
    if (expected.text != nullptr) {
      EXPECT_EQ(TextOf(control).toStdString(), expected.text);
    }
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), RoleOf(expected.kind));
    // Without a spoken name of its own in the table, a control must be announced by the text that
    // it shows.
    EXPECT_EQ(spoken->text(QAccessible::Name), expected.spoken ? QString::fromUtf8(expected.spoken) : TextOf(control));
  }
  // The window itself is announced as a window, by its caption.
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), "Ведрикс  !!!!!!!!");
  // The loop above looks only for controls that the table names, so one that the form has in
  // addition would go unnoticed without this count. The anchored pattern leaves out the scroll
  // area's internal widgets.
  EXPECT_EQ(form.findChildren<QWidget*>(QRegularExpression("^(Label|Edit|RadioButton|Button)\\d+$")).size(), 50);
}

// The replacement font keeps the stored coordinates fitting: every caption
// stands whole, clear of the other controls, inside the window.
TEST_F(MainWindow, CaptionsFitBetweenTheirNeighbours) {
  const QRect client(QPoint(0, 0), form.viewport()->size());
  // Geometries can be compared only between widgets with the same parent, because each is given in
  // its parent's coordinates. Hence only the direct children of the widget that holds the controls
  // are taken.
  const QList<QWidget*> controls = form.Edit1->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QLabel* label : form.findChildren<QLabel*>()) {
    SCOPED_TRACE(label->objectName().toStdString());
    // The advance is the width of the caption on a single line; a narrower label would cut it off.
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    EXPECT_TRUE(client.contains(label->geometry()));
    for (QWidget* other : controls) {
      if (other == label) continue;
      EXPECT_FALSE(label->geometry().intersects(other->geometry())) << other->objectName().toStdString();
    }
  }
}

TEST_F(MainWindow, StartsWithEmptyOutputsEarthCheckedAndFocusInEdit1) {
  // The five fields left out, Edit1, Edit2, Edit13, Edit14 and Edit17, are the inputs that the
  // failure test below types into. The thirteen listed are the same ones that a click on the
  // button fills.
  for (QLineEdit* edit : {form.Edit3, form.Edit4, form.Edit5, form.Edit6, form.Edit7, form.Edit8, form.Edit9,
                          form.Edit10, form.Edit11, form.Edit12, form.Edit15, form.Edit16, form.Edit18}) {
    EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
    EXPECT_FALSE(edit->isReadOnly());
  }
  // Comparing the two conditions covers both directions at once: RadioButton1 must be checked and
  // each other button must not be.
  for (QRadioButton* button : form.findChildren<QRadioButton*>())
    EXPECT_EQ(button->isChecked(), button == form.RadioButton1) << button->objectName().toStdString();
  EXPECT_EQ(QApplication::focusWidget(), form.Edit1);
}

TEST_F(MainWindow, BodyButtonsFormOneGroupThoughMoonAndEarthShareARow) {
  // The Moon's button lies over the right end of the Earth's.
  const QPoint overlap = form.RadioButton10->geometry().center();
  EXPECT_TRUE(form.RadioButton1->geometry().contains(overlap));
  // childAt returns the topmost child at a point, so this proves that the Moon's button is in
  // front where the two rectangles overlap.
  EXPECT_EQ(form.Edit1->parentWidget()->childAt(overlap), form.RadioButton10);

  QTest::mouseClick(form.RadioButton10, Qt::LeftButton);
  EXPECT_TRUE(form.RadioButton10->isChecked());
  EXPECT_FALSE(form.RadioButton1->isChecked());

  // The point is in the button's own coordinates, near its top left corner and away from the right
  // end that the Moon's button covers.
  QTest::mouseClick(form.RadioButton1, Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_TRUE(form.RadioButton1->isChecked());
  EXPECT_FALSE(form.RadioButton10->isChecked());

  // A second click on the checked button must not uncheck it, or the group would be left with no
  // body chosen.
  QTest::mouseClick(form.RadioButton1, Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_TRUE(form.RadioButton1->isChecked());
  const QList<QRadioButton*> buttons = form.findChildren<QRadioButton*>();
  EXPECT_EQ(std::count_if(buttons.begin(), buttons.end(), [](QRadioButton* b) { return b->isChecked(); }), 1);
}

// A click lands where the mouse is, on the button that lies on top there.
void ClickAt(QWidget* client, QPoint where) {
  // QTest::mouseClick delivers the event to the widget it is given, even where another one covers
  // it. Looking up the topmost child first makes overlapping buttons compete as they do under a
  // real mouse.
  QWidget* target = client->childAt(where);
  // A fatal assertion returns from this helper only, and it needs a function returning void; the
  // caller carries on and its own expectations fail.
  ASSERT_NE(target, nullptr);
  QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(client, where));
}

TEST_F(MainWindow, TheWholeRectangleOfABodyButtonTakesTheClick) {
  using TBodyButton = TRadioButton* TForm1::*;
  struct TClick {
    TBodyButton button;
    int fromRight;  // pixels left of the button's right edge, in its middle row
    TBodyButton checked;
  };
  // Right of each caption, where only the rectangle is. Луна lies over the
  // right end of Земля's rectangle, so the click there goes to Луна.
  const TClick clicks[] = {
      {&TForm1::RadioButton6, 20, &TForm1::RadioButton6},  {&TForm1::RadioButton5, 20, &TForm1::RadioButton5},
      {&TForm1::RadioButton3, 20, &TForm1::RadioButton3},  {&TForm1::RadioButton2, 20, &TForm1::RadioButton2},
      {&TForm1::RadioButton4, 20, &TForm1::RadioButton4},  {&TForm1::RadioButton7, 1, &TForm1::RadioButton7},
      {&TForm1::RadioButton8, 20, &TForm1::RadioButton8},  {&TForm1::RadioButton9, 20, &TForm1::RadioButton9},
      {&TForm1::RadioButton10, 1, &TForm1::RadioButton10}, {&TForm1::RadioButton1, 55, &TForm1::RadioButton1},
      {&TForm1::RadioButton1, 20, &TForm1::RadioButton10}, {&TForm1::RadioButton1, 60, &TForm1::RadioButton1},
  };
  QWidget* client = form.Edit1->parentWidget();
  // Each row expects a different button from the row before, the first one differing from the
  // Earth checked at the start, so no row can pass on a selection left over from its predecessor.
  // The last three rows go from the Earth to the Moon and back.
  for (const TClick& click : clicks) {
    const QRect rect = (form.*click.button)->geometry();
    SCOPED_TRACE((form.*click.button)->text().toStdString() + " " + std::to_string(click.fromRight));
    // QRect::right() is the last column inside the rectangle, left + width - 1. For a button at
    // 100 that is 50 wide it is 149, so a distance of 20 clicks at column 129.
    ClickAt(client, QPoint(rect.right() - click.fromRight, rect.center().y()));
    EXPECT_TRUE((form.*click.checked)->isChecked());
    const QList<QRadioButton*> buttons = form.findChildren<QRadioButton*>();
    EXPECT_EQ(std::count_if(buttons.begin(), buttons.end(), [](QRadioButton* b) { return b->isChecked(); }), 1);
  }
}

TEST_F(MainWindow, FocusFollowsTheTabOrderAndOnlyTheCheckedBody) {
  const std::vector<std::string> earth = {"Edit1",  "Edit2",  "RadioButton1", "Edit3",  "Edit4",  "Edit5",  "Edit6",
                                          "Edit7",  "Edit8",  "Button1",      "Edit9",  "Edit10", "Edit11", "Edit12",
                                          "Edit13", "Edit14", "Edit15",       "Edit16", "Edit17", "Edit18", "Edit1"};
  // The list has 21 names for 20 stops: eighteen fields, the command button and one stop for the
  // whole radio group. The last Tab must come back to Edit1.
  EXPECT_EQ(FocusWalk(static_cast<int>(earth.size())), earth);

  // The group's stop moves with the checked body, since each radio button keeps its own place in
  // the tab order: the Earth's comes between Edit2 and Edit3, the Moon's between Edit9 and Edit10.
  form.RadioButton10->click();
  form.Edit9->setFocus();
  const std::vector<std::string> moon = {"Edit9", "RadioButton10", "Edit10"};
  EXPECT_EQ(FocusWalk(3), moon);
}

// The arrow keys go round the bodies in the order they stand on screen,
// whatever the toolkit would find nearest: Down from the Earth is the Moon
// beside it, and Up from Mercury is Pluto at the bottom.
TEST_F(MainWindow, ArrowKeysGoRoundTheBodiesInScreenOrderCheckingTheOneReached) {
  // Each move starts where the one before ended, so the order of the rows matters. Left acts as Up
  // and Right as Down, and both ends wrap: Up from RadioButton6 gives RadioButton9, and Right from
  // there gives RadioButton6 again. The last row ends on RadioButton5, from which the Tab checks
  // after the loop start.
  const std::pair<Qt::Key, const char*> moves[] = {
      {Qt::Key_Down, "RadioButton10"}, {Qt::Key_Down, "RadioButton3"},   {Qt::Key_Up, "RadioButton10"},
      {Qt::Key_Left, "RadioButton1"},  {Qt::Key_Right, "RadioButton10"}, {Qt::Key_Left, "RadioButton1"},
      {Qt::Key_Up, "RadioButton5"},    {Qt::Key_Left, "RadioButton6"},   {Qt::Key_Up, "RadioButton9"},
      {Qt::Key_Right, "RadioButton6"}, {Qt::Key_Left, "RadioButton9"},   {Qt::Key_Down, "RadioButton6"},
      {Qt::Key_Down, "RadioButton5"},
  };
  // Collecting the names of all checked buttons lets one comparison with a single-element list
  // catch both a second checked button and none at all.
  const auto checked = [this] {
    std::vector<std::string> names;
    for (QRadioButton* button : form.findChildren<QRadioButton*>())
      if (button->isChecked()) names.push_back(button->objectName().toStdString());
    return names;
  };
  form.RadioButton1->setFocus();
  int step = 0;
  for (const auto& [key, name] : moves) {
    SCOPED_TRACE("move " + std::to_string(++step) + " to " + name);
    QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), name);
    EXPECT_EQ(checked(), std::vector<std::string>{name});
  }
  // Tab and Shift+Tab leave the group from the one checked (Венера), the
  // group's one stop, to its neighbours in the tab order.
  EXPECT_EQ(FocusWalk(2), (std::vector<std::string>{"RadioButton5", "Edit10"}));
  // The walk just before left the focus in Edit10, which is why the key is sent there.
  QTest::keyClick(form.Edit10, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), form.RadioButton5);
  QTest::keyClick(form.RadioButton5, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), form.Edit9);
}

TEST_F(MainWindow, EnterInAFieldDoesNothingEnterOrSpaceOnTheButtonCalculates) {
  QTest::keyClick(form.Edit1, Qt::Key_Return);
  QTest::keyClick(form.Edit1, Qt::Key_Enter);
  QTest::keyClick(form.Edit1, Qt::Key_Escape);
  // The radius field is written by the command, so its being empty shows that none of the three
  // keys ran it.
  EXPECT_TRUE(form.Edit3->text().isEmpty());

  form.Button1->setFocus();
  QTest::keyClick(form.Button1, Qt::Key_Return);
  EXPECT_EQ(form.Edit3->text(), "6371");

  // Without clearing, the 6371 left by Return would satisfy the check for Space even if Space did
  // nothing.
  form.Edit3->clear();
  QTest::keyClick(form.Button1, Qt::Key_Space);
  EXPECT_EQ(form.Edit3->text(), "6371");
}

TEST_F(MainWindow, AClickWritesTheBodyAndTheElevenResults) {
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  const std::pair<TEdit*, const char*> shown[] = {
      {form.Edit3, initial_earth::Radius},
      {form.Edit4, initial_earth::Mu},
      {form.Edit18, initial_earth::Propellant},
      {form.Edit16, initial_earth::DVTotal},
      {form.Edit15, initial_earth::DVPlane},
      {form.Edit7, initial_earth::V1},
      {form.Edit8, initial_earth::V2},
      {form.Edit9, initial_earth::DVSum},
      {form.Edit5, initial_earth::DV1},
      {form.Edit6, initial_earth::DV2},
      {form.Edit10, initial_earth::TransferTime},
      {form.Edit11, initial_earth::TransferHours},
      {form.Edit12, initial_earth::TransferDays},
  };
  for (const auto& [edit, text] : shown)
    EXPECT_EQ(edit->text().toStdString(), text) << edit->objectName().toStdString();
}

// The radii all differ, so the radius field alone tells which body the command used, and two
// buttons wired the wrong way round would show.
TEST_F(MainWindow, EachBodyButtonSelectsItsBody) {
  const std::pair<TRadioButton*, const char*> radii[] = {
      {form.RadioButton6, "2440"},    {form.RadioButton5, "6052"},  {form.RadioButton1, "6371"},
      {form.RadioButton10, "1737.4"}, {form.RadioButton3, "3390"},  {form.RadioButton2, "69911"},
      {form.RadioButton4, "58232"},   {form.RadioButton7, "25362"}, {form.RadioButton8, "24622"},
      {form.RadioButton9, "1195"},
  };
  for (const auto& [button, radius] : radii) {
    button->click();
    form.Button1->click();
    EXPECT_EQ(form.Edit3->text().toStdString(), radius) << button->text().toStdString();
  }
}

using TField = TEdit* TForm1::*;

// The field is a pointer to member, so that a row can name an input without a form at hand; the
// test applies it to its own form. The shown text is the whole message, closing period included.
struct TFailingInput {
  TField field;
  const char* text;
  const char* shown;
};

TEST_F(MainWindow, AFailureIsShownInTheErrorBoxAndTheWindowStaysUsable) {
  // The first four rows fail while the text is read as a number and quote it unchanged, blanks and
  // markup included. The last three are readable numbers that fail in the calculation, each with a
  // different message.
  const TFailingInput cases[] = {
      {&TForm1::Edit13, "abc", "'abc' is not a valid floating point value."},
      {&TForm1::Edit1, "", "'' is not a valid floating point value."},
      {&TForm1::Edit2, " 12x ", "' 12x ' is not a valid floating point value."},
      {&TForm1::Edit14, "<b>1</b>", "'<b>1</b>' is not a valid floating point value."},
      {&TForm1::Edit17, "0", "Floating point division by zero."},
      {&TForm1::Edit1, "-7000", "Invalid floating point operation."},
      {&TForm1::Edit17, "-0.0001", "Floating point overflow."},
  };
  for (const TFailingInput& input : cases) {
    SCOPED_TRACE(input.text);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));  // as it is when the user clicks
    TEdit* field = form.*input.field;
    // All rows use the same form, so the valid text is kept and put back; otherwise the next row
    // would fail on this row's input.
    const QString kept = field->text();
    field->setText(QString::fromUtf8(input.text));
    // The watcher has to exist before the click, because the box opens during it.
    TBoxWatcher boxes;
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    const TSeenBox& box = boxes.Seen()[0];
    EXPECT_EQ(box.text.toStdString(), input.shown);
    EXPECT_EQ(box.format, Qt::PlainText);    // a typed text shows as typed, never as markup
    EXPECT_EQ(box.caption, "window_tests");  // the executable's name, not the window's caption
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
    EXPECT_EQ(box.owner, &form);

    field->setText(kept);
    // With the input restored, the cleared field must be filled again and the watcher's count must
    // stay at 1, which shows that the failure left nothing behind that blocks the next command.
    form.Edit18->clear();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(form.Edit18->text(), initial_earth::Propellant);
  }
}

// A lone surrogate reaches the core as U+FFFD, as on Windows and in the
// page, the character after it kept: the same field gives the same box.
TEST_F(MainWindow, ALoneSurrogateIsQuotedAsTheReplacementCharacter) {
  const struct {
    std::u16string typed;
    const char* shown;
  } cases[] = {
      {u"1\xD800 00", "'1\uFFFD 00' is not a valid floating point value."},
      {u"\xDC00x\U0001F600\xD83D", "'\uFFFDx\U0001F600\uFFFD' is not a valid floating point value."},
  };
  form.RadioButton2->click();
  for (const auto& c : cases) {
    form.Edit13->setText(QString::fromUtf16(c.typed.data(), static_cast<qsizetype>(c.typed.size())));
    TBoxWatcher boxes;
    form.Button1->click();
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text.toStdString(), c.shown);
  }
}

TEST_F(MainWindow, AFailureKeepsWhatWasWrittenBeforeIt) {
  form.RadioButton10->click();
  // The marker tells a field that was left alone from one that was cleared. The radius and Mu are
  // written before the empty Edit1 is read, so they show the Moon's values, while the later
  // outputs keep the marker.
  form.Edit18->setText("old");
  form.Edit12->setText("old");
  form.Edit1->clear();
  TBoxWatcher boxes;
  form.Button1->click();
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(form.Edit3->text(), "1737.4");
  EXPECT_EQ(form.Edit4->text(), "4903.92");
  EXPECT_EQ(form.Edit18->text(), "old");
  EXPECT_EQ(form.Edit12->text(), "old");
}

TEST_F(MainWindow, FocusReturnsToTheButtonAfterTheBox) {
  form.Edit13->setText("abc");
  form.Button1->setFocus();
  TBoxWatcher boxes;
  QTest::keyClick(form.Button1, Qt::Key_Space);
  ASSERT_EQ(boxes.Seen().size(), 1u);
  // The main window has to become active again after the box closes; until then there is no focus
  // widget to compare.
  EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
  EXPECT_EQ(QApplication::focusWidget(), form.Button1);
}

// A screen reader presses the button without activating the window, and
// without a window manager nothing activates it: the box still stands over it.
TEST_F(MainWindow, WithNoWindowActiveTheBoxStandsOverTheMainWindow) {
  {
    // The toolkit has no call that leaves no window active; a window that takes
    // the activation and then goes away leaves none, as a closed dialog does.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  }
  // This is the condition the test is about: with a window still active, the box could find its
  // owner in the ordinary way and the check below would prove nothing.
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  form.Edit1->setText("abc");
  TBoxWatcher boxes;
  form.Button1->click();
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].owner, &form);
}

TEST_F(MainWindow, ResizingNeitherMovesNorStretchesAndASmallWindowScrolls) {
  const QRect edit18 = form.Edit18->geometry();
  const QRect button1 = form.Button1->geometry();

  form.resize(300, 200);
  // Pending events have to be handled before the scroll bars reflect the new size.
  QApplication::processEvents();
  EXPECT_TRUE(form.horizontalScrollBar()->isVisible());
  EXPECT_TRUE(form.verticalScrollBar()->isVisible());
  form.ensureWidgetVisible(form.Edit18);
  // The widget's geometry is relative to the scrolled contents and does not change with scrolling,
  // so the position is mapped to the viewport to see whether the field came into view. Only its
  // top left corner is checked.
  EXPECT_TRUE(form.viewport()->rect().contains(form.Edit18->mapTo(form.viewport(), QPoint(0, 0))));

  form.resize(1200, 900);
  QApplication::processEvents();
  EXPECT_FALSE(form.horizontalScrollBar()->isVisible());
  EXPECT_FALSE(form.verticalScrollBar()->isVisible());
  EXPECT_EQ(form.Edit18->geometry(), edit18);
  EXPECT_EQ(form.Button1->geometry(), button1);
  // With no scroll bars there is no scroll offset either, so the field's place in the window must
  // equal its stored place.
  EXPECT_EQ(form.Edit18->mapTo(&form, QPoint(0, 0)), edit18.topLeft());
}

// The regional settings change while the window is open: the next command
// reads and writes numbers with the new separator.
TEST_F(MainWindow, AnnouncedLocaleChangeSwitchesTheSeparator) {
  // qgetenv gives a null array for an unset variable and an empty one for a variable set to
  // nothing; the restoring code at the end relies on that difference.
  const QByteArray before = qgetenv("LC_ALL");
  // sendEvent delivers the event before it returns, so the separator can be checked right after
  // the call. The variable must be set first, as the event itself carries no locale.
  const auto announce = [] {
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
  };
  qputenv("LC_ALL", "ru_RU.UTF-8");
  announce();
  ASSERT_EQ(DecimalPointChar, ',') << "the ru_RU.UTF-8 locale is missing (tools/install-deps.sh makes it)";

  form.Button1->click();
  EXPECT_EQ(form.Edit18->text(), initial_earth::WithSeparator(initial_earth::Propellant, ',').c_str());
  EXPECT_EQ(form.Edit10->text(), initial_earth::WithSeparator(initial_earth::TransferTime, ',').c_str());

  // The point was a valid separator until the change, so the refusal shows that reading has
  // switched as well as writing.
  form.Edit1->setText("1737.4");
  TBoxWatcher boxes;
  form.Button1->click();
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text, "'1737.4' is not a valid floating point value.");

  // The environment and the separator outlive the form, so tests that run later in this process
  // would otherwise still expect a comma. The second announcement is needed because changing the
  // variable alone does not announce anything.
  if (before.isNull()) qunsetenv("LC_ALL");
  else qputenv("LC_ALL", before);
  announce();
  EXPECT_EQ(DecimalPointChar, RegionalDecimalPoint());
}

struct TMessageEnding {
  const char* message;
  const char* shown;
};

// The rule compares the last character's code with that of the period, 0x2E. The hyphen, 0x2D,
// lies just below and gets nothing added; the slash, 0x2F, lies just above, so "a/b/" becomes
// "a/b/.". Blank, "!" and ")" lie below too, digits and letters above, and an empty message stays
// empty.
TEST(ErrorBox, AddsAPeriodOnlyAfterACharacterAbovePeriod) {
  const TMessageEnding cases[] = {
      {"Stop.", "Stop."}, {"Stop!", "Stop!"},    {"Stop)", "Stop)"}, {"Stop ", "Stop "}, {"Stop-", "Stop-"},
      {"a/b/", "a/b/."},  {"Code 7", "Code 7."}, {"Stop", "Stop."},  {"", ""},
  };
  for (const TMessageEnding& ending : cases) {
    TBoxWatcher boxes;
    ShowFailure(Exception(ending.message));
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text.toStdString(), ending.shown) << '"' << ending.message << '"';
  }
}

// A message too long for the screen: the box stays inside the available
// area with both ends of the message and the middle elided, and Ctrl+C copies
// the whole message. A message that fits is shown as it is.
TEST(ErrorBox, StaysOnTheScreenWithBothEndsOfALongMessage) {
  std::string blanks;
  // Gives 15000 ones with a blank between neighbours, 29,999 characters, so the text can wrap at
  // blanks. The row of 3,000 letters x offers no such place to break.
  for (int i = 0; i < 15000; ++i) blanks += i == 0 ? "1" : " 1";
  struct TCase {
    const char* kind;
    std::string quoted;
    bool elided;
  };
  const TCase cases[] = {
      {"30,000 characters with blanks", blanks, true},
      {"3,000 characters without blanks", std::string(3000, 'x'), true},
      {"300 characters with blanks", blanks.substr(0, 300), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    const QString shownWhole = QString::fromStdString("'" + c.quoted + "' is not a valid floating point value.");
    QRect frame;
    QRect area;
    QString copied;
    TBoxWatcher boxes;
    // The callback runs while the box is open. Its frame, its screen and its answer to Ctrl+C can
    // be had only then, so they are copied into locals that outlive the call to ShowFailure.
    boxes.OnSeen = [&](const TSeenBox&) {
      QWidget* box = QApplication::activeModalWidget();
      frame = box->frameGeometry();
      area = box->screen()->availableGeometry();
      // Clearing first keeps a text copied in an earlier row from passing for this one.
      QGuiApplication::clipboard()->clear();
      QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
      copied = QGuiApplication::clipboard()->text();
    };
    ShowFailure(EConvertError("'" + c.quoted + "' is not a valid floating point value"));
    ASSERT_EQ(boxes.Seen().size(), 1u);
    const QString& text = boxes.Seen()[0].text;
    EXPECT_TRUE(area.contains(frame)) << frame.width() << "x" << frame.height() << " in " << area.width() << "x"
                                      << area.height();
    if (c.elided) {
      EXPECT_TRUE(text.startsWith(shownWhole.left(20))) << text.left(40).toStdString();
      // The fixed wording after the quoted text, closing quote included, takes 38 characters, so
      // the last 50 also cover 12 characters of the quoted text itself.
      EXPECT_TRUE(text.endsWith(shownWhole.right(50))) << text.right(60).toStdString();
      EXPECT_TRUE(text.contains(QChar(0x2026)));
      EXPECT_LT(text.size(), shownWhole.size());
    } else {
      EXPECT_EQ(text, shownWhole);
    }
    EXPECT_TRUE(copied.contains(shownWhole)) << copied.size();
  }
}

TEST(ErrorBox, TakesTheMouseBackFromWhoeverHoldsIt) {
  QWidget holder;
  holder.show();
  // A widget has to be visible to grab the mouse, so the window is awaited before the grab.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
  holder.grabMouse();
  ASSERT_EQ(QWidget::mouseGrabber(), &holder);
  QMenu menu;
  menu.addAction("item");
  menu.popup(QPoint(10, 10));
  ASSERT_EQ(QApplication::activePopupWidget(), &menu);

  TBoxWatcher boxes;
  // Both pointers start out non-null, so the expectations of null below also fail if the callback
  // never ran.
  QWidget* grabberWhileOpen = &holder;
  QWidget* popupWhileOpen = &menu;
  boxes.OnSeen = [&](const TSeenBox&) {
    grabberWhileOpen = QWidget::mouseGrabber();
    popupWhileOpen = QApplication::activePopupWidget();
  };
  ShowFailure(EZeroDivide());
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(grabberWhileOpen, nullptr);
  EXPECT_EQ(popupWhileOpen, nullptr);
}

// A layout frame that does not fit the screen (800x800 here) opens inside
// it, moved and shrunk only as far as needed; one that fits stays as laid out.
TEST(Form, OpensInsideTheScreen) {
  struct TPlacement {
    TStoredFrame layout;
    QRect frame;
  };
  // On an 800x800 screen, the second frame must move to 800 - 683 = 117 and 800 - 445 = 355 while
  // keeping its size. Negative positions move to 0. The last frame is cut from 1000x900 to
  // 800x800, which leaves 0, 0 as its only place.
  const TPlacement placements[] = {
      {{65, 105, 683, 445, "fits"}, {65, 105, 683, 445}},
      {{300, 400, 683, 445, "past the right and bottom edges"}, {117, 355, 683, 445}},
      {{-20, -10, 683, 445, "past the left and top edges"}, {0, 0, 683, 445}},
      {{65, 105, 1000, 900, "larger than the screen"}, {0, 0, 800, 800}},
  };
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The expected frames are worked out for this area alone, so a different screen stops the test
  // here instead of failing row by row.
  ASSERT_EQ(area, QRect(0, 0, 800, 800));
  for (const TPlacement& placement : placements) {
    SCOPED_TRACE(placement.layout.Caption);
    TForm form({placement.layout, {}, {}, nullptr, nullptr, "TForm"});
    // The form is never shown, so its placement must already be settled by the constructor.
    EXPECT_EQ(form.pos(), placement.frame.topLeft());
    // For a top-level window pos() counts the frame but size() does not. The borders on both
    // sides, and the title bar in the height, are therefore taken off the expected outer size.
    EXPECT_EQ(form.size(), placement.frame.size() - QSize(2 * TStoredFrame::kFrameBorder,
                                                          TStoredFrame::kTitleBar + 2 * TStoredFrame::kFrameBorder));
  }
}

}  // namespace
