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

// Runs one operation of fpu.h and adds its flags to those of the run.
template <auto Operation, class... Operands>
inline auto Gathered(Operands... operands) {
  fpu::Flags flags;
  const auto result = Operation(operands..., flags);
  detail::raised |= flags;
  return result;
}

inline double Store(Value v) { return Gathered<fpu::ToDouble>(v); }
inline std::int64_t ToInt64(Value v) { return Gathered<fpu::ToInt64>(v); }
inline Value Add(Value a, Value b) { return Gathered<fpu::Add>(a, b); }
inline Value Sub(Value a, Value b) { return Gathered<fpu::Sub>(a, b); }
inline Value Mul(Value a, Value b) { return Gathered<fpu::Mul>(a, b); }
inline Value Div(Value a, Value b) { return Gathered<fpu::Div>(a, b); }
inline Value Scale(Value a, Value n) { return Gathered<fpu::Scale>(a, n); }
inline Value Sqrt(Value a) { return Gathered<fpu::Sqrt>(a); }
inline Value RoundToInt(Value a) { return Gathered<fpu::RoundToInt>(a); }
inline Value Exp2Minus1(Value a) { return Gathered<fpu::Exp2Minus1>(a); }
inline Value Sine(Value a) { return Gathered<fpu::Sine>(a); }

inline Value Abs(Value a) { return fpu::Abs(a); }
inline Value Negate(Value a) { return fpu::Negate(a); }

}  // namespace arith::batch

#endif

namespace arith::batch {

// Whether a value of the run is an infinity, of either sign, read from its
// bits: no instruction runs on it and no flag can change, so the test may
// stand anywhere in a run.
inline bool IsInfinity(Value v) {
  const Extended e = ToExtended(v);
  return (e.signExponent & 0x7FFF) == 0x7FFF && e.significand == 0x8000000000000000ULL;
}

// Whether a step of the run raised a condition that RaiseIfFailed turns
// into a failure.
template <class Results>
inline bool Failed(const Results& results) {
  return (Conditions(results) & kFailureConditions) != 0;
}

}  // namespace arith::batch

namespace arith {

// The batched steps as a step set, the counterpart of CheckedSteps
// (arithmetic.h).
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
  static Value RoundToInt(Value a) { return batch::RoundToInt(a); }
  static Value Exp2Minus1(Value a) { return batch::Exp2Minus1(a); }
  static Value Scale(Value a, Value n) { return batch::Scale(a, n); }
  static Value Exp(Value a) { return ExpOver<BatchSteps>(a); }
  static Value Abs(Value a) { return batch::Abs(a); }
  static Value Negate(Value a) { return batch::Negate(a); }
};

// The two ways to run a computation written once over a step set A: checked
// step by step (throwing at the first failing step), or batched.
// Batched runs compute(BatchSteps{}) and, only if a failure condition came up,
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

namespace arith::batch {

// As arith::Exp, step for step.
inline Value Exp(Value x) { return ExpOver<BatchSteps>(x); }

}  // namespace arith::batch
