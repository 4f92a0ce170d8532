// The decimal symbol of the common browser languages, known here so that the
// page need not start the browser's number formatting (tens of milliseconds
// the first time) before its first result. Each entry is what Chromium,
// Firefox and WebKitGTK alike give as the decimal symbol of 1.5 for that
// BCP 47 tag, with '.' where that symbol is not one ASCII character.
//
//   KnownDecimalSymbol("de-DE") -> ','    (not listed: the language's, "de")
//   KnownDecimalSymbol("de-CH") -> '.'    (listed on its own)
//   KnownDecimalSymbol("en-GE") -> 0      (the engines differ: ask the browser)
//   KnownDecimalSymbol("sr-Latn"), ("es-US-u-nu-arab"), ("xx") -> 0
//
// A tag is a language of two or three letters, alone or with a region of two
// letters; any other form (a script, a numeric region not listed, an
// extension) is left to the browser. Letter case does not matter. The page's
// tests hold every entry, and every region of every listed language, to
// each engine's own number formatting.
#pragma once

#include <span>
#include <string_view>

struct TDecimalSymbol {
  std::string_view Tag;  // "de", "de-CH": the language in lower case, the region in upper case
  char Symbol;           // 0: the browsers differ, theirs decides
};

// The entries, sorted by tag.
std::span<const TDecimalSymbol> DecimalSymbolTable();

// The decimal symbol of a browser language; 0 where the table does not
// decide it.
char KnownDecimalSymbol(std::string_view language);
