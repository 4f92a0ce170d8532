/*
 * Checks the conversion between decimal texts and TFixed4 counts, whole numbers of
 * ten-thousandths, so that "1737.4" is 17374000. Tables of worked rows pin down the accepted
 * grammar, the rounding and the range, while random texts, huge texts and a corpus are compared
 * with exact models that use no floating point of the code under test. Parsing and formatting both
 * read the global DecimalPointChar, so a test sets it before converting and the fixture puts it
 * back. The arithmetic unit's control and status words are shared in the same way, and several
 * tests check that a parse leaves them as it should.
 */
#include "convert/fixed4.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/exact_decimal.h"
#include "support/shown.h"

namespace {

using namespace std::string_literals;

constexpr TFixed4 kMax = std::numeric_limits<TFixed4>::max();
constexpr TFixed4 kMin = std::numeric_limits<TFixed4>::min();

// DecimalPointChar outlives a test, so a comma left by one would make the next misread "1.5";
// TearDown runs even after a failed ASSERT.
class Fixed4Test : public ::testing::Test {
 protected:
  void TearDown() override { DecimalPointChar = '.'; }
};

// The separator stands last with a default so that rows for the period can leave it out.
struct ParseRow {
  std::string text;
  TFixed4 count;
  std::string formatted;
  char separator = '.';
};

TEST_F(Fixed4Test, ParsesAndFormatsTheWorkedExamples) {
  // Ties at the fifth decimal go to the even count: 0.00015 is 1.5 ten-thousandths and gives 2,
  // and 0.00025 is 2.5 and gives 2 as well. An exponent sign or letter without digits counts as
  // exponent zero, and a lone point reads as zero. The s suffix on the NUL row keeps the bytes
  // after the NUL in the string, which a plain literal would lose before the parser saw them.
  const ParseRow rows[] = {
      {"6371", 63710000, "6371"},
      {"1737.4", 17374000, "1737.4"},
      {"  250  ", 2500000, "250"},
      {"+5", 50000, "5"},
      {"-12.5", -125000, "-12.5"},
      {"007", 70000, "7"},
      {"1.23456", 12346, "1.2346"},
      {"0.00005", 0, "0"},
      {"0.00015", 2, "0.0002"},
      {"0.00025", 2, "0.0002"},
      {"0.00035", 4, "0.0004"},
      {"2.50005", 25000, "2.5"},
      {"0.99995", 10000, "1"},
      {"1e3", 10000000, "1000"},
      {"2.5E-3", 25, "0.0025"},
      {"5e", 50000, "5"},
      {"5E+", 50000, "5"},
      {"5e-", 50000, "5"},
      {"1E-5", 0, "0"},
      {".", 0, "0"},
      {"-.", 0, "0"},
      {"-0", 0, "0"},
      {"0E999", 0, "0"},
      {"1E-999", 0, "0"},
      {"922337203685477.5807", kMax, "922337203685477.5807"},
      {"-922337203685477.5808", kMin, "-922337203685477.5808"},
      {"5\0abc"s, 50000, "5"},  // a NUL byte ends the text
      {"1737,4", 17374000, "1737,4", ','},
      {",5", 5000, "0,5", ','},
      {"-1,25e1", -125000, "-12,5", ','},
  };
  for (const ParseRow& row : rows) {
    // Set before both calls, because the same separator has to serve the reading and the writing
    // of the row.
    DecimalPointChar = row.separator;
    const TFixed4 count = ParseFixed4(row.text);
    EXPECT_EQ(count, row.count) << '"' << row.text << '"';
    EXPECT_EQ(FormatFixed4(count), row.formatted) << '"' << row.text << '"';
  }
}

// Blanks may surround a number but not split it, and a tab is not a blank here. The two long
// decimals lie one ten-thousandth outside kMax and kMin. A four-digit exponent is refused even
// where the value would be zero: "0E9999" fails although "0E999" is read as 0.
TEST_F(Fixed4Test, RefusesTextsThatAreNoNumber) {
  const struct {
    std::string text;
    char separator;
  } rows[] = {
      {"", '.'},
      {"   ", '.'},
      {"+", '.'},
      {"-", '.'},
      {"E5", '.'},
      {"- 5", '.'},
      {"1 E5", '.'},
      {"1.2.3", '.'},
      {"1,5", '.'},
      {"12 km", '.'},
      {" 12 km", '.'},
      {"0x10", '.'},
      {"\t5", '.'},
      {"5\t", '.'},
      {"1e--5", '.'},
      {"1e5.5", '.'},
      {"  x", '.'},
      {"++5", '.'},
      {"1 000", '.'},
      {"922337203685477.5808", '.'},
      {"-922337203685477.5809", '.'},
      {"1E499", '.'},
      {"0E9999", '.'},
      {"1E-9999", '.'},
      {"1" + std::string(5000, '0'), '.'},
      {"1737.4", ','},
  };
  for (const auto& row : rows) {
    DecimalPointChar = row.separator;
    try {
      const TFixed4 count = ParseFixed4(row.text);
      ADD_FAILURE() << '"' << row.text << "\" gave " << count;
    } catch (const EConvertError& failure) {
      // The message quotes the text as it was given, blanks and tabs included, not a trimmed form.
      EXPECT_EQ(failure.Message(), "'" + row.text + "' is not a valid floating point value");
    }
  }
}

// Texts far longer than any number needs: runs of zeros before the first
// significant digit, which leave the value at zero, and digit strings long
// enough to overflow the integer that the digits are read into, whose every
// further digit leaves it infinite. The exact model decides the texts of at
// most 18 significant digits; the others' verdicts are stated: refused once
// the digits overflow, a count while they do not (the largest integer part
// that stays finite has 4,933 digits). A run of leading zeros changes
// nothing of the text after it.
TEST_F(Fixed4Test, TextsOfAMillionDigitsAreReadAsTheirFirstDigitsDecide) {
  const std::string zeros(1000000, '0'), nines(1000000, '9'), threes(1000000, '3');
  // kACount asks only that some count comes back, without saying which, as such texts have more
  // digits than the model is used for.
  enum Verdict { kByTheModel, kRefused, kACount };
  const struct {
    std::string text;
    Verdict verdict;
  } rows[] = {
      {zeros + "12.5", kByTheModel},
      {"-" + zeros + "." + zeros, kByTheModel},
      {"+" + zeros + "." + zeros + "E499", kByTheModel},
      {zeros + "." + zeros + "1E499", kByTheModel},
      {"0." + std::string(480, '0') + "25E485", kByTheModel},
      {zeros + "92233720368547.7580", kByTheModel},
      {"-" + zeros + "0.00004999" + std::string(10, '9'), kByTheModel},
      {nines, kByTheModel},
      {"1" + zeros + "E-400", kByTheModel},
      {"-" + nines + "." + nines + "e-499", kRefused},
      {"1." + threes, kRefused},
      {"0.1" + zeros, kRefused},
      {zeros + "." + threes + "E+400", kRefused},
      {"1" + std::string(4933, '0') + "E-4900", kRefused},
      {zeros + "1" + std::string(4932, '0') + "." + zeros + "E-4925", kRefused},
      {"1" + std::string(4932, '0') + "E-4925", kACount},
      {zeros + "1" + std::string(4000, '0') + "." + std::string(900, '0') + "E-4000", kACount},
  };
  // Turns a refusal into an empty optional so that verdicts can be compared as values, and checks
  // the message on the way. Any other exception escapes and fails the test.
  auto parsed = [](const std::string& text) -> std::optional<TFixed4> {
    try {
      return ParseFixed4(text);
    } catch (const EConvertError& failure) {
      EXPECT_EQ(failure.Message(), "'" + text + "' is not a valid floating point value");
      return std::nullopt;
    }
  };
  for (const auto& row : rows) {
    // Failure notes show 40 characters and the length, since a whole row may run to millions of
    // characters.
    const std::string shown = row.text.substr(0, 40) + "... (" + std::to_string(row.text.size()) + " characters)";
    const std::optional<TFixed4> count = parsed(row.text);
    EXPECT_EQ(fpu::StoreStatusWord() & fpu::kAllConditions, 0) << shown;
    if (row.verdict == kByTheModel) {
      const ExactResult exact = ExactReading(row.text, '.');
      ASSERT_NE(exact.outcome, ExactOutcome::kNotANumber) << shown;
      // Guards the table itself: a row may rely on the model only if it has at most 18 significant
      // digits or is out of range whatever its last digits are, as the million nines are.
      ASSERT_TRUE(exact.significantDigits <= 18 || exact.outcome == ExactOutcome::kOutOfRange) << shown;
      const std::optional<TFixed4> expected =
          exact.outcome == ExactOutcome::kCount ? std::optional<TFixed4>(exact.count) : std::nullopt;
      EXPECT_EQ(count, expected) << shown;
    } else {
      EXPECT_EQ(count.has_value(), row.verdict == kACount) << shown;
    }
    // The search skips a sign, so the padding is recognised and cut behind it: "-" with a million
    // zeros and "0.00004999..." is parsed again as "-0.00004999...". Rows that do not start with
    // the full run of zeros are left out of this check.
    const std::size_t start = row.text.find_first_not_of("+-");
    if (row.text.compare(start, zeros.size(), zeros) == 0) {
      std::string unpadded = row.text;
      unpadded.erase(start, zeros.size());
      EXPECT_EQ(count, parsed(unpadded)) << shown;
    }
  }
}

// The fraction loses its trailing zeros, and the separator with them when nothing is left: 5000
// gives "0.5" and 10000 gives "1". A count of -1 must keep its sign although its integer part is
// zero, and kMin has no positive counterpart in TFixed4, so it cannot be formatted by negating it
// first.
TEST_F(Fixed4Test, FormatsEveryCountExactly) {
  const struct {
    TFixed4 count;
    const char* dot;
    const char* comma;
  } rows[] = {
      {0, "0", "0"},
      {1, "0.0001", "0,0001"},
      {-1, "-0.0001", "-0,0001"},
      {10, "0.001", "0,001"},
      {5000, "0.5", "0,5"},
      {10000, "1", "1"},
      {1000000, "100", "100"},
      {1000001, "100.0001", "100,0001"},
      {-10000, "-1", "-1"},
      {12345678, "1234.5678", "1234,5678"},
      {123456789012345678, "12345678901234.5678", "12345678901234,5678"},
      {kMax, "922337203685477.5807", "922337203685477,5807"},
      {kMin, "-922337203685477.5808", "-922337203685477,5808"},
  };
  for (const auto& row : rows) {
    DecimalPointChar = '.';
    EXPECT_EQ(FormatFixed4(row.count), row.dot);
    DecimalPointChar = ',';
    EXPECT_EQ(FormatFixed4(row.count), row.comma);
  }
}

// The input is a binary value here, not a text. 0.03125 and 0.09375 are exact in binary and make
// true ties, 312.5 and 937.5, which go to 312 and 938. The double nearest 0.00005 lies slightly
// above it and so gives 1, where the text "0.00005" gives 0.
TEST_F(Fixed4Test, ToFixed4RoundsTiesToEvenAndRefusesWhatDoesNotFit) {
  const struct {
    double value;
    TFixed4 count;
  } rows[] = {
      {1737.4, 17374000}, {6371, 63710000}, {0.03125, 312},
      {0.09375, 938},     {-0.03125, -312}, {1.0 / 3, 3333},
      {2.0 / 3, 6667},    {0.00005, 1},     {922337203685477, 9223372036854770000},
  };
  for (const auto& row : rows) EXPECT_EQ(ToFixed4(arith::Widen(row.value)), row.count) << row.value;
  // 1e15 would need a count of 1e19, beyond the 64-bit limit of about 9.22e18. The failure is
  // EInvalidOp here, not the EConvertError that parsing raises.
  EXPECT_EQ(FailureOf([] { ToFixed4(arith::Widen(1e15)); }), "EInvalidOp");
  EXPECT_EQ(FailureOf([] { ToFixed4(arith::Widen(-1e15)); }), "EInvalidOp");
}

TEST_F(Fixed4Test, ParsingKeepsTheCallersModeAndLeavesNothingPending) {
  const std::uint16_t callerModes[] = {kMaskedArithmeticMode, ArithmeticMode, 0x0F3F /* toward zero */,
                                       0x083F /* upward, single precision */};
  // One text that rounds, one that vanishes to zero, one that is no number and two that are out of
  // range, so that both the normal return and the throwing exits have to restore the mode.
  const char* texts[] = {"0.00015", "1E-999", "abc", "1E499", "922337203685477.5808"};
  for (std::uint16_t mode : callerModes) {
    for (const char* text : texts) {
      fpu::LoadControlWord(mode);
      // Clears flags left by earlier work, so that any found afterwards were raised by this parse.
      fpu::ClearConditions();
      std::optional<TFixed4> count;
      try {
        count = ParseFixed4(text);
      } catch (const EConvertError&) {
      }
      // Both words are read before ResetArithmetic changes them, and the expectations come after
      // it so that they do not run in the row's unusual mode.
      const std::uint16_t after = fpu::StoreControlWord();
      const std::uint16_t pending = fpu::StoreStatusWord() & fpu::kAllConditions;
      ResetArithmetic();
      EXPECT_EQ(after, mode) << text;
      EXPECT_EQ(pending, 0) << text;
      // The parse mode is its own: the caller's rounding never shows.
      if (std::string(text) == "0.00015") {
        // Under the caller's rounding toward zero, 1.5 ten-thousandths would give 1.
        EXPECT_EQ(count, 2) << std::hex << mode;
      }
    }
  }
}

// The exact value of digits * 10^scale rounded to a count, ties to even, or
// nothing when it falls outside the count's range.
std::optional<TFixed4> ExactCount(bool negative, unsigned __int128 digits, int scale) {
  unsigned __int128 magnitude = digits;
  if (scale >= 0) {
    for (int i = 0; i < scale; ++i) {
      magnitude *= 10;
      // Stopping here keeps the product within 128 bits: a magnitude of at most 2^64 can be
      // multiplied by ten once more without wrapping round. Such a value is already far outside
      // the range.
      if (magnitude > (static_cast<unsigned __int128>(1) << 64)) return std::nullopt;
    }
  } else {
    unsigned __int128 divisor = 1;
    for (int i = 0; i < -scale; ++i) divisor *= 10;
    const unsigned __int128 quotient = digits / divisor, remainder = digits % divisor;
    magnitude = quotient;
    // For "0.00015" the digits are 15 and the scale is -1: the quotient is 1 and the remainder 5,
    // exactly half of 10, so the odd quotient goes up to 2. With 25 the quotient 2 is even and
    // stays.
    if (2 * remainder > divisor || (2 * remainder == divisor && (quotient & 1))) ++magnitude;
  }
  // The negative range reaches one count further than the positive one.
  const unsigned __int128 limit = static_cast<unsigned __int128>(kMax) + (negative ? 1 : 0);
  if (magnitude > limit) return std::nullopt;
  // The negation is done unsigned because a magnitude of 2^63 has no positive TFixed4; it wraps to
  // the bits of kMin.
  return negative ? static_cast<TFixed4>(0 - static_cast<std::uint64_t>(magnitude)) : static_cast<TFixed4>(magnitude);
}

TEST_F(Fixed4Test, ShortDigitStringsRoundExactly) {
  // The fixed seed repeats the same texts on every run, so a failure can be reproduced.
  std::mt19937_64 random(20261221);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int round = 0; round < 200000; ++round) {
    const bool negative = pick(0, 1);
    const int significant = pick(1, 18);
    unsigned __int128 digits = pick(1, 9);
    std::string digitText = std::to_string(static_cast<int>(digits));
    for (int i = 1; i < significant; ++i) {
      // Favour fives and zeros so that ties at the fifth decimal come up.
      const int digit = pick(0, 3) == 0 ? 5 : pick(0, 3) == 0 ? 0 : pick(0, 9);
      digits = digits * 10 + digit;
      digitText += static_cast<char>('0' + digit);
    }
    // Places the point among or before the digits. For "125", two fraction digits give "1.25";
    // five give two leading zeros, no integer digits and ".00125".
    const int fractionDigits = pick(0, significant + 2);
    const int leadingZeros = fractionDigits > significant ? fractionDigits - significant : 0;
    const int integerDigits = significant - (fractionDigits - leadingZeros);
    std::string text = negative ? "-" : pick(0, 4) == 0 ? "+" : "";
    text += integerDigits > 0 ? digitText.substr(0, integerDigits) : "";
    if (fractionDigits > 0) {
      text += '.';
      text += std::string(leadingZeros, '0') + digitText.substr(integerDigits > 0 ? integerDigits : 0);
    }
    int exponent = 0;
    if (pick(0, 2) == 0) {
      exponent = pick(-25, 15);
      text += (pick(0, 1) ? "e" : "E") + std::to_string(exponent);
    }
    // The 4 turns the value into ten-thousandths: "1.25e1" has digits 125 and scale 1 - 2 + 4 = 3,
    // which makes the count 125000.
    const std::optional<TFixed4> expected = ExactCount(negative, digits, exponent - fractionDigits + 4);
    std::optional<TFixed4> count;
    try {
      count = ParseFixed4(text);
    } catch (const EConvertError&) {
    }
    ASSERT_EQ(count, expected) << '"' << text << '"';
  }
}

// Every text of the corpus, under either separator, against the exact model:
// the same verdict on what is a number, and for texts of up to 18 significant
// digits the exact count or the same refusal. Longer digit strings may part
// from the exact value in the last place; theirs must at least come back
// unchanged through their own text.
TEST_F(Fixed4Test, PublishedNumberTextsAreReadAsTheirExactValue) {
  std::ifstream corpus(std::string(MANEVR_TESTDATA) + "/number-strings/strings.txt");
  // Without the file the loops below would have nothing to check.
  ASSERT_TRUE(corpus) << "the number-strings corpus is missing";
  std::vector<std::string> texts;
  for (std::string text; std::getline(corpus, text);) texts.push_back(text);
  int exactCounts = 0, exactRefusals = 0;
  for (const char separator : {'.', ','}) {
    DecimalPointChar = separator;
    for (const std::string& text : texts) {
      const ExactResult exact = ExactReading(text, separator);
      std::optional<TFixed4> count;
      try {
        count = ParseFixed4(text);
      } catch (const EConvertError& failure) {
        ASSERT_EQ(failure.Message(), "'" + text + "' is not a valid floating point value");
      }
      // Holds after refusals too, as the handler above lets the loop go on to this line.
      ASSERT_EQ(fpu::StoreControlWord(), kMaskedArithmeticMode) << text;
      ASSERT_EQ(fpu::StoreStatusWord() & fpu::kAllConditions, 0) << text;
      if (exact.outcome == ExactOutcome::kNotANumber) {
        ASSERT_EQ(count, std::nullopt) << '"' << text << "\" is no number, separator " << separator;
      } else if (exact.significantDigits <= 18) {
        const std::optional<TFixed4> expected =
            exact.outcome == ExactOutcome::kCount ? std::optional<TFixed4>(exact.count) : std::nullopt;
        ASSERT_EQ(count, expected) << '"' << text << "\", separator " << separator;
        // Adds to one of the two tallies, once for each separator under which the model decides
        // the text.
        ++(count ? exactCounts : exactRefusals);
      } else if (count) {
        // Format and parse run under the same separator. This parse stands outside the try block,
        // so a refusal of the count's own text fails the test.
        ASSERT_EQ(ParseFixed4(FormatFixed4(*count)), *count) << text;
      }
    }
  }
  // The corpus holds both kinds of text that the model decides.
  EXPECT_GT(exactCounts, 0);
  EXPECT_GT(exactRefusals, 0);
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)  // else win32/ or web/decimal_point_test.cpp
TEST_F(Fixed4Test, TheSeparatorComesFromTheRegionalSettings) {
  const char* saved = std::getenv("LC_ALL");
  // Copied because the string that getenv returns may change once setenv is called.
  const std::string savedValue = saved ? saved : "";
  auto separatorUnder = [](const char* locale) {
    setenv("LC_ALL", locale, 1);
    return RegionalDecimalPoint();
  };
  EXPECT_EQ(separatorUnder("C"), '.');
  EXPECT_EQ(separatorUnder("no_SUCH.locale"), '.');
  const char russian = separatorUnder("ru_RU.UTF-8");
  // Restored before the last expectation; a variable that was unset is removed again, since an
  // empty value is not the same as none.
  if (saved) setenv("LC_ALL", savedValue.c_str(), 1);
  else unsetenv("LC_ALL");
  EXPECT_EQ(russian, ',') << "the ru_RU.UTF-8 locale is missing (tools/install-deps.sh generates it)";
}
#endif

// No conversion may keep an earlier separator: the same count is written with a period, then with
// a comma right after the assignment.
TEST_F(Fixed4Test, ASeparatorChangeTakesEffectAtTheNextConversion) {
  EXPECT_EQ(FormatFixed4(15000), "1.5");
  DecimalPointChar = ',';
  EXPECT_EQ(ParseFixed4("1,5"), 15000);
  EXPECT_EQ(FormatFixed4(15000), "1,5");
}

}  // namespace
