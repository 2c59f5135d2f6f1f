// Which language kot's messages are shown in, from the locale's environment. The messages as
// written in the program are the Japanese ones; a catalog gives them in another language.
#pragma once

#include <cstddef>

// The environment values that decide the language (none or empty: not set).
struct MessageLanguageEnvironment {
  const char* lc_all = nullptr;
  const char* lc_messages = nullptr;
  const char* lang = nullptr;
  const char* language = nullptr;  // the list of languages, separated by colons
};

// Whether a catalog of the messages exists for a language ("en"; never C, POSIX or Japanese).
using CatalogExists = bool (*)(const char* language);

// Chooses the language of the messages as the message library does, and returns true with the
// entry of the language list to use copied into chosen (room bytes; "en_US.UTF-8" or "en"), or
// false when the messages stay as written. The locale of the messages is the first of LC_ALL,
// LC_MESSAGES and LANG that is set; one whose language is C or POSIX (C.UTF-8 too) keeps the
// messages as written, whatever LANGUAGE says. Otherwise the list is LANGUAGE when set, else
// the locale's name, and its entries are taken in order: C, POSIX or Japanese keeps the messages
// as written; a language with a catalog is chosen; any other is passed over. An entry that does
// not fit in chosen is passed over too.
bool choose_message_language(const MessageLanguageEnvironment& env, CatalogExists catalog_exists,
                             char* chosen, size_t room);

// The language of a locale name or list entry: what stands before its first "_", "." or "@",
// copied into language (room bytes; cut to fit).
void language_of_locale(const char* name, size_t length, char* language, size_t room);
