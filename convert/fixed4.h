// Numbers as text: the fixed-point type TFixed4 (a count of ten-thousandths)
// and its three conversions.
//
//   ParseFixed4("  1737.4 ") -> 17374000     ParseFixed4("0.00025") -> 2
//   ParseFixed4("1e3")       -> 10000000     ParseFixed4("12 km")   -> EConvertError
//   FormatFixed4(12345)      -> "1.2345"     FormatFixed4(-1)       -> "-0.0001"
//   ToFixed4(0.03125)        -> 312 (ties to even); ToFixed4(1e15) -> EInvalidOp
//
// Both text directions use DecimalPointChar, read afresh at every call.
// ParseFixed4 runs under its own floating-point mode (everything masked) and
// puts the caller's mode back with no pending flag, whether it accepts or
// refuses the text; it never raises an arithmetic failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/fpu/fpu.h"

using TFixed4 = std::int64_t;

// The decimal separator of both conversions; "." unless the regional
// settings say otherwise.
extern char DecimalPointChar;

// The separator that the user's regional settings give: their one-byte
// decimal point, else '.'. On POSIX systems the environment's locale
// (LC_ALL, LC_NUMERIC, LANG); on Windows the user's regional format; in a
// browser the first preferred language's decimal symbol; each as it stands
// at the moment of the call.
char RegionalDecimalPoint();
// Sets DecimalPointChar from the regional settings: at start-up and again
// whenever the platform announces a change of them.
void ReadDecimalPointChar();

// Reads a field's text. The text ends at its end or at a NUL byte. What it
// accepts, with S the separator:
//   blanks, [+|-], digits, [S digits], [(E|e) [+|-] digits], blanks
// - blanks are spaces only, before and after the number, never inside it
//   ("- 5" and "1 E5" are refused) and never a tab;
// - digits may be none on either side of S, but the mantissa needs a digit
//   or S: "." and "-." give 0, "E5" and "+" are refused;
// - the exponent's digits may be none ("5e", "5E+", "5e-" give 5), and are
//   read only until the exponent reaches 500: "0E999" gives 0, while
//   "0E9999" leaves its last 9 unread and is refused;
// - the value is rounded to ten-thousandths (ties to even) and must fit
//   TFixed4; a magnitude below half a ten-thousandth gives 0.
// Anything else throws EConvertError "'<text>' is not a valid floating point
// value", quoting the whole text given, blanks included.
TFixed4 ParseFixed4(std::string_view text);

// The shortest text that shows the count exactly: no exponent, no plus
// sign, no trailing zero after the separator, "0" for zero.
std::string FormatFixed4(TFixed4 value);

// value * 10000 rounded to an integer in the current mode (ties to even);
// EInvalidOp when that lies outside the 64-bit range.
TFixed4 ToFixed4(Extended value);
