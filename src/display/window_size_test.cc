#include "display/window_size.h"

#include <gtest/gtest.h>

#include <string>

#include "display/line_store.h"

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

}  // namespace
