#include "convert/error_text.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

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
  for (const auto& row : rows) EXPECT_EQ(ApplicationTitle(row.path), row.title) << row.path;
}

// A backslash ends a folder only on Windows; on POSIX systems it may stand
// in a file name.
TEST(ErrorTextTest, TheSeparatorsOfEachSystemEndTheFolders) {
  const struct {
    const char* path;
    const char* posix;    // module, title under kPosixPathSeparators
    const char* posixTitle;
    const char* windows;  // under kWindowsPathSeparators
    const char* windowsTitle;
  } rows[] = {
      {"C:\\Program Files\\Manevr\\manevr.exe", "C:\\Program Files\\Manevr\\manevr.exe", "C:\\program files\\manevr\\manevr",
       "manevr.exe", "manevr"},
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
#ifdef _WIN32
  EXPECT_EQ(kPathSeparators, kWindowsPathSeparators);
#else
  EXPECT_EQ(kPathSeparators, kPosixPathSeparators);
#endif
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

TEST(ErrorTextTest, LastResortTextNamesKindModulePlaceAndMessage) {
  EXPECT_EQ(FatalFailureText("EConvertError", ModuleFileName("/usr/bin/manevr"), 0x4012AB,
                             "'x' is not a valid floating point value"),
            "Exception EConvertError in module manevr at 00000000004012AB.\n"
            "'x' is not a valid floating point value.");
  // Only a final period keeps the period away here.
  EXPECT_EQ(FatalFailureText("EZeroDivide", "manevr", 0, "Stop!"),
            "Exception EZeroDivide in module manevr at 0000000000000000.\nStop!.");
  EXPECT_EQ(FatalFailureText("Exception", "m", 1, "done."), "Exception Exception in module m at 0000000000000001.\ndone.");
  EXPECT_EQ(FatalFailureText("Exception", "m", 1, ""), "Exception Exception in module m at 0000000000000001.\n");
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

}  // namespace
