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
// On the x87 (MANEVR_FPU_X87) the steps are the run steps of x87.h: values
// stay in the unit's registers, and no step can be folded, fused or moved
// across Begin or the status read. On the software backend each step is the
// fpu.h operation itself, its flags gathered per thread.
#pragma once

#include <cstdint>

#include "convert/arithmetic.h"
#include "convert/fpu/fpu.h"

#if defined(MANEVR_FPU_X87)

#include "convert/fpu/x87.h"

namespace arith::batch {

using Value = x87::Value;
using x87::FromExtended;
using x87::ToExtended;

// Starts a run: clears the flags when a failure condition is pending from
// earlier code (the other flags do no harm).
inline void Begin() { x87::ClearIfPending<kFailureConditions>(); }

// Ends a run once its results are complete: the conditions that its steps
// raised. Nothing is cleared.
template <class Results>
inline fpu::Flags Conditions(const Results& results) {
  return x87::StatusAfter(results) & fpu::kAllConditions;
}

using x87::Run::Abs;
using x87::Run::Add;
using x87::Run::Div;
using x87::Run::Exp2Minus1;
using x87::Run::Mul;
using x87::Run::Negate;
using x87::Run::RoundToInt;
using x87::Run::Scale;
using x87::Run::Sine;
using x87::Run::Sqrt;
using x87::Run::Store;
using x87::Run::Sub;
using x87::Run::ToInt64;
using x87::Run::Widen;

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

}  // namespace arith::batch

#endif

namespace arith::batch {

// Whether a step of the run raised a condition that RaiseIfFailed turns
// into a failure.
template <class Results>
inline bool Failed(const Results& results) {
  return (Conditions(results) & kFailureConditions) != 0;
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

namespace arith {

// The two ways to run a computation written once over a step set A: checked
// step by step (throwing at the first failing step), or batched.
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
  static Value Exp(Value a) { return arith::Exp(a); }
  static Value Abs(Value a) { return arith::Abs(a); }
  static Value Negate(Value a) { return arith::Negate(a); }
};

struct BatchSteps {
  using Value = batch::Value;
  static constexpr Value Constant(Extended e) { return batch::FromExtended(e); }
  static Extended Result(Value v) { return batch::ToExtended(v); }
  static Value Widen(double v) { return batch::Widen(v); }
  static Value Widen(std::int64_t v) { return batch::Widen(v); }
  static double Store(Value v) { return batch::Store(v); }
  static std::int64_t ToInt64(Value v) { return batch::ToInt64(v); }
  static Value Add(Value a, Value b) { return batch::Add(a, b); }
  static Value Sub(Value a, Value b) { return batch::Sub(a, b); }
  static Value Mul(Value a, Value b) { return batch::Mul(a, b); }
  static Value Div(Value a, Value b) { return batch::Div(a, b); }
  static Value Sqrt(Value a) { return batch::Sqrt(a); }
  static Value Sine(Value a) { return batch::Sine(a); }
  static Value Exp(Value a) { return batch::Exp(a); }
  static Value Abs(Value a) { return batch::Abs(a); }
  static Value Negate(Value a) { return batch::Negate(a); }
};

// Runs compute(BatchSteps{}) and, only if a failure condition came up,
// compute(CheckedSteps{}), which throws at the failing step. compute must
// change nothing before it returns.
//
//   const Extended km = Batched([](auto A) { return A.Result(A.Div(...)); });
template <class Compute>
auto Batched(Compute compute) {
  batch::Begin();
  const auto result = compute(BatchSteps{});
  if (!batch::Failed(result)) return result;
  return compute(CheckedSteps{});
}

}  // namespace arith
