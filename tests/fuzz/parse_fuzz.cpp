// Feeds arbitrary bytes to the text parser. Checks that it never crashes,
// that the unit's control word and flags are as they were after every call,
// and that every accepted text comes back unchanged through its own text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "convert/arithmetic.h"
#include "convert/fixed4.h"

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
  try {
    const TFixed4 count = ParseFixed4(text);
    Require(fpu::StoreControlWord() == mode && (fpu::StoreStatusWord() & fpu::kAllConditions) == 0);
    Require(ParseFixed4(FormatFixed4(count)) == count);
  } catch (const EConvertError&) {
  }
  Require(fpu::StoreControlWord() == mode && (fpu::StoreStatusWord() & fpu::kAllConditions) == 0);
  return 0;
}
