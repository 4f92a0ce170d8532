// The software backend under its own name, fpu_soft, for programs that run
// it beside the x87 backend (the differential tool and the tests that hold
// the two against each other). Built from convert/fpu/fpu_soft.cpp with
// MANEVR_FPU_NAMESPACE=fpu_soft; every function behaves as its namesake in
// fpu.h, with its own emulated control word and status.
#pragma once

#include "convert/fpu/fpu.h"

namespace fpu_soft {

using fpu::Flags;

std::uint16_t StoreControlWord();
void LoadControlWord(std::uint16_t controlWord);
std::uint16_t StoreStatusWord();
void ClearConditions();
void Initialize(std::uint16_t controlWord);
Extended FromDouble(double value);
Extended FromInt64(std::int64_t value);
double ToDouble(Extended value, Flags& flags);
std::int64_t ToInt64(Extended value, Flags& flags);
Extended Add(Extended a, Extended b, Flags& flags);
Extended Sub(Extended a, Extended b, Flags& flags);
Extended Mul(Extended a, Extended b, Flags& flags);
Extended Div(Extended a, Extended b, Flags& flags);
Extended Sqrt(Extended a, Flags& flags);
Extended RoundToInt(Extended a, Flags& flags);
Extended Sine(Extended a, Flags& flags);
Extended Exp2Minus1(Extended a, Flags& flags);
Extended Scale(Extended a, Extended n, Flags& flags);

}  // namespace fpu_soft
