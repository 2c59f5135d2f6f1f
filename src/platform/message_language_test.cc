#include "platform/message_language.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

bool english_and_german(const char* language) {
  return strcmp(language, "en") == 0 || strcmp(language, "de") == 0;
}

TEST(MessageLanguage, ComesFromTheLocaleOrTheLanguageList) {
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* language;
    const char* chosen;  // none: the messages as written
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, nullptr},
      {nullptr, nullptr, "en_US.UTF-8", nullptr, "en_US.UTF-8"},
      {"", "", "en_GB", "", "en_GB"},
      {"en_US.UTF-8", nullptr, "C", nullptr, "en_US.UTF-8"},
      {nullptr, "en_US.UTF-8", "C", nullptr, "en_US.UTF-8"},
      // The locale of the messages decides before LANG; LC_ALL before both.
      {nullptr, "C", "en_US.UTF-8", nullptr, nullptr},
      {"C", "en_US.UTF-8", "en_US.UTF-8", nullptr, nullptr},
      // The C locale in any character set keeps the messages, whatever the list says.
      {"C", nullptr, nullptr, "en", nullptr},
      {"C.UTF-8", nullptr, nullptr, "en", nullptr},
      {"POSIX", nullptr, nullptr, "en", nullptr},
      // Japanese is the language of the messages as written.
      {nullptr, nullptr, "ja_JP.UTF-8", nullptr, nullptr},
      {nullptr, nullptr, "ja_JP.UTF-8", "en", "en"},
      {nullptr, nullptr, "en_US.UTF-8", "ja:en", nullptr},
      // A language without a catalog: the written messages, unless the list goes on to English.
      {nullptr, nullptr, "fr_FR.UTF-8", nullptr, nullptr},
      {nullptr, nullptr, "fr_FR.UTF-8", "fr:en", "en"},
      {nullptr, nullptr, "fr_FR.UTF-8", "fr::en_GB:de", "en_GB"},
      {nullptr, nullptr, "fr_FR.UTF-8", "fr:de_AT@euro:en", "de_AT@euro"},
      {nullptr, nullptr, "fr_FR.UTF-8", "fr:C:en", nullptr},
      {nullptr, nullptr, "en_US.UTF-8", "fr", nullptr},
      {nullptr, nullptr, "en_US.UTF-8", ":", nullptr},
      {nullptr, nullptr, "en_US.UTF-8", "_US:.UTF-8:en", "en"},
      {nullptr, nullptr, "english", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    MessageLanguageEnvironment env;
    env.lc_all = c.lc_all;
    env.lc_messages = c.lc_messages;
    env.lang = c.lang;
    env.language = c.language;
    char chosen[32] = "unchanged";
    bool found = choose_message_language(env, english_and_german, chosen, sizeof chosen);
    std::string label = std::string(c.lc_all ? c.lc_all : "-") + " " + (c.lc_messages ? c.lc_messages : "-") +
                        " " + (c.lang ? c.lang : "-") + " " + (c.language ? c.language : "-");
    EXPECT_EQ(found, c.chosen != nullptr) << label;
    if (c.chosen && found) {
      EXPECT_STREQ(chosen, c.chosen) << label;
    }
  }
}

TEST(MessageLanguage, AnEntryLongerThanItsRoomIsPassedOver) {
  MessageLanguageEnvironment env;
  env.lang = "fr_FR.UTF-8";
  env.language = "en_US.ISO-8859-15@something:en";
  char chosen[8];
  ASSERT_TRUE(choose_message_language(env, english_and_german, chosen, sizeof chosen));
  EXPECT_STREQ(chosen, "en");
}

}  // namespace
