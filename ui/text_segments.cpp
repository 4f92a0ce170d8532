/*
 * Finds a segment by walking from the start of the text, one segment after another, until one ends
 * past the offset. The neighbours come from asking again just outside that segment, so all three
 * queries agree on the boundaries. SegmentEnd holds each unit's rules and moves on by at least one
 * code unit, without which the walk would not end.
 */
#include "ui/text_segments.h"

#include <algorithm>

namespace {

bool IsBlank(char16_t c) {
  switch (c) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u'\u0085':
    case u'\u00A0':
    case u'\u1680':
    case u'\u2028':
    case u'\u2029':
    case u'\u202F':
    case u'\u205F':
    case u'\u3000': return true;
    default: return c >= u'\u2000' && c <= u'\u200A';
  }
}

bool EndsSentence(char16_t c) { return c == u'.' || c == u'!' || c == u'?'; }

// A carriage return is no break by itself, so CR LF stays together and ends one line.
bool BreaksLine(char16_t c) { return c == u'\n' || c == u'\u2028' || c == u'\u2029'; }

int Length(std::u16string_view text) { return static_cast<int>(text.size()); }

// The end of the segment that begins at `start`, which is inside the text.
int SegmentEnd(std::u16string_view text, int start, TTextUnit unit) {
  const int length = Length(text);
  int end = start + 1;
  switch (unit) {
    case TTextUnit::Character:
      // A surrogate without its partner is a segment of its own.
      if (end < length && text[start] >= 0xD800 && text[start] < 0xDC00 && text[end] >= 0xDC00 && text[end] < 0xE000)
        ++end;
      return end;
    case TTextUnit::Word: {
      const bool blank = IsBlank(text[start]);
      while (end < length && IsBlank(text[end]) == blank) ++end;
      return end;
    }
    case TTextUnit::Sentence:
      // In "7.5 km. Ok" no blank follows the first point, so the search goes on from 2; the second
      // point ends the sentence at 8, after its blank.
      for (end = start; end < length;) {
        while (end < length && !EndsSentence(text[end])) ++end;
        while (end < length && EndsSentence(text[end])) ++end;
        int next = end;
        while (next < length && IsBlank(text[next])) ++next;
        if (next > end || next == length) return next;
      }
      return length;
    case TTextUnit::Line:
      while (end <= length && !BreaksLine(text[end - 1])) ++end;
      // Without a break, end has run to length + 1.
      return std::min(end, length);
    case TTextUnit::Whole: return length;
  }
  return length;
}

}  // namespace

TTextSegment TextSegmentAt(std::u16string_view text, int offset, TTextUnit unit) {
  const int length = Length(text);
  if (offset < 0 || offset > length) return kNoTextSegment;
  // Empty text must stop here, since SegmentEnd reads text[start].
  if (offset == length && (unit == TTextUnit::Character || length == 0)) return {length, length};
  // At the end, the last segment: the one that ends there.
  const int inside = std::min(offset, length - 1);
  // For "12 345" at offset 6 by Word, inside is 5 and the ends are 2, 3 and 6, giving {3, 6}.
  for (int start = 0;;) {
    const int end = SegmentEnd(text, start, unit);
    if (end > inside) return {start, end};
    start = end;
  }
}

TTextSegment TextSegmentBefore(std::u16string_view text, int offset, TTextUnit unit) {
  const TTextSegment at = TextSegmentAt(text, offset, unit);
  // Covers both the first segment (0) and none (-1).
  if (at.Start <= 0) return kNoTextSegment;
  return TextSegmentAt(text, at.Start - 1, unit);
}

TTextSegment TextSegmentAfter(std::u16string_view text, int offset, TTextUnit unit) {
  const TTextSegment at = TextSegmentAt(text, offset, unit);
  if (at == kNoTextSegment || at.End >= Length(text)) return kNoTextSegment;
  return TextSegmentAt(text, at.End, unit);
}
