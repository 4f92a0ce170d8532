// The regional decimal separator on Windows: the user's own value,
// sDecimal under HKEY_CURRENT_USER\Control Panel\International, where the
// regional settings write it. That value is current the moment it changes,
// on Windows and under Wine alike; the locale functions, asked next, may
// answer from a copy that a process took at its start (Wine's does). A
// separator is one character that is one byte of the field texts (UTF-8),
// so an ASCII one.
#include <windows.h>

#include "convert/fixed4.h"

namespace {

constexpr DWORD kEntryChars = 8;

bool IsOneByte(const wchar_t* entry) { return entry[0] != 0 && entry[0] < 0x80 && entry[1] == 0; }

bool UserValue(wchar_t (&entry)[kEntryChars]) {
  DWORD size = sizeof entry;
  return RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\International", L"sDecimal", RRF_RT_REG_SZ, nullptr, entry,
                      &size) == ERROR_SUCCESS &&
         IsOneByte(entry);
}

bool LocaleValue(wchar_t (&entry)[kEntryChars]) {
  return GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, entry, kEntryChars) > 0 && IsOneByte(entry);
}

}  // namespace

char RegionalDecimalPoint() {
  wchar_t entry[kEntryChars] = {};
  if (UserValue(entry) || LocaleValue(entry)) return static_cast<char>(entry[0]);
  return '.';
}
