/*
 * Checks how configuration files become the dictionary list. Each case writes its text to a file,
 * reads it with read_config_file on freshly reset units, and compares the resulting records in
 * order. A disc image with three titled dictionaries, announced as drive 3 through an environment
 * variable, stands for the drive. The last test passes such a file to the kot program and checks
 * the printed list.
 */
#include "driver/config_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "dictionary/catalog.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "disc_builder/catalog_writer.h"
#include "disc_builder/disc_builder.h"
#include "driver/all_units.h"
#include "platform/drives.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

using testing_support::sjis;

// A disc of three dictionaries with Japanese titles.
const char* const kTitles[] = {"英和辞典", "国語辞典", "漢和辞典"};

// The builder takes the titles in UTF-8, while the list holds them in Shift-JIS, so expected
// titles go through sjis. Each dictionary gets one area of a single zero-filled sector as its
// contents.
std::string write_disc(const std::string& dir) {
  std::vector<disc_builder::DiscDictionary> dictionaries;
  for (const char* title : kTitles) {
    disc_builder::Dictionary d;
    d.add_indexed_area(0x00, disc_builder::Bytes(disc_builder::kSector, 0));
    dictionaries.push_back({title, d.bytes(), {}, {}});
  }
  std::string path = dir + "/disc.img";
  EXPECT_EQ(disc_builder::build_disc(dictionaries).write(path), 0);
  return path;
}

// A copy of the record fields under test, so whole lists can be compared with one EXPECT_EQ.
struct Listed {
  SourceKind kind;
  std::string path;
  std::string title;
  bool operator==(const Listed&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints readable records when two
// lists differ.
std::ostream& operator<<(std::ostream& os, const Listed& l) {
  return os << (l.kind == SourceKind::device ? "device " : "file ") << l.path << " [" << l.title << "]";
}

// Entries count from 1, as in a device line, so device(2) takes kTitles[1]. The path of a device
// record is the drive as text.
Listed device(int entry) { return {SourceKind::device, "3", sjis(kTitles[entry - 1])}; }
Listed file(const std::string& path, const std::string& title) { return {SourceKind::file, path, title}; }

class ConfigFileTest : public ::testing::Test {
 protected:
  // The image is written first because the variable carries its path.
  void SetUp() override {
    disc_ = write_disc(dir_.path());
    setenv("KOT_DRIVES", ("3=" + disc_).c_str(), 1);
    reset_all();
  }
  void TearDown() override {
    // The environment belongs to the whole process, so the drive is taken away again for tests
    // that follow.
    unsetenv("KOT_DRIVES");
    reset_all_units();
  }
  void reset_all() {
    reset_all_units();
    init_sector_cache();
  }

  // Reads text as a configuration file and returns the dictionary list it built.
  std::vector<Listed> read(const std::string& text) {
    // read_config_file adds to the list that is there. Without this reset the dictionaries of one
    // case would show up in the next.
    reset_all();
    std::string path = dir_.path() + "/kot.cfg";
    // The text is written byte for byte, so the cases with a return or without a final line feed
    // reach the reader unchanged.
    disc_builder::write_file(path, disc_builder::Bytes(text.begin(), text.end()));
    EXPECT_EQ(read_config_file(path.c_str()), 0);
    std::vector<Listed> out;
    for (int n = 1; n <= dictionary_count(); ++n) {
      const DictionaryRecord* r = dictionary_record(n);
      out.push_back({r->kind, r->path, r->title});
    }
    return out;
  }

  testing_support::TempDir dir_;
  std::string disc_;
};

TEST_F(ConfigFileTest, Lines) {
  // "file " and 506 letters make exactly 511 characters, one full piece. The next piece then
  // begins at the second "file" and is read as a line of its own.
  const std::string long_path(506, 'p');
  // A device line without a number passes -1, so a written -1 also means the whole catalog, while
  // "x" converts to 0 and gives the first entry. The file rows name images that do not exist and
  // are listed all the same. A quote left open ends with the line, and its return is not part of
  // the title.
  struct Case {
    const char* name;
    std::string text;
    std::vector<Listed> list;
  } cases[] = {
      {"whole catalog, keyword in capitals", "DEVICE 3\n", {device(1), device(2), device(3)}},
      {"one entry", "device 3 2\n", {device(2)}},
      {"entry 0 is the first", "device 3 0\n", {device(1)}},
      {"entry x is the first", "device 3 x\n", {device(1)}},
      {"entry -1 is the whole catalog", "device 3 -1\n", {device(1), device(2), device(3)}},
      {"entry beyond the catalog", "device 3 4\n", {}},
      {"no such drive", "device 5\n", {}},
      {"comment after the words", "device 3 # drive D\n", {device(1), device(2), device(3)}},
      {"file with a quoted title",
       "file C:\\DATA\\A.IMG \"My dictionary, 2nd\"\n",
       {file("C:\\DATA\\A.IMG", "My dictionary, 2nd")}},
      {"file without a title", "File C:\\DATA\\A.IMG\n", {file("C:\\DATA\\A.IMG", "C:\\DATA\\A.IMG")}},
      {"Shift-JIS title", "file a.img,\"" + sjis("辞書") + "\"\n", {file("a.img", sjis("辞書"))}},
      {"words past the fourth are ignored", "file a.img T extra more\n", {file("a.img", "T")}},
      {"passed over", "# comment\n\n   \ndevice\nfile\ndrive 3\n", {}},
      {"last line without a line feed", "file a.img", {file("a.img", "a.img")}},
      {"lines ended by a return and a line feed",
       "file a.img \"A\"\r\ndevice 3 2\r\nfile b.img \"open\r\n",
       {file("a.img", "A"), device(2), file("b.img", "open")}},
      {"mixed, in line order",
       "file a.img \"A\"\ndevice 3 3\nFILE b.img\ndevice 3 1\n",
       {file("a.img", "A"), device(3), file("b.img", "b.img"), device(1)}},
      {"a long line is read in pieces of 511",
       "file " + long_path + "file q.img\n",
       {file(long_path, long_path), file("q.img", "q.img")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(c.text), c.list);
  }
}

TEST_F(ConfigFileTest, MissingFileFails) {
  EXPECT_EQ(read_config_file((dir_.path() + "/none.cfg").c_str()), -1);
  EXPECT_EQ(dictionary_count(), 0);
}

// The numbers follow the lines of the file: the image is 1 and the disc's second dictionary is 2.
// The program gets the drive through the environment passed to run_kot.
TEST_F(ConfigFileTest, ListedByTheProgram) {
  std::string config = dir_.path() + "/kot.cfg";
  std::string text = "file " + dir_.path() + "/x.img \"X dictionary\"\ndevice 3 2\n# end\n";
  disc_builder::write_file(config, disc_builder::Bytes(text.begin(), text.end()));
  auto r = testing_support::run_kot({"-q", config, "-A"}, "", {{"KOT_DRIVES", "3=" + disc_}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, " 1:X dictionary\n 2:" + sjis(kTitles[1]) + "\n");
  EXPECT_EQ(r.err, "");

  // A configuration file that cannot be opened ends the program with status 1 and prints nothing
  // on either stream.
  r = testing_support::run_kot({"-q", dir_.path() + "/none.cfg", "-A"}, "", {{"KOT_DRIVES", "3=" + disc_}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

}  // namespace
