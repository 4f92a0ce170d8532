// A model of reading a number's text that owes nothing to the parser it holds
// to account: the same grammar, walked by hand, and the text's decimal value
// rounded once to ten-thousandths (ties to even) by cutting its digit string,
// with the integer part in 128 bits. It is exact for any length of text.
//
//   ExactReading("  1737.4 ", '.')  -> count 17374000, 5 significant digits
//   ExactReading("0.00025", '.')    -> count 2 (the tie goes to the even 2)
//   ExactReading("1E499", '.')      -> out of range
//   ExactReading("1 E5", '.')       -> not a number
//
// ParseFixed4 rounds in steps of 64-bit significands, so it agrees with this
// model on texts of at most 18 significant digits (from the first non-zero
// digit to the last before the exponent letter); on longer ones the two may
// part in the last place, and only the grammar's verdict holds to both.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "convert/fixed4.h"

enum class ExactOutcome { kCount, kNotANumber, kOutOfRange };

struct ExactResult {
  ExactOutcome outcome = ExactOutcome::kNotANumber;
  TFixed4 count = 0;
  int significantDigits = 0;
};

namespace exact_decimal_detail {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits up to the point, the digits after it and the exponent, or false
// when the text is no number at all.
struct Parts {
  bool negative = false;
  std::string integerDigits, fractionDigits;
  long exponent = 0;
};

inline bool Split(std::string_view text, char separator, Parts& parts) {
  text = text.substr(0, text.find('\0'));
  std::size_t i = 0;
  auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
  while (at(i) == ' ') ++i;
  if (at(i) == '-' || at(i) == '+') parts.negative = at(i++) == '-';
  while (IsDigit(at(i))) parts.integerDigits += at(i++);
  const bool hasSeparator = i < text.size() && text[i] == separator;
  if (hasSeparator) {
    ++i;
    while (IsDigit(at(i))) parts.fractionDigits += at(i++);
  }
  if (parts.integerDigits.empty() && !hasSeparator) return false;
  if (at(i) == 'E' || at(i) == 'e') {
    ++i;
    bool negativeExponent = false;
    if (at(i) == '-' || at(i) == '+') negativeExponent = at(i++) == '-';
    // The digits after the one that brings the exponent to 500 stay unread.
    while (IsDigit(at(i)) && parts.exponent < 500) parts.exponent = parts.exponent * 10 + (at(i++) - '0');
    if (negativeExponent) parts.exponent = -parts.exponent;
  }
  while (at(i) == ' ') ++i;
  return i == text.size();
}

}  // namespace exact_decimal_detail

inline ExactResult ExactReading(std::string_view text, char separator) {
  using namespace exact_decimal_detail;
  ExactResult result;
  Parts parts;
  if (!Split(text, separator, parts)) return result;
  result.outcome = ExactOutcome::kCount;

  const std::string all = parts.integerDigits + parts.fractionDigits;
  const std::size_t first = all.find_first_not_of('0');
  if (first == std::string::npos) return result;  // zero, of either sign
  const std::string digits = all.substr(first);
  result.significantDigits = static_cast<int>(digits.size());

  // count = digits * 10^shift; its integer part has digits.size() + shift
  // digits, which past 20 is beyond any count.
  const long shift = parts.exponent - static_cast<long>(parts.fractionDigits.size()) + 4;
  const long integerLength = static_cast<long>(digits.size()) + shift;
  if (integerLength > 20) {
    result.outcome = ExactOutcome::kOutOfRange;
    return result;
  }
  unsigned __int128 magnitude = 0;
  for (long k = 0; k < integerLength; ++k) {
    const char digit = k < static_cast<long>(digits.size()) ? digits[static_cast<std::size_t>(k)] : '0';
    magnitude = magnitude * 10 + static_cast<unsigned>(digit - '0');
  }
  // What is cut off: above, below or exactly at half a count.
  if (integerLength >= 0 && integerLength < static_cast<long>(digits.size())) {
    const std::string rest = digits.substr(static_cast<std::size_t>(integerLength));
    const bool aboveHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
    const bool half = rest[0] == '5' && !aboveHalf;
    if (aboveHalf || (half && (magnitude & 1))) ++magnitude;
  }
  const unsigned __int128 limit =
      static_cast<unsigned __int128>(std::numeric_limits<TFixed4>::max()) + (parts.negative ? 1 : 0);
  if (magnitude > limit) {
    result.outcome = ExactOutcome::kOutOfRange;
    return result;
  }
  const auto bits = static_cast<std::uint64_t>(magnitude);
  result.count = parts.negative ? static_cast<TFixed4>(0 - bits) : static_cast<TFixed4>(bits);
  return result;
}
