// The texts of the error boxes, kept apart from the toolkit so that they can
// be checked without a display.
//
//   ApplicationTitle("/opt/bin/ORBIT.CALC", kPosixPathSeparators) -> "Orbit"
//   ApplicationTitle("/usr/bin/manevr", kPosixPathSeparators)     -> "manevr" (the first letter keeps its case)
//   ApplicationTitle("C:\\Program Files\\Manevr\\manevr.exe", kWindowsPathSeparators) -> "manevr"
//   FailureBoxText("Floating point overflow") -> "Floating point overflow."
//   FailureBoxText("Stop!")                   -> "Stop!"
//   FatalFailureText("EConvertError", "manevr", 0x4012ab, "'x' is not a valid floating point value")
//     -> "Exception EConvertError in module manevr at 00000000004012AB.\n"
//        "'x' is not a valid floating point value."
//   FatalFailureOf(EZeroDivide())     -> {"EZeroDivide", "Floating point division by zero"}
//   FatalFailureOf(std::bad_alloc())  -> {"std::bad_alloc", "std::bad_alloc"}
//
// How much of a message too long for the screen a box shows is one rule
// for every front end (FittingEnds); each measures with its own toolkit.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

// The characters that end a folder name in a path, as each front end's
// toolkit writes paths: '/' alone (a backslash is an ordinary character of
// a file name on POSIX systems, and Qt writes '/' everywhere), or for the
// Windows functions the backslash and '/'.
inline constexpr std::string_view kPosixPathSeparators = "/";
inline constexpr std::string_view kWindowsPathSeparators = "\\/";

// The file name of an executable path: what follows the last separator.
std::string_view ModuleFileName(std::string_view executablePath, std::string_view separators);

// The application's title: the file name cut at its first '.', with every
// character but the first lower-cased (ASCII letters; other bytes stay).
std::string ApplicationTitle(std::string_view executablePath, std::string_view separators);

// The message of the ordinary error box: a '.' is appended when the message
// is not empty and its last character's code is greater than that of '.'.
std::string FailureBoxText(std::string_view message);

// What Ctrl+C in an error box copies, as the message boxes of Windows copy
// theirs: the caption, the whole message and the one button, between rules.
//   CopiedBoxText("manevr", "Floating point overflow.")
//     -> "---------------------------\nmanevr\n---------------------------\n"
//        "Floating point overflow.\n---------------------------\nOK   \n"
//        "---------------------------\n"
std::string CopiedBoxText(std::string_view caption, std::string_view message);

// The text of the last-resort box: "Exception <kind> in module <module> at
// <address>." then a line break, the message, and '.' unless the message is
// empty or already ends in '.'. The address is 16 upper-case hex digits.
std::string FatalFailureText(std::string_view kind, std::string_view module, std::uintptr_t address,
                             std::string_view message);

// What the last-resort box names of a failure: one of the Exception family
// its own kind and message; any other exception its C++ type and what().
struct TFatalFailure {
  std::string Kind;
  std::string Message;
};
TFatalFailure FatalFailureOf(const std::exception& failure);

// A class's name as C++ writes it, from its mangled name (typeid's name()
// under the Itanium C++ ABI), for the names that the standard library's and
// the program's exception classes have: a class at namespace scope, in
// namespaces or classes, no template. Empty for any other name.
//   DemangledClassName("St9bad_alloc")           -> "std::bad_alloc"
//   DemangledClassName("NSt3__212length_errorE") -> "std::__2::length_error"
//   DemangledClassName("11EZeroDivide")          -> "EZeroDivide"
std::string DemangledClassName(std::string_view mangled);

// The name of a type as C++ writes it, as FatalFailureOf names a failure
// that is no Exception: the platform's demangler where the program carries
// one (type_name.cpp); the page's module, which must stay small, reads the
// names its exceptions can have with DemangledClassName (web/type_name.cpp).
std::string TypeName(const std::type_info& type);

// The whole text of the last-resort box for a failure met at `offset` into
// the module of that path.
std::string FatalBoxText(const std::exception& failure, std::string_view modulePath, std::string_view separators,
                         std::uintptr_t offset);

inline constexpr const char* kFatalFailureCaption = "Application Error";

// What a screen reader names the stop icon of the boxes: the word that a
// sighted user reads in it.
inline constexpr const char* kStopIconName = "Ошибка";

// How much of a message a box shows where all of it may not fit the screen:
// the whole message where fits(kWholeMessage) holds; otherwise its middle
// replaced by "…", keeping the largest number of units of each end, up to
// half the length, for which fits(kept) holds. Short ends are tried first,
// doubling from 32, and the whole message only once every doubled form up
// to half its length has fitted: a message that one of its shorter forms
// overflows is never measured whole, so that a long one is measured only in
// short forms. 0 ("…" alone) is the last resort and is not tried. The front
// end cuts and measures (fits), at its own boundaries of characters; fits
// is taken to grow no truer with more kept (the whole as the most).
//
//   FittingEnds(30000, fits)   // 1843: fits(1843) and not fits(1844)
inline constexpr std::size_t kWholeMessage = static_cast<std::size_t>(-1);

// The same rule and result for a front end whose measure also tells how far
// a form is from fitting: excess(kept) is at most 0 where the form fits and
// above 0 where it does not (NaN counts as not fitting), in a unit that grows
// about in proportion to kept (the page gives lines of its box). Between the
// longest form known to fit and the shortest known not to, the next form
// tried is where the excess would reach 0 by the line through theirs,
// instead of the middle; where two such guesses in a row have not halved
// the span, the middle is tried once. While the forms double, one that the
// last two fitting forms' excesses say would end the doubling is tried
// first (never the whole, never one longer than the doubled form). With
// excesses of -1 and 1 alone every guess is the middle and none is tried
// early: FittingEnds is that search.
template <class Excess>
std::size_t FittingEndsByExcess(std::size_t length, Excess excess) {
  struct Form {
    std::size_t kept;
    double excess;
    bool measured;
  };
  const auto measure = [&](std::size_t kept) { return Form{kept, excess(kept), true}; };
  const auto fitting = [](const Form& form) { return form.excess <= 0; };
  const std::size_t half = length / 2;
  Form fits{0, 0, false}, tooLong{32, 0, false};
  while (tooLong.kept <= half) {
    const Form tried = measure(tooLong.kept);
    if (!fitting(tried)) {
      tooLong = tried;
      break;
    }
    // Where the line through the last two forms that fitted says that the
    // next doubled one would not, a form a little past that point is tried
    // first: if it does not fit either, the doubled one (the longest form
    // of all) is never laid out.
    if (fits.measured && 2 * tried.kept <= half && tried.excess > fits.excess) {
      const double reach = -tried.excess * static_cast<double>(tried.kept - fits.kept) / (tried.excess - fits.excess);
      const auto beyond =
          reach >= 0 && reach < static_cast<double>(tried.kept) ? static_cast<std::size_t>(reach) : tried.kept;
      if (beyond + beyond / 16 + 1 < tried.kept) {
        const Form past = measure(tried.kept + beyond + beyond / 16 + 1);
        if (!fitting(past)) {
          fits = tried;
          tooLong = past;
          break;
        }
        fits = past;
        tooLong = {2 * tried.kept, 0, false};
        continue;
      }
    }
    fits = tried;
    tooLong = {2 * tried.kept, 0, false};
  }
  if (!tooLong.measured) {
    // The whole message, about as long as a form of half + 1, stands in for it.
    const Form whole = measure(kWholeMessage);
    if (fitting(whole)) return kWholeMessage;
    tooLong = {std::min(tooLong.kept, half + 1), whole.excess, true};
  }
  std::size_t checkpoint = tooLong.kept - fits.kept;
  int guesses = 0;
  while (tooLong.kept - fits.kept > 1) {
    const std::size_t span = tooLong.kept - fits.kept;
    std::size_t step = span / 2;
    const bool guess = fits.measured && guesses < 2;
    if (guess) {
      const double along = -fits.excess / (tooLong.excess - fits.excess);
      if (along >= 0 && along <= 1) {
        step = static_cast<std::size_t>(static_cast<double>(span) * along);
        step = std::min(std::max<std::size_t>(step, 1), span - 1);
      }
      ++guesses;
    }
    const Form tried = measure(fits.kept + step);
    (fitting(tried) ? fits : tooLong) = tried;
    if (!guess || tooLong.kept - fits.kept <= checkpoint / 2) {
      checkpoint = tooLong.kept - fits.kept;
      guesses = 0;
    }
  }
  return fits.kept;
}

// The rule for a front end whose measure tells only whether a form fits.
template <class Fits>
std::size_t FittingEnds(std::size_t length, Fits fits) {
  return FittingEndsByExcess(length, [&](std::size_t kept) { return fits(kept) ? -1.0 : 1.0; });
}
