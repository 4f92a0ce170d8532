// The floating-point unit as the rest of the system sees it: 80-bit extended
// values and the handful of operations the calculator needs, each reporting
// the condition flags that it raised itself.
//
// Every operation clears the flags before it starts and reads them right
// after its own instruction, inside one indivisible step, so the flags it
// returns belong to that operation alone: no later computation, library call
// or foreign code can leak into them, however the compiler schedules things.
// Exceptions stay masked in hardware; callers decide what a flag means
// (arithmetic.h turns the checked ones into failures).
//
// Rounding follows the control word in force (see LoadControlWord); the
// system runs everything in round-to-nearest-even with a 64-bit significand.
//
//   fpu::Flags flags;
//   Extended half = fpu::Div(fpu::FromInt64(1), fpu::FromInt64(2), flags);
//       // Extended{0x8000000000000000, 0x3FFE}, i.e. 0.5; flags 0 (exact)
#pragma once

#include <cstdint>

// An 80-bit extended value by its bit image: the 64-bit significand with its
// explicit integer bit, then sign (bit 15) and biased exponent (bits 0-14).
// The layout is the x87 memory format, so it can be loaded as it is.
struct Extended {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;

  friend bool operator==(const Extended&, const Extended&) = default;
};

namespace fpu {

// Condition flags, as the x87 status word holds them.
using Flags = std::uint16_t;
inline constexpr Flags kInvalid = 0x0001;
inline constexpr Flags kDenormal = 0x0002;
inline constexpr Flags kZeroDivide = 0x0004;
inline constexpr Flags kOverflow = 0x0008;
inline constexpr Flags kUnderflow = 0x0010;
inline constexpr Flags kInexact = 0x0020;
inline constexpr Flags kStackFault = 0x0040;
inline constexpr Flags kAllConditions = 0x007F;

// Control word and status of the unit itself. The control word is read
// without its reserved bits (bit 6 reads as 1 on real units).
inline constexpr std::uint16_t kDefinedControlBits = 0x1F3F;
std::uint16_t StoreControlWord();
void LoadControlWord(std::uint16_t controlWord);
std::uint16_t StoreStatusWord();  // includes the sticky condition flags
void ClearConditions();
// Empties the register stack, clears every condition and loads controlWord.
void Initialize(std::uint16_t controlWord);

// Exact widenings (an int64 always fits the 64-bit significand).
Extended FromDouble(double value);
Extended FromInt64(std::int64_t value);

// Narrowings, rounded under the current rounding control.
double ToDouble(Extended value, Flags& flags);       // overflow -> kOverflow
std::int64_t ToInt64(Extended value, Flags& flags);  // out of range -> kInvalid

// Basic arithmetic, each rounded once.
Extended Add(Extended a, Extended b, Flags& flags);
Extended Sub(Extended a, Extended b, Flags& flags);
Extended Mul(Extended a, Extended b, Flags& flags);
Extended Div(Extended a, Extended b, Flags& flags);
Extended Sqrt(Extended a, Flags& flags);
Extended RoundToInt(Extended a, Flags& flags);  // current rounding control

// The unit's transcendental instructions.
// Sine of an argument in radians; magnitudes of 2^63 and more give 0.
Extended Sine(Extended a, Flags& flags);
// 2^a - 1 for -1 <= a <= 1.
Extended Exp2Minus1(Extended a, Flags& flags);
// a * 2^trunc(n), exact unless the result leaves the normal range.
Extended Scale(Extended a, Extended n, Flags& flags);

// The exact extended value of an integer, for constants known at compile
// time: ExactInteger(1000) == Extended{0xFA00000000000000, 0x4008}.
constexpr Extended ExactInteger(std::int64_t value) {
  if (value == 0) return Extended{};
  const bool negative = value < 0;
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::uint16_t exponent = 16383 + 63;
  while (!(magnitude >> 63)) {
    magnitude <<= 1;
    --exponent;
  }
  return Extended{magnitude, static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0))};
}

// Sign operations are exact and raise nothing.
constexpr Extended Negate(Extended a) {
  a.signExponent ^= 0x8000;
  return a;
}
constexpr Extended Abs(Extended a) {
  a.signExponent &= 0x7FFF;
  return a;
}

}  // namespace fpu
