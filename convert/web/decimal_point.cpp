// The regional decimal separator in a browser: the decimal symbol that the
// browser's number formatting gives for the user's first preferred language
// (navigator.languages), as the page would show 1.5 in it. A separator is
// one character that is one byte of the field texts (UTF-8), so an ASCII
// one; any other answer, no language, or a language that the browser cannot
// format gives '.'. Where there is no navigator at all (Node before 21),
// the same: '.'. The common languages' symbols are known beforehand
// (convert/decimal_symbols.h), since the browser's first number formatting
// costs tens of milliseconds of the page's start; the others are asked of
// the browser.
#include <emscripten/emscripten.h>

#include <string_view>

#include "convert/decimal_symbols.h"
#include "convert/fixed4.h"
#include "convert/web/js_deps.h"

MANEVR_JS_DEPS(manevr_regional_separator, "$stringToUTF8,$lengthBytesUTF8")

// The first preferred language into `buffer` as UTF-8 with its NUL, and its
// length; -1 where there is none or it does not fit.
// clang-format off
EM_JS(int, BrowserFirstLanguage, (char* buffer, int size), {
  try {
    const languages = typeof navigator === "object" && navigator ? navigator.languages : undefined;
    const first = languages && languages.length > 0 ? languages[0] : undefined;
    const length = typeof first === "string" ? lengthBytesUTF8(first) : size;
    if (length >= size) return -1;
    stringToUTF8(first, buffer, size);
    return length;
  } catch (e) {
    return -1;
  }
});
// clang-format on

// clang-format off
EM_JS(int, BrowserDecimalSymbol, (), {
  try {
    const languages = typeof navigator === "object" && navigator ? navigator.languages : undefined;
    const first = languages && languages.length > 0 ? languages[0] : undefined;
    if (!first) return 46;
    const part = new Intl.NumberFormat(first).formatToParts(1.5).find(p => p.type === "decimal");
    const symbol = part ? part.value : "";
    return symbol.length === 1 && symbol.charCodeAt(0) < 128 ? symbol.charCodeAt(0) : 46;
  } catch (e) {
    return 46;
  }
});
// clang-format on

char RegionalDecimalPoint() {
  char language[16];
  const int length = BrowserFirstLanguage(language, sizeof language);
  if (length >= 0) {
    if (const char known = KnownDecimalSymbol(std::string_view(language, static_cast<std::size_t>(length))))
      return known;
  }
  return static_cast<char>(BrowserDecimalSymbol());
}
