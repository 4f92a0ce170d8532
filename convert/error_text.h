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

template <class Fits>
std::size_t FittingEnds(std::size_t length, Fits fits) {
  const std::size_t half = length / 2;
  std::size_t fitting = 0;
  std::size_t tooLong = 32;
  bool overflowed = false;
  while (tooLong <= half) {
    if (!fits(tooLong)) {
      overflowed = true;
      break;
    }
    fitting = tooLong;
    tooLong *= 2;
  }
  if (!overflowed && fits(kWholeMessage)) return kWholeMessage;
  if (tooLong > half + 1) tooLong = half + 1;
  while (tooLong - fitting > 1) {
    const std::size_t kept = fitting + (tooLong - fitting) / 2;
    (fits(kept) ? fitting : tooLong) = kept;
  }
  return fitting;
}
