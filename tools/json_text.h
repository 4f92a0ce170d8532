// JSON string literals for the tools that hand texts to the page's tests:
// the bytes of a UTF-8 text as they are, quotes, backslashes and control
// characters escaped.
//
//   JsonText("a\"b\t") -> "\"a\\\"b\\t\""
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

inline std::string JsonText(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}
