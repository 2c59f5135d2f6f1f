/*
 * Picks the entry of the language list whose catalog is to be used, or none when the messages stay
 * as written. The locale can end the search at once; otherwise the list is walked from the left.
 * Names are compared by their bare language, but the whole entry is handed back. The environment
 * values and the catalog check come from the caller, and no state is kept.
 */
#include "platform/message_language.h"

#include <cstring>

namespace {

const char* set_value(const char* value) { return value && *value ? value : nullptr; }

// The languages whose messages are the ones written in the program.
bool keeps_written_messages(const char* language) {
  return strcmp(language, "C") == 0 || strcmp(language, "POSIX") == 0 || strcmp(language, "ja") == 0;
}

}  // namespace

void language_of_locale(const char* name, size_t length, char* language, size_t room) {
  size_t n = 0;
  while (n < length && name[n] != '_' && name[n] != '.' && name[n] != '@') ++n;
  // Keeps a byte for the NUL; room must be at least 1, or room - 1 wraps around.
  if (n >= room) n = room - 1;
  memcpy(language, name, n);
  language[n] = '\0';
}

bool choose_message_language(const MessageLanguageEnvironment& env, CatalogExists catalog_exists,
                             char* chosen, size_t room) {
  const char* locale = set_value(env.lc_all);
  if (!locale) locale = set_value(env.lc_messages);
  if (!locale) locale = set_value(env.lang);
  if (!locale) return false;
  char language[64];
  language_of_locale(locale, strlen(locale), language, sizeof language);
  // Japanese does not end the search here: LANG=ja_JP.UTF-8 with LANGUAGE=en still gives "en".
  if (strcmp(language, "C") == 0 || strcmp(language, "POSIX") == 0) return false;

  const char* list = set_value(env.language);
  if (!list) list = locale;
  for (const char* entry = list; *entry;) {
    const char* colon = strchr(entry, ':');
    size_t length = colon ? static_cast<size_t>(colon - entry) : strlen(entry);
    if (length > 0) {
      language_of_locale(entry, length, language, sizeof language);
      // Ends the search instead of passing on: "fr:C:en" never reaches "en".
      if (keeps_written_messages(language)) return false;
      // An entry such as "_US" has no language; length < room leaves a byte for the NUL.
      if (language[0] != '\0' && length < room && catalog_exists(language)) {
        memcpy(chosen, entry, length);
        chosen[length] = '\0';
        return true;
      }
    }
    entry += colon ? length + 1 : length;
  }
  return false;
}
