#include "convert/arithmetic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "support/shown.h"

namespace {

using fpu::ExactInteger;

constexpr Extended kLargest{0xFFFFFFFFFFFFFFFFull, 0x7FFE};
constexpr Extended kSmallestNormal{0x8000000000000000ull, 0x0001};

// The system's mode shown by what it does, whatever mode the unit was left in:
// sums that round differently toward zero, up, down or at a shorter
// precision, and a division by zero that sets its flag instead of trapping.
TEST(ArithmeticModeTest, ResetRoundsToNearestInFullPrecisionWithEveryTrapMasked) {
  const std::uint16_t leftModes[] = {
      0x0C7F,  // toward zero, single precision
      0x0A7F,  // upward, double precision
      0x047F,  // downward, single precision
      0x023F,  // to nearest, double precision
  };
  const Extended two64{0x8000000000000000ull, 0x3FFF + 64};
  const Extended justAboveOne{0x8000000000000001ull, 0x3FFF};  // 1 + 2^-63
  for (const std::uint16_t left : leftModes) {
    fpu::LoadControlWord(left);
    fpu::Flags flags;
    fpu::Div(ExactInteger(1), ExactInteger(0), flags);
    ResetArithmetic();
    EXPECT_EQ(fpu::StoreStatusWord() & fpu::kAllConditions, 0) << std::hex << left;
    EXPECT_EQ(fpu::StoreControlWord(), kMaskedArithmeticMode) << std::hex << left;
    // Bit 12, the infinity control of the 8087, changes no result on any
    // later unit; only the word that other code reads back shows it.
    EXPECT_EQ(fpu::StoreControlWord() & 0x1000, 0x1000) << std::hex << left;

    // 2^64 + 1 and 2^64 + 3 lie half-way between neighbours two apart: ties
    // to even give 2^64 and 2^64 + 4, where a directed rounding keeps both
    // below or lifts both above.
    EXPECT_EQ(fpu::Add(two64, ExactInteger(1), flags), two64) << std::hex << left;
    EXPECT_EQ(fpu::Add(two64, ExactInteger(3), flags), (Extended{0x8000000000000002ull, two64.signExponent}))
        << std::hex << left;
    // The 64-bit significand keeps the last bit that a double or a single
    // would round away (on the software unit precision control is ignored).
    EXPECT_EQ(fpu::Add(ExactInteger(1), Extended{0x8000000000000000ull, 0x3FFF - 63}, flags), justAboveOne)
        << std::hex << left;
    EXPECT_EQ(fpu::Sub(justAboveOne, ExactInteger(1), flags), (Extended{0x8000000000000000ull, 0x3FFF - 63}));

    // Masked: the division by zero gives infinity and only reports its flag;
    // the unit goes on computing, and the checked operation makes the failure.
    const Extended infinity = fpu::Div(ExactInteger(1), ExactInteger(0), flags);
    EXPECT_EQ(flags & fpu::kZeroDivide, fpu::kZeroDivide);
    EXPECT_EQ(infinity, (Extended{0x8000000000000000ull, 0x7FFF}));
    EXPECT_EQ(fpu::Add(ExactInteger(2), ExactInteger(2), flags), ExactInteger(4));
    ResetArithmetic();
  }
}

// The conditions that ArithmeticMode leaves unmasked are the ones that stop
// a command; the others never do, alone or together.
TEST(ArithmeticModeTest, OnlyInvalidDivisionByZeroAndOverflowFail) {
  const struct {
    fpu::Flags flags;
    const char* kind;
  } cases[] = {
      {fpu::kInvalid, "EInvalidOp"},
      {fpu::kStackFault, "EInvalidOp"},
      {fpu::kZeroDivide, "EZeroDivide"},
      {fpu::kOverflow, "EOverflow"},
      {fpu::kInvalid | fpu::kZeroDivide | fpu::kOverflow, "EInvalidOp"},
      {fpu::kZeroDivide | fpu::kOverflow, "EZeroDivide"},
      {fpu::kOverflow | fpu::kInexact, "EOverflow"},
      {fpu::kDenormal, "none"},
      {fpu::kUnderflow, "none"},
      {fpu::kInexact, "none"},
      {fpu::kDenormal | fpu::kUnderflow | fpu::kInexact, "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(FailureOf([&] { RaiseIfFailed(c.flags); }), c.kind) << std::hex << c.flags;
}

TEST(FailureKindsTest, MessagesNamesAndFamily) {
  const struct {
    void (*raise)();
    const char* name;
    const char* message;
    bool isMathError;
  } kinds[] = {
      {[] { throw EInvalidOp(); }, "EInvalidOp", "Invalid floating point operation", true},
      {[] { throw EZeroDivide(); }, "EZeroDivide", "Floating point division by zero", true},
      {[] { throw EOverflow(); }, "EOverflow", "Floating point overflow", true},
      {[] { throw EUnderflow(); }, "EUnderflow", "Floating point underflow", true},
      {[] { throw EConvertError("'x' is not a valid floating point value"); }, "EConvertError",
       "'x' is not a valid floating point value", false},
  };
  for (const auto& kind : kinds) {
    try {
      kind.raise();
      ADD_FAILURE() << kind.name << " was not thrown";
    } catch (const Exception& failure) {
      EXPECT_STREQ(failure.ClassName(), kind.name);
      EXPECT_EQ(failure.Message(), kind.message);
      EXPECT_STREQ(failure.what(), kind.message);
      EXPECT_EQ(dynamic_cast<const EMathError*>(&failure) != nullptr, kind.isMathError) << kind.name;
      EXPECT_EQ(dynamic_cast<const EExternal*>(&failure) != nullptr, kind.isMathError) << kind.name;
    }
  }
}

TEST(CheckedOperationsTest, UnmaskedConditionsFailWithTheirKind) {
  const struct {
    const char* what;
    void (*operation)();
    const char* kind;
  } cases[] = {
      {"1 / 0", [] { arith::Div(ExactInteger(1), ExactInteger(0)); }, "EZeroDivide"},
      {"-1 / 0", [] { arith::Div(ExactInteger(-1), ExactInteger(0)); }, "EZeroDivide"},
      {"0 / 0 is invalid, not a division by zero", [] { arith::Div(ExactInteger(0), ExactInteger(0)); }, "EInvalidOp"},
      {"sqrt(-1)", [] { arith::Sqrt(ExactInteger(-1)); }, "EInvalidOp"},
      {"largest * 2", [] { arith::Mul(kLargest, ExactInteger(2)); }, "EOverflow"},
      {"largest + largest", [] { arith::Add(kLargest, kLargest); }, "EOverflow"},
      {"storing beyond the double range", [] { arith::Store(arith::Mul(arith::Widen(1e308), ExactInteger(10))); },
       "EOverflow"},
      {"int64 conversion out of range", [] { arith::ToInt64(arith::Widen(1e19)); }, "EInvalidOp"},
      {"exponential beyond the extended range", [] { arith::Exp(ExactInteger(11357)); }, "EOverflow"},
  };
  for (const auto& c : cases) EXPECT_EQ(FailureOf(c.operation), c.kind) << c.what;
}

TEST(CheckedOperationsTest, MaskedConditionsPassSilently) {
  // Underflow to a denormal or to zero, denormal operands, inexact results.
  const Extended tiny = arith::Div(kSmallestNormal, ExactInteger(3));
  EXPECT_EQ(tiny.signExponent, 0);
  EXPECT_NE(tiny.significand, 0u);
  EXPECT_EQ(arith::Mul(tiny, tiny), Extended{});
  EXPECT_EQ(arith::Store(tiny), 0.0);
  EXPECT_EQ(arith::Store(arith::Div(ExactInteger(1), ExactInteger(3))), 1.0 / 3.0);
  EXPECT_EQ(arith::Exp(ExactInteger(-20000)), Extended{});
}

TEST(CheckedOperationsTest, AFailureResetsTheUnit) {
  fpu::LoadControlWord(0x0F3F);  // round toward zero
  EXPECT_EQ(FailureOf([] { arith::Div(ExactInteger(1), ExactInteger(0)); }), "EZeroDivide");
  EXPECT_EQ(fpu::StoreControlWord(), kMaskedArithmeticMode);
  EXPECT_EQ(fpu::StoreStatusWord() & fpu::kAllConditions, 0);
}

TEST(CheckedOperationsTest, RoundsToNearestWithTiesToEven) {
  // 2^64 + 1 and 2^64 + 3 lie half-way between two extended values.
  const Extended two64 = arith::Mul(ExactInteger(std::int64_t{1} << 32), ExactInteger(std::int64_t{1} << 32));
  EXPECT_EQ(arith::Add(two64, ExactInteger(1)), two64);
  EXPECT_EQ(arith::Add(two64, ExactInteger(3)), (Extended{0x8000000000000002ull, two64.signExponent}));
  EXPECT_EQ(arith::ToInt64(arith::Div(ExactInteger(5), ExactInteger(2))), 2);
  EXPECT_EQ(arith::ToInt64(arith::Div(ExactInteger(7), ExactInteger(2))), 4);
  EXPECT_EQ(arith::ToInt64(arith::Div(ExactInteger(-5), ExactInteger(2))), -2);
}

TEST(ExtendedValuesTest, ExactIntegersMatchTheUnitsConversion) {
  const std::int64_t values[] = {0,
                                 1,
                                 -1,
                                 2,
                                 10,
                                 180,
                                 1000,
                                 10000,
                                 24,
                                 (1LL << 62) + 12345,
                                 -(1LL << 40) - 7,
                                 std::numeric_limits<std::int64_t>::max(),
                                 std::numeric_limits<std::int64_t>::min()};
  for (std::int64_t value : values) EXPECT_EQ(ExactInteger(value), fpu::FromInt64(value)) << value;
}

TEST(ExtendedValuesTest, WideningADoubleIsExact) {
  const double values[] = {3.141593, -0.1, 1e308, 4.9406564584124654e-324, 0.0};
  for (double value : values) {
    Extended wide = arith::Widen(value);
    EXPECT_EQ(arith::Store(wide), value);
  }
  EXPECT_EQ(arith::Widen(1.0), ExactInteger(1));
  EXPECT_EQ(arith::Widen(-0.0), (Extended{0, 0x8000}));
}

TEST(ExtendedValuesTest, ExponentialOfSmallArguments) {
  EXPECT_EQ(arith::Exp(Extended{}), ExactInteger(1));
  EXPECT_EQ(arith::Store(arith::Exp(ExactInteger(1))), 2.718281828459045);
  EXPECT_EQ(arith::Store(arith::Exp(ExactInteger(-1))), 0.36787944117144233);
  EXPECT_EQ(arith::Store(arith::Exp(ExactInteger(10))), 22026.465794806718);
}

TEST(ExtendedValuesTest, SineOfHugeArgumentsIsZero) {
  EXPECT_EQ(arith::Sine(Extended{0x8000000000000000ull, 16383 + 63}), Extended{});
  EXPECT_EQ(arith::Sine(Extended{}), Extended{});
  EXPECT_EQ(arith::Store(arith::Sine(arith::Widen(0.5))), 0.47942553860420301);
}

}  // namespace
