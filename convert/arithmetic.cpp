#include "convert/arithmetic.h"

void ResetArithmetic() { fpu::Initialize(kMaskedArithmeticMode); }

void RaiseIfFailed(fpu::Flags flags) {
  flags &= kFailureConditions;
  if (flags == 0) return;
  ResetArithmetic();
  if (flags & (fpu::kInvalid | fpu::kStackFault)) throw EInvalidOp();
  if (flags & fpu::kZeroDivide) throw EZeroDivide();
  throw EOverflow();
}

namespace arith {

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
