// What the unit does at its edges, where the x87 goes its own way: NaN
// choice, refused encodings, which flag wins, underflow only when inexact,
// the x87's own pi in the sine, the emulated control word. Built once per
// backend, like the vector test; every expectation is what the x87 gives.
#include <gtest/gtest.h>

#include <cstring>

#include "backend_under_test.h"

namespace {

using fpu::Flags;
using fpu::kDenormal;
using fpu::kInexact;
using fpu::kInvalid;
using fpu::kOverflow;
using fpu::kUnderflow;
using fpu::kZeroDivide;

// An Extended holds its significand first, with an explicit integer bit at the top, then the sign
// and a 15-bit exponent biased by 0x3FFF. The significand 0x8000000000000000 stands for 1.0, so
// kOne has exponent 0x3FFF and kTwo 0x4000.
constexpr Extended kOne{0x8000000000000000ull, 0x3FFF};
constexpr Extended kTwo{0x8000000000000000ull, 0x4000};
constexpr Extended kZero{0, 0};
constexpr Extended kInfinity{0x8000000000000000ull, 0x7FFF};
// The sign bit is set and the two top significand bits are on; this is the NaN an invalid
// operation produces when no NaN operand is passed on.
constexpr Extended kDefaultNaN{0xC000000000000000ull, 0xFFFF};
// 2^-16382. Below it the exponent field is 0 and the integer bit is normally clear.
constexpr Extended kSmallestNormal{0x8000000000000000ull, 0x0001};
constexpr Extended kLargest{0xFFFFFFFFFFFFFFFFull, 0x7FFE};

Extended Neg(Extended a) { return fpu::Negate(a); }

// The control word and conditions are state of the unit, not of a test, so both ends set 0x037F:
// all exceptions masked, round to nearest even, 64-bit precision. Tests can then load other modes
// without affecting those that follow.
class FpuBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { backend::Initialize(0x037F); }
  void TearDown() override { backend::Initialize(0x037F); }
};

// The flags field is the complete set expected, so a superfluous flag fails a case just as a
// missing one does.
struct BinaryCase {
  const char* what;
  Extended (*op)(Extended, Extended, Flags&);
  Extended a, b, want;
  Flags flags;
};

void ExpectAll(const BinaryCase* begin, const BinaryCase* end) {
  for (const BinaryCase* c = begin; c != end; ++c) {
    // Left unset on purpose of the interface: the operation has to write the whole set itself, not
    // add to it.
    Flags f;
    const Extended got = c->op(c->a, c->b, f);
    // The two fields are compared as bits, so NaN payloads and the sign of zero count as well.
    EXPECT_EQ(got.signExponent, c->want.signExponent) << c->what;
    EXPECT_EQ(got.significand, c->want.significand) << c->what;
    EXPECT_EQ(f, c->flags) << c->what;
  }
}

TEST_F(FpuBackendTest, NaNOperandsPassOnAsTheX87ChoosesThem) {
  // Bit 62 marks a NaN as quiet. The signaling value has the same payload as the quiet one, so
  // quieting it by setting that bit gives exactly the quiet constant.
  constexpr Extended quiet{0xC000000000000123ull, 0x7FFF};
  constexpr Extended signaling{0x8000000000000123ull, 0x7FFF};
  constexpr Extended largerSignaling{0x8000000000000999ull, 0xFFFF};
  // Subtraction passes a NaN on with its own sign: the second operand of the Sub case is negative
  // and stays negative. Invalid is raised whenever a signaling NaN takes part, even when the quiet
  // operand is the one returned.
  const BinaryCase cases[] = {
      {"equal significands: the positive one", backend::Add, Neg(quiet), quiet, quiet, 0},
      {"equal significands, either order", backend::Mul, quiet, Neg(quiet), quiet, 0},
      {"a quiet NaN beats a signaling one", backend::Add, largerSignaling, quiet, quiet, kInvalid},
      {"two signaling: the larger, quieted", backend::Sub, signaling, largerSignaling,
       Extended{0xC000000000000999ull, 0xFFFF}, kInvalid},
      {"signaling and a number: quieted", backend::Div, kOne, signaling, quiet, kInvalid},
      {"quiet and a number: unchanged, silent", backend::Scale, Neg(quiet), kTwo, Neg(quiet), 0},
      {"0 x infinity: the default NaN", backend::Mul, kZero, Neg(kInfinity), kDefaultNaN, kInvalid},
      {"infinity - infinity", backend::Sub, kInfinity, kInfinity, kDefaultNaN, kInvalid},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST_F(FpuBackendTest, NonCanonicalEncodings) {
  // A nonzero exponent with the integer bit clear is an encoding the x87 refuses: the result is
  // the default NaN with invalid, whatever the other operand is.
  constexpr Extended unnormal{0x4000000000000000ull, 0x3FFF};
  constexpr Extended pseudoZero{0, 0x3FFF};
  constexpr Extended pseudoInfinity{0, 0x7FFF};
  constexpr Extended pseudoNaN{0x4000000000000001ull, 0x7FFF};
  // Exponent 0 scales like exponent 1, so with the integer bit set this has the same value as
  // kSmallestNormal. It is therefore accepted, raises only the denormal flag and comes out with
  // exponent 1.
  constexpr Extended pseudoDenormal{0x8000000000000000ull, 0x0000};  // 2^-16382
  constexpr Extended quiet{0xC000000000000001ull, 0x7FFF};
  const BinaryCase cases[] = {
      {"unnormal", backend::Add, unnormal, kOne, kDefaultNaN, kInvalid},
      {"pseudo-zero", backend::Mul, kOne, pseudoZero, kDefaultNaN, kInvalid},
      {"pseudo-infinity", backend::Div, pseudoInfinity, kOne, kDefaultNaN, kInvalid},
      {"pseudo-NaN", backend::Sub, kOne, pseudoNaN, kDefaultNaN, kInvalid},
      {"refused beats a NaN", backend::Add, quiet, unnormal, kDefaultNaN, kInvalid},
      {"pseudo-denormal: a denormal operand, normalised", backend::Add, pseudoDenormal, kZero, kSmallestNormal,
       kDenormal},
      {"pseudo-denormal times 2", backend::Mul, pseudoDenormal, kTwo, Extended{0x8000000000000000ull, 0x0002},
       kDenormal},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST_F(FpuBackendTest, WhichFlagWins) {
  constexpr Extended denormal{0x0000000000000003ull, 0x0000};
  // The same variable serves all three operations, so the exact comparisons also show that no flag
  // carries over from the previous one.
  Flags f;
  backend::Sqrt(Neg(denormal), f);
  EXPECT_EQ(f, kInvalid) << "invalid outranks the denormal operand";
  const Extended q = backend::Div(denormal, kZero, f);
  EXPECT_EQ(f, kZeroDivide) << "division by zero outranks the denormal operand";
  EXPECT_EQ(q, kInfinity);
  // 3 units of 2^-16445 times 2 is 6 units, which the denormal format holds without rounding.
  EXPECT_EQ(backend::Mul(denormal, kTwo, f), (Extended{0x6, 0}));
  EXPECT_EQ(f, kDenormal) << "an exact denormal result is no underflow";
}

TEST_F(FpuBackendTest, UnderflowNeedsTinyAndInexactTinyAfterRounding) {
  // 1 - 2^-64. Its product with the smallest normal fits in 64 bits if the exponent is unbounded,
  // so it counts as tiny. Denormals are spaced 2^-16445 apart, which puts it halfway between the
  // largest denormal and the smallest normal; the tie goes to the latter, and underflow is raised
  // although the result is normal.
  constexpr Extended justBelowOne{0xFFFFFFFFFFFFFFFFull, 0x3FFE};
  // Three quarters of the smallest normal is exactly 0x6000000000000000 as a denormal, so nothing
  // is lost and no flag is raised.
  constexpr Extended threeQuarters{0xC000000000000000ull, 0x3FFE};
  const BinaryCase cases[] = {
      // 2^-16382 * (1 - 2^-126) is tiny before rounding, not after: it
      // rounds up to the smallest normal number.
      {"rounds up into the normal range", backend::Mul, Extended{0x8000000000000001ull, 0x3FFF},
       Extended{0x7FFFFFFFFFFFFFFFull, 0}, kSmallestNormal, kDenormal | kInexact},
      {"tiny also when rounded unbounded", backend::Mul, kSmallestNormal, justBelowOne, kSmallestNormal,
       kInexact | kUnderflow},
      {"tiny and inexact", backend::Mul, kSmallestNormal, Extended{0xC000000000000001ull, 0x3FFE},
       Extended{0x6000000000000000ull, 0}, kInexact | kUnderflow},
      {"tiny and exact", backend::Mul, kSmallestNormal, threeQuarters, Extended{0x6000000000000000ull, 0}, 0},
      {"overflow to infinity", backend::Mul, kLargest, kTwo, kInfinity, kOverflow | kInexact},
      {"half the smallest denormal ties to zero", backend::Scale, kOne, fpu::ExactInteger(-16446), kZero,
       kInexact | kUnderflow},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST_F(FpuBackendTest, ScaleTruncatesItsFactorAndHandlesInfinities) {
  // The significand 0xB0... is 1.375, doubled by the exponent. Truncation goes toward zero: -2.75
  // gives 2^-2 with exponent 0x3FFD, where rounding down would give 2^-3.
  constexpr Extended twoAndThreeQuarters{0xB000000000000000ull, 0x4000};
  // A finite number may be scaled by an infinite power, but zero times 2^infinity and infinity
  // times 2^-infinity have no defined value and are invalid.
  const BinaryCase cases[] = {
      {"2.75 counts as 2", backend::Scale, kOne, twoAndThreeQuarters, Extended{0x8000000000000000ull, 0x4001}, 0},
      {"-2.75 counts as -2", backend::Scale, kOne, Neg(twoAndThreeQuarters), Extended{0x8000000000000000ull, 0x3FFD},
       0},
      {"to the smallest denormal, exactly", backend::Scale, kOne, fpu::ExactInteger(-16445), Extended{1, 0}, 0},
      {"beyond the range", backend::Scale, kOne, fpu::ExactInteger(16384), kInfinity, kOverflow | kInexact},
      {"0 * 2^infinity", backend::Scale, kZero, kInfinity, kDefaultNaN, kInvalid},
      {"infinity * 2^-infinity", backend::Scale, kInfinity, Neg(kInfinity), kDefaultNaN, kInvalid},
      {"a number * 2^-infinity", backend::Scale, Neg(kTwo), Neg(kInfinity), Neg(kZero), 0},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST_F(FpuBackendTest, StoringToDouble) {
  // A double keeps 53 of the 64 significand bits, so the low 11 decide the rounding. In the
  // rounding-edge case they are 0x400, exactly half; the last kept bit is 1, so the tie goes up
  // and carries past the largest double to infinity. Exponent 0x3BCD is 1074 below the bias,
  // giving 2^-1074, the smallest double denormal.
  const struct {
    const char* what;
    Extended value;
    std::uint64_t want;
    Flags flags;
  } cases[] = {
      {"an extended denormal raises no denormal flag", Extended{0x0000000000000400ull, 0}, 0, kInexact | kUnderflow},
      {"beyond the double range", Extended{0x8000000000000000ull, 0x43FF}, 0x7FF0000000000000ull, kOverflow | kInexact},
      {"the largest double's rounding edge", Extended{0xFFFFFFFFFFFFFC00ull, 0x43FE}, 0x7FF0000000000000ull,
       kOverflow | kInexact},
      {"a double denormal, exact", Extended{0x8000000000000000ull, 0x3BCD}, 0x0000000000000001ull, 0},
      {"a signaling NaN, quieted", Extended{0x8000000000000800ull, 0xFFFF}, 0xFFF8000000000001ull, kInvalid},
      {"an unnormal", Extended{0x0000000000000001ull, 0x3FFF}, 0xFFF8000000000000ull, kInvalid},
  };
  for (const auto& c : cases) {
    Flags f;
    const double d = backend::ToDouble(c.value, f);
    std::uint64_t bits;
    // Copying the bits lets NaN results be compared, since a NaN never equals itself as a double.
    std::memcpy(&bits, &d, sizeof bits);
    EXPECT_EQ(bits, c.want) << c.what;
    EXPECT_EQ(f, c.flags) << c.what;
  }
}

TEST_F(FpuBackendTest, RoundingControlSteersConversionsAndArithmetic) {
  constexpr Extended twoAndHalf{0xA000000000000000ull, 0x4000};
  constexpr Extended ulpBelowOne{0x8000000000000000ull, 0x3FBF};  // 2^-64: 1 + it is a tie
  // Bits 10 and 11 of the control word choose the rounding: 0x037F nearest even, 0x077F down,
  // 0x0B7F up, 0x0F7F toward zero. The halves and the tie at 2^-64 tell the modes apart, and a
  // positive overflow stops at the largest finite number when rounding goes down or toward zero.
  const struct {
    std::uint16_t controlWord;
    std::int64_t up, down;  // ToInt64 of 2.5 and -2.5
    std::uint64_t sum;      // significand of 1 + 2^-64
    Extended overflow;      // largest * 2
  } modes[] = {
      {0x037F, 2, -2, 0x8000000000000000ull, kInfinity},
      {0x077F, 2, -3, 0x8000000000000000ull, kLargest},
      {0x0B7F, 3, -2, 0x8000000000000001ull, kInfinity},
      {0x0F7F, 2, -2, 0x8000000000000000ull, kLargest},
  };
  for (const auto& m : modes) {
    backend::LoadControlWord(m.controlWord);
    Flags f;
    EXPECT_EQ(backend::ToInt64(twoAndHalf, f), m.up) << std::hex << m.controlWord;
    // Rounding 2.5 to an integer loses the half in every mode, so only the result varies, not the
    // flag.
    EXPECT_EQ(f, kInexact);
    EXPECT_EQ(backend::ToInt64(Neg(twoAndHalf), f), m.down) << std::hex << m.controlWord;
    EXPECT_EQ(backend::Add(kOne, ulpBelowOne, f).significand, m.sum) << std::hex << m.controlWord;
    EXPECT_EQ(backend::Mul(kLargest, kTwo, f), m.overflow) << std::hex << m.controlWord;
  }
}

TEST_F(FpuBackendTest, ConversionToInt64OutOfRangeIsTheIndefiniteInteger) {
  // INT64_MIN is both a valid result, for -2^63, and the marker for a failed conversion, so only
  // the invalid flag tells them apart. The range is tested after rounding: 2^63 - 1/2 is a tie
  // that goes to 2^63, no longer fits, and reports invalid without inexact.
  const struct {
    Extended value;
    std::int64_t want;
    Flags flags;
  } cases[] = {
      {Extended{0x8000000000000000ull, 0xC03E}, INT64_MIN, 0},         // -2^63 fits
      {Extended{0x8000000000000000ull, 0x403E}, INT64_MIN, kInvalid},  // 2^63 does not
      {Extended{0x8000000000000001ull, 0xC03E}, INT64_MIN, kInvalid},
      {Extended{0xFFFFFFFFFFFFFFFEull, 0x403D}, INT64_MAX, 0},         // 2^63 - 1
      {Extended{0xFFFFFFFFFFFFFFFFull, 0x403D}, INT64_MIN, kInvalid},  // 2^63 - 1/2 rounds to 2^63
      {Extended{0xA000000000000000ull, 0xBFFE}, -1, kInexact},         // -0.625
      {kInfinity, INT64_MIN, kInvalid},
      {kDefaultNaN, INT64_MIN, kInvalid},
  };
  for (const auto& c : cases) {
    Flags f;
    EXPECT_EQ(backend::ToInt64(c.value, f), c.want);
    EXPECT_EQ(f, c.flags);
  }
}

TEST_F(FpuBackendTest, SineUsesTheX87sPiAndGivesUpAt2To63) {
  // Pi rounded to 64 bits. The sine near pi is almost the distance to pi itself, so the result
  // exposes how many bits of pi the reduction uses; a more precise reduction would fail this case.
  constexpr Extended extendedPi{0xC90FDAA22168C235ull, 0x4000};
  const struct {
    const char* what;
    Extended a, want;
    Flags flags;
  } cases[] = {
      // The true sine is -5.0165e-20; with the x87's 66-bit pi it is -2^-64.
      {"sine of the extended pi", extendedPi, Extended{0x8000000000000000ull, 0xBFBF}, kInexact},
      {"minus zero stays", Neg(kZero), Neg(kZero), 0},
      {"2^63 gives 0", Extended{0x8000000000000000ull, 0x403E}, kZero, 0},
      {"infinity", kInfinity, kDefaultNaN, kInvalid},
      {"a denormal is its own sine", Extended{0x10, 0}, Extended{0x10, 0}, kDenormal | kUnderflow | kInexact},
  };
  for (const auto& c : cases) {
    Flags f;
    EXPECT_EQ(backend::Sine(c.a, f), c.want) << c.what;
    EXPECT_EQ(f, c.flags) << c.what;
  }
}

TEST_F(FpuBackendTest, Exp2Minus1AtTheEndsOfItsRange) {
  // Operands from -1 to 1 are computed and raise inexact even when the result is exact, as for 2^1
  // - 1. The operand 1.5 lies outside and is returned unchanged, while minus infinity gives the
  // limit -1 and zero gives zero, both without flags.
  const struct {
    const char* what;
    Extended a, want;
    Flags flags;
  } cases[] = {
      {"2^1 - 1, exact yet inexact", kOne, kOne, kInexact},
      {"2^-1 - 1", Neg(kOne), Extended{0x8000000000000000ull, 0xBFFE}, kInexact},
      {"out of range: the operand back", Extended{0xC000000000000000ull, 0x3FFF},
       Extended{0xC000000000000000ull, 0x3FFF}, kInexact},
      {"-infinity", Neg(kInfinity), Neg(kOne), 0},
      {"zero", kZero, kZero, 0},
      {"2^0.5 - 1", Extended{0x8000000000000000ull, 0x3FFE}, Extended{0xD413CCCFE7799211ull, 0x3FFD}, kInexact},
  };
  for (const auto& c : cases) {
    Flags f;
    EXPECT_EQ(backend::Exp2Minus1(c.a, f), c.want) << c.what;
    EXPECT_EQ(f, c.flags) << c.what;
  }
}

TEST_F(FpuBackendTest, ControlWordAndStatusAsTheUnitKeepsThem) {
  backend::Initialize(0x133F);
  EXPECT_EQ(backend::StoreControlWord(), 0x133F);
  // Bit 6 is set here and must read back clear, whereas bit 12 of the word before is kept.
  backend::LoadControlWord(0x0C7F);
  EXPECT_EQ(backend::StoreControlWord(), 0x0C3F) << "reserved bits read as 0";
  // The previous word selects rounding toward zero and single precision, so the default is
  // reloaded before the arithmetic below.
  backend::LoadControlWord(0x037F);

  Flags f;
  backend::Div(kOne, kZero, f);
  EXPECT_EQ(backend::StoreStatusWord() & fpu::kAllConditions, kZeroDivide);
  backend::Add(kOne, kOne, f);
  EXPECT_EQ(backend::StoreStatusWord() & fpu::kAllConditions, 0) << "each operation starts clean";
  // The smallest double denormal, 2^-1074, is an ordinary normal number once widened. The load
  // still reports a denormal operand, and since FromDouble has no flags parameter the status word
  // is the place to find it.
  const double denormal = 4.9406564584124654e-324;
  EXPECT_EQ(backend::FromDouble(denormal), (Extended{0x8000000000000000ull, 0x3BCD}));
  EXPECT_EQ(backend::StoreStatusWord() & fpu::kAllConditions, kDenormal) << "a load leaves its flag pending";
  // Without another operation to start clean, the pending flag has to be removed explicitly.
  backend::ClearConditions();
  EXPECT_EQ(backend::StoreStatusWord() & fpu::kAllConditions, 0);
}

}  // namespace
