// Every core test program starts, like the application, in the system's
// arithmetic mode.
#include <gtest/gtest.h>

#include "convert/arithmetic.h"

namespace {
class ArithmeticEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ResetArithmetic(); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ArithmeticEnvironment);
}  // namespace
