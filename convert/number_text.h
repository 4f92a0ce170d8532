// Non-negative whole numbers as text, without the C library's formatted output: the same
// digits as std::to_string and printf's "%0*llX" give, in a few lines that
// the page's module carries instead of the whole of printf.
//
//   DecimalText(0) -> "0"      DecimalText(18446744073709551615u) -> "18446744073709551615"
//   HexText(0xBEEF, 6) -> "00BEEF"      HexText(0x1234, 2) -> "1234" (never cut)
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

inline std::string DecimalText(std::uint64_t value) {
  char digits[20];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Upper-case hexadecimal digits, with leading zeros to at least `width`.
inline std::string HexText(std::uint64_t value, std::size_t width) {
  char digits[16];
  char* start = digits + sizeof digits;
  do {
    *--start = "0123456789ABCDEF"[value & 15];
    value >>= 4;
  } while (value != 0);
  const std::size_t length = static_cast<std::size_t>(digits + sizeof digits - start);
  return std::string(width > length ? width - length : 0, '0').append(start, length);
}
