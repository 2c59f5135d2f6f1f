// The fixture of the display tests: a dictionary of body texts built in memory, keys scripted
// for the displays, and the standard output and error of a display caught.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/settings.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "display/full_screen_view.h"
#include "display/line_store.h"
#include "display/pager.h"
#include "driver/all_units.h"
#include "platform/console.h"
#include "run_kot.h"
#include "temp_dir.h"
#include "text/decoder.h"
#include "text/reference_record.h"

namespace display_test_support {

using disc_builder::BodyArea;
using disc_builder::TextWriter;
using testing_support::sjis;

// Keys the displays read, in order; past the end every read is ESC and is counted.
inline std::vector<int> keys;
inline size_t keys_read = 0;
inline int extra_reads = 0;

inline int scripted_key() {
  if (keys_read < keys.size()) return keys[keys_read++];
  ++extra_reads;
  return 0x1B;
}

// Line i of a numbered text, as the decoder gives it: full-width digits and a line feed.
inline std::string numbered(int i) { return sjis(testing_support::full_width_number(i)); }

inline const std::string kMore = "--- more ---\r            \r";
inline const std::string kHitReturn = "Hit Return Key >\r                 \r";

inline std::string at(int row) { return "\x1b[" + std::to_string(row) + ";1H"; }

class PagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_units();
    init_sector_cache();
    keys.clear();
    keys_read = 0;
    extra_reads = 0;
    set_key_source(scripted_key);
    body_ = BodyArea(dictionary_.next_sector());
  }

  void TearDown() override { reset_all_units(); }

  // A text of n numbered lines, counting from first.
  TextPosition add_numbered(int first, int n) {
    TextWriter text;
    for (int i = first; i < first + n; ++i) text.text(std::to_string(i)).line_end();
    return body_.add(text.end());
  }
  TextPosition add(const TextWriter& text) { return body_.add(text); }

  // Makes the dictionary the current source.
  void open() {
    dictionary_.add_indexed_area(0x00, body_.data());
    disc_builder::Bytes image = dictionary_.bytes();
    ASSERT_EQ(open_memory_source(image.data(), image.size(), 0), 0);
  }

  // Runs a display with standard output and standard error caught (only while it runs, so that
  // the test's own messages are seen) and adds what it wrote to out() and err().
  template <class Display>
  int run(Display display) {
    FILE* saved_out = stdout;
    FILE* saved_err = stderr;
    char* out = nullptr;
    char* err = nullptr;
    size_t out_size = 0, err_size = 0;
    stdout = open_memstream(&out, &out_size);
    stderr = open_memstream(&err, &err_size);
    int result = display();
    fclose(stdout);
    fclose(stderr);
    stdout = saved_out;
    stderr = saved_err;
    out_.append(out, out_size);
    err_.append(err, err_size);
    free(out);
    free(err);
    return result;
  }
  int run_entries(const TextPosition* positions, int count) {
    return run([&] { return show_entries(positions, count); });
  }
  int run_block(TextPosition position) {
    return run([&] { return show_block(position, settings.menu); });
  }
  void run_view(const TextPosition* positions, int count, int lines_ready) {
    run([&] {
      full_screen_view(positions, count, lines_ready);
      return 0;
    });
  }

  // The keys of the next display, and "q" after them; the output so far is dropped.
  void script_keys_then_q(const std::vector<int>& script) {
    keys = script;
    keys.push_back('q');
    keys_read = 0;
    clear_output();
  }

  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }
  void clear_output() {
    out_.clear();
    err_.clear();
  }

  std::string open_log() {
    std::string path = folder_.path() + "/kot.log";
    settings.log = fopen(path.c_str(), "w");
    return path;
  }
  std::string log_contents(const std::string& path) {
    fflush(settings.log);
    return testing_support::read_file(path);
  }

  disc_builder::Dictionary dictionary_;
  BodyArea body_{2};
  testing_support::TempDir folder_;
  std::string out_;
  std::string err_;
};

// Plain lines on the standard output (colours off): the text and a line feed.
inline std::string plain(int first, int last) {
  std::string s;
  for (int i = first; i <= last; ++i) s += numbered(i) + "\n";
  return s;
}

inline std::string wide(const char* utf8) { return sjis(utf8); }
inline const std::string kOn = "\x1b[7m", kOff = "\x1b[0m", kErase = "\x1b[0K";
// The view ends with the cursor on its status row, the row erased for the prompt that follows.
inline std::string view_end(int row) { return at(row) + kErase; }

}  // namespace display_test_support
