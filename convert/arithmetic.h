// The arithmetic mode of the system and its failure kinds.
//
// ArithmeticMode is the x87 control word 0x1332: extended precision, round to
// nearest with ties to even, and three conditions that stop a command
// (invalid operation, division by zero, overflow). In hardware every
// exception stays masked (ArithmeticMode with its six mask bits set, 0x133F),
// so no trap can fire inside the toolkit or the C library; instead each
// checked operation below tests the flags of its own instruction and raises
// the matching failure. A failing operation hands back no value: the throw
// happens before anything is stored, and ResetArithmetic has run by then.
//
//   Extended q = arith::Div(arith::Widen(1.0), arith::Widen(0.0));
//       // throws EZeroDivide("Floating point division by zero")
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "convert/fpu/fpu.h"

// The failure family. Every failure carries one message text and can name
// its own kind (ClassName), which the last-resort error box shows.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  virtual const char* ClassName() const noexcept { return "Exception"; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

#define MANEVR_FAILURE_KIND(NAME, BASE, MESSAGE)                          \
  class NAME : public BASE {                                              \
   public:                                                                \
    NAME() : BASE(MESSAGE) {}                                             \
    const char* ClassName() const noexcept override { return #NAME; }     \
                                                                          \
   protected:                                                             \
    explicit NAME(std::string message) : BASE(std::move(message)) {}      \
  };

// Failures that the processor reports.
MANEVR_FAILURE_KIND(EExternal, Exception, "External exception")
MANEVR_FAILURE_KIND(EMathError, EExternal, "Floating point error")
MANEVR_FAILURE_KIND(EInvalidOp, EMathError, "Invalid floating point operation")
MANEVR_FAILURE_KIND(EZeroDivide, EMathError, "Floating point division by zero")
MANEVR_FAILURE_KIND(EOverflow, EMathError, "Floating point overflow")
MANEVR_FAILURE_KIND(EUnderflow, EMathError, "Floating point underflow")
#undef MANEVR_FAILURE_KIND

// A text that is not a number; the message quotes the text whole.
class EConvertError : public Exception {
 public:
  explicit EConvertError(std::string message) : Exception(std::move(message)) {}
  const char* ClassName() const noexcept override { return "EConvertError"; }
};

inline constexpr std::uint16_t ArithmeticMode = 0x1332;
// ArithmeticMode with every exception masked: what the hardware really runs.
inline constexpr std::uint16_t kMaskedArithmeticMode = ArithmeticMode | 0x003F;

// The conditions that ArithmeticMode leaves unmasked, plus stack faults,
// which the unit reports together with invalid operation.
inline constexpr fpu::Flags kFailureConditions =
    static_cast<fpu::Flags>((~ArithmeticMode & 0x003F) | fpu::kStackFault);

// Clears every pending condition, empties the register stack and puts the
// unit into the system's mode.
void ResetArithmetic();

// Raises the failure for the conditions that ArithmeticMode does not mask,
// after ResetArithmetic; returns quietly when there are none.
// Invalid operation (and stack fault) wins over division by zero, which wins
// over overflow.
void RaiseIfFailed(fpu::Flags flags);

// Checked operations: the value, or the failure of the operation's kind.
namespace arith {

inline Extended Widen(double value) { return fpu::FromDouble(value); }
inline Extended Widen(std::int64_t value) { return fpu::FromInt64(value); }

#define MANEVR_CHECKED(CALL) \
  fpu::Flags flags;          \
  auto result = CALL;        \
  RaiseIfFailed(flags);      \
  return result;

inline Extended Add(Extended a, Extended b) { MANEVR_CHECKED(fpu::Add(a, b, flags)) }
inline Extended Sub(Extended a, Extended b) { MANEVR_CHECKED(fpu::Sub(a, b, flags)) }
inline Extended Mul(Extended a, Extended b) { MANEVR_CHECKED(fpu::Mul(a, b, flags)) }
inline Extended Div(Extended a, Extended b) { MANEVR_CHECKED(fpu::Div(a, b, flags)) }
inline Extended Sqrt(Extended a) { MANEVR_CHECKED(fpu::Sqrt(a, flags)) }
inline Extended Sine(Extended a) { MANEVR_CHECKED(fpu::Sine(a, flags)) }
// Rounds to double; a value beyond the double range is an overflow.
inline double Store(Extended a) { MANEVR_CHECKED(fpu::ToDouble(a, flags)) }
// Rounds to a 64-bit integer; out of range is an invalid operation.
inline std::int64_t ToInt64(Extended a) { MANEVR_CHECKED(fpu::ToInt64(a, flags)) }
#undef MANEVR_CHECKED

using fpu::Abs;
using fpu::Negate;

// log2(e) rounded to the nearest extended value.
inline constexpr Extended kLog2E{0xB8AA3B295C17F0BCull, 0x3FFF};

// e^x: y = x * log2(e), n = round(y), 2^(y - n) - 1 + 1, scaled by 2^n.
// Fails with overflow when the result leaves the extended range; results
// below the normal range become denormals or zero.
Extended Exp(Extended x);

}  // namespace arith
