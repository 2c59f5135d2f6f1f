/*
 * Opens image files, drives and memory as the current source and checks what reads deliver, with
 * and without the cache. A sector of a counting image is known by its fill byte, so the buffer
 * shows which sector of which source arrived. Whether the cache or the source served a read shows
 * in the growth of source_read_count, so tests note the count first and compare differences. The
 * source, cache, path ids and disc_file are global state that the fixture resets around each test;
 * within a test, the order of openings and reads decides the result.
 */
#include "disc/sector_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/settings.h"
#include "disc/disc_file.h"
#include "disc/source_test_fixture.h"
#include "disc_builder/disc_builder.h"
#include "platform/drives.h"

namespace {

using disc_builder::Bytes;
using disc_builder::kSector;

class SectorSourceTest : public disc_testing::SourceTest {
 protected:
  // Room for one sector, so reads into it must ask for a count of 1; it is not cleared between
  // reads.
  uint8_t buffer_[kSectorSize];
};

TEST_F(SectorSourceTest, MsfToSector) {
  EXPECT_EQ(msf_to_sector(0, 2, 0), 0);
  // (0 * 60 + 3) * 75 + 38 - 150 = 113; the subtracted 150 frames make 0:02:00 sector 0.
  EXPECT_EQ(msf_to_sector(0, 3, 38), 113);
  EXPECT_EQ(msf_to_sector(1, 0, 0), 4350);
}

TEST_F(SectorSourceTest, RepeatedReadsHitTheCache) {
  std::string path = write_counting_image("a.img", 40);
  ASSERT_EQ(open_source(SourceKind::file, path.c_str()), 0);
  // Taken after the opening, so that what the opening itself reads does not count.
  uint32_t before = source_read_count();
  ASSERT_EQ(read_cached_sectors(7, 1, buffer_), 0);
  EXPECT_EQ(buffer_[0], 7);
  ASSERT_EQ(read_cached_sectors(7, 1, buffer_), 0);
  EXPECT_EQ(buffer_[2047], 7);
  EXPECT_EQ(source_read_count() - before, 1u);
}

TEST_F(SectorSourceTest, SeventeenthSectorEvictsTheLeastRecent) {
  std::string path = write_counting_image("a.img", 40);
  ASSERT_EQ(open_source(SourceKind::file, path.c_str()), 0);
  // Sectors 0 to 15 fill the 16 slots, then sector 16 takes the slot of sector 0, the oldest.
  for (uint32_t s = 0; s < 17; ++s) ASSERT_EQ(read_cached_sectors(s, 1, buffer_), 0);
  uint32_t before = source_read_count();
  // Sector 1 has to be tried before sector 0: the miss on 0 takes the least recently used slot,
  // which would be that of sector 1.
  ASSERT_EQ(read_cached_sectors(1, 1, buffer_), 0);  // still cached
  EXPECT_EQ(source_read_count() - before, 0u);
  ASSERT_EQ(read_cached_sectors(0, 1, buffer_), 0);  // evicted by the 17th
  EXPECT_EQ(source_read_count() - before, 1u);
  EXPECT_EQ(buffer_[0], 0);
}

TEST_F(SectorSourceTest, FailedMissLeavesTheCacheAsItWas) {
  std::string path = write_counting_image("a.img", 16);
  ASSERT_EQ(open_source(SourceKind::file, path.c_str()), 0);
  for (uint32_t s = 0; s < 16; ++s) ASSERT_EQ(read_cached_sectors(s, 1, buffer_), 0);
  // Sector 16 lies past the image: the read fails with one message and sector 0, the least
  // recently used, keeps its slot.
  testing::internal::CaptureStderr();
  EXPECT_EQ(read_cached_sectors(16, 1, buffer_), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "kot: unexpected end of image file\n");
  uint32_t before = source_read_count();
  // Sixteen hits without one source read show that the failed miss gave up no slot.
  for (uint32_t s = 0; s < 16; ++s) {
    ASSERT_EQ(read_cached_sectors(s, 1, buffer_), 0);
    EXPECT_EQ(buffer_[2047], s);
  }
  EXPECT_EQ(source_read_count() - before, 0u);

  // Several sectors at once stop at the first that fails; those before it were read and cached.
  uint8_t three[3 * kSectorSize];
  testing::internal::CaptureStderr();
  EXPECT_EQ(read_cached_sectors(14, 3, three), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "kot: unexpected end of image file\n");
  // The second sector of the buffer is sector 15, delivered before sector 16 failed.
  EXPECT_EQ(three[kSectorSize], 15);
}

TEST_F(SectorSourceTest, WithoutASourceNoEmptySlotIsAHit) {
  // Empty slots carry the id -1 and the sector all ones, like a read with no source open.
  setenv("KOT_DRIVES", "", 1);
  // The new KOT_DRIVES value counts only after this reset; with no drives, the read from the
  // initial device source has to fail.
  reset_drives();
  EXPECT_EQ(read_cached_sectors(0xFFFFFFFFu, 1, buffer_), -1);
  std::string missing = dir_.path() + "/missing.img";
  EXPECT_EQ(open_source(SourceKind::file, missing.c_str()), -1);
  testing::internal::CaptureStderr();
  // The failed opening leaves a file source without an open file, so the read reports a bad
  // descriptor instead of matching an empty slot.
  EXPECT_EQ(read_cached_sectors(0xFFFFFFFFu, 1, buffer_), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "kot: Bad file descriptor\n");
}

TEST_F(SectorSourceTest, SourcesKeepTheirSectorsApart) {
  std::string a = write_counting_image("a.img", 8, 0);
  std::string b = write_counting_image("b.img", 8, 100);
  ASSERT_EQ(open_source(SourceKind::file, a.c_str()), 0);
  ASSERT_EQ(read_cached_sectors(3, 1, buffer_), 0);
  EXPECT_EQ(buffer_[0], 3);
  ASSERT_EQ(open_source(SourceKind::file, b.c_str()), 0);
  ASSERT_EQ(read_cached_sectors(3, 1, buffer_), 0);
  // Sector 3 of b holds 3 + 100 = 103; a 3 here would be the cached sector of a.
  EXPECT_EQ(buffer_[0], 103);
  ASSERT_EQ(open_source(SourceKind::file, a.c_str()), 0);
  uint32_t before = source_read_count();
  // Opening a again gives it its earlier id, so its sector 3, still in its slot, is a hit.
  ASSERT_EQ(read_cached_sectors(3, 1, buffer_), 0);
  EXPECT_EQ(buffer_[0], 3);
  EXPECT_EQ(source_read_count() - before, 0u);
}

TEST_F(SectorSourceTest, NameIdsAreGivenInOrderAndCompareExactly) {
  EXPECT_EQ(name_id("3"), 0);
  // Paths are compared as text, not as numbers or without regard to case, so "03" is new although
  // it names the same drive as "3".
  EXPECT_EQ(name_id("03"), 1);
  EXPECT_EQ(name_id("3"), 0);
  EXPECT_EQ(name_id("A.IMG"), 2);
  EXPECT_EQ(name_id("a.img"), 3);
}

TEST_F(SectorSourceTest, ReopeningTheCurrentPathDoesNothing) {
  std::string path = write_counting_image("a.img", 8);
  ASSERT_EQ(open_source(SourceKind::file, path.c_str()), 0);
  int fd = current_source().image_fd;
  disc_file.first = 5;  // would be reset by a real opening
  ASSERT_EQ(open_source(SourceKind::file, path.c_str()), 0);
  EXPECT_EQ(current_source().image_fd, fd);
  EXPECT_EQ(disc_file.first, 5u);
}

TEST_F(SectorSourceTest, MissingImageFailsAndForgetsTheSource) {
  std::string missing = dir_.path() + "/missing.img";
  EXPECT_EQ(open_source(SourceKind::file, missing.c_str()), -1);
  EXPECT_EQ(current_source().source_id, -1);
  // Had the failed path stayed current, this second opening would return 0 as already open.
  EXPECT_EQ(open_source(SourceKind::file, missing.c_str()), -1);
}

TEST_F(SectorSourceTest, ShortImageReadFailsWithAClearMessage) {
  // 3000 bytes are one whole sector and 952 bytes of the next, so sector 1 begins inside the file
  // but cannot be filled.
  std::string path = write("short.img", Bytes(3000, 1));
  ASSERT_EQ(open_source(SourceKind::file, path.c_str()), 0);
  EXPECT_FALSE(current_source().compressed);
  testing::internal::CaptureStderr();
  EXPECT_EQ(read_cached_sectors(1, 1, buffer_), -1);
  // The byte offset, 0xFFFFFFFF * 2048, needs more than 32 bits and must still end in the ordinary
  // end-of-file message.
  EXPECT_EQ(read_cached_sectors(0xFFFFFFFFu, 1, buffer_), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "kot: unexpected end of image file\nkot: unexpected end of image file\n");
  EXPECT_EQ(read_cached_sectors(0, 1, buffer_), 0);
}

TEST_F(SectorSourceTest, MagicMakesACompressedSource) {
  // Only the four full bytes count: a shorter or empty file still opens, as a raw image.
  struct Case {
    Bytes bytes;
    bool compressed;
  } cases[] = {
      {Bytes{'E', 'K', 'O', 'T', 0, 0}, true},
      {Bytes{'E', 'K', 'O'}, false},
      {Bytes{'E', 'K', 'O', 'X'}, false},
      {Bytes{}, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case needs its own file name, since opening the path already current would change
    // nothing.
    std::string path = write("m" + std::to_string(n++) + ".img", c.bytes);
    ASSERT_EQ(open_source(SourceKind::file, path.c_str()), 0);
    EXPECT_EQ(current_source().compressed, c.compressed) << path;
  }
}

TEST_F(SectorSourceTest, DevicePathsThreeAndZeroThreeAreSeparateSources) {
  disc_builder::DiscImage disc;
  disc.append_file("DATA", Bytes(kSector, 0x5A));
  std::string path = dir_.path() + "/disc.img";
  ASSERT_EQ(disc.write(path), 0);
  use_drive("3", path);
  ASSERT_EQ(query_cd_drive(), 3);
  ASSERT_EQ(open_source(SourceKind::device, "3"), 0);
  EXPECT_EQ(current_source().drive, 3);
  uint32_t before = source_read_count();
  // "03" is drive 3 again but has its own id, so the volume table cached under "3" does not serve
  // it.
  ASSERT_EQ(open_source(SourceKind::device, "03"), 0);  // the volume table is read again
  EXPECT_EQ(source_read_count() - before, 1u);
  // Back at "3", the table is still cached under the first id and the count stays at 1.
  ASSERT_EQ(open_source(SourceKind::device, "3"), 0);
  EXPECT_EQ(source_read_count() - before, 1u);
}

TEST_F(SectorSourceTest, DeviceWithoutVolumeTableFailsAfterThreeAttempts) {
  std::string path = write_counting_image("plain.img", 200);
  use_drive("4", path);
  uint32_t before = source_read_count();
  // The sector can be read but holds no volume table, hence -1 rather than kReadFailed.
  EXPECT_EQ(open_source(SourceKind::device, "4"), -1);
  // The first attempt reads the sector; the other two are served by the cache.
  EXPECT_EQ(source_read_count() - before, 1u);
  EXPECT_EQ(open_source(SourceKind::device, "5"), kReadFailed);  // no such drive: its reads fail
}

TEST_F(SectorSourceTest, NoDriveWhenTheListIsEmpty) {
  setenv("KOT_DRIVES", "", 1);
  reset_drives();
  EXPECT_EQ(query_cd_drive(), -1);
  // No entry is usable: "zz" is not hexadecimal, two entries lack both number and path, and "7"
  // has no path.
  setenv("KOT_DRIVES", "zz=/x;;=;7", 1);
  reset_drives();
  EXPECT_EQ(query_cd_drive(), -1);
  setenv("KOT_DRIVES", "zz=/x;a=/dev/null", 1);
  reset_drives();
  // The bad first entry is skipped, and "a" is read as hexadecimal 10.
  EXPECT_EQ(query_cd_drive(), 0xA);
}

TEST_F(SectorSourceTest, MemorySourceReadsLikeTheImageFileOfItsBytes) {
  // The same bytes behind the same zero sectors, written as an image file padded to a whole
  // sector: every sector reads alike, and the first past the bytes fails alike.
  struct Case {
    size_t size;
    uint32_t leading;
  } cases[] = {{0, 0}, {1, 0}, {kSector, 0}, {kSector + 5, 0}, {3 * kSector, 2}, {100, 113}};
  int n = 0;
  for (const Case& c : cases) {
    Bytes bytes(c.size);
    // i * 7 alone repeats every 2048 bytes, as 7 * 2048 is a multiple of 256; adding the sector
    // number makes the sectors differ.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / kSector);
    Bytes padded(static_cast<size_t>(c.leading) * kSector, 0);
    padded.insert(padded.end(), bytes.begin(), bytes.end());
    // Rounds up to whole sectors: 2053 bytes become 4096, and 0 stays 0.
    padded.resize((padded.size() + kSector - 1) / kSector * kSector, 0);
    std::string path = write("p" + std::to_string(n++) + ".img", padded);
    uint32_t sectors = static_cast<uint32_t>(padded.size() / kSector);
    uint8_t from_memory[kSectorSize];
    // The bound is inclusive so that the last round reads the first sector past the end.
    for (uint32_t s = 0; s <= sectors; ++s) {
      // Only one source is current at a time, so both are opened anew for each sector.
      ASSERT_EQ(open_source(SourceKind::file, path.c_str()), 0);
      testing::internal::CaptureStderr();
      int file_result = read_sectors(s, 1, buffer_);
      std::string file_err = testing::internal::GetCapturedStderr();
      ASSERT_EQ(open_memory_source(bytes.data(), bytes.size(), c.leading), 0);
      EXPECT_EQ(current_source().kind, SourceKind::memory);
      testing::internal::CaptureStderr();
      EXPECT_EQ(read_sectors(s, 1, from_memory), file_result) << c.size << " sector " << s;
      EXPECT_EQ(testing::internal::GetCapturedStderr(), file_err);
      if (file_result == 0) {
        EXPECT_EQ(memcmp(from_memory, buffer_, kSectorSize), 0) << c.size << " sector " << s;
      }
    }
  }
}

TEST_F(SectorSourceTest, EveryMemoryOpeningIsANewSource) {
  Bytes first(kSector, 1), second(kSector, 2);
  ASSERT_EQ(open_memory_source(first.data(), first.size(), 0), 0);
  ASSERT_EQ(read_cached_sectors(0, 1, buffer_), 0);
  EXPECT_EQ(buffer_[0], 1);
  first[0] = 9;  // the source holds its own copy
  // read_sectors goes past the cache, so the 1 comes from the source's own bytes and not from a
  // cached slot.
  ASSERT_EQ(read_sectors(0, 1, buffer_), 0);
  EXPECT_EQ(buffer_[0], 1);
  ASSERT_EQ(open_memory_source(second.data(), second.size(), 0), 0);
  // Sector 0 of the first opening is still cached, but under another id.
  ASSERT_EQ(read_cached_sectors(0, 1, buffer_), 0);
  EXPECT_EQ(buffer_[0], 2);

  // A file opened afterwards is read from the file, and disc_file is the whole source again.
  std::string path = write_counting_image("a.img", 4, 50);
  disc_file.first = 7;
  ASSERT_EQ(open_source(SourceKind::file, path.c_str()), 0);
  EXPECT_EQ(disc_file.first, 0u);
  ASSERT_EQ(read_cached_sectors(0, 1, buffer_), 0);
  EXPECT_EQ(buffer_[0], 50);
}

}  // namespace
