/*
 * Turns floating-point condition flags into typed exceptions, restoring the masked arithmetic mode
 * before anything is thrown.
 */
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
