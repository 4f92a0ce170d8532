// The decimal separator in a browser, from the first preferred language,
// here under Node: each case puts a navigator with those languages in place
// of the runtime's own (Node 21 on has one, Node 20 none) and reads the
// separator, from the languages known beforehand or through the browser's
// number formatting, which Node shares.
#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include <string>

#include "convert/fixed4.h"
#include "convert/web/js_deps.h"

MANEVR_JS_DEPS(manevr_decimal_point_test, "$UTF8ToString")

// A JavaScript function, so at file scope; left as it is written, since the
// C++ formatter would break it.
// clang-format off
EM_JS(void, SetLanguages, (const char* list), {
  const text = UTF8ToString(list);
  const languages = text === "-" ? undefined : text.split(",").filter(l => l.length > 0);
  Object.defineProperty(globalThis, "navigator", {value: languages === undefined ? undefined : {languages},
                                                  configurable: true, writable: true});
});
// clang-format on

namespace {

struct LanguageCase {
  const char* languages;  // comma-separated; "-" for no navigator at all
  char separator;
};

class BrowserLanguages : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(BrowserLanguages, TheFirstLanguagesDecimalSymbolOrElseThePoint) {
  SetLanguages(GetParam().languages);
  EXPECT_EQ(RegionalDecimalPoint(), GetParam().separator) << GetParam().languages;
}

INSTANTIATE_TEST_SUITE_P(Languages, BrowserLanguages,
                         ::testing::Values(LanguageCase{"ru-RU", ','}, LanguageCase{"en-US", '.'},
                                           LanguageCase{"de-DE,en-US", ','}, LanguageCase{"en-GB,ru-RU", '.'},
                                           LanguageCase{"fr", ','},
                                           // known beforehand, or asked of the formatting: a region of
                                           // its own, a numeric one, a script, an extension that the
                                           // table must not answer for its language, a long tag
                                           LanguageCase{"de-CH", '.'}, LanguageCase{"es-419", '.'},
                                           LanguageCase{"sr-Latn-RS", ','}, LanguageCase{"de-DE-u-nu-arab", '.'},
                                           LanguageCase{"de-DE-u-nu-latn-x-private", ','},
                                           // not one ASCII character: U+066B
                                           LanguageCase{"ar-EG", '.'},
                                           // a tag that the formatting refuses
                                           LanguageCase{"x", '.'},
                                           // an empty list, and no navigator
                                           LanguageCase{"", '.'}, LanguageCase{"-", '.'}));

TEST(BrowserLanguageChange, TheNextReadingTakesTheNewLanguage) {
  SetLanguages("en-US");
  ReadDecimalPointChar();
  EXPECT_EQ(FormatFixed4(15000), "1.5");
  SetLanguages("ru-RU");
  ReadDecimalPointChar();
  EXPECT_EQ(ParseFixed4("1,5"), 15000);
  EXPECT_EQ(FormatFixed4(15000), "1,5");
  SetLanguages("en-US");
  ReadDecimalPointChar();
}

}  // namespace
