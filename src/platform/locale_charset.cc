#include "platform/locale_charset.h"

#include <langinfo.h>
#include <locale.h>
#include <strings.h>

bool locale_is_utf8() {
  if (!setlocale(LC_CTYPE, "")) return false;
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
}
