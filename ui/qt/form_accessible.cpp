/*
 * Gives screen readers their view of a form: the window, its client area, the radio group, the
 * radio buttons and the line edits. FormAccessible picks the interface by the type of the object
 * asked about. The group is not a widget, so three classes have to agree on it: the client area
 * puts the group in place of its buttons, the group lists the buttons as children, and each button
 * names the group as its parent. Line edits answer boundary queries through Segment, which hands
 * the visible text to the text_segments functions.
 */
#include "ui/qt/form_accessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "ui/qt/form.h"
#include "ui/text_segments.h"

namespace {

TTextUnit UnitOf(QAccessible::TextBoundaryType boundary) {
  switch (boundary) {
    case QAccessible::CharBoundary: return TTextUnit::Character;
    case QAccessible::WordBoundary: return TTextUnit::Word;
    case QAccessible::SentenceBoundary: return TTextUnit::Sentence;
    // A line edit holds a single line, so paragraph and line are the same unit.
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary: return TTextUnit::Line;
    case QAccessible::NoBoundary: break;
  }
  return TTextUnit::Whole;
}

// Only a view, so the QString must outlive it. Both sides count UTF-16 units, so offsets pass
// between them unchanged, and a character outside the basic plane takes two.
std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// A line edit to a screen reader. The toolkit's own interface asks its
// boundary finder for the word or line at the end of the text and never
// returns, and reports attribute runs of no length, which readers take for
// the extent of the value; this one answers from text_segments.
class TEditAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
 public:
  explicit TEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
  }

  QString text(QAccessible::Text t) const override {
    QString result;
    // Only a value starts from the field's content. Whatever is still empty falls back to the
    // toolkit's answer, and a description after that to the placeholder.
    if (t == QAccessible::Value) result = Shown();
    if (result.isEmpty()) result = QAccessibleWidget::text(t);
    if (result.isEmpty() && t == QAccessible::Description) result = Edit()->placeholderText();
    return result;
  }

  void setText(QAccessible::Text t, const QString& text) override {
    if (t != QAccessible::Value) {
      QAccessibleWidget::setText(t, text);
      return;
    }
    Edit()->setText(text);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.readOnly = Edit()->isReadOnly();
    // Every echo mode but Normal counts as a password field, the same test that makes Shown()
    // empty.
    state.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The casts matter: the two text interfaces are separate bases at addresses of their own, and
    // the caller turns the void pointer straight back into the type it asked for.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The text interface.
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, so index 0 is the only valid one; otherwise both
    // offsets stay 0.
    if (selectionIndex != 0 || !Edit()->hasSelectedText()) return;
    *startOffset = Edit()->selectionStart();
    *endOffset = *startOffset + Edit()->selectionLength();
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) Edit()->deselect();
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    // QLineEdit takes a start and a length: offsets 2 and 5 become start 2, length 3.
    if (selectionIndex == 0) Edit()->setSelection(startOffset, endOffset - startOffset);
  }

  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }

  QString text(int startOffset, int endOffset) const override {
    const QString shown = Shown();
    // The end is settled first, because it is the upper bound for the start. With 8 characters,
    // (5, -1) reads from 5 to 8, and (10, 4) becomes an empty range at 4.
    if (endOffset < 0 || endOffset > shown.size()) endOffset = static_cast<int>(shown.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return shown.mid(startOffset, endOffset - startOffset);
  }
  // Counts the field's own text, not Shown(), so a password field reports its length although it
  // yields no characters.
  int characterCount() const override { return static_cast<int>(Edit()->text().size()); }

  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override {
    // The three boundary queries differ only in the search function they pass to Segment.
    return Segment(TextSegmentBefore, offset, boundaryType, startOffset, endOffset);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override {
    return Segment(TextSegmentAt, offset, boundaryType, startOffset, endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override {
    return Segment(TextSegmentAfter, offset, boundaryType, startOffset, endOffset);
  }

  // The field's text has one font and colour throughout: one run, none of
  // them named.
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    const int length = characterCount();
    // An offset equal to the length is accepted, as the caret can stand behind the last character.
    if (offset < 0 || offset > length) {
      *startOffset = *endOffset = -1;
    } else {
      *startOffset = 0;
      *endOffset = length;
    }
    return QString();
  }

  // Where the character is, measured from the caret, which the edit knows
  // on screen, scrolled as it is.
  QRect characterRect(int offset) const override {
    const QString shown = Shown();
    if (offset < 0 || offset >= shown.size()) return {};
    const QFontMetrics metrics(Edit()->font());
    const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The caret's x already includes the scrolling, so only the difference of two text widths is
    // needed. With the caret at x 50 behind 30 pixels of text, a character that has 12 pixels
    // before it starts at 50 + 12 - 30 = 32.
    const int left = caret.x() + metrics.horizontalAdvance(shown.left(offset)) -
                     metrics.horizontalAdvance(shown.left(Edit()->cursorPosition()));
    const QRect character(left, caret.y(), metrics.horizontalAdvance(shown.mid(offset, 1)), caret.height());
    return {Edit()->mapToGlobal(character.topLeft()), character.size()};
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    // The edit scrolls to keep its caret visible. Visiting the end first and the start last leaves
    // the start in view when the range is too wide, and the caret stays at startIndex.
    Edit()->setCursorPosition(endIndex);
    Edit()->setCursorPosition(startIndex);
  }

  // The editable text interface.
  void deleteText(int startOffset, int endOffset) override {
    // The three editing methods work on the real text, because Shown() is empty for a password and
    // would lose the rest. remove() and replace() take a count, hence the subtraction. setText
    // also clears the undo history and moves the caret to the end.
    Edit()->setText(Edit()->text().remove(startOffset, endOffset - startOffset));
  }
  void insertText(int offset, const QString& text) override { Edit()->setText(Edit()->text().insert(offset, text)); }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    Edit()->setText(Edit()->text().replace(startOffset, endOffset - startOffset, text));
  }

 private:
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

  // What a reader may read: the text, or nothing of a password.
  QString Shown() const { return Edit()->echoMode() == QLineEdit::Normal ? Edit()->text() : QString(); }

  // Runs one search over the visible text and reports both its bounds and the text between them. A
  // password field is searched as an empty text.
  QString Segment(TTextSegment (*find)(std::u16string_view, int, TTextUnit), int offset,
                  QAccessible::TextBoundaryType boundaryType, int* startOffset, int* endOffset) const {
    const QString shown = Shown();
    // The toolkit's offsets for the end of the text and the caret.
    if (offset == -1) offset = static_cast<int>(shown.size());
    if (offset == -2) offset = cursorPosition();
    const TTextSegment segment = find(View(shown), offset, UnitOf(boundaryType));
    *startOffset = segment.Start;
    *endOffset = segment.End;
    // The bounds are already written by now, so a search without a result hands out those of
    // kNoTextSegment together with an empty string.
    return segment == kNoTextSegment ? QString() : shown.mid(segment.Start, segment.End - segment.Start);
  }
};

// Finds a button's group by looking through its siblings, which works because the group and its
// buttons have the client area as common QObject parent. Nothing is cached, so a group made later
// is found too. Null for an object without a parent or outside any group.
TScreenReaderGroup* GroupOf(const QObject* member) {
  if (member == nullptr || member->parent() == nullptr) return nullptr;
  for (QObject* sibling : member->parent()->children()) {
    auto* group = dynamic_cast<TScreenReaderGroup*>(sibling);
    if (group == nullptr) continue;
    const auto& members = group->Members();
    if (std::find(members.begin(), members.end(), member) != members.end()) return group;
  }
  return nullptr;
}

// The group between its buttons and the client area.
class TGroupAccessible : public QAccessibleInterface {
 public:
  explicit TGroupAccessible(TScreenReaderGroup* group) : group_(group) {}

  bool isValid() const override { return !group_.isNull(); }
  QObject* object() const override { return group_; }
  QWindow* window() const override { return Client()->window()->windowHandle(); }

  QAccessibleInterface* childAt(int x, int y) const override {
    // A point between two buttons gives null even though rect() covers it, since only the buttons
    // themselves are tested.
    for (int i = 0; i < childCount(); ++i) {
      QAccessibleInterface* member = child(i);
      if (member != nullptr && member->rect().contains(x, y)) return member;
    }
    return nullptr;
  }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Client()); }
  QAccessibleInterface* child(int index) const override {
    const auto& members = group_->Members();
    if (index < 0 || index >= static_cast<int>(members.size())) return nullptr;
    return QAccessible::queryAccessibleInterface(members[index]);
  }
  int childCount() const override { return static_cast<int>(group_->Members().size()); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto& members = group_->Members();
    // Compares the underlying objects, as the members are widgets, not interfaces; child must not
    // be null.
    const auto found = std::find(members.begin(), members.end(), child->object());
    return found == members.end() ? -1 : static_cast<int>(found - members.begin());
  }

  // The object name, set by the constructor of TScreenReaderGroup, is what a reader speaks.
  QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? group_->objectName() : QString(); }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    // Starts as a null rectangle, which a union ignores. Buttons of 80 by 17 at (10, 10) and (10,
    // 40) give 80 by 47 at (10, 10).
    QRect united;
    for (int i = 0; i < childCount(); ++i) {
      if (QAccessibleInterface* member = child(i)) united |= member->rect();
    }
    return united;
  }
  QAccessible::Role role() const override { return QAccessible::Grouping; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = !Client()->isVisible();
    return state;
  }

 private:
  // The unchecked cast rests on the group's constructor, which takes a widget as parent.
  QWidget* Client() const { return static_cast<QWidget*>(group_->parent()); }

  // Becomes null when the group is destroyed, which isValid reports; the methods that read members
  // or parent need a living group.
  QPointer<TScreenReaderGroup> group_;
};

// The client area, with each group in the place of its first button.
class TClientAccessible : public QAccessibleWidget {
 public:
  explicit TClientAccessible(QWidget* client) : QAccessibleWidget(client) {}

  // The list is built anew for each query, so count, indexes and children follow a group added
  // after this interface was made.
  int childCount() const override { return static_cast<int>(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const auto children = Children();
    return index >= 0 && index < static_cast<int>(children.size()) ? children[index] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto children = Children();
    // Searches the list with groups folded in, so a grouped button gives -1 here and has its index
    // in the group instead.
    const auto found = std::find(children.begin(), children.end(), child);
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* at = QAccessibleWidget::childAt(x, y);
    if (at == nullptr) return nullptr;
    // Answers with the group rather than the button under the point; the caller gets to the button
    // through the group's own childAt.
    if (TScreenReaderGroup* group = GroupOf(at->object())) return QAccessible::queryAccessibleInterface(group);
    return at;
  }

 private:
  std::vector<QAccessibleInterface*> Children() const {
    std::vector<QAccessibleInterface*> children;
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
      QAccessibleInterface* child = QAccessibleWidget::child(i);
      if (child == nullptr) continue;
      if (TScreenReaderGroup* group = GroupOf(child->object())) {
        child = QAccessible::queryAccessibleInterface(group);
        // The toolkit keeps one interface per object, so a group's second button leads to the same
        // pointer and is skipped. A label, two grouped buttons and an edit thus become three
        // children: label, group, edit.
        if (std::find(children.begin(), children.end(), child) != children.end()) continue;
      }
      children.push_back(child);
    }
    return children;
  }
};

// A radio button: what the toolkit's radio button is to a reader, and in a
// group a child of that group, which a reader names on the way in. (Every radio button of a form
// has this interface, whether its group is made before or after a reader
// first asks for the button.)
class TGroupMemberAccessible : public QAccessibleWidget {
 public:
  explicit TGroupMemberAccessible(TRadioButton* button) : QAccessibleWidget(button, QAccessible::RadioButton) {}

  // Has to mirror TClientAccessible: a grouped button that named the client area as parent would
  // be missing from that parent's children.
  QAccessibleInterface* parent() const override {
    TScreenReaderGroup* group = Group();
    return group != nullptr ? QAccessible::queryAccessibleInterface(group) : QAccessibleWidget::parent();
  }

  QString text(QAccessible::Text t) const override {
    // An explicit accessible name wins. Otherwise the caption is used without its mnemonic mark,
    // so "&Earth" is read as "Earth".
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return Button()->text().remove(u'&');
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // The base class knows only what holds for any widget, so the check state is added here.
    state.checkable = true;
    state.checked = Button()->isChecked();
    return state;
  }

  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) names << toggleAction();
    return names + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& actionName) override {
    if (actionName == toggleAction() || actionName == pressAction()) {
      // Toggle and press both click, which checks the button and runs its signals as a mouse click
      // would. For a disabled button the action is dropped here, not passed to the base class.
      if (widget()->isEnabled()) Button()->click();
      return;
    }
    QAccessibleWidget::doAction(actionName);
  }

 private:
  TRadioButton* Button() const { return static_cast<TRadioButton*>(widget()); }
  TScreenReaderGroup* Group() const { return GroupOf(widget()); }
};

}  // namespace

// Making client the parent does two jobs: it ties the group's lifetime to the client area and
// makes it a sibling of the buttons, which GroupOf relies on. The members are plain pointers to
// widgets the group does not own.
TScreenReaderGroup::TScreenReaderGroup(QWidget* client, const QString& name, std::vector<TRadioButton*> members)
    : QObject(client), members_(std::move(members)) {
  setObjectName(name);
}

// The widget inside a form's scrolling pane that holds the controls.
bool IsFormClient(const QWidget* widget) {
  // A scroll area holds its widget inside a viewport, so the form is two parents up. The final
  // comparison excludes other children of that viewport.
  const QWidget* viewport = widget->parentWidget();
  const auto* form = viewport == nullptr ? nullptr : dynamic_cast<const TForm*>(viewport->parentWidget());
  return form != nullptr && form->widget() == widget;
}

// Called by the toolkit for objects throughout the application, not only those of a form, so each
// test must be narrow. The returned interface passes to the toolkit.
QAccessibleInterface* FormAccessible(const QString& /*className*/, QObject* object) {
  if (object == nullptr) return nullptr;
  if (auto* form = dynamic_cast<TForm*>(object)) return new QAccessibleWidget(form, QAccessible::Window);
  if (auto* group = dynamic_cast<TScreenReaderGroup*>(object)) return new TGroupAccessible(group);
  if (auto* button = dynamic_cast<TRadioButton*>(object)) return new TGroupMemberAccessible(button);
  // Compares the exact class, so a subclass with its own meta-object keeps the interface it would
  // otherwise get.
  if (object->metaObject() == &QLineEdit::staticMetaObject) return new TEditAccessible(static_cast<QLineEdit*>(object));
  if (auto* widget = qobject_cast<QWidget*>(object); widget != nullptr && IsFormClient(widget))
    return new TClientAccessible(widget);
  // Null leaves the object to the toolkit's other factories, which is how labels and push buttons
  // get theirs.
  return nullptr;
}
