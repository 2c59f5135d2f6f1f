/*
 * Writes three small image files, registers them as dictionaries and runs one line through
 * search_selected_dictionaries with two of them selected. The tests read the captured streams for
 * the announced numbers and titles and for the opening error, then check which dictionary is open
 * afterwards. The list, the selection and the index table live outside the fixture, so it resets
 * them around each test. add_three must come before select_dictionary, whose numbers refer to the
 * list it fills.
 */
#include "driver/selected_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/settings.h"
#include "dictionary/catalog.h"
#include "dictionary/index_table.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "disc_builder/disc_builder.h"
#include "driver/all_units.h"
#include "driver/text_front_end.h"
#include "search/search.h"
#include "temp_dir.h"

namespace {

using disc_builder::Bytes;
using disc_builder::Dictionary;
using disc_builder::IndexSpec;
using testing::HasSubstr;

class SelectedSearchTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_all(); }
  void TearDown() override { reset_all(); }
  static void reset_all() {
    reset_all_units();
    init_sector_cache();
  }

  // Three image-file records A, B, C, told apart by the start sector of their one index entry
  // (10, 20, 30), which the file holds.
  void add_three() {
    const char* titles[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
      Dictionary dictionary;
      uint32_t marker = static_cast<uint32_t>(10 * (i + 1));
      dictionary.add_entry(IndexSpec{0x30, marker, 1});
      Bytes bytes = dictionary.bytes();
      bytes.resize(marker * disc_builder::kSector, 0);
      std::string path = folder_.path() + "/" + titles[i];
      ASSERT_EQ(disc_builder::write_file(path, bytes), 0);
      // Added in this order to an empty list, A, B and C become numbers 1, 2 and 3.
      ASSERT_EQ(add_dictionary(SourceKind::file, path.c_str(), titles[i], 0, 0, 0), 0);
    }
  }

  testing_support::TempDir folder_;
};

TEST_F(SelectedSearchTest, SeveralSelectedDictionariesAreSearchedInTurn) {
  add_three();
  ASSERT_EQ(select_dictionary(-1, "2 3"), 0);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  search_selected_dictionaries("word");
  std::string out = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  // The number is padded to two places, hence the blank before it.
  size_t second = out.find(" 2:B\n");
  size_t third = out.find(" 3:C\n");
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(third, std::string::npos);
  EXPECT_LT(second, third);
  EXPECT_EQ(out.find(" 1:A\n"), std::string::npos);
  EXPECT_EQ(current_dictionary(), dictionary_record(2));
  // 20 is B's marker: its index was loaded again after C's, not just its record made current.
  EXPECT_EQ(index_table.entries[0].start, 20u);
}

TEST_F(SelectedSearchTest, ADictionaryThatCannotBeOpenedIsPassedOver) {
  add_three();
  ASSERT_EQ(select_dictionary(-1, "2 3"), 0);
  std::string third = dictionary_record(3)->path;
  // Removed after the selection, so the opening fails only when the walk reaches number 3.
  ASSERT_EQ(remove(third.c_str()), 0);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  search_selected_dictionaries("word");
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find(" 2:B\n"), std::string::npos);
  EXPECT_EQ(out.find(" 3:C\n"), std::string::npos);
  EXPECT_THAT(err, HasSubstr("Can't open Device " + third + "\n"));
  EXPECT_EQ(current_dictionary(), dictionary_record(2));
}

TEST_F(SelectedSearchTest, TheRunEndsWhenTheFirstSelectedCannotBeReopened) {
  add_three();
  ASSERT_EQ(select_dictionary(-1, "1 2"), 0);
  ASSERT_EQ(remove(dictionary_record(1)->path), 0);  // still open, gone once another is opened
  // Dictionary 1 is searched, 2 is opened, and going back to 1 fails, which ends the program.
  // EXPECT_EXIT runs this in a child process, so the test run survives.
  EXPECT_EXIT(search_selected_dictionaries("word"), testing::ExitedWithCode(1), "Can't open Device");
}

}  // namespace
