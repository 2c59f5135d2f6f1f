// The displays through the real binary with its input and output not a terminal: where each
// destination gets its markers (colours, TeX-like markup, nothing), the start-up copyright and
// menu displays with keys taken from the pipe, and the decoder's messages in the output stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/index_tree_writer.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

using disc_builder::BodyArea;
using disc_builder::IndexRecord;
using disc_builder::IndexTreeOptions;
using disc_builder::TextWriter;
using testing_support::run_kot;
using testing_support::RunResult;
using testing_support::sjis;

// The entry "apple": heading あ, a line with a reference い, then the next entry's heading.
// The menu: a title and two candidates leading to the items か and き. The copyright notice
// carries an unknown code.
std::string write_dictionary(const std::string& folder) {
  disc_builder::Dictionary dictionary;
  BodyArea body(dictionary.next_sector());
  TextPosition item_ka = body.add(TextWriter().text("か").line_end().end());
  TextPosition item_ki = body.add(TextWriter().text("き").line_end().end());
  TextPosition apple = body.add(TextWriter()
                                    .unit(0x1F41)
                                    .unit(0x0100)
                                    .text("あ")
                                    .unit(0x1F61)
                                    .line_end()
                                    .text("う")
                                    .reference("い", item_ka)
                                    .line_end()
                                    .heading("next")
                                    .end());
  dictionary.add_indexed_area(0x00, body.data());
  TextWriter menu;
  menu.text("め").line_end().candidate("か", item_ka).line_end().candidate("き", item_ki).line_end().end();
  dictionary.add_indexed_area(0x01, menu.data());
  dictionary.add_indexed_area(0x02, TextWriter().text("こ").unit(0x1F08).text("ぴ").line_end().end().data());
  std::vector<IndexRecord> records = {IndexRecord{"apple", apple, apple}};
  for (uint8_t id : {0x40, 0x92})
    disc_builder::add_index_tree(dictionary, records, IndexTreeOptions{.id = id});
  std::string path = folder + "/dictionary.img";
  EXPECT_EQ(disc_builder::write_file(path, dictionary.bytes()), 0);
  return path;
}

class DisplayThroughBinary : public ::testing::Test {
 protected:
  void SetUp() override { path_ = write_dictionary(folder_.path()); }
  RunResult run(std::vector<std::string> args, const std::string& keys = "") {
    args.insert(args.begin(), {"-f", path_});
    return run_kot(args, keys);
  }
  testing_support::TempDir folder_;
  std::string path_;
};

TEST_F(DisplayThroughBinary, EachDestinationWritesTheMarkersByItsOwnRules) {
  const std::string log = folder_.path() + "/kot.log";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;  // after the blank line that comes before the entries
    std::string log;  // the log file, when -L is given
  };
  const Case cases[] = {
      {"plain stream", {"apple"}, sjis("あ\nうい\n"), ""},
      {"colours on the console",
       {"-x", "apple"},
       sjis("\x1b[32mあ\x1b[37m\x1b[0K\nう\x1b[36mい\x1b[37m\x1b[0K\n"),
       ""},
      {"markup on the standard output without colours",
       {"-t", "apple"},
       sjis("\\bold{あ}\nう\\slide{い}\n"),
       ""},
      {"colours win on the standard output; the log gets the markup",
       {"-x", "-t", "-L", log, "apple"},
       sjis("\x1b[32mあ\x1b[37m\x1b[0K\nう\x1b[36mい\x1b[37m\x1b[0K\n"),
       sjis("\\bold{あ}\nう\\slide{い}\n")},
      {"plain log beside colours",
       {"-x", "-L", log, "apple"},
       sjis("\x1b[32mあ\x1b[37m\x1b[0K\nう\x1b[36mい\x1b[37m\x1b[0K\n"),
       sjis("あ\nうい\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(log.c_str());
    RunResult r = run(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "\n" + c.out);
    if (!c.log.empty()) {
      EXPECT_EQ(testing_support::read_file(log), c.log);
    }
  }
}

std::string at(int row) { return "\x1b[" + std::to_string(row) + ";1H"; }

// The menu on a screen of 24 lines with candidate k (0 or 1) in reverse video, drawn whole.
std::string menu_screen(int k) {
  const std::string on = "\x1b[7m", off = "\x1b[0m", erase = "\x1b[0K";
  std::string s = at(1) + sjis("め") + erase;
  s += at(2) + (k == 0 ? on + sjis("か") + off : sjis("か")) + erase;
  s += at(3) + (k == 1 ? on + sjis("き") + off : sjis("き")) + erase;
  for (int row = 4; row <= 23; ++row) s += at(row) + erase;
  return s + at(24) + erase;
}

TEST_F(DisplayThroughBinary, StartUpDisplaysOfTheCopyrightNoticeAndTheMenu) {
  const std::string unknown = "???????? Unkown Code 0x1f08 ????????\n";
  const std::string copyright = unknown + sjis("こ?ぴ\n");
  // "j" moves to the second candidate: only its row and the first one's are drawn again.
  const std::string second =
      at(2) + sjis("か") + "\x1b[0K" + at(3) + "\x1b[7m" + sjis("き") + "\x1b[0m\x1b[0K" + at(24) + "\x1b[0K";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string keys;  // from the pipe; its end reads as ESC
    std::string out;
  };
  const Case cases[] = {
      {"copyright notice, no pause without a terminal", {"-C"}, "", copyright},
      {"menu left at the end of the keys", {"-m"}, "", menu_screen(0)},
      {"chosen item, then the menu again from its first candidate",
       {"-m"},
       "j\r",
       menu_screen(0) + second + sjis("き\n") + menu_screen(0)},
      {"copyright notice before the menu", {"-C", "-m"}, "q", copyright + menu_screen(0)},
      {"debug bytes as they are read, the line after them",
       {"-Z", "-C"},
       "",
       "DEBUG 0x24\nDEBUG 0x33\nDEBUG 0x1f\nDEBUG 0x08\n" + unknown +
           "DEBUG 0x24\nDEBUG 0x54\nDEBUG 0x1f\nDEBUG 0x0a\n" + sjis("こ?ぴ\n") + "DEBUG 0x1f\nDEBUG 0x03\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = run(c.args, c.keys);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.out);
  }
}

}  // namespace
