// fpu.h on the x87 unit itself: each operation is one isolated step of
// x87.h, which holds all of the system's assembly.
#include "convert/fpu/fpu.h"
#include "convert/fpu/x87.h"

namespace fpu {

namespace {
// Keeps only the kAllConditions bits, so Sine tests its out-of-range bit on the raw word instead.
constexpr Flags ConditionsOf(std::uint16_t status) { return status & kAllConditions; }

// Runs an isolated step and hands back its value with its own flags.
template <typename Step, typename... Operands>
auto Flagged(Step step, Flags& flags, Operands... operands) {
  std::uint16_t sw;
  const auto result = step(operands..., sw);
  // Assigned, not ORed: flags already in the caller's variable are lost, so a caller that
  // accumulates must combine them itself.
  flags = ConditionsOf(sw);
  return result;
}
}  // namespace

// Bits outside kDefinedControlBits are dropped, so a loaded word that had them set reads back
// different.
std::uint16_t StoreControlWord() { return x87::StoreControlWord() & kDefinedControlBits; }
void LoadControlWord(std::uint16_t controlWord) { x87::LoadControlWord(controlWord); }
std::uint16_t StoreStatusWord() { return x87::StoreStatusWord(); }
void ClearConditions() { x87::ClearConditions(); }
void Initialize(std::uint16_t controlWord) { x87::Initialize(controlWord); }

// Both widenings are exact, as 53 and 64 bits fit the 64-bit significand, so no flags are handed
// back.
Extended FromDouble(double value) { return x87::Isolated::FromDouble(value); }
Extended FromInt64(std::int64_t value) { return x87::Isolated::FromInt64(value); }

double ToDouble(Extended value, Flags& flags) { return Flagged(x87::Isolated::ToDouble, flags, value); }
// Rounds by the control word's current mode: 2.5 gives 2 under round-to-nearest-even.
std::int64_t ToInt64(Extended value, Flags& flags) { return Flagged(x87::Isolated::ToInt64, flags, value); }

Extended Add(Extended a, Extended b, Flags& flags) { return Flagged(x87::Isolated::Add, flags, a, b); }
Extended Sub(Extended a, Extended b, Flags& flags) { return Flagged(x87::Isolated::Sub, flags, a, b); }
Extended Mul(Extended a, Extended b, Flags& flags) { return Flagged(x87::Isolated::Mul, flags, a, b); }
Extended Div(Extended a, Extended b, Flags& flags) { return Flagged(x87::Isolated::Div, flags, a, b); }
// The unit truncates n first: n = 2.9 multiplies a by 4.
Extended Scale(Extended a, Extended n, Flags& flags) { return Flagged(x87::Isolated::Scale, flags, a, n); }
Extended Sqrt(Extended a, Flags& flags) { return Flagged(x87::Isolated::Sqrt, flags, a); }
Extended RoundToInt(Extended a, Flags& flags) { return Flagged(x87::Isolated::RoundToInt, flags, a); }
// f2xm1 is defined only for -1 <= a <= 1; outside that the result is undefined.
Extended Exp2Minus1(Extended a, Flags& flags) { return Flagged(x87::Isolated::Exp2Minus1, flags, a); }

Extended Sine(Extended a, Flags& flags) {
  std::uint16_t sw;
  const Extended r = x87::Isolated::Sine(a, sw);
  flags = ConditionsOf(sw);
  // fsin leaves such an operand in place, so without this test a itself would come back as its
  // sine.
  return (sw & x87::kSineOutOfRange) ? Extended{} : r;  // |a| >= 2^63: 0
}

}  // namespace fpu
