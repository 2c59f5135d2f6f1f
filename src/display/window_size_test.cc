#include "display/window_size.h"

#include <gtest/gtest.h>

#include <string>

#include "display/line_store.h"
#include "platform/sjis_utf8.h"

namespace {

// A line built for a wider window is cut to whole characters; markers and the line feed stay.
TEST(CutToColumns, Cases) {
  struct Case {
    const char* name;
    std::string line;
    int columns;
    std::string cut;
  } cases[] = {
      {"fits", "abc\n", 3, "abc\n"},
      {"cut", "abcdef\n", 4, "abcd\n"},
      {"a double-byte character is not split", "\x01\x82\xa0\x82\xa2\x02\n", 3, "\x01\x82\xa0\x02\n"},
      {"markers take no column", "\x03xy\x04z\n", 2, "\x03xy\x04\n"},
      {"no line feed", "abc", 1, "a"},
      {"a lead byte at the end is one column", "a\x82", 2, "a\x82"},
  };
  for (const Case& c : cases) {
    char buffer[kLineBufferBytes];
    EXPECT_EQ(std::string(cut_to_columns(c.line.c_str(), c.columns, buffer)), c.cut) << c.name;
  }
  const char fits[] = "ab\n";
  char buffer[kLineBufferBytes];
  EXPECT_EQ(cut_to_columns(fits, 80, buffer), fits);  // nothing copied when nothing is cut
}

// A character Shift-JIS lacks, carried in two bytes, takes the one column ō takes on the terminal.
TEST(CutToColumns, CarriedCharactersTakeTheirOwnColumns) {
  reset_sjis_utf8_state();
  char o[2];
  ASSERT_EQ(carried_character_code(0x014D, o), 2);
  std::string line = "a" + std::string(o, 2) + "b\n";
  char buffer[kLineBufferBytes];
  EXPECT_EQ(std::string(cut_to_columns(line.c_str(), 3, buffer)), line);
  EXPECT_EQ(std::string(cut_to_columns(line.c_str(), 2, buffer)), "a" + std::string(o, 2) + "\n");
  reset_sjis_utf8_state();
}

}  // namespace
