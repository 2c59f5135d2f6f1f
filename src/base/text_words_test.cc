/*
 * Checks word splitting, hexadecimal parsing and lowercasing against small tables. The split
 * helper gives split_words a private buffer and returns the words as strings, so cases compare by
 * value.
 */
#include "base/text_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> split(std::string text, int max = 10) {
  // split_words writes zero bytes into the line and returns pointers into it, so it needs a
  // writable, terminated copy that outlives the pointers.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  // max must not exceed these 16 places.
  char* words[16];
  int n = split_words(max, words, buffer.data());
  return std::vector<std::string>(words, words + n);
}

TEST(SplitWords, Cases) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"device 3 2\n", {"device", "3", "2"}},
      {"  a,b ,, c", {"a", "b", "c"}},
      {"device 3 # drive D", {"device", "3"}},
      {"# all comment", {}},
      {"", {}},
      {"\n", {}},
      {"file C:\\A.IMG \"my title, here\"", {"file", "C:\\A.IMG", "my title, here"}},
      {"\"ab\"cd", {"ab", "cd"}},
      {"\"open quote runs on", {"open quote runs on"}},
      {"file a.img \"open title\r\n", {"file", "a.img", "open title"}},  // not its line end
      {"a\nb", {"a", "b"}},
      {"a\r\n", {"a"}},
      {"\x82\xa0\x82\xa2 x", {"\x82\xa0\x82\xa2", "x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split(c.line), c.words) << c.line;
}

TEST(SplitWords, StopsAtMax) {
  EXPECT_EQ(split("1 2 3 4 5 6 7 8 9 10 11", 10).size(), 10u);
  EXPECT_EQ(split("a b c d e", 4), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(ParseHex, Cases) {
  // Only the last four digits count: 0x12345 modulo 65536 is 0x2345. A leading space or sign is no
  // digit, so the result is 0.
  struct Case {
    const char* text;
    uint16_t value;
  } cases[] = {{"a1B2", 0xA1B2}, {" a1", 0},         {"12345", 0x2345}, {"", 0},
               {"xyz", 0},       {"A121=X", 0xA121}, {"-1", 0}};
  for (const auto& c : cases) EXPECT_EQ(parse_hex(c.text), c.value) << c.text;
}

TEST(LowercaseAscii, LeavesOtherBytes) {
  char text[] = "KOTlist\x82\x60Z";
  EXPECT_STREQ(lowercase_ascii(text), "kotlist\x82\x60z");
}

}  // namespace
