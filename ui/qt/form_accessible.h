// What a form and its controls are to a screen reader, beyond what the
// toolkit makes of them:
//
// - the form is a window, announced by its caption;
// - each edit answers every text query at once, with every boundary type at
//   every offset, the end of the text included (see ui/text_segments.h),
//   and reports its text's attributes as one run over the whole text, so
//   that a reader speaks the value once and whole;
// - radio buttons of a TScreenReaderGroup are the children of a named group
//   between them and the client area, in the order they stand on screen: a
//   reader names the group on the way in and says where a button stands in
//   it ("3 of 10"). Nothing on screen changes.
//
// FormAccessible is an accessibility factory (QAccessible::installFactory).
#pragma once

#include <QAccessibleInterface>
#include <QObject>
#include <QString>
#include <vector>

class TRadioButton;

// A group that only screen readers see. It belongs to the client area that
// holds its buttons and lives as long as that. The members come in the order
// they stand on screen (RadioGroupOrder, ui/layout.h).
class TScreenReaderGroup : public QObject {
 public:
  TScreenReaderGroup(QWidget* client, const QString& name, std::vector<TRadioButton*> members);

  const std::vector<TRadioButton*>& Members() const { return members_; }

 private:
  std::vector<TRadioButton*> members_;
};

QAccessibleInterface* FormAccessible(const QString& className, QObject* object);
