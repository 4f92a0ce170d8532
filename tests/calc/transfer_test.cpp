/*
 * Pins the results of ComputeTransfer, both as the text shown to the user and as exact doubles,
 * along with the kind of failure each bad input raises. Nearly every case starts from one set of
 * Earth inputs and changes a few fields, so a differing result traces back to those fields. The
 * last tests look at the floating-point unit itself: a failure must leave no state behind, and
 * conditions left pending by other code must not count as failures.
 */
#include "calc/transfer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/initial_earth.h"
#include "support/shown.h"

namespace {

// Radius and parameter are in metres and m³/s² as plain doubles, while heights are fixed-point
// kilometres; a case that changes the body must keep to both scales.
constexpr double kEarthRadius = 6371000;
constexpr double kEarthMu = 398560000000000.0;

// Counts of ten-thousandths, as the text conversion gives them.
constexpr TFixed4 operator""_fx(unsigned long long whole) { return static_cast<TFixed4>(whole) * 10000; }

// The window's initial inputs on Earth: 100 km, 200 km, 52 deg, 52 deg, 3300 m/s.
TTransferInput Initial() { return {100_fx, 200_fx, 52_fx, 52_fx, 3300_fx, kEarthRadius, kEarthMu}; }

// Each call builds a fresh set of inputs and hands it to the change by reference, so cases cannot
// affect one another. A bare number assigned to a fixed-point field is a raw count: 1 means
// 0.0001, whereas 1_fx means 1.
template <typename Change>
TTransferInput InitialWith(Change change) {
  TTransferInput input = Initial();
  change(input);
  return input;
}

// V1, V2, DV1, DV2, DVSum, TransferTime, TransferHours, TransferDays, DVPlane, DVTotal, Propellant.
using ShownResults = std::array<std::string, 11>;

// The order must match the expected rows; all entries are strings, so a swapped pair would still
// compile.
ShownResults ShowAll(const TTransferResult& r) {
  return {Shown(r.V1),      Shown(r.V2),           Shown(r.DV1),           Shown(r.DV2),
          Shown(r.DVSum),   Shown(r.TransferTime), Shown(r.TransferHours), Shown(r.TransferDays),
          Shown(r.DVPlane), Shown(r.DVTotal),      Shown(r.Propellant)};
}

struct ShownCase {
  const char* name;
  TTransferInput input;
  ShownResults shown;
};

TEST(TransferTest, ShownResults) {
  // The figures can be checked by hand. On Earth at 100 km the radius is 6471 km, and
  // sqrt(398560e9 / 6471000) gives V1 = 7848.039. The turn from 52 to 0 deg costs 2 * 7788.0929 *
  // sin(26 deg) = 6828.1505. The total adds magnitudes, 59.9453 + 5327.3746 = 5387.3199 in the 400
  // deg row, and the propellant is 100 * (1 - exp(-59.9453 / 3300)) = 1.8001.
  const ShownCase cases[] = {
      {"initial inputs",
       Initial(),
       {initial_earth::V1, initial_earth::V2, initial_earth::DV1, initial_earth::DV2, initial_earth::DVSum,
        initial_earth::TransferTime, initial_earth::TransferHours, initial_earth::TransferDays, initial_earth::DVPlane,
        initial_earth::DVTotal, initial_earth::Propellant}},
      {"plane turn to 0 deg uses the smaller speed V2",
       InitialWith([](auto& in) { in.I2 = 0; }),
       {"7848.039", "7788.0929", "30.0301", "29.9152", "59.9453", "2620.4405", "0.7279", "0.0303", "6828.1505",
        "6888.0958", "87.5979"}},
      {"inward transfer",
       InitialWith([](auto& in) { in.H1 = 200_fx, in.H2 = 100_fx; }),
       {"7788.0929", "7848.039", "-29.9152", "-30.0301", "-59.9453", "2620.4405", "0.7279", "0.0303", "0", "59.9453",
        "1.8001"}},
      {"equal orbits with a plane turn",
       InitialWith([](auto& in) { in.H2 = 100_fx, in.I2 = 0; }),
       {"7848.039", "7848.039", "0", "0", "0", "2590.3599", "0.7195", "0.03", "6880.7079", "6880.7079", "87.5701"}},
      {"400 deg against 0 turns the sign of DVPlane",
       InitialWith([](auto& in) { in.I1 = 400_fx, in.I2 = 0; }),
       {"7848.039", "7788.0929", "30.0301", "29.9152", "59.9453", "2620.4405", "0.7279", "0.0303", "-5327.3746",
        "5387.3199", "80.4564"}},
      {"exhaust velocity 0.0001 spends everything",
       InitialWith([](auto& in) { in.ExhaustVelocity = 1; }),
       {"7848.039", "7788.0929", "30.0301", "29.9152", "59.9453", "2620.4405", "0.7279", "0.0303", "0", "59.9453",
        "100"}},
      {"negative exhaust velocity",
       InitialWith([](auto& in) { in.ExhaustVelocity = -(3300_fx); }),
       {"7848.039", "7788.0929", "30.0301", "29.9152", "59.9453", "2620.4405", "0.7279", "0.0303", "0", "59.9453",
        "-1.8331"}},
      {"Moon",
       InitialWith([](auto& in) { in.Radius = 1737400, in.Mu = 4903920000000.0; }),
       {"1633.6907", "1590.9702", "21.498", "21.215", "42.713", "3678.5283", "1.0218", "0.0426", "0", "42.713",
        "1.286"}},
      {"Jupiter with a plane turn",
       InitialWith([](auto& in) { in.I2 = 0, in.Radius = 69911000, in.Mu = 126674592000000000.0; }),
       {"42536.4867", "42506.1408", "15.1757", "15.1703", "30.3459", "5176.302", "1.4379", "0.0599", "37266.932",
        "37297.278", "99.9988"}},
  };
  for (const ShownCase& c : cases) {
    EXPECT_EQ(ShowAll(ComputeTransfer(c.input)), c.shown) << c.name;
  }
}

TEST(TransferTest, OutwardAndInwardShareTotalAndPropellant) {
  const TTransferResult outward = ComputeTransfer(Initial());
  const TTransferResult inward = ComputeTransfer(InitialWith([](auto& in) { in.H1 = 200_fx, in.H2 = 100_fx; }));
  // Swapping the orbits swaps the two burns and flips their signs, and the comparison is exact,
  // not within a tolerance.
  EXPECT_EQ(inward.DV1, -outward.DV2);
  EXPECT_EQ(inward.DV2, -outward.DV1);
  EXPECT_LT(inward.DVSum, 0);
  EXPECT_EQ(inward.DVTotal, outward.DVTotal);
  EXPECT_EQ(inward.Propellant, outward.Propellant);
}

TEST(TransferTest, EqualOrbitsLeaveOnlyOppositeRoundingResidues) {
  const TTransferResult r = ComputeTransfer(InitialWith([](auto& in) { in.H2 = 100_fx; }));
  EXPECT_EQ(r.V1, r.V2);
  // This is rounding noise rather than a real burn, and it shows as 0. It is compared exactly, so
  // a change in how the intermediate steps round can fail here while the shown results still pass.
  EXPECT_EQ(r.DV1, 1.0880185641326534e-13);
  EXPECT_EQ(r.DV2, -r.DV1);
  EXPECT_EQ(r.DVSum, 0.0);
  EXPECT_EQ(r.DVPlane, 0.0);
  EXPECT_EQ(r.DVTotal, Extended{});
  EXPECT_EQ(r.Propellant, 0.0);
}

TEST(TransferTest, WithoutTurnTheTotalIsTheTransferSum) {
  const TTransferResult r = ComputeTransfer(Initial());
  EXPECT_EQ(r.DVPlane, 0.0);
  // Holds because the outward sum is positive; an inward one is negative while its total is not.
  // Equality with the widened double also means that the total carries no bits beyond those of
  // DVSum.
  EXPECT_EQ(r.DVTotal, arith::Widen(r.DVSum));
}

TEST(TransferTest, TinyExhaustVelocityGivesExactlyOneHundredPercent) {
  // The exponent is about -59.9453 / 0.0001 = -599453, so the exponential vanishes even in
  // extended precision, and that underflow must not be reported as a failure.
  EXPECT_EQ(ComputeTransfer(InitialWith([](auto& in) { in.ExhaustVelocity = 1; })).Propellant, 100.0);
}

struct FailureCase {
  const char* name;
  TTransferInput input;
  const char* kind;
};

TEST(TransferTest, FailuresByKind) {
  // A height of -6371 km makes the radius 0, a division by zero; -7000 km makes it -629 km, a root
  // of a negative number. In the last two rows the counts -10 and -100 mean -0.001 and -0.01 m/s:
  // exp(59945) exceeds even the extended range, while exp(5994.5) fits there but not in a double.
  const FailureCase cases[] = {
      {"orbit radius exactly 0", InitialWith([](auto& in) { in.H1 = -(6371_fx); }), "EZeroDivide"},
      {"target radius exactly 0", InitialWith([](auto& in) { in.H2 = -(6371_fx); }), "EZeroDivide"},
      {"negative orbit radius", InitialWith([](auto& in) { in.H1 = -(7000_fx); }), "EInvalidOp"},
      {"both radii bad: the first one decides", InitialWith([](auto& in) { in.H1 = -(7000_fx), in.H2 = -(6371_fx); }),
       "EInvalidOp"},
      {"both radii bad, the other way round", InitialWith([](auto& in) { in.H1 = -(6371_fx), in.H2 = -(7000_fx); }),
       "EZeroDivide"},
      {"turn of 180 deg", InitialWith([](auto& in) { in.I1 = 180_fx, in.I2 = 0; }), "EZeroDivide"},
      {"turn from 90 to -90 deg", InitialWith([](auto& in) { in.I1 = 90_fx, in.I2 = -(90_fx); }), "EZeroDivide"},
      {"turn from 100 to -80 deg", InitialWith([](auto& in) { in.I1 = 100_fx, in.I2 = -(80_fx); }), "EZeroDivide"},
      {"exhaust velocity 0", InitialWith([](auto& in) { in.ExhaustVelocity = 0; }), "EZeroDivide"},
      {"exhaust velocity 0 and nothing to spend: 0 / 0",
       InitialWith([](auto& in) { in.ExhaustVelocity = 0, in.H2 = 100_fx; }), "EInvalidOp"},
      {"negative exhaust velocity: the exponential overflows", InitialWith([](auto& in) { in.ExhaustVelocity = -10; }),
       "EOverflow"},
      {"negative exhaust velocity: the propellant share overflows the double",
       InitialWith([](auto& in) { in.ExhaustVelocity = -100; }), "EOverflow"},
  };
  for (const FailureCase& c : cases) {
    EXPECT_EQ(FailureOf([&] { ComputeTransfer(c.input); }), c.kind) << c.name;
  }
}

TEST(TransferTest, ComputableButNotShowable) {
  // The transfer takes about 1.5e15 s, a valid double, but 1.5e19 ten-thousandths are more than a
  // signed 64-bit integer holds.
  const TTransferResult farAway = ComputeTransfer(InitialWith([](auto& in) { in.H2 = 900000000000_fx; }));
  EXPECT_EQ(FailureOf([&] { Shown(farAway.TransferTime); }), "EInvalidOp");

  // At -0.1 m/s the exponent is about 599, so the share, near -1e262, still fits a double and only
  // showing it fails.
  const TTransferResult slowReverse = ComputeTransfer(InitialWith([](auto& in) { in.ExhaustVelocity = -1000; }));
  EXPECT_LT(slowReverse.Propellant, 0);
  EXPECT_EQ(FailureOf([&] { Shown(slowReverse.Propellant); }), "EInvalidOp");
}

bool SameResults(const TTransferResult& a, const TTransferResult& b) {
  return a.V1 == b.V1 && a.V2 == b.V2 && a.DV1 == b.DV1 && a.DV2 == b.DV2 && a.DVSum == b.DVSum &&
         a.TransferTime == b.TransferTime && a.TransferHours == b.TransferHours && a.TransferDays == b.TransferDays &&
         a.DVPlane == b.DVPlane && a.DVTotal == b.DVTotal && a.Propellant == b.Propellant;
}

TEST(TransferTest, AfterEveryFailureKindTheNextCallStartsClean) {
  // The plane turn makes DVPlane nonzero, so the comparison below covers that step too.
  const TTransferResult fresh = ComputeTransfer(InitialWith([](auto& in) { in.I2 = 0; }));
  const TTransferInput failing[] = {
      InitialWith([](auto& in) { in.H1 = -(6371_fx); }),
      InitialWith([](auto& in) { in.H1 = -(7000_fx); }),
      InitialWith([](auto& in) { in.ExhaustVelocity = -10; }),
  };
  for (const TTransferInput& input : failing) {
    EXPECT_NE(FailureOf([&] { ComputeTransfer(input); }), "none");
    // The computation must restore the control word and clear its conditions even when it leaves
    // by an exception; otherwise later arithmetic would run in the wrong mode or find stale flags.
    EXPECT_EQ(fpu::StoreControlWord(), kMaskedArithmeticMode);
    EXPECT_EQ(fpu::StoreStatusWord() & fpu::kAllConditions, 0);
    EXPECT_TRUE(SameResults(ComputeTransfer(InitialWith([](auto& in) { in.I2 = 0; })), fresh));
  }
}

TEST(TransferTest, PendingFlagsOfOtherCodeAreNotTakenForFailures) {
  // Foreign code may leave conditions pending in the unit; only the flags of
  // each step's own operation count.
  fpu::Flags ignored;
  // 0 / 0 and 1 / 0 raise the invalid and zero-divide conditions, the ones a transfer would report
  // as EInvalidOp and EZeroDivide.
  fpu::Div(fpu::ExactInteger(0), fpu::ExactInteger(0), ignored);
  fpu::Div(fpu::ExactInteger(1), fpu::ExactInteger(0), ignored);
  // Confirms that the conditions really are pending; without them the next check would prove
  // nothing.
  ASSERT_NE(fpu::StoreStatusWord() & fpu::kAllConditions, 0);
  EXPECT_EQ(FailureOf([] { ComputeTransfer(Initial()); }), "none");
  fpu::ClearConditions();
}

}  // namespace
