/*
 * Finds the decimal symbol of a language tag in a constant table, keeping no state between calls.
 * KnownDecimalSymbol first checks the form of the tag, then brings its letters into the table's
 * spelling, and only then searches: for the whole tag first, then for the bare language. The
 * search needs the table in sorted order, which is checked at compile time.
 */
#include "convert/decimal_symbols.h"

#include <algorithm>

namespace {

// A language's own entry answers for every region of two letters not listed
// with it.
constexpr TDecimalSymbol kTable[] = {
    {"af", ','},    {"ak", '.'},    {"am", '.'},    {"ar", '.'},    {"ar-DZ", ','},  {"ar-LY", ','}, {"ar-MA", ','},
    {"ar-TN", ','}, {"bg", ','},    {"bn", '.'},    {"ca", ','},    {"cs", ','},     {"da", ','},    {"de", ','},
    {"de-CH", '.'}, {"de-LI", '.'}, {"el", ','},    {"en", '.'},    {"en-AT", ','},  {"en-BE", ','}, {"en-CZ", 0},
    {"en-DD", ','}, {"en-DE", ','}, {"en-DK", ','}, {"en-EE", 0},   {"en-ES", 0},    {"en-FI", ','}, {"en-FR", 0},
    {"en-FX", 0},   {"en-GE", 0},   {"en-HU", 0},   {"en-ID", 0},   {"en-IT", 0},    {"en-LT", 0},   {"en-LV", 0},
    {"en-NL", ','}, {"en-NO", 0},   {"en-PL", 0},   {"en-PT", 0},   {"en-RO", 0},    {"en-SE", ','}, {"en-SI", ','},
    {"en-SK", 0},   {"en-UA", 0},   {"en-ZA", ','}, {"es", ','},    {"es-419", '.'}, {"es-BR", '.'}, {"es-BZ", '.'},
    {"es-CU", '.'}, {"es-DO", '.'}, {"es-GT", '.'}, {"es-HN", '.'}, {"es-MX", '.'},  {"es-NI", '.'}, {"es-PA", '.'},
    {"es-PE", '.'}, {"es-PR", '.'}, {"es-PZ", 0},   {"es-SV", '.'}, {"es-US", '.'},  {"et", ','},    {"fa", '.'},
    {"fi", ','},    {"fil", '.'},   {"fr", ','},    {"gu", '.'},    {"he", '.'},     {"hi", '.'},    {"hr", ','},
    {"hu", ','},    {"id", ','},    {"it", ','},    {"it-CH", '.'}, {"ja", '.'},     {"kn", '.'},    {"ko", '.'},
    {"kok", '.'},   {"lt", ','},    {"lv", ','},    {"ml", '.'},    {"mr", '.'},     {"ms", '.'},    {"ms-BN", ','},
    {"ms-ID", ','}, {"nb", ','},    {"nl", ','},    {"no", ','},    {"pa", '.'},     {"pl", ','},    {"pt", ','},
    {"ro", ','},    {"ru", ','},    {"sd", '.'},    {"sk", ','},    {"sl", ','},     {"sr", ','},    {"sv", ','},
    {"sw", '.'},    {"sw-CD", ','}, {"sw-ZR", ','}, {"ta", '.'},    {"te", '.'},     {"th", '.'},    {"tr", ','},
    {"uk", ','},    {"ur", '.'},    {"vi", ','},    {"zh", '.'},
};

constexpr bool TagBefore(const TDecimalSymbol& a, const TDecimalSymbol& b) { return a.Tag < b.Tag; }
// Find searches by halves, so an entry out of byte order stops the build here instead of being
// missed at run time. In that order '-' and the digits come before the letters: "es", "es-419",
// "es-BR".
static_assert(std::is_sorted(std::begin(kTable), std::end(kTable), TagBefore));

constexpr bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

const TDecimalSymbol* Find(std::string_view tag) {
  const TDecimalSymbol key{tag, 0};
  // The search stops at the first entry not below the tag, which need not equal it: "de-DE" stops
  // at "de-LI", hence the comparison that follows.
  const auto* at = std::lower_bound(std::begin(kTable), std::end(kTable), key, TagBefore);
  return at != std::end(kTable) && at->Tag == tag ? at : nullptr;
}

}  // namespace

std::span<const TDecimalSymbol> DecimalSymbolTable() { return kTable; }

char KnownDecimalSymbol(std::string_view language) {
  // Without a dash find gives npos, which min turns into the length, so `dash` is the length of
  // the language part either way. The same clipping below keeps substr from throwing on "de".
  const std::size_t dash = std::min(language.find('-'), language.size());
  const std::string_view region = language.substr(std::min(dash + 1, language.size()));
  if (dash < 2 || dash > 3 || !std::all_of(language.begin(), language.begin() + dash, IsLetter)) return 0;
  const bool letters = region.size() == 2 && std::all_of(region.begin(), region.end(), IsLetter);
  const bool digits = region.size() == 3 && std::all_of(region.begin(), region.end(), IsDigit);
  // "de" passes because its `dash` equals its size; "de-" has a dash with nothing after it and is
  // refused. Past this line the tag has at most 3 + 1 + 3 characters, which the copy into
  // `canonical` relies on.
  if (dash < language.size() && !letters && !digits) return 0;
  char canonical[7];  // at most three letters, a dash and three characters
  for (std::size_t i = 0; i < language.size(); ++i) canonical[i] = i < dash ? Lower(language[i]) : Upper(language[i]);
  const std::string_view tag(canonical, language.size());
  // A listed 0 is an answer too and ends the search: "en-GE" gives 0 and does not fall back to the
  // '.' of "en".
  if (const TDecimalSymbol* entry = Find(tag)) return entry->Symbol;
  if (digits) return 0;
  const TDecimalSymbol* own = Find(tag.substr(0, dash));
  return own ? own->Symbol : 0;
}
