// The decimal separator from the user's regional settings on Windows. Each
// case writes the user's value into a scratch key that stands in for
// HKEY_CURRENT_USER in this process only, so that no other program sharing
// the user's settings sees it change.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "convert/fixed4.h"

namespace {

// One per test process: CTest runs the cases in parallel, in one Wine prefix.
const std::wstring kScratch = L"Software\\manevr tests\\decimal point " + std::to_wstring(GetCurrentProcessId());

class RegionalSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kScratch.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &scratch_,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, scratch_), ERROR_SUCCESS);
  }
  void TearDown() override {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(scratch_);
    RegDeleteTreeW(HKEY_CURRENT_USER, kScratch.c_str());
  }

  // Sets (or, with nullopt, removes) the user's sDecimal, then reads the separator.
  char SeparatorWith(std::optional<std::wstring> value) {
    HKEY international = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &international, nullptr),
              ERROR_SUCCESS);
    if (value) {
      RegSetValueExW(international, L"sDecimal", 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                     static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t)));
    } else {
      RegDeleteValueW(international, L"sDecimal");
    }
    RegCloseKey(international);
    return RegionalDecimalPoint();
  }

  HKEY scratch_ = nullptr;
};

// What the locale functions give when the user's value is of no use.
char LocaleSeparator() {
  wchar_t entry[8] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, entry, 8) <= 0) return '.';
  return entry[0] != 0 && entry[0] < 0x80 && entry[1] == 0 ? static_cast<char>(entry[0]) : '.';
}

TEST_F(RegionalSettings, TheUsersOneCharacterValueIsTheSeparatorAtOnce) {
  EXPECT_EQ(SeparatorWith(L","), ',');
  EXPECT_EQ(SeparatorWith(L"."), '.');
  EXPECT_EQ(SeparatorWith(L"/"), '/');
  EXPECT_EQ(SeparatorWith(L","), ',');
  ReadDecimalPointChar();
  EXPECT_EQ(DecimalPointChar, ',');
  EXPECT_EQ(FormatFixed4(17374000), "1737,4");
  DecimalPointChar = '.';
}

TEST_F(RegionalSettings, AValueThatIsNotOneByteGivesWayToTheLocale) {
  const char fallback = LocaleSeparator();
  EXPECT_EQ(SeparatorWith(std::nullopt), fallback);
  EXPECT_EQ(SeparatorWith(L""), fallback);
  EXPECT_EQ(SeparatorWith(L",,"), fallback);
  EXPECT_EQ(SeparatorWith(L"\u066B"), fallback);  // the Arabic decimal separator: not one byte of UTF-8
}

}  // namespace
