// The x87 implementation of fpu.h. Apart from the inline steps of
// arithmetic_batch.h, this is the only file with assembly.
//
// Each operation is one asm statement that loads its operands from memory,
// clears the flags, runs its instruction, reads the status word and stores
// the result, leaving the register stack empty. Because the flags and the
// value leave the same statement, nothing can be scheduled between the
// instruction and its check, and the compiler's own x87 register handling
// never gets involved, whatever the compiler or optimisation level.
#include "convert/fpu.h"

#if !(defined(__x86_64__) || defined(__i386__))
#error "fpu_x87.cpp needs an x87 unit; build the software backend instead"
#endif

namespace fpu {

namespace {
// C2 after fsin: the operand was out of range and left as it was.
constexpr std::uint16_t kC2 = 0x0400;

constexpr Flags ConditionsOf(std::uint16_t status) { return status & kAllConditions; }
}  // namespace

std::uint16_t StoreControlWord() {
  std::uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw) : : "memory");
  return cw & kDefinedControlBits;
}

void LoadControlWord(std::uint16_t controlWord) {
  asm volatile("fldcw %0" : : "m"(controlWord) : "memory");
}

std::uint16_t StoreStatusWord() {
  std::uint16_t sw;
  asm volatile("fnstsw %0" : "=m"(sw) : : "memory");
  return sw;
}

void ClearConditions() { asm volatile("fnclex" : : : "memory"); }

void Initialize(std::uint16_t controlWord) {
  asm volatile("fninit\n\tfldcw %0" : : "m"(controlWord) : "memory");
}

Extended FromDouble(double value) {
  Extended r;
  asm volatile("fldl %1\n\tfstpt %0" : "=m"(r) : "m"(value));
  return r;
}

Extended FromInt64(std::int64_t value) {
  Extended r;
  asm volatile("fildll %1\n\tfstpt %0" : "=m"(r) : "m"(value));
  return r;
}

double ToDouble(Extended value, Flags& flags) {
  double r;
  std::uint16_t sw;
  asm volatile(
      "fldt %2\n\t"
      "fnclex\n\t"
      "fstpl %0\n\t"
      "fnstsw %1"
      : "=m"(r), "=m"(sw)
      : "m"(value));
  flags = ConditionsOf(sw);
  return r;
}

std::int64_t ToInt64(Extended value, Flags& flags) {
  std::int64_t r;
  std::uint16_t sw;
  asm volatile(
      "fldt %2\n\t"
      "fnclex\n\t"
      "fistpll %0\n\t"
      "fnstsw %1"
      : "=m"(r), "=m"(sw)
      : "m"(value));
  flags = ConditionsOf(sw);
  return r;
}

// st(0) = a, st(1) = b; OP leaves its result in st(0).
#define MANEVR_X87_BINARY(NAME, OP)                      \
  Extended NAME(Extended a, Extended b, Flags& flags) {  \
    Extended r;                                          \
    std::uint16_t sw;                                    \
    asm volatile(                                        \
        "fldt %3\n\t"                                    \
        "fldt %2\n\t"                                    \
        "fnclex\n\t" OP                                  \
        "\n\t"                                           \
        "fnstsw %1\n\t"                                  \
        "fstpt %0\n\t"                                   \
        "fstp %%st(0)"                                   \
        : "=m"(r), "=m"(sw)                              \
        : "m"(a), "m"(b));                               \
    flags = ConditionsOf(sw);                            \
    return r;                                            \
  }

// AT&T operand order: "fsub %st(1), %st" is st(0) = st(0) - st(1).
MANEVR_X87_BINARY(Add, "fadd %%st(1), %%st")
MANEVR_X87_BINARY(Sub, "fsub %%st(1), %%st")
MANEVR_X87_BINARY(Mul, "fmul %%st(1), %%st")
MANEVR_X87_BINARY(Div, "fdiv %%st(1), %%st")
MANEVR_X87_BINARY(Scale, "fscale")  // called as Scale(a, n): st(1) = n
#undef MANEVR_X87_BINARY

#define MANEVR_X87_UNARY(NAME, OP)                         \
  static Extended NAME##Raw(Extended a, std::uint16_t& sw) { \
    Extended r;                                            \
    asm volatile(                                          \
        "fldt %2\n\t"                                      \
        "fnclex\n\t" OP                                    \
        "\n\t"                                             \
        "fnstsw %1\n\t"                                    \
        "fstpt %0"                                         \
        : "=m"(r), "=m"(sw)                                \
        : "m"(a));                                         \
    return r;                                              \
  }

MANEVR_X87_UNARY(Sqrt, "fsqrt")
MANEVR_X87_UNARY(RoundToInt, "frndint")
MANEVR_X87_UNARY(Sine, "fsin")
MANEVR_X87_UNARY(Exp2Minus1, "f2xm1")
#undef MANEVR_X87_UNARY

Extended Sqrt(Extended a, Flags& flags) {
  std::uint16_t sw;
  Extended r = SqrtRaw(a, sw);
  flags = ConditionsOf(sw);
  return r;
}

Extended RoundToInt(Extended a, Flags& flags) {
  std::uint16_t sw;
  Extended r = RoundToIntRaw(a, sw);
  flags = ConditionsOf(sw);
  return r;
}

Extended Sine(Extended a, Flags& flags) {
  std::uint16_t sw;
  Extended r = SineRaw(a, sw);
  flags = ConditionsOf(sw);
  if (sw & kC2) return Extended{};  // |a| >= 2^63: the unit declines, we say 0
  return r;
}

Extended Exp2Minus1(Extended a, Flags& flags) {
  std::uint16_t sw;
  Extended r = Exp2Minus1Raw(a, sw);
  flags = ConditionsOf(sw);
  return r;
}

}  // namespace fpu
