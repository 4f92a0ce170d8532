// Feeds arbitrary bytes to the text parser. Checks that it never crashes,
// that the unit's control word and flags are as they were after every call,
// that every accepted text comes back unchanged through its own text, and
// that the exact model of the reading (support/exact_decimal.h) agrees: on
// what is a number always, on the count or the refusal for texts of up to 18
// significant digits.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "convert/arithmetic.h"
#include "convert/fixed4.h"
#include "support/exact_decimal.h"

namespace {
void Require(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool initialized = (ResetArithmetic(), true);
  (void)initialized;
  if (size == 0) return 0;
  // The first byte picks the separator, the rest is the text.
  DecimalPointChar = (data[0] & 1) ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::uint16_t mode = fpu::StoreControlWord();
  const ExactResult exact = ExactReading(text, DecimalPointChar);
  bool accepted = false;
  try {
    const TFixed4 count = ParseFixed4(text);
    accepted = true;
    Require(fpu::StoreControlWord() == mode && (fpu::StoreStatusWord() & fpu::kAllConditions) == 0);
    Require(ParseFixed4(FormatFixed4(count)) == count);
    Require(exact.outcome != ExactOutcome::kNotANumber);
    if (exact.significantDigits <= 18) Require(exact.outcome == ExactOutcome::kCount && exact.count == count);
  } catch (const EConvertError&) {
    Require(!accepted);
    Require(exact.outcome != ExactOutcome::kCount || exact.significantDigits > 18);
  }
  Require(fpu::StoreControlWord() == mode && (fpu::StoreStatusWord() & fpu::kAllConditions) == 0);
  return 0;
}
