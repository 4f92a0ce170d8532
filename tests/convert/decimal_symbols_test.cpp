// Which browser languages the table answers for, and which it leaves to the
// browser. That each answer is the browsers' own is held in the browsers
// themselves (tests/ui/web/decimal_symbols_test.mjs).
#include "convert/decimal_symbols.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SymbolCase {
  const char* language;
  char symbol;  // 0: left to the browser
};

class KnownSymbols : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(KnownSymbols, ListedTagThenTheLanguageOfATwoLetterRegionElseTheBrowser) {
  EXPECT_EQ(KnownDecimalSymbol(GetParam().language), GetParam().symbol) << GetParam().language;
}

INSTANTIATE_TEST_SUITE_P(Tags, KnownSymbols,
                         ::testing::Values(
                             // a language alone, with a region of its own, with one not listed
                             SymbolCase{"de", ','}, SymbolCase{"de-CH", '.'}, SymbolCase{"de-DE", ','},
                             SymbolCase{"de-QQ", ','}, SymbolCase{"en-US", '.'}, SymbolCase{"en-ZA", ','},
                             SymbolCase{"fil", '.'}, SymbolCase{"fil-PH", '.'},
                             // letter case does not matter
                             SymbolCase{"DE-ch", '.'}, SymbolCase{"Ru-rU", ','},
                             // a numeric region only where listed
                             SymbolCase{"es-419", '.'}, SymbolCase{"es-724", 0}, SymbolCase{"de-756", 0},
                             // a region where the browsers differ, a language the table lacks
                             SymbolCase{"en-GE", 0}, SymbolCase{"en-ge", 0}, SymbolCase{"az", 0},
                             SymbolCase{"az-AZ", 0},
                             // a script, an extension, a region of three letters, a language of
                             // one or four letters, stray dashes, nothing
                             SymbolCase{"sr-Latn", 0}, SymbolCase{"zh-Hant-TW", 0}, SymbolCase{"de-DE-u-nu-arab", 0},
                             SymbolCase{"de-CHE", 0}, SymbolCase{"d", 0}, SymbolCase{"deut", 0}, SymbolCase{"de-", 0},
                             SymbolCase{"-de", 0}, SymbolCase{"de--CH", 0}, SymbolCase{"de_CH", 0}, SymbolCase{"", 0},
                             SymbolCase{"d1", 0}, SymbolCase{"de-C1", 0}));

TEST(DecimalSymbolTable, EntriesAreCanonicalTagsInOrderWithAnASCIISymbolOrNone) {
  std::string previous;
  for (const TDecimalSymbol& entry : DecimalSymbolTable()) {
    const std::string tag(entry.Tag);
    EXPECT_LT(previous, tag);
    EXPECT_TRUE(entry.Symbol == 0 || entry.Symbol == '.' || entry.Symbol == ',') << tag;
    // each tag finds itself, and a regional one the language's entry beside it
    EXPECT_EQ(KnownDecimalSymbol(tag), entry.Symbol) << tag;
    const std::size_t dash = tag.find('-');
    if (dash != std::string::npos) {
      EXPECT_NE(KnownDecimalSymbol(tag.substr(0, dash)), 0) << tag;
    }
    previous = tag;
  }
}

}  // namespace
