// The regional decimal separator in a browser: the decimal symbol that the
// browser's number formatting gives for the user's first preferred language
// (navigator.languages), as the page would show 1.5 in it. A separator is
// one character that is one byte of the field texts (UTF-8), so an ASCII
// one; any other answer, no language, or a language that the browser cannot
// format gives '.'. Where there is no navigator at all (Node before 21),
// the same: '.'.
#include <emscripten/emscripten.h>

#include "convert/fixed4.h"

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

char RegionalDecimalPoint() { return static_cast<char>(BrowserDecimalSymbol()); }
