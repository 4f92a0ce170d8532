// The texts of the error boxes, kept apart from the toolkit so that they can
// be checked without a display.
//
//   ApplicationTitle("/opt/bin/ORBIT.CALC")   -> "Orbit"
//   ApplicationTitle("/usr/bin/manevr")       -> "manevr" (the first letter keeps its case)
//   ApplicationTitle("C:\\Program Files\\Manevr\\manevr.exe", kWindowsPathSeparators) -> "manevr"
//   FailureBoxText("Floating point overflow") -> "Floating point overflow."
//   FailureBoxText("Stop!")                   -> "Stop!"
//   FatalFailureText("EConvertError", "manevr", 0x4012ab, "'x' is not a valid floating point value")
//     -> "Exception EConvertError in module manevr at 00000000004012AB.\n"
//        "'x' is not a valid floating point value."
//   FatalFailureOf(EZeroDivide())     -> {"EZeroDivide", "Floating point division by zero"}
//   FatalFailureOf(std::bad_alloc())  -> {"std::bad_alloc", "std::bad_alloc"}
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// The characters that end a folder name in a path: on POSIX systems '/'
// alone (a backslash is an ordinary character of a file name there), on
// Windows the backslash and '/'. kPathSeparators is the set of the system
// built for.
inline constexpr std::string_view kPosixPathSeparators = "/";
inline constexpr std::string_view kWindowsPathSeparators = "\\/";
#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = kWindowsPathSeparators;
#else
inline constexpr std::string_view kPathSeparators = kPosixPathSeparators;
#endif

// The file name of an executable path: what follows the last separator.
std::string_view ModuleFileName(std::string_view executablePath, std::string_view separators = kPathSeparators);

// The application's title: the file name cut at its first '.', with every
// character but the first lower-cased (ASCII letters; other bytes stay).
std::string ApplicationTitle(std::string_view executablePath, std::string_view separators = kPathSeparators);

// The message of the ordinary error box: a '.' is appended when the message
// is not empty and its last character's code is greater than that of '.'.
std::string FailureBoxText(std::string_view message);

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

inline constexpr const char* kFatalFailureCaption = "Application Error";
