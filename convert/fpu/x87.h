// Every x87 instruction the system runs, and the only assembly in it.
//
// Two kinds of step, for two kinds of caller:
// - Isolated steps (fpu_x87.cpp builds fpu.h on them) take their operands
//   from memory, clear the flags, run one instruction, read the status word
//   and store the result, all in one asm statement that leaves the register
//   stack empty. The flags they return belong to that instruction alone, so
//   no scheduling, library call or foreign code can leak into a check.
// - Run steps (arithmetic_batch.h strings them together) keep Value, the
//   unit's own extended format, in registers and touch no flag; a run reads
//   the flags that accumulated over all of its steps once, at its end
//   (StatusAfter). Each run step is one volatile asm statement, so the
//   compiler can neither fold, fuse nor reorder a rounding step, nor move
//   one across the status read, which depends on the run's results.
//
//   std::uint16_t sw;
//   Extended q = x87::Isolated::Div(one, three, sw);   // sw: the flags of this fdiv
//   x87::Value r = x87::Run::Div(1.0L, 3.0L);          // flags accumulate
#pragma once

// x86-64 only: 32-bit x86 has the unit too, but there long double takes 12
// bytes, not the 16 that Value's image below assumes (and the software
// backend needs unsigned __int128, which 32-bit targets lack), so neither
// backend builds for i686.
#if !defined(__x86_64__)
#error "x87.h needs x86-64; elsewhere build the software backend"
#endif

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "convert/fpu/fpu.h"

namespace x87 {

// C2 after fsin: the operand was out of range and left as it was.
inline constexpr std::uint16_t kSineOutOfRange = 0x0400;

// ---- The unit's state --------------------------------------------------

inline std::uint16_t StoreControlWord() {
  std::uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw) : : "memory");
  return cw;
}

inline void LoadControlWord(std::uint16_t controlWord) { asm volatile("fldcw %0" : : "m"(controlWord) : "memory"); }

inline std::uint16_t StoreStatusWord() {
  std::uint16_t sw;
  asm volatile("fnstsw %0" : "=m"(sw) : : "memory");
  return sw;
}

inline void ClearConditions() { asm volatile("fnclex" : : : "memory"); }

inline void Initialize(std::uint16_t controlWord) {
  asm volatile("fninit\n\tfldcw %0" : : "m"(controlWord) : "memory");
}

// Clears the flags only when one of `conditions` is pending: clearing costs
// more than most arithmetic, and other pending flags do a run no harm.
template <std::uint16_t kConditions>
inline void ClearIfPending() {
  asm volatile(
      "fnstsw %%ax\n\t"
      "test %0, %%al\n\t"
      "jz 1f\n\t"
      "fnclex\n"
      "1:"
      :
      : "i"(kConditions)
      : "ax", "cc", "memory");
}

// The status word once `results` are complete; nothing is cleared.
template <class Results>
inline std::uint16_t StatusAfter(const Results& results) {
  std::uint16_t sw;
  asm volatile("fnstsw %0" : "=am"(sw) : "m"(results) : "memory");
  return sw;
}

// ---- Isolated steps ------------------------------------------------------

namespace Isolated {

inline Extended FromDouble(double value) {
  Extended r;
  asm volatile("fldl %1\n\tfstpt %0" : "=m"(r) : "m"(value));
  return r;
}

inline Extended FromInt64(std::int64_t value) {
  Extended r;
  asm volatile("fildll %1\n\tfstpt %0" : "=m"(r) : "m"(value));
  return r;
}

inline double ToDouble(Extended value, std::uint16_t& sw) {
  double r;
  asm volatile(
      "fldt %2\n\t"
      "fnclex\n\t"
      "fstpl %0\n\t"
      "fnstsw %1"
      : "=m"(r), "=m"(sw)
      : "m"(value));
  return r;
}

inline std::int64_t ToInt64(Extended value, std::uint16_t& sw) {
  std::int64_t r;
  asm volatile(
      "fldt %2\n\t"
      "fnclex\n\t"
      "fistpll %0\n\t"
      "fnstsw %1"
      : "=m"(r), "=m"(sw)
      : "m"(value));
  return r;
}

// The instruction is the asm statement's template, which must be a string
// literal: no C++ template parameter can carry it, so the steps that differ
// only in their instruction are made by the macros below.
//
// st(0) = a, st(1) = b; OP leaves its result in st(0).
#define MANEVR_X87_ISOLATED_BINARY(NAME, OP)                        \
  inline Extended NAME(Extended a, Extended b, std::uint16_t& sw) { \
    Extended r;                                                     \
    asm volatile(                                                   \
        "fldt %3\n\t"                                               \
        "fldt %2\n\t"                                               \
        "fnclex\n\t" OP                                             \
        "\n\t"                                                      \
        "fnstsw %1\n\t"                                             \
        "fstpt %0\n\t"                                              \
        "fstp %%st(0)"                                              \
        : "=m"(r), "=m"(sw)                                         \
        : "m"(a), "m"(b));                                          \
    return r;                                                       \
  }

// AT&T operand order: "fsub %st(1), %st" is st(0) = st(0) - st(1).
MANEVR_X87_ISOLATED_BINARY(Add, "fadd %%st(1), %%st")
MANEVR_X87_ISOLATED_BINARY(Sub, "fsub %%st(1), %%st")
MANEVR_X87_ISOLATED_BINARY(Mul, "fmul %%st(1), %%st")
MANEVR_X87_ISOLATED_BINARY(Div, "fdiv %%st(1), %%st")
MANEVR_X87_ISOLATED_BINARY(Scale, "fscale")  // Scale(a, n): a * 2^trunc(n)
#undef MANEVR_X87_ISOLATED_BINARY

#define MANEVR_X87_ISOLATED_UNARY(NAME, OP)             \
  inline Extended NAME(Extended a, std::uint16_t& sw) { \
    Extended r;                                         \
    asm volatile(                                       \
        "fldt %2\n\t"                                   \
        "fnclex\n\t" OP                                 \
        "\n\t"                                          \
        "fnstsw %1\n\t"                                 \
        "fstpt %0"                                      \
        : "=m"(r), "=m"(sw)                             \
        : "m"(a));                                      \
    return r;                                           \
  }

MANEVR_X87_ISOLATED_UNARY(Sqrt, "fsqrt")
MANEVR_X87_ISOLATED_UNARY(RoundToInt, "frndint")
MANEVR_X87_ISOLATED_UNARY(Sine, "fsin")  // C2 in sw: out of range, operand kept
MANEVR_X87_ISOLATED_UNARY(Exp2Minus1, "f2xm1")
#undef MANEVR_X87_ISOLATED_UNARY

}  // namespace Isolated

// ---- Run steps -----------------------------------------------------------

// The unit's extended format as the compiler holds it in registers.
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

namespace Run {

// Exact widenings (fld of a double, fild of an int64).
inline Value Widen(double v) { return v; }
inline Value Widen(std::int64_t v) { return v; }

inline double Store(Value v) {
  double r;
  asm volatile("fstpl %0" : "=m"(r) : "t"(v) : "st");
  return r;
}

inline std::int64_t ToInt64(Value v) {
  std::int64_t r;
  asm volatile("fistpll %0" : "=m"(r) : "t"(v) : "st");
  return r;
}

// st(0) = a, st(1) = b, as for the isolated steps; the macros make the steps
// that differ only in their instruction, as there.
#define MANEVR_X87_RUN_BINARY(NAME, OP)          \
  inline Value NAME(Value a, Value b) {          \
    Value r;                                     \
    asm volatile(OP : "=t"(r) : "0"(a), "u"(b)); \
    return r;                                    \
  }
MANEVR_X87_RUN_BINARY(Add, "fadd %%st(1), %%st")
MANEVR_X87_RUN_BINARY(Sub, "fsub %%st(1), %%st")
MANEVR_X87_RUN_BINARY(Mul, "fmul %%st(1), %%st")
MANEVR_X87_RUN_BINARY(Div, "fdiv %%st(1), %%st")
MANEVR_X87_RUN_BINARY(Scale, "fscale")  // a * 2^trunc(b)
#undef MANEVR_X87_RUN_BINARY

#define MANEVR_X87_RUN_UNARY(NAME, OP) \
  inline Value NAME(Value a) {         \
    asm volatile(OP : "+t"(a));        \
    return a;                          \
  }
MANEVR_X87_RUN_UNARY(Sqrt, "fsqrt")
MANEVR_X87_RUN_UNARY(RoundToInt, "frndint")
MANEVR_X87_RUN_UNARY(Exp2Minus1, "f2xm1")
MANEVR_X87_RUN_UNARY(Abs, "fabs")
MANEVR_X87_RUN_UNARY(Negate, "fchs")
#undef MANEVR_X87_RUN_UNARY

// Magnitudes of 2^63 and more give 0, as for the isolated step's callers.
inline Value Sine(Value a) {
  std::uint16_t sw;
  asm volatile("fsin\n\tfnstsw %%ax" : "+t"(a), "=a"(sw));
  return (sw & kSineOutOfRange) ? Value{} : a;
}

}  // namespace Run

}  // namespace x87
