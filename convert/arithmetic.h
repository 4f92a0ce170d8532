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

// A failure kind's name and fixed message.
struct TKindText {
  const char* Name;
  const char* Message;
};

// A failure kind under Base with its fixed message; kinds under it pass
// their own message up. The texts are a named constant rather than the
// texts themselves, so that the type's name (its run-time type
// information, in every program) stays short.
template <class Base, const TKindText& kText>
class TFailureKind : public Base {
 public:
  TFailureKind() : Base(std::string(kText.Message)) {}
  const char* ClassName() const noexcept override { return kText.Name; }

 protected:
  explicit TFailureKind(std::string message) : Base(std::move(message)) {}
};

// Failures that the processor reports.
inline constexpr TKindText kEExternalText{"EExternal", "External exception"};
inline constexpr TKindText kEMathErrorText{"EMathError", "Floating point error"};
inline constexpr TKindText kEInvalidOpText{"EInvalidOp", "Invalid floating point operation"};
inline constexpr TKindText kEZeroDivideText{"EZeroDivide", "Floating point division by zero"};
inline constexpr TKindText kEOverflowText{"EOverflow", "Floating point overflow"};
inline constexpr TKindText kEUnderflowText{"EUnderflow", "Floating point underflow"};
using EExternal = TFailureKind<Exception, kEExternalText>;
using EMathError = TFailureKind<EExternal, kEMathErrorText>;
using EInvalidOp = TFailureKind<EMathError, kEInvalidOpText>;
using EZeroDivide = TFailureKind<EMathError, kEZeroDivideText>;
using EOverflow = TFailureKind<EMathError, kEOverflowText>;
using EUnderflow = TFailureKind<EMathError, kEUnderflowText>;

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
inline constexpr fpu::Flags kFailureConditions = static_cast<fpu::Flags>((~ArithmeticMode & 0x003F) | fpu::kStackFault);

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

// Runs one operation of fpu.h and raises the failure that its own flags
// call for: Checked<fpu::Div>(a, b) is fpu::Div(a, b, flags), checked.
template <auto Operation, class... Operands>
auto Checked(Operands... operands) {
  fpu::Flags flags;
  const auto result = Operation(operands..., flags);
  RaiseIfFailed(flags);
  return result;
}

inline Extended Add(Extended a, Extended b) { return Checked<fpu::Add>(a, b); }
inline Extended Sub(Extended a, Extended b) { return Checked<fpu::Sub>(a, b); }
inline Extended Mul(Extended a, Extended b) { return Checked<fpu::Mul>(a, b); }
inline Extended Div(Extended a, Extended b) { return Checked<fpu::Div>(a, b); }
inline Extended Sqrt(Extended a) { return Checked<fpu::Sqrt>(a); }
inline Extended Sine(Extended a) { return Checked<fpu::Sine>(a); }
inline Extended RoundToInt(Extended a) { return Checked<fpu::RoundToInt>(a); }
inline Extended Exp2Minus1(Extended a) { return Checked<fpu::Exp2Minus1>(a); }
inline Extended Scale(Extended a, Extended n) { return Checked<fpu::Scale>(a, n); }
// Rounds to double; a value beyond the double range is an overflow.
inline double Store(Extended a) { return Checked<fpu::ToDouble>(a); }
// Rounds to a 64-bit integer; out of range is an invalid operation.
inline std::int64_t ToInt64(Extended a) { return Checked<fpu::ToInt64>(a); }

using fpu::Abs;
using fpu::Negate;

// log2(e) rounded to the nearest extended value.
inline constexpr Extended kLog2E{0xB8AA3B295C17F0BCull, 0x3FFF};

// e^x over a step set S (CheckedSteps below, or the batched steps of
// arithmetic_batch.h): y = x * log2(e), n = round(y), f = y - n (exact,
// |f| <= 1/2), then (2^f - 1) + 1 scaled by 2^n. Overflows when the result
// leaves the extended range; results below the normal range become
// denormals or zero.
template <class S>
typename S::Value ExpOver(typename S::Value x) {
  const auto y = S::Mul(x, S::Constant(kLog2E));
  const auto n = S::RoundToInt(y);
  const auto f = S::Sub(y, n);
  const auto g = S::Exp2Minus1(f);
  const auto h = S::Add(g, S::Constant(fpu::ExactInteger(1)));
  return S::Scale(h, n);
}

// The checked operations as a step set, for computations written once over
// their steps (see arith::Batched in arithmetic_batch.h).
struct CheckedSteps {
  using Value = Extended;
  static constexpr Value Constant(Extended e) { return e; }
  static Extended Result(Value v) { return v; }
  static Value Widen(double v) { return arith::Widen(v); }
  static Value Widen(std::int64_t v) { return arith::Widen(v); }
  static double Store(Value v) { return arith::Store(v); }
  static std::int64_t ToInt64(Value v) { return arith::ToInt64(v); }
  static Value Add(Value a, Value b) { return arith::Add(a, b); }
  static Value Sub(Value a, Value b) { return arith::Sub(a, b); }
  static Value Mul(Value a, Value b) { return arith::Mul(a, b); }
  static Value Div(Value a, Value b) { return arith::Div(a, b); }
  static Value Sqrt(Value a) { return arith::Sqrt(a); }
  static Value Sine(Value a) { return arith::Sine(a); }
  static Value RoundToInt(Value a) { return arith::RoundToInt(a); }
  static Value Exp2Minus1(Value a) { return arith::Exp2Minus1(a); }
  static Value Scale(Value a, Value n) { return arith::Scale(a, n); }
  static Value Exp(Value a) { return ExpOver<CheckedSteps>(a); }
  static Value Abs(Value a) { return arith::Abs(a); }
  static Value Negate(Value a) { return arith::Negate(a); }
};

//   arith::Exp(fpu::ExactInteger(0)) == fpu::ExactInteger(1)
inline Extended Exp(Extended x) { return ExpOver<CheckedSteps>(x); }

}  // namespace arith
