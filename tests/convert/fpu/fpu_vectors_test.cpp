// The level-1 extended-precision vectors (Berkeley TestFloat, round to
// nearest even, 64-bit precision, tininess after rounding) through one
// backend, bit for bit with flags. Built once per backend: namespace fpu
// (whichever backend the core uses) and, beside the x87, fpu_soft.
//
// How the vectors' conventions map onto the unit's:
// - flags: inexact, underflow, overflow, infinite and invalid are the x87's
//   precision, underflow, overflow, zero-divide and invalid flags; the x87's
//   denormal-operand flag has no counterpart in the vectors and is left out;
// - to_i64 and roundToInt were generated without expecting inexact, which
//   the x87 raises: inexact is left out there;
// - f64_to_extF80 returns no flags; a load raises them into the sticky
//   status, which is read instead;
// - results of invalid operations are the x87's default NaN and its integer
//   indefinite, as the vectors have them.
// Every row of every file agrees with the x87 under these rules, so no row
// is skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backend_under_test.h"

namespace {

using fpu::Flags;

constexpr std::uint16_t kVectorMode = 0x037F;  // all masked, nearest even, 64 bits

Extended ParseExtended(const std::string& hex) {
  return Extended{std::stoull(hex.substr(4), nullptr, 16),
                  static_cast<std::uint16_t>(std::stoul(hex.substr(0, 4), nullptr, 16))};
}
std::uint64_t ParseBits(const std::string& hex) { return std::stoull(hex, nullptr, 16); }

std::string Hex(Extended e) {
  char text[21];
  std::snprintf(text, sizeof text, "%04X%016llX", e.signExponent, static_cast<unsigned long long>(e.significand));
  return text;
}
std::string Hex(std::uint64_t bits) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(bits));
  return text;
}
std::string Hex(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return Hex(bits);
}

Flags FromTestFloatFlags(unsigned f) {
  Flags r = 0;
  if (f & 0x01) r |= fpu::kInexact;
  if (f & 0x02) r |= fpu::kUnderflow;
  if (f & 0x04) r |= fpu::kOverflow;
  if (f & 0x08) r |= fpu::kZeroDivide;
  if (f & 0x10) r |= fpu::kInvalid;
  return r;
}

struct Outcome {
  std::string result;
  Flags flags;
};

using Runner = Outcome (*)(const std::vector<std::string>& operands);

template <Extended (*Op)(Extended, Extended, Flags&)>
Outcome Binary(const std::vector<std::string>& x) {
  Flags f;
  const Extended r = Op(ParseExtended(x[0]), ParseExtended(x[1]), f);
  return {Hex(r), f};
}
template <Extended (*Op)(Extended, Flags&)>
Outcome Unary(const std::vector<std::string>& x) {
  Flags f;
  const Extended r = Op(ParseExtended(x[0]), f);
  return {Hex(r), f};
}
Outcome ToF64(const std::vector<std::string>& x) {
  Flags f;
  const double r = backend::ToDouble(ParseExtended(x[0]), f);
  return {Hex(r), f};
}
Outcome ToI64(const std::vector<std::string>& x) {
  Flags f;
  const std::int64_t r = backend::ToInt64(ParseExtended(x[0]), f);
  return {Hex(static_cast<std::uint64_t>(r)), f};
}
Outcome FromF64(const std::vector<std::string>& x) {
  const std::uint64_t bits = ParseBits(x[0]);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  backend::ClearConditions();
  const Extended r = backend::FromDouble(d);
  return {Hex(r), static_cast<Flags>(backend::StoreStatusWord() & fpu::kAllConditions)};
}
Outcome FromI64(const std::vector<std::string>& x) {
  backend::ClearConditions();
  const Extended r = backend::FromInt64(static_cast<std::int64_t>(ParseBits(x[0])));
  return {Hex(r), static_cast<Flags>(backend::StoreStatusWord() & fpu::kAllConditions)};
}

struct VectorFile {
  const char* function;
  int operands;
  Runner run;
  bool expectsInexact;
  long rows;  // as generated; a shorter read means a damaged file
};

const VectorFile kFiles[] = {
    {"extF80_add", 2, Binary<backend::Add>, true, 46464},
    {"extF80_sub", 2, Binary<backend::Sub>, true, 46464},
    {"extF80_mul", 2, Binary<backend::Mul>, true, 46464},
    {"extF80_div", 2, Binary<backend::Div>, true, 46464},
    {"extF80_sqrt", 1, Unary<backend::Sqrt>, true, 912},
    {"extF80_roundToInt", 1, Unary<backend::RoundToInt>, false, 912},
    {"extF80_to_f64", 1, ToF64, true, 912},
    {"extF80_to_i64", 1, ToI64, false, 912},
    {"f64_to_extF80", 1, FromF64, true, 768},
    {"i64_to_extF80", 1, FromI64, true, 756},
};

class ExtF80VectorsTest : public ::testing::TestWithParam<VectorFile> {
 protected:
  void SetUp() override { backend::Initialize(kVectorMode); }
  void TearDown() override { backend::Initialize(kVectorMode); }
};

TEST_P(ExtF80VectorsTest, EveryRowIsBitExactWithItsFlags) {
  const VectorFile& file = GetParam();
#ifdef MANEVR_UNPACKED_VECTORS
  // No gzip runs under Wine or Node: such a build reads the copies it unpacked.
  const std::string path = std::string(MANEVR_UNPACKED_VECTORS) + "/" + file.function + ".txt";
  ASSERT_TRUE(std::ifstream(path)) << path << " is missing";
  FILE* rows = std::fopen(path.c_str(), "r");
  int (*const closeRows)(FILE*) = std::fclose;
#else
  const std::string path = std::string(MANEVR_TESTDATA) + "/extf80/" + file.function + ".txt.gz";
  ASSERT_TRUE(std::ifstream(path)) << path << " is missing";
  FILE* rows = popen(("gzip -dc '" + path + "'").c_str(), "r");
  int (*const closeRows)(FILE*) = pclose;
#endif
  ASSERT_NE(rows, nullptr);

  const Flags compared =
      static_cast<Flags>((fpu::kAllConditions & ~fpu::kDenormal) & ~(file.expectsInexact ? 0 : fpu::kInexact));
  long read = 0, wrong = 0;
  char line[256];
  while (std::fgets(line, sizeof line, rows) != nullptr) {
    std::istringstream fields(line);
    std::vector<std::string> operands(file.operands);
    std::string expected, flagText;
    for (std::string& operand : operands) fields >> operand;
    fields >> expected >> flagText;
    ++read;
    const Outcome got = file.run(operands);
    const Flags want = FromTestFloatFlags(std::stoul(flagText, nullptr, 16));
    const bool sameResult = strcasecmp(got.result.c_str(), expected.c_str()) == 0;
    if (sameResult && (got.flags & compared) == (want & compared)) continue;
    if (++wrong <= 20) {
      ADD_FAILURE() << file.function << " " << line << "  got " << got.result << " flags " << std::hex
                    << (got.flags & compared) << ", want flags " << (want & compared);
    }
  }
  closeRows(rows);
  EXPECT_EQ(read, file.rows) << "rows read from " << path;
  EXPECT_EQ(wrong, 0) << "rows that differ in " << file.function;
  RecordProperty("rows", static_cast<int>(read));
}

INSTANTIATE_TEST_SUITE_P(Functions, ExtF80VectorsTest, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<VectorFile>& info) {
                           return std::string(info.param.function);
                         });

}  // namespace
