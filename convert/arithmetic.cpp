#include "convert/arithmetic.h"

void ResetArithmetic() { fpu::Initialize(kMaskedArithmeticMode); }

void RaiseIfFailed(fpu::Flags flags) {
  // The conditions that ArithmeticMode leaves unmasked, plus stack faults,
  // which the unit reports together with invalid operation.
  constexpr fpu::Flags kChecked =
      static_cast<fpu::Flags>((~ArithmeticMode & 0x003F) | fpu::kStackFault);
  flags &= kChecked;
  if (flags == 0) return;
  ResetArithmetic();
  if (flags & (fpu::kInvalid | fpu::kStackFault)) throw EInvalidOp();
  if (flags & fpu::kZeroDivide) throw EZeroDivide();
  throw EOverflow();
}

namespace arith {

namespace {
// log2(e) rounded to the nearest extended value.
constexpr Extended kLog2E{0xB8AA3B295C17F0BCull, 0x3FFF};
}  // namespace

Extended Exp(Extended x) {
  const Extended y = Mul(x, kLog2E);
  fpu::Flags flags;
  const Extended n = fpu::RoundToInt(y, flags);
  RaiseIfFailed(flags);
  const Extended f = Sub(y, n);  // exact, |f| <= 1/2
  const Extended g = fpu::Exp2Minus1(f, flags);
  RaiseIfFailed(flags);
  const Extended h = Add(g, fpu::ExactInteger(1));
  const Extended result = fpu::Scale(h, n, flags);
  RaiseIfFailed(flags);
  return result;
}

}  // namespace arith
