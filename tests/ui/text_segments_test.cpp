#include "ui/text_segments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

void PrintTo(const TTextSegment& s, std::ostream* out) { *out << "{" << s.Start << ", " << s.End << "}"; }

namespace {

using enum TTextUnit;

struct SegmentCase {
  std::u16string text;
  TTextUnit unit;
  int offset;
  TTextSegment at;
  TTextSegment before;
  TTextSegment after;
};

constexpr TTextSegment kNone = kNoTextSegment;

// What a screen reader reads round a caret: the value whole, its neighbours,
// and at the end of the text what the caret stands after.
const SegmentCase kCases[] = {
    // An empty field: nothing before or after, an empty segment at 0.
    {u"", Character, 0, {0, 0}, kNone, kNone},
    {u"", Word, 0, {0, 0}, kNone, kNone},
    {u"", Line, 0, {0, 0}, kNone, kNone},
    {u"", Word, 1, kNone, kNone, kNone},
    // One character.
    {u"7", Character, 0, {0, 1}, kNone, kNone},
    {u"7", Character, 1, {1, 1}, {0, 1}, kNone},
    {u"7", Word, 1, {0, 1}, kNone, kNone},
    {u"7", Sentence, 1, {0, 1}, kNone, kNone},
    {u"7", Line, 0, {0, 1}, kNone, kNone},
    // A number is one word, whatever its separator.
    {u"7788.0929", Word, 0, {0, 9}, kNone, kNone},
    {u"7788.0929", Word, 9, {0, 9}, kNone, kNone},
    {u"1633,4684", Word, 4, {0, 9}, kNone, kNone},
    {u"7788.0929", Sentence, 5, {0, 9}, kNone, kNone},
    {u"398560", Line, 6, {0, 6}, kNone, kNone},
    {u"398560", Whole, 3, {0, 6}, kNone, kNone},
    {u"398560", Character, 5, {5, 6}, {4, 5}, kNone},
    {u"398560", Character, 6, {6, 6}, {5, 6}, kNone},
    {u"398560", Character, 7, kNone, kNone, kNone},
    {u"398560", Word, -1, kNone, kNone, kNone},
    // Words and the blanks between them.
    {u"12 345", Word, 1, {0, 2}, kNone, {2, 3}},
    {u"12 345", Word, 2, {2, 3}, {0, 2}, {3, 6}},
    {u"12 345", Word, 4, {3, 6}, {2, 3}, kNone},
    {u"12 345", Word, 6, {3, 6}, {2, 3}, kNone},
    {u"h1 (км)", Word, 3, {3, 7}, {2, 3}, kNone},
    // Fields of blanks.
    {u"   ", Word, 0, {0, 3}, kNone, kNone},
    {u"   ", Word, 3, {0, 3}, kNone, kNone},
    {u"   ", Sentence, 2, {0, 3}, kNone, kNone},
    {u" \t ", Character, 1, {1, 2}, {0, 1}, {2, 3}},
    // Sentences end after ".", "!" or "?" and the blanks after them.
    {u"Ok. 7.5", Sentence, 0, {0, 4}, kNone, {4, 7}},
    {u"Ok. 7.5", Sentence, 5, {4, 7}, {0, 4}, kNone},
    {u"Ok. 7.5", Sentence, 7, {4, 7}, {0, 4}, kNone},
    {u"Why?!  Yes", Sentence, 6, {0, 7}, kNone, {7, 10}},
    {u"End. ", Sentence, 5, {0, 5}, kNone, kNone},
    // Lines end after a line break.
    {u"a\nbc", Line, 1, {0, 2}, kNone, {2, 4}},
    {u"a\nbc", Line, 4, {2, 4}, {0, 2}, kNone},
    {u"a\n", Line, 2, {0, 2}, kNone, kNone},
    // A character outside the first plane is one character of two units.
    {u"1\U0001D7D82", Character, 1, {1, 3}, {0, 1}, {3, 4}},
    {u"1\U0001D7D82", Character, 2, {1, 3}, {0, 1}, {3, 4}},
    {u"1\U0001D7D82", Character, 3, {3, 4}, {1, 3}, kNone},
};

class TextSegmentsTable : public testing::TestWithParam<SegmentCase> {};

TEST_P(TextSegmentsTable, AtBeforeAndAfter) {
  const SegmentCase& c = GetParam();
  EXPECT_EQ(TextSegmentAt(c.text, c.offset, c.unit), c.at);
  EXPECT_EQ(TextSegmentBefore(c.text, c.offset, c.unit), c.before);
  EXPECT_EQ(TextSegmentAfter(c.text, c.offset, c.unit), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextSegmentsTable, testing::ValuesIn(kCases));

constexpr TTextUnit kUnits[] = {Character, Word, Sentence, Line, Whole};

// Over every offset of a text: each segment holds its offset, is the one
// the next segment comes after, and at the end is the one that ends there.
void ExpectSegmentsCover(const std::u16string& text, int step) {
  const int length = static_cast<int>(text.size());
  for (const TTextUnit unit : kUnits) {
    for (int offset = 0; offset <= length; offset += (offset < 64 || offset > length - 64) ? 1 : step) {
      SCOPED_TRACE(testing::Message() << "unit " << static_cast<int>(unit) << " offset " << offset);
      const TTextSegment at = TextSegmentAt(text, offset, unit);
      if (offset < length) {
        ASSERT_LE(at.Start, offset);
        ASSERT_GT(at.End, offset);
        const TTextSegment after = TextSegmentAfter(text, offset, unit);
        if (at.End < length) {
          ASSERT_EQ(after.Start, at.End);
          ASSERT_EQ(TextSegmentBefore(text, after.Start, unit), at);
        } else {
          ASSERT_EQ(after, kNoTextSegment);
        }
      } else if (unit == Character) {
        ASSERT_EQ(at, (TTextSegment{length, length}));
      } else {
        ASSERT_EQ(at.End, length);
        ASSERT_LT(at.Start, std::max(length, 1));
      }
    }
    EXPECT_EQ(TextSegmentAt(text, length + 1, unit), kNoTextSegment);
  }
}

TEST(TextSegments, CoverShortTextsAtEveryOffset) {
  for (const std::u16string text : {u"", u"1", u" ", u"100", u"  1 2  ", u"1.5. 2! x?y", u"a\n\nb\n"}) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    ExpectSegmentsCover(text, 1);
  }
}

// As many characters as a field holds: a number, blanks, sentences.
TEST(TextSegments, CoverTheLongestFieldText) {
  std::u16string text;
  while (text.size() < 32767) text += u"7788.0929 Ok. ";
  text.resize(32767);
  ExpectSegmentsCover(text, 97);
  EXPECT_EQ(TextSegmentAt(text, 32767, Word), (TTextSegment{32760, 32767}));
  EXPECT_EQ(TextSegmentAt(text, 32767, Line), (TTextSegment{0, 32767}));
  const std::u16string digits(32767, u'1');
  EXPECT_EQ(TextSegmentAt(digits, 32767, Word), (TTextSegment{0, 32767}));
  EXPECT_EQ(TextSegmentAt(std::u16string(32767, u' '), 16000, Sentence), (TTextSegment{0, 32767}));
}

}  // namespace
