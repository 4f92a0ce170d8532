// Batched steps against the checked ones: the same bits, the same
// conditions, and a computation that falls back on its checked steps fails
// exactly where they fail.
#include "convert/arithmetic_batch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "calc/bodies.h"
#include "convert/fixed4.h"
#include "support/shown.h"

namespace {

namespace batch = arith::batch;
using fpu::ExactInteger;

// Each entry is a significand followed by a word with the sign in its top bit and the exponent
// biased by 0x3FFF, so 0x403E stands for 63 and {0x8000000000000000, 0x403E} is 2^63. The binary
// test pairs each of the 16 with all 16, itself included, which covers cases such as 0 / 0 and
// infinity minus infinity.
constexpr Extended kOperands[] = {
    {},           // +0
    {0, 0x8000},  // -0
    ExactInteger(1),
    ExactInteger(-3),
    ExactInteger(10000),
    {0xC90FDA6896C24EC5ull, 0x3FFE},  // about pi / 2
    {0x8000000000000000ull, 0x403E},  // 2^63: out of the sine's range
    {0xB8AA3B295C17F0BCull, 0x3FFE},  // about 0.72
    {0x8000000000000000ull, 0xBFFE},  // -0.5
    {0x8000000000000000ull, 0x0001},  // smallest normal
    {0x0000000000000001ull, 0x0000},  // smallest denormal
    {0xFFFFFFFFFFFFFFFFull, 0x7FFE},  // largest
    {0x8000000000000000ull, 0x7FFF},  // +infinity
    {0x8000000000000000ull, 0xFFFF},  // -infinity
    {0xC000000000000001ull, 0x7FFF},  // a quiet NaN
    {0x8BADF00D00000000ull, 0x43FE},  // 2^1000-ish
};

// The conditions raised by one batched step, from a clean start.
template <class Step>
fpu::Flags ConditionsOf(Step step) {
  // Condition flags are sticky, and callers run the checked step just before this one. Without the
  // clearing, its flags would be counted as the batch's.
  fpu::ClearConditions();
  batch::Begin();
  const auto result = step();
  return batch::Conditions(result);
}

// Going through text lets the exponential test keep either a value or a failure's class name in
// one string.
std::string Bits(Extended e) {
  std::ostringstream out;
  out << e;
  return out.str();
}

class ArithmeticBatchTest : public ::testing::Test {
 protected:
  // The unit's state outlives a test, and many steps here raise conditions on purpose.
  void TearDown() override { ResetArithmetic(); }
};

TEST_F(ArithmeticBatchTest, BinaryStepsGiveTheBitsAndConditionsOfTheCheckedUnit) {
  // The checked function reports its conditions through a reference; the batched one has no such
  // parameter, so its conditions are read from the batch afterwards.
  const struct {
    const char* name;
    Extended (*checked)(Extended, Extended, fpu::Flags&);
    batch::Value (*batched)(batch::Value, batch::Value);
  } steps[] = {
      {"Add", fpu::Add, batch::Add}, {"Sub", fpu::Sub, batch::Sub},       {"Mul", fpu::Mul, batch::Mul},
      {"Div", fpu::Div, batch::Div}, {"Scale", fpu::Scale, batch::Scale},
  };
  for (const auto& step : steps) {
    for (const Extended& a : kOperands) {
      for (const Extended& b : kOperands) {
        fpu::Flags want;
        const Extended expected = step.checked(a, b, want);
        Extended got;
        // ConditionsOf returns only the flags, so the value leaves through the captured variable.
        // It is also returned because ConditionsOf passes it to batch::Conditions.
        const fpu::Flags raised = ConditionsOf([&] {
          got = batch::ToExtended(step.batched(batch::FromExtended(a), batch::FromExtended(b)));
          return got;
        });
        EXPECT_EQ(Bits(got), Bits(expected)) << step.name << ' ' << a << ' ' << b;
        EXPECT_EQ(raised, want) << step.name << ' ' << a << ' ' << b;
      }
    }
  }
}

TEST_F(ArithmeticBatchTest, UnaryStepsGiveTheBitsAndConditionsOfTheCheckedUnit) {
  const struct {
    const char* name;
    Extended (*checked)(Extended, fpu::Flags&);
    batch::Value (*batched)(batch::Value);
  } steps[] = {
      {"Sqrt", fpu::Sqrt, batch::Sqrt},
      {"RoundToInt", fpu::RoundToInt, batch::RoundToInt},
      {"Sine", fpu::Sine, batch::Sine},
      {"Exp2Minus1", fpu::Exp2Minus1, batch::Exp2Minus1},
  };
  for (const auto& step : steps) {
    for (const Extended& a : kOperands) {
      fpu::Flags want;
      const Extended expected = step.checked(a, want);
      Extended got;
      const fpu::Flags raised = ConditionsOf([&] {
        got = batch::ToExtended(step.batched(batch::FromExtended(a)));
        return got;
      });
      EXPECT_EQ(Bits(got), Bits(expected)) << step.name << ' ' << a;
      EXPECT_EQ(raised, want) << step.name << ' ' << a;
    }
  }
}

TEST_F(ArithmeticBatchTest, ConversionsAndSignStepsMatchTheCheckedUnit) {
  for (const Extended& a : kOperands) {
    fpu::Flags want;
    const double expectedDouble = fpu::ToDouble(a, want);
    double gotDouble;
    EXPECT_EQ(ConditionsOf([&] { return gotDouble = batch::Store(batch::FromExtended(a)); }), want) << a;
    // Compared as bytes because a NaN never equals itself, while 0.0 == -0.0 would hide a lost
    // sign.
    EXPECT_EQ(std::memcmp(&gotDouble, &expectedDouble, sizeof gotDouble), 0) << a;

    // This passes the same flags variable on again, so the double's conditions have to be compared
    // before this call.
    const std::int64_t expectedCount = fpu::ToInt64(a, want);
    std::int64_t gotCount;
    EXPECT_EQ(ConditionsOf([&] { return gotCount = batch::ToInt64(batch::FromExtended(a)); }), want) << a;
    EXPECT_EQ(gotCount, expectedCount) << a;

    EXPECT_EQ(batch::ToExtended(batch::Abs(batch::FromExtended(a))), fpu::Abs(a)) << a;
    EXPECT_EQ(batch::ToExtended(batch::Negate(batch::FromExtended(a))), fpu::Negate(a)) << a;
  }
  for (double d : {0.0, -0.0, 1.5, 5e-324, 1e308, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(batch::ToExtended(batch::Widen(d)), fpu::FromDouble(d)) << d;
  }
  // Both limits fit the 64-bit significand, so widening them is exact.
  for (std::int64_t n : {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max()}) {
    EXPECT_EQ(batch::ToExtended(batch::Widen(n)), fpu::FromInt64(n)) << n;
  }
}

TEST_F(ArithmeticBatchTest, TheExponentialIsTheCheckedOneStepForStep) {
  for (const Extended& x : kOperands) {
    std::string expected;
    try {
      expected = Bits(arith::Exp(x));
    } catch (const Exception& failure) {
      // Class names of arithmetic failures start with E, as in EOverflow; the check below looks
      // for that letter at position 0 to tell a failure from a value.
      expected = failure.ClassName();
    }
    // The checked exponential may have left conditions behind, which must not count against the
    // batch.
    ResetArithmetic();
    batch::Begin();
    const Extended got = batch::ToExtended(batch::Exp(batch::FromExtended(x)));
    const bool failed = batch::Failed(got);
    // A batch that raised a failure condition hands the work to the checked
    // steps, so only its clean results have to agree.
    EXPECT_EQ(failed, expected.rfind("E", 0) == 0) << x;
    if (!failed) {
      EXPECT_EQ(Bits(got), expected) << x;
    }
  }
}

TEST_F(ArithmeticBatchTest, FailureConditionsLeftByOtherCodeAreNoFailureOfTheNextRun) {
  // Raises invalid operation, division by zero and overflow, in that order. The fpu functions
  // report these without throwing, so the flags stay pending in the unit.
  auto leaveEveryFailurePending = [] {
    fpu::Flags ignored;
    fpu::Div(ExactInteger(0), ExactInteger(0), ignored);
    fpu::Div(ExactInteger(1), ExactInteger(0), ignored);
    fpu::Mul(Extended{0xFFFFFFFFFFFFFFFFull, 0x7FFE}, ExactInteger(2), ignored);
  };
  DeriveMu();
  SelectBody(TBodyChecks{true});

  // Repeated before each call, since a run may clear the flags it finds and the next would then
  // start clean.
  leaveEveryFailurePending();
  EXPECT_EQ(FailureOf([] { DeriveMu(); }), "none");
  leaveEveryFailurePending();
  EXPECT_EQ(FailureOf([] { RadiusKm(); }), "none");
  leaveEveryFailurePending();
  EXPECT_EQ(FailureOf([] { MuKm3Shown(); }), "none");
  leaveEveryFailurePending();
  EXPECT_EQ(FailureOf([] { ToFixed4(ExactInteger(7)); }), "none");
  leaveEveryFailurePending();
  // Needs no FailureOf, as an exception would fail the test anyway. Four decimals are kept: 1737.4
  // * 10000 = 17374000.
  EXPECT_EQ(ParseFixed4("1737.4"), 17374000);
}

TEST_F(ArithmeticBatchTest, AFailedBatchFailsWhereTheCheckedStepsFail) {
  // Mars' parameter edited out of range: the bodies before it are derived,
  // the failure is the store's overflow, the bodies after it keep their Mu.
  const TBodyTable saved = BodyTable;
  // -1 marks a body as not yet derived. Afterwards Earth has a new value while Mars and Venus
  // still hold -1, which shows where the loop stopped.
  for (TBody& body : BodyTable) body.Mu = -1;
  // From cubic kilometres to cubic metres is a factor of 10^9, giving 1e309. That fits an Extended
  // but exceeds the largest double, about 1.8e308, so only the store overflows.
  BodyTable[biMars].MuKm3 = 1e300;
  EXPECT_EQ(FailureOf([] { DeriveMu(); }), "EOverflow");
  EXPECT_EQ(BodyTable[biEarth].Mu, 398560000000000.0);
  EXPECT_EQ(BodyTable[biMars].Mu, -1);
  EXPECT_EQ(BodyTable[biVenus].Mu, -1);
  EXPECT_EQ(fpu::StoreStatusWord() & fpu::kAllConditions, 0);
  // The table is shared with other tests. It has to be restored before deriving again, or Mars
  // would overflow once more.
  BodyTable = saved;
  DeriveMu();

  // 1e15 * 10000 = 1e19 lies above the int64 maximum of about 9.22e18, and a conversion out of
  // range is an invalid operation, not an overflow.
  EXPECT_EQ(FailureOf([] { ToFixed4(arith::Widen(1e15)); }), "EInvalidOp");
  EXPECT_EQ(fpu::StoreStatusWord() & fpu::kAllConditions, 0);
}

TEST_F(ArithmeticBatchTest, ABatchThatRaisedMoreThanTheCheckedStepsStillGivesTheirResult) {
  // Widening a signalling NaN raises invalid operation in the batch, where
  // the flags of widenings count, but not in the checked steps, where they
  // do not: the checked steps have the last word.
  const TCurrentBody saved = CurrentBody;
  CurrentBody.Radius = std::numeric_limits<double>::signaling_NaN();
  // The expected value comes from the checked steps themselves, as the result is a NaN whose bits
  // matter.
  const Extended expected = arith::Div(arith::Widen(CurrentBody.Radius), ExactInteger(1000));
  Extended got;
  EXPECT_EQ(FailureOf([&] { got = RadiusKm(); }), "none");
  EXPECT_EQ(Bits(got), Bits(expected));
  CurrentBody = saved;
}

}  // namespace
