#include "convert/error_text.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>
#include <typeinfo>
#include <variant>
#include <vector>

#include "convert/arithmetic.h"

namespace {

TEST(ErrorTextTest, TitleIsTheFileNameCutAtItsFirstDotWithTheFirstLetterKeptAndTheRestLowerCased) {
  const struct {
    const char* path;
    const char* title;
  } rows[] = {
      {"/opt/orbit/ORBIT.CALC", "Orbit"},
      {"/usr/bin/manevr", "manevr"},
      {"Manevr", "Manevr"},
      {"/home/x/build/MANEVR", "Manevr"},
      {"/a.b/c/orbitCalc", "orbitcalc"},
      {"/tmp/.hidden", ""},
      {"/usr/local/bin/", ""},
      {"/usr/bin/Tool.v2.run", "Tool"},
  };
  for (const auto& row : rows) EXPECT_EQ(ApplicationTitle(row.path, kPosixPathSeparators), row.title) << row.path;
}

// A backslash ends a folder only on Windows; on POSIX systems it may stand
// in a file name.
TEST(ErrorTextTest, TheSeparatorsOfEachSystemEndTheFolders) {
  const struct {
    const char* path;
    const char* posix;  // module, title under kPosixPathSeparators
    const char* posixTitle;
    const char* windows;  // under kWindowsPathSeparators
    const char* windowsTitle;
  } rows[] = {
      {"C:\\Program Files\\Manevr\\manevr.exe", "C:\\Program Files\\Manevr\\manevr.exe",
       "C:\\program files\\manevr\\manevr", "manevr.exe", "manevr"},
      {"C:\\Tools\\ORBIT.CALC.EXE", "C:\\Tools\\ORBIT.CALC.EXE", "C:\\tools\\orbit", "ORBIT.CALC.EXE", "Orbit"},
      {"/home/x/odd\\NAME", "odd\\NAME", "odd\\name", "NAME", "Name"},
      {"C:/mixed\\dir/Manevr.exe", "Manevr.exe", "Manevr", "Manevr.exe", "Manevr"},
      {"\\\\server\\share\\", "\\\\server\\share\\", "\\\\server\\share\\", "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(ModuleFileName(row.path, kPosixPathSeparators), row.posix);
    EXPECT_EQ(ApplicationTitle(row.path, kPosixPathSeparators), row.posixTitle);
    EXPECT_EQ(ModuleFileName(row.path, kWindowsPathSeparators), row.windows);
    EXPECT_EQ(ApplicationTitle(row.path, kWindowsPathSeparators), row.windowsTitle);
  }
}

TEST(ErrorTextTest, BoxTextGetsAPeriodAfterCharactersAboveThePeriodOnly) {
  const struct {
    const char* message;
    const char* shown;
  } rows[] = {
      {"Floating point overflow", "Floating point overflow."},
      {"'abc' is not a valid floating point value", "'abc' is not a valid floating point value."},
      {"ends in a digit 7", "ends in a digit 7."},
      {"ends in a slash /", "ends in a slash /."},
      {"already.", "already."},
      {"Stop!", "Stop!"},
      {"(bracket)", "(bracket)"},
      {"comma,", "comma,"},
      {"dash-", "dash-"},
      {"quote'", "quote'"},
      {"blank ", "blank "},
      {"", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(FailureBoxText(row.message), row.shown) << '"' << row.message << '"';
}

TEST(ErrorTextTest, ACopiedBoxHoldsCaptionWholeMessageAndButtonBetweenRules) {
  EXPECT_EQ(CopiedBoxText("manevr", "Floating point overflow."),
            "---------------------------\nmanevr\n---------------------------\nFloating point overflow.\n"
            "---------------------------\nOK   \n---------------------------\n");
  const std::string longMessage(30000, 'x');
  EXPECT_NE(CopiedBoxText("", longMessage).find("\n" + longMessage + "\n"), std::string::npos);
}

TEST(ErrorTextTest, LastResortTextNamesKindModulePlaceAndMessage) {
  EXPECT_EQ(FatalFailureText("EConvertError", ModuleFileName("/usr/bin/manevr", kPosixPathSeparators), 0x4012AB,
                             "'x' is not a valid floating point value"),
            "Exception EConvertError in module manevr at 00000000004012AB.\n"
            "'x' is not a valid floating point value.");
  // Only a final period keeps the period away here.
  EXPECT_EQ(FatalFailureText("EZeroDivide", "manevr", 0, "Stop!"),
            "Exception EZeroDivide in module manevr at 0000000000000000.\nStop!.");
  EXPECT_EQ(FatalFailureText("Exception", "m", 1, "done."),
            "Exception Exception in module m at 0000000000000001.\ndone.");
  EXPECT_EQ(FatalFailureText("Exception", "m", 1, ""), "Exception Exception in module m at 0000000000000001.\n");
  // The whole text from the failure and the module's path as each platform writes it.
  EXPECT_EQ(FatalBoxText(EConvertError("'x' is not a valid floating point value"), "C:\\Tools\\ORBIT.CALC.exe",
                         kWindowsPathSeparators, 0x1A2B),
            "Exception EConvertError in module ORBIT.CALC.exe at 0000000000001A2B.\n"
            "'x' is not a valid floating point value.");
  EXPECT_EQ(FatalBoxText(std::bad_alloc(), "/opt/odd\\ORBIT.CALC", kPosixPathSeparators, 0),
            "Exception std::bad_alloc in module odd\\ORBIT.CALC at 0000000000000000.\nstd::bad_alloc.");
}

// How much of a long message a box keeps, against a measure that fits a
// box of a given room: the longest ends that fit, only short forms of a long
// message measured, and the whole measured only where no shorter form
// overflowed (laying out a message of a million characters whole is what
// a box must not do).
TEST(ErrorTextTest, ABoxKeepsTheLongestEndsThatFit) {
  const struct {
    std::size_t length;
    std::size_t room;  // the longest shown text that fits, in units
    std::size_t kept;
    bool measuredWhole;
  } cases[] = {
      {40, 100, kWholeMessage, true},  // fits whole
      {100, 100, kWholeMessage, true},
      {101, 100, 49, true},  // 49 + "…" + 49; 32 + "…" + 32 fitted first
      {30000, 3687, 1843, false},
      {30000, 2, 0, false},  // "…" alone
      {1000000, 3687, 1843, false},
      {31, 20, 9, true},  // shorter than the first try of 32
      {1, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    std::size_t longestTried = 0;
    bool measuredWhole = false;
    const auto fits = [&](std::size_t kept) {
      const std::size_t shown = kept == kWholeMessage ? c.length : 2 * kept + 1;
      if (kept != kWholeMessage) longestTried = std::max(longestTried, kept);
      if (kept == kWholeMessage) measuredWhole = true;
      return shown <= c.room;
    };
    EXPECT_EQ(FittingEnds(c.length, fits), c.kept);
    EXPECT_LE(longestTried, std::max<std::size_t>(2 * c.kept + 2, 32));
    EXPECT_EQ(measuredWhole, c.measuredWhole);
  }
}

// The search that is told how far each form is from fitting gives the
// rule's result, whatever the excesses say as long as their signs are
// right: exact ones, ones that jump by whole words as a wrapped text does,
// and arbitrary ones. The whole is measured exactly where the rule measures
// it, no form longer than the rule lays out is tried, and the search stays
// logarithmic when its guesses are bad; with exact excesses, which a box of
// lines nearly gives, it needs a few forms past the doubling.
TEST(ErrorTextTest, ASearchToldTheExcessKeepsTheRulesEnds) {
  const std::size_t lengths[] = {1, 31, 63, 64, 100, 101, 1000, 30000, 1000000};
  const std::size_t rooms[] = {0, 2, 20, 65, 99, 100, 101, 3687, 6001, 50000};
  std::mt19937_64 random(20261226);
  for (const std::size_t length : lengths) {
    for (const std::size_t room : rooms) {
      SCOPED_TRACE(testing::Message() << length << " units, room " << room);
      const auto shownUnits = [&](std::size_t kept) { return kept == kWholeMessage ? length : 2 * kept + 1; };
      std::vector<std::size_t> ruleTried;
      const std::size_t ruleKept = FittingEnds(length, [&](std::size_t kept) {
        ruleTried.push_back(kept);
        return shownUnits(kept) <= room;
      });
      const bool ruleWhole = std::find(ruleTried.begin(), ruleTried.end(), kWholeMessage) != ruleTried.end();
      // The whole, where the rule lays it out, counts as a form of half the
      // length and one, which it stands in for: the span that it leaves may
      // be searched up to half.
      std::size_t ruleLongest = 0;
      for (const std::size_t kept : ruleTried) {
        ruleLongest = std::max(ruleLongest, kept == kWholeMessage ? length / 2 + 1 : kept);
      }
      const auto exact = [&](std::size_t kept) {
        return static_cast<double>(shownUnits(kept)) - static_cast<double>(room);
      };
      const auto wrapped = [&](std::size_t kept) {
        // Lines of 80 units that break before words of 7.
        const double lines = std::ceil(static_cast<double>(shownUnits(kept) / 7 * 7 + 7) / 80);
        const double fits = shownUnits(kept) <= room ? -1 : 1;
        return fits * std::max(0.01, std::abs(lines - static_cast<double>(room) / 80));
      };
      const auto arbitrary = [&](std::size_t kept) {
        const double magnitude = std::uniform_real_distribution<double>(0, 1e6)(random);
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        const double value = kind == 0 ? std::nan("") : kind == 1 ? 0.0 : magnitude;
        if (shownUnits(kept) <= room) return std::isnan(value) ? -magnitude : -value;
        return std::isnan(value) ? value : std::max(value, 1e-9);
      };
      const struct {
        const char* name;
        std::function<double(std::size_t)> excess;
        std::size_t mostPastTheDoubling;
      } measures[] = {
          {"exact", exact, 6},
          {"wrapped", wrapped, 64},
          {"arbitrary", arbitrary, 64},
      };
      for (const auto& m : measures) {
        SCOPED_TRACE(m.name);
        std::vector<std::size_t> tried;
        const std::size_t kept = FittingEndsByExcess(length, [&](std::size_t k) {
          tried.push_back(k);
          return m.excess(k);
        });
        EXPECT_EQ(kept, ruleKept);
        EXPECT_EQ(std::find(tried.begin(), tried.end(), kWholeMessage) != tried.end(), ruleWhole);
        std::size_t doubling = 0, longest = 0;
        for (std::size_t k = 32; k <= length / 2 && doubling < tried.size() && tried[doubling] == k; k *= 2) {
          ++doubling;
        }
        for (const std::size_t k : tried) {
          if (k != kWholeMessage) longest = std::max(longest, k);
        }
        EXPECT_LE(longest, ruleLongest);
        EXPECT_LE(tried.size() - doubling - (ruleWhole ? 1 : 0), m.mostPastTheDoubling);
      }
    }
  }
}

// The last-resort box on every platform: the family by its own kind, even
// through a reference to std::exception; anything else by its C++ type.
TEST(ErrorTextTest, LastResortKindIsTheFamilysOwnOrTheCppType) {
  const struct {
    const std::exception& failure;
    const char* kind;
    const char* message;
  } cases[] = {
      {EConvertError("'x' is not a valid floating point value"), "EConvertError",
       "'x' is not a valid floating point value"},
      {EZeroDivide(), "EZeroDivide", "Floating point division by zero"},
      {std::bad_alloc(), "std::bad_alloc", "std::bad_alloc"},
      {std::out_of_range("no control"), "std::out_of_range", "no control"},
  };
  for (const auto& c : cases) {
    const TFatalFailure shown = FatalFailureOf(c.failure);
    EXPECT_EQ(shown.Kind, c.kind);
    EXPECT_EQ(shown.Message, c.message);
  }
}

// The page's module names a type without the demangler: for the standard
// classes that a failure outside the Exception family (which names itself)
// can have, the same text as the C++ runtime's demangler gives; nothing for a
// name it cannot read.
TEST(ErrorTextTest, ClassNamesReadAsTheDemanglerReadsThem) {
  const char* thrown[] = {
      typeid(std::bad_alloc).name(),          typeid(std::bad_array_new_length).name(),
      typeid(std::length_error).name(),       typeid(std::out_of_range).name(),
      typeid(std::invalid_argument).name(),   typeid(std::logic_error).name(),
      typeid(std::runtime_error).name(),      typeid(std::range_error).name(),
      typeid(std::overflow_error).name(),     typeid(std::bad_cast).name(),
      typeid(std::bad_function_call).name(),  typeid(std::bad_optional_access).name(),
      typeid(std::bad_variant_access).name(), typeid(std::system_error).name(),
  };
  for (const char* mangled : thrown) {
    int status = -1;
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    ASSERT_EQ(status, 0) << mangled;
    EXPECT_EQ(DemangledClassName(mangled), name.get()) << mangled;
  }
  const struct {
    const char* mangled;
    const char* name;
  } cases[] = {
      {"St9bad_alloc", "std::bad_alloc"},
      {"NSt3__212length_errorE", "std::__2::length_error"},
      {"N5outer5innerE", "outer::inner"},
      {"11EZeroDivide", "EZeroDivide"},
      {"NSt3__26vectorIiNS_9allocatorIiEEEE", ""},  // a template
      {"Ss", ""},                                   // a substitution
      {"3abc3def", ""},                             // two names outside N...E
      {"N3abcE3def", ""},
      {"N3abc", ""},
      {"5abc", ""},  // shorter than its length
      {"03abc", ""},
      {"i", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DemangledClassName(c.mangled), c.name) << c.mangled;
}

}  // namespace
