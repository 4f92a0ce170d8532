// Runs of extended arithmetic whose failure conditions are looked at once,
// at the end of the run.
//
// The checked operations of arithmetic.h clear and read the unit's flags
// around every instruction, which costs several times the arithmetic itself.
// A computation that has no effect until it hands back its results can let
// the flags accumulate instead: if no failure condition came up by its end,
// no step failed, and since the steps are the same instructions under the
// same control word, the results are those of the checked steps bit for bit.
// If one came up, the caller runs the computation again with checked steps,
// which stop at the first failing step as always.
//
//   arith::batch::Begin();
//   const double v = arith::batch::Store(arith::batch::Div(a, b));
//   if (!arith::batch::Failed(v)) return v;
//   return arith::Store(arith::Div(...));     // throws at the failing step
//
// On the x87 (MANEVR_FPU_X87) values are long double, the unit's extended
// format, so they stay in its registers between steps. Every step is one
// instruction in a volatile asm statement: the compiler never folds, fuses
// or reorders a rounding step, never moves one before Begin, and each
// follows the control word in force. On the software backend each step is
// the fpu.h operation itself, its flags gathered per thread.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "convert/arithmetic.h"
#include "convert/fpu.h"

#if defined(MANEVR_FPU_X87)

namespace arith::batch {

using Value = long double;
static_assert(sizeof(Value) == 16 && std::numeric_limits<Value>::digits == 64,
              "long double must be the x87 extended format");

constexpr Value FromExtended(Extended e) {
  struct Image {
    std::uint64_t significand;
    std::uint16_t signExponent, padding[3];
  };
  return std::bit_cast<Value>(Image{e.significand, e.signExponent, {0, 0, 0}});
}

inline Extended ToExtended(Value v) {
  Extended e;
  std::memcpy(&e.significand, &v, sizeof e.significand);
  std::memcpy(&e.signExponent, reinterpret_cast<const char*>(&v) + sizeof e.significand, sizeof e.signExponent);
  return e;
}

// Starts a run: clears the flags when a failure condition is pending from
// earlier code (the other flags do no harm).
inline void Begin() {
  asm volatile(
      "fnstsw %%ax\n\t"
      "test %0, %%al\n\t"
      "jz 1f\n\t"
      "fnclex\n"
      "1:"
      :
      : "i"(kFailureConditions)
      : "ax", "cc", "memory");
}

// Ends a run once its results are complete: the conditions that its steps
// raised. Nothing is cleared.
template <class Results>
inline fpu::Flags Conditions(const Results& results) {
  std::uint16_t sw;
  asm volatile("fnstsw %0" : "=am"(sw) : "m"(results) : "memory");
  return sw & fpu::kAllConditions;
}

// Whether a step of the run raised a condition that RaiseIfFailed turns
// into a failure.
template <class Results>
inline bool Failed(const Results& results) {
  return (Conditions(results) & kFailureConditions) != 0;
}

// Exact widenings.
inline Value Widen(double v) { return v; }
inline Value Widen(std::int64_t v) { return v; }

// Rounds to double; beyond the double range it raises overflow.
inline double Store(Value v) {
  double r;
  asm volatile("fstpl %0" : "=m"(r) : "t"(v) : "st");
  return r;
}

// Rounds to a 64-bit integer; out of range raises invalid operation.
inline std::int64_t ToInt64(Value v) {
  std::int64_t r;
  asm volatile("fistpll %0" : "=m"(r) : "t"(v) : "st");
  return r;
}

// st(0) = a, st(1) = b, as in fpu_x87.cpp.
#define MANEVR_BATCH_BINARY(NAME, OP)                 \
  inline Value NAME(Value a, Value b) {               \
    Value r;                                          \
    asm volatile(OP : "=t"(r) : "0"(a), "u"(b));      \
    return r;                                         \
  }
MANEVR_BATCH_BINARY(Add, "fadd %%st(1), %%st")
MANEVR_BATCH_BINARY(Sub, "fsub %%st(1), %%st")
MANEVR_BATCH_BINARY(Mul, "fmul %%st(1), %%st")
MANEVR_BATCH_BINARY(Div, "fdiv %%st(1), %%st")
MANEVR_BATCH_BINARY(Scale, "fscale")  // a * 2^trunc(b)
#undef MANEVR_BATCH_BINARY

#define MANEVR_BATCH_UNARY(NAME, OP) \
  inline Value NAME(Value a) {       \
    asm volatile(OP : "+t"(a));      \
    return a;                        \
  }
MANEVR_BATCH_UNARY(Sqrt, "fsqrt")
MANEVR_BATCH_UNARY(RoundToInt, "frndint")
MANEVR_BATCH_UNARY(Exp2Minus1, "f2xm1")
// Sign operations are exact and raise nothing.
MANEVR_BATCH_UNARY(Abs, "fabs")
MANEVR_BATCH_UNARY(Negate, "fchs")
#undef MANEVR_BATCH_UNARY

// As fpu::Sine: magnitudes of 2^63 and more give 0.
inline Value Sine(Value a) {
  std::uint16_t sw;
  asm volatile("fsin\n\tfnstsw %%ax" : "+t"(a), "=a"(sw));
  constexpr std::uint16_t kOutOfRange = 0x0400;  // C2
  return (sw & kOutOfRange) ? Value{} : a;
}

// As arith::Exp, step for step.
inline Value Exp(Value x) {
  const Value y = Mul(x, FromExtended(kLog2E));
  const Value n = RoundToInt(y);
  const Value f = Sub(y, n);
  const Value g = Exp2Minus1(f);
  const Value h = Add(g, FromExtended(fpu::ExactInteger(1)));
  return Scale(h, n);
}

}  // namespace arith::batch

#else  // software backend

namespace arith::batch {

using Value = Extended;

constexpr Value FromExtended(Extended e) { return e; }
inline Extended ToExtended(Value v) { return v; }

namespace detail {
inline thread_local fpu::Flags raised = 0;
}  // namespace detail

inline void Begin() { detail::raised = 0; }

template <class Results>
inline fpu::Flags Conditions(const Results&) {
  return detail::raised;
}

template <class Results>
inline bool Failed(const Results& results) {
  return (Conditions(results) & kFailureConditions) != 0;
}

inline Value Widen(double v) { return fpu::FromDouble(v); }
inline Value Widen(std::int64_t v) { return fpu::FromInt64(v); }

inline double Store(Value v) {
  fpu::Flags flags;
  const double r = fpu::ToDouble(v, flags);
  detail::raised |= flags;
  return r;
}

inline std::int64_t ToInt64(Value v) {
  fpu::Flags flags;
  const std::int64_t r = fpu::ToInt64(v, flags);
  detail::raised |= flags;
  return r;
}

#define MANEVR_BATCH_BINARY(NAME)            \
  inline Value NAME(Value a, Value b) {      \
    fpu::Flags flags;                        \
    const Value r = fpu::NAME(a, b, flags);  \
    detail::raised |= flags;                 \
    return r;                                \
  }
MANEVR_BATCH_BINARY(Add)
MANEVR_BATCH_BINARY(Sub)
MANEVR_BATCH_BINARY(Mul)
MANEVR_BATCH_BINARY(Div)
MANEVR_BATCH_BINARY(Scale)
#undef MANEVR_BATCH_BINARY

#define MANEVR_BATCH_UNARY(NAME)          \
  inline Value NAME(Value a) {           \
    fpu::Flags flags;                    \
    const Value r = fpu::NAME(a, flags); \
    detail::raised |= flags;             \
    return r;                            \
  }
MANEVR_BATCH_UNARY(Sqrt)
MANEVR_BATCH_UNARY(RoundToInt)
MANEVR_BATCH_UNARY(Exp2Minus1)
MANEVR_BATCH_UNARY(Sine)
#undef MANEVR_BATCH_UNARY

inline Value Abs(Value a) { return fpu::Abs(a); }
inline Value Negate(Value a) { return fpu::Negate(a); }

// As arith::Exp, step for step.
inline Value Exp(Value x) {
  const Value y = Mul(x, FromExtended(kLog2E));
  const Value n = RoundToInt(y);
  const Value f = Sub(y, n);
  const Value g = Exp2Minus1(f);
  const Value h = Add(g, FromExtended(fpu::ExactInteger(1)));
  return Scale(h, n);
}

}  // namespace arith::batch

#endif
