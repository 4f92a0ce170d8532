// The whole-number texts against the C++ library's and printf's own, which
// they replace, at the edges of their digit counts.
#include "convert/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

// 0, 1, each power of ten and its neighbours, each power of sixteen and its
// neighbours, and the largest values of 32 and 64 bits.
std::vector<std::uint64_t> EdgeValues() {
  std::vector<std::uint64_t> values = {0, 1, std::numeric_limits<std::uint32_t>::max(),
                                       std::numeric_limits<std::uint64_t>::max(),
                                       std::numeric_limits<std::uint64_t>::max() - 1};
  for (std::uint64_t p = 10;; p *= 10) {
    values.insert(values.end(), {p - 1, p, p + 1});
    if (p == 10'000'000'000'000'000'000u) break;  // the largest power of ten of 64 bits
  }
  for (int shift = 4; shift < 64; shift += 4) {
    const std::uint64_t p = std::uint64_t{1} << shift;
    values.insert(values.end(), {p - 1, p, p + 1});
  }
  return values;
}

TEST(DecimalText, TheDigitsOfToString) {
  for (const std::uint64_t v : EdgeValues()) {
    EXPECT_EQ(DecimalText(v), std::to_string(v)) << v;
    if (v <= std::numeric_limits<unsigned>::max()) {
      EXPECT_EQ(DecimalText(static_cast<unsigned>(v)), std::to_string(static_cast<unsigned>(v))) << v;
    }
  }
}

TEST(HexText, TheDigitsOfPrintfsZeroPaddedUpperCaseHex) {
  for (const std::uint64_t v : EdgeValues()) {
    for (const int width : {0, 1, 2, 8, 15, 16, 17, 20}) {
      char expected[32];
      std::snprintf(expected, sizeof expected, "%0*llX", width, static_cast<unsigned long long>(v));
      EXPECT_EQ(HexText(v, static_cast<std::size_t>(width)), expected) << v << " width " << width;
    }
  }
}

}  // namespace
