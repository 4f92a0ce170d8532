// Prints the decimal symbols known for browser languages as one JSON object,
// for the page's tests to hold each entry to the browser's own number
// formatting; null where the table leaves the symbol to the browser:
//
//   {"af": ",", "ak": ".", ..., "en-GE": null, ...}
#include <cstdio>
#include <string>

#include "convert/decimal_symbols.h"
#include "tools/json_text.h"

int main() {
  std::string out = "{";
  const char* separator = "\n ";
  for (const TDecimalSymbol& entry : DecimalSymbolTable()) {
    out.append(separator).append(JsonText(entry.Tag)).append(": ");
    out += entry.Symbol == 0 ? std::string("null") : JsonText(std::string(1, entry.Symbol));
    separator = ",\n ";
  }
  out += "\n}\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}
