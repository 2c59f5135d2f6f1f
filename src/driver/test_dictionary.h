// The small searchable dictionary of the driver's end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/index_tree_writer.h"
#include "run_kot.h"

namespace driver_testing {

// A dictionary whose English index finds apple, banana and long (a line of 26 letters), with a
// copyright notice and a menu of plain text when asked for.
inline std::string write_searchable(const std::string& path, bool copyright, bool menu) {
  disc_builder::Dictionary dictionary;
  disc_builder::BodyArea body(dictionary.next_sector());
  // Headed entries one after another, as on real discs, so that a text can run on into the next.
  TextPosition apple = body.add(disc_builder::TextWriter().heading("apple").text("red").line_end());
  TextPosition banana = body.add(disc_builder::TextWriter().heading("banana").text("yellow").line_end());
  TextPosition letters = body.add(
      disc_builder::TextWriter().heading("long").text("abcdefghijklmnopqrstuvwxyz").line_end().end());
  dictionary.add_indexed_area(0x00, body.data());
  if (menu)
    dictionary.add_indexed_area(0x01, disc_builder::TextWriter().text("menu").line_end().end().data());
  if (copyright)
    dictionary.add_indexed_area(0x02, disc_builder::TextWriter().text("notice").line_end().end().data());
  disc_builder::IndexTreeOptions options;
  options.id = 0x40;
  disc_builder::add_index_tree(
      dictionary, {{"apple", apple, apple}, {"banana", banana, banana}, {"long", letters, letters}}, options);
  EXPECT_EQ(dictionary.write(path), 0);
  return path;
}

// What the program prints for the texts above (ASCII comes out full width).
inline const std::string kApple = testing_support::sjis("\nａｐｐｌｅ\nｒｅｄ\n");
inline const std::string kBanana = testing_support::sjis("\nｂａｎａｎａ\nｙｅｌｌｏｗ\n");
inline const std::string kLong =
    testing_support::sjis("\nｌｏｎｇ\nａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ\n");
inline const std::string kNotice = testing_support::sjis("ｎｏｔｉｃｅ\n");
inline const std::string kMenu = testing_support::sjis("ｍｅｎｕ\n");

}  // namespace driver_testing
