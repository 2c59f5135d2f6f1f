#include "disc/kept_pages.h"

#include <gtest/gtest.h>

#include <vector>

#include "disc/source_test_fixture.h"

namespace {

class KeptPagesTest : public disc_testing::SourceTest {
 protected:
  // A page whose bytes all equal fill.
  static std::vector<uint8_t> page(uint8_t fill) { return std::vector<uint8_t>(kSectorSize, fill); }

  static int kept_fill(uint32_t k) {
    const uint8_t* kept = find_kept_page(k);
    return kept ? kept[0] : -1;
  }
};

TEST_F(KeptPagesTest, PagesAreKeptPerSourceAndFileSector) {
  std::string a = write_counting_image("a.img", 4);
  std::string b = write_counting_image("b.img", 4);
  ASSERT_EQ(open_source(SourceKind::file, a.c_str()), 0);
  EXPECT_EQ(kept_fill(2), -1);
  keep_page(2, page(0xA2).data());
  keep_page(2, page(0xEE).data());  // already kept: the first copy stays
  EXPECT_EQ(kept_fill(2), 0xA2);
  EXPECT_EQ(kept_fill(3), -1);

  // The same sector number of another source is another page; the first source's pages stay
  // valid for when it is opened again.
  ASSERT_EQ(open_source(SourceKind::file, b.c_str()), 0);
  EXPECT_EQ(kept_fill(2), -1);
  keep_page(2, page(0xB2).data());
  EXPECT_EQ(kept_fill(2), 0xB2);
  ASSERT_EQ(open_source(SourceKind::file, a.c_str()), 0);
  EXPECT_EQ(kept_fill(2), 0xA2);

  // Sectors count within the current disc file: another file of the source names other sectors.
  disc_file.first = 1;
  disc_file.last = 3;
  EXPECT_EQ(kept_fill(1), 0xA2);  // absolute sector 1, kept above as sector 2 of the whole image
  EXPECT_EQ(kept_fill(2), -1);
  keep_page(4, page(0x44).data());  // outside the file: not kept
  EXPECT_EQ(kept_fill(4), -1);

  reset_sector_source_state();
  init_sector_cache();
  ASSERT_EQ(open_source(SourceKind::file, a.c_str()), 0);
  EXPECT_EQ(kept_fill(2), -1);
}

TEST_F(KeptPagesTest, WithoutASourceIdNothingIsKept) {
  std::string missing = dir_.path() + "/missing.img";
  ASSERT_EQ(open_source(SourceKind::file, missing.c_str()), -1);
  keep_page(1, page(0x11).data());
  EXPECT_EQ(kept_fill(1), -1);
}

TEST_F(KeptPagesTest, AFullStoreStartsOverEmpty) {
  std::string a = write_counting_image("a.img", 1);
  ASSERT_EQ(open_source(SourceKind::file, a.c_str()), 0);
  for (uint32_t k = 1; k <= kKeptPages; ++k) keep_page(k, page(static_cast<uint8_t>(k)).data());
  for (uint32_t k = 1; k <= kKeptPages; ++k) ASSERT_EQ(kept_fill(k), static_cast<uint8_t>(k)) << k;
  keep_page(kKeptPages + 1, page(0x77).data());
  EXPECT_EQ(kept_fill(1), -1);
  EXPECT_EQ(kept_fill(kKeptPages), -1);
  EXPECT_EQ(kept_fill(kKeptPages + 1), 0x77);
}

}  // namespace
