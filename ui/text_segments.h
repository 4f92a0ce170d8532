// Where a screen reader's units of a field's text begin and end: characters,
// words, sentences, lines, or the whole text. Offsets count UTF-16 code units,
// as the toolkit's texts do. Each unit splits the text into segments that
// follow one another without gaps:
//
//   Character  one character; a surrogate pair is one.
//   Word       a run of characters that are not blanks, or a run of blanks:
//              "12 345,5" is "12", " ", "345,5".
//   Sentence   up to and with the blanks after a run of ".", "!" or "?" that
//              has more text after it: "Ok. 7.5" is "Ok. ", "7.5".
//   Line       up to and with a line break; a one-line field is one line.
//   Whole      the whole text.
//
// Every offset from 0 to the length is answered, in time proportional to
// the length. At the end of the text, which a caret at the end stands after,
// the segment is the last one (the whole last word or line); for Character
// it is the empty one there, since no character follows. An offset outside
// the text, or before the first and after the last segment, has none.
//
//   TextSegmentAt(u"12 345", 4, TTextUnit::Word)     == {3, 6}  "345"
//   TextSegmentAt(u"12 345", 6, TTextUnit::Word)     == {3, 6}  at the end
//   TextSegmentBefore(u"12 345", 4, TTextUnit::Word) == {2, 3}  " "
//   TextSegmentAfter(u"12 345", 1, TTextUnit::Word)  == {2, 3}
//   TextSegmentAt(u"12", 2, TTextUnit::Character)    == {2, 2}
//   TextSegmentAt(u"12", 3, TTextUnit::Word)         == kNoTextSegment
#pragma once

#include <string_view>

enum class TTextUnit { Character, Word, Sentence, Line, Whole };

struct TTextSegment {
  int Start;
  int End;
  friend bool operator==(const TTextSegment&, const TTextSegment&) = default;
};

inline constexpr TTextSegment kNoTextSegment{-1, -1};

TTextSegment TextSegmentAt(std::u16string_view text, int offset, TTextUnit unit);
TTextSegment TextSegmentBefore(std::u16string_view text, int offset, TTextUnit unit);
TTextSegment TextSegmentAfter(std::u16string_view text, int offset, TTextUnit unit);
