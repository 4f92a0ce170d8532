// The regional decimal separator on POSIX systems: the numeric category of
// the environment's locale (LC_ALL, LC_NUMERIC, LANG).
#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "convert/fixed4.h"

char RegionalDecimalPoint() {
  locale_t regional = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (regional == static_cast<locale_t>(0)) return '.';
  const char* entry = nl_langinfo_l(RADIXCHAR, regional);
  const char separator = (entry != nullptr && std::strlen(entry) == 1) ? entry[0] : '.';
  freelocale(regional);
  return separator;
}
