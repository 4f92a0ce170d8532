// ComputeTransfer runs its steps as one batch and falls back on the checked
// steps only when the batch raised a failure condition. Over inputs of every
// kind, failing ones included, it must give what the checked steps give:
// the same bits, or the same failure kind.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "calc/bodies.h"
#include "calc/transfer.h"
#include "support/shown.h"

namespace {

std::string Outcome(TTransferResult (*compute)(const TTransferInput&), const TTransferInput& input) {
  try {
    const TTransferResult r = compute(input);
    std::ostringstream out;
    for (double d : {r.V1, r.V2, r.DV1, r.DV2, r.DVSum, r.TransferTime, r.DVPlane, r.Propellant}) {
      std::uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      out << std::hex << bits << ' ';
    }
    out << r.TransferHours << ' ' << r.TransferDays << ' ' << r.DVTotal;
    return out.str();
  } catch (const Exception& failure) {
    return failure.ClassName();
  }
}

TEST(TransferBatchTest, GivesTheCheckedStepsResultOrFailureForEveryKindOfInput) {
  DeriveMu();
  std::mt19937_64 random(7);
  // Counts of ten-thousandths: ordinary values, whole numbers of every sign,
  // radii at and below zero, tiny and huge values.
  auto pick = [&]() -> TFixed4 {
    switch (random() % 6) {
      case 0: return static_cast<TFixed4>(random() % 20000000) - 10000000;
      case 1: return static_cast<TFixed4>(random());
      case 2: return (static_cast<TFixed4>(random() % 2000) - 1000) * 10000;
      case 3: return -static_cast<TFixed4>(random() % 70000000000);
      case 4: return static_cast<TFixed4>(random() % 100) - 50;
      default: return static_cast<TFixed4>(random() % 3600000) - 1800000;
    }
  };
  int failures = 0;
  for (int round = 0; round < 100000; ++round) {
    const TBody& body = BodyTable[random() % kBodyCount];
    const TTransferInput input{pick(), pick(), pick(), pick(), pick(), body.Radius, body.Mu};
    const std::string batched = Outcome(ComputeTransfer, input);
    ASSERT_EQ(batched, Outcome(ComputeTransferStepwise, input))
        << input.H1 << ' ' << input.H2 << ' ' << input.I1 << ' ' << input.I2 << ' ' << input.ExhaustVelocity;
    failures += batched[0] == 'E';
  }
  // Both paths were taken many times.
  EXPECT_GT(failures, 10000);
  EXPECT_LT(failures, 90000);
}

}  // namespace
