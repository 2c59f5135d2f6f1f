/*
 * Checks the page store through its public calls. Each page is filled with a single byte value, so
 * its first byte tells which copy the store returned. Most source ids come from open_source, which
 * ties the store's keys to the lifetime of the ids.
 */
#include "disc/kept_pages.h"

#include <gtest/gtest.h>

#include <vector>

#include "disc/source_test_fixture.h"

namespace {

class KeptPagesTest : public disc_testing::SourceTest {
 protected:
  // A page whose bytes all equal fill.
  static std::vector<uint8_t> page(uint8_t fill) { return std::vector<uint8_t>(kSectorSize, fill); }

  // A miss gives -1, which no fill value from 0 to 255 can equal.
  static int kept_fill(int16_t id, uint32_t sector) {
    const uint8_t* kept = find_kept_page(id, sector);
    return kept ? kept[0] : -1;
  }
};

TEST_F(KeptPagesTest, PagesAreKeptPerSourceAndSector) {
  std::string a = write_counting_image("a.img", 4);
  std::string b = write_counting_image("b.img", 4);
  ASSERT_EQ(open_source(SourceKind::file, a.c_str()), 0);
  int16_t id_a = current_source().source_id;
  EXPECT_EQ(kept_fill(id_a, 2), -1);
  keep_page(id_a, 2, page(0xA2).data());
  keep_page(id_a, 2, page(0xEE).data());  // already kept: the first copy stays
  EXPECT_EQ(kept_fill(id_a, 2), 0xA2);
  EXPECT_EQ(kept_fill(id_a, 3), -1);

  // The same sector number of another source is another page; the first source's pages stay
  // valid for when it is opened again.
  ASSERT_EQ(open_source(SourceKind::file, b.c_str()), 0);
  int16_t id_b = current_source().source_id;
  EXPECT_EQ(kept_fill(id_b, 2), -1);
  keep_page(id_b, 2, page(0xB2).data());
  EXPECT_EQ(kept_fill(id_b, 2), 0xB2);
  ASSERT_EQ(open_source(SourceKind::file, a.c_str()), 0);
  EXPECT_EQ(kept_fill(id_a, 2), 0xA2);

  // Ids start again at 0 after the reset, and init_sector_cache sets the current id to -1, so
  // open_source cannot take the new id 0 for a source already open.
  reset_sector_source_state();
  init_sector_cache();
  ASSERT_EQ(open_source(SourceKind::file, a.c_str()), 0);
  EXPECT_EQ(kept_fill(current_source().source_id, 2), -1);
}

TEST_F(KeptPagesTest, WithoutASourceIdNothingIsKept) {
  std::string missing = dir_.path() + "/missing.img";
  ASSERT_EQ(open_source(SourceKind::file, missing.c_str()), -1);
  // The failed opening left source_id at -1, so keep_page returns before it touches the store.
  keep_page(current_source().source_id, 1, page(0x11).data());
  EXPECT_EQ(kept_fill(current_source().source_id, 1), -1);
  EXPECT_EQ(kept_fill(-1, 1), -1);
}

// The count needs an empty store at the start: with one page left over, the 256th call would
// already clear it.
TEST_F(KeptPagesTest, AFullStoreStartsOverEmpty) {
  for (uint32_t s = 1; s <= kKeptPages; ++s) keep_page(0, s, page(static_cast<uint8_t>(s)).data());
  for (uint32_t s = 1; s <= kKeptPages; ++s) ASSERT_EQ(kept_fill(0, s), static_cast<uint8_t>(s)) << s;
  // Filling the last slot clears nothing; this 257th page does, and then takes slot 0.
  keep_page(0, kKeptPages + 1, page(0x77).data());
  EXPECT_EQ(kept_fill(0, 1), -1);
  EXPECT_EQ(kept_fill(0, kKeptPages), -1);
  EXPECT_EQ(kept_fill(0, kKeptPages + 1), 0x77);
}

}  // namespace
