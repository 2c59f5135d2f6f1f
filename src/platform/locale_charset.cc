#include "platform/locale_charset.h"

#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

namespace {

bool is_utf8_name(const char* codeset, size_t length) {
  return (length == 5 && strncasecmp(codeset, "UTF-8", 5) == 0) ||
         (length == 4 && strncasecmp(codeset, "utf8", 4) == 0);
}

// The locale name the C library would have taken: the first of LC_ALL, LC_CTYPE, LANG that is set
// and not empty.
const char* requested_locale_name() {
  static const char* const kVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  for (const char* variable : kVariables) {
    const char* value = getenv(variable);
    if (value && *value) return value;
  }
  return nullptr;
}

// language_TERRITORY.CODESET@modifier: whether CODESET is UTF-8.
bool name_says_utf8(const char* name) {
  const char* dot = name ? strchr(name, '.') : nullptr;
  if (!dot) return false;
  const char* codeset = dot + 1;
  const char* at = strchr(codeset, '@');
  size_t length = at ? static_cast<size_t>(at - codeset) : strlen(codeset);
  return is_utf8_name(codeset, length);
}

}  // namespace

bool locale_is_utf8() {
  // A name that says its character set answers without loading the locale, which nothing else
  // of kot needs; only a name without one (C, POSIX, ja_JP) is asked of the system.
  const char* name = requested_locale_name();
  if (name && strchr(name, '.')) return name_says_utf8(name);
  if (!setlocale(LC_CTYPE, "")) return name_says_utf8(name);
  const char* codeset = nl_langinfo(CODESET);
  return codeset && is_utf8_name(codeset, strlen(codeset));
}

bool locale_is_c() {
  const char* name = requested_locale_name();
  return !name || strcmp(name, "C") == 0 || strcmp(name, "POSIX") == 0;
}
