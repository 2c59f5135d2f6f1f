/*
 * Checks the compressed image reader and writer against images put together by hand from the table
 * layout, so the two cannot hide a shared mistake by agreeing with each other. Most tests build
 * sectors, turn them into file bytes with image_of, open the file as the current source and
 * compare what is read or written byte for byte. The reader keeps one table group and one record
 * window for the whole process, so a file must be opened through open_file, which starts from a
 * clean state, before its sectors are read. The last tests run the whole program on a raw image, a
 * packed one and a drive, and compare the output.
 */
#include "disc/compressed_image.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/settings.h"
#include "disc/compressed_writer.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "disc/source_test_fixture.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/index_tree_writer.h"
#include "disc_builder/sample_disc.h"
#include "platform/drives.h"
#include "run_kot.h"
#include "temp_dir.h"

namespace {

using disc_builder::Bytes;
using disc_builder::kSector;
using Sector = std::optional<Bytes>;  // none: left out

// The buffer starts at the longest size a record can have, because the length is known only once
// compress_sector returns it; the unused tail is then cut off so that records can lie back to
// back.
Bytes record_of(const Bytes& sector) {
  Bytes out(kMaxRecordSize);
  out.resize(static_cast<size_t>(compress_sector(sector.data(), kSector, out.data())));
  return out;
}

// Overwrites four bytes that must already exist, low byte first: 1204 (0x04B4) is stored as B4 04
// 00 00.
void put_le32(Bytes& bytes, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) bytes[at + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
}

// The image file put together by hand: magic, table, records back to back.
Bytes image_of(const std::vector<Sector>& sectors) {
  Bytes out = {'E', 'K', 'O', 'T'};
  // The whole table is reserved first, filled with zeros, so a left-out sector needs no further
  // work: its entry is already 0. With three sectors the table ends at 4 + 12 = 16, which is also
  // the offset of the first record.
  out.resize(4 + 4 * sectors.size());
  for (size_t i = 0; i < sectors.size(); ++i) {
    if (!sectors[i]) continue;
    // The entry must be set before the record is appended, while the size of the file so far is
    // still the offset at which that record will begin.
    put_le32(out, 4 + 4 * i, static_cast<uint32_t>(out.size()));
    disc_builder::append(out, record_of(*sectors[i]));
  }
  return out;
}

// Sector s of a recognisable dictionary: its number written into Shift-JIS-like text.
Bytes numbered_sector(uint32_t s) {
  Bytes out;
  char text[64];
  while (out.size() < kSector) {
    // The text holds the current length as well as the sector number, so no two repeats are alike
    // and a piece decoded to the wrong place shows up in a comparison.
    int n = snprintf(text, sizeof text, "\x82\xa0 sector %u \x88\xd3\x96\xa1 %u; ", s,
                     static_cast<unsigned>(out.size()));
    // The last repeat is cut off wherever the sector is full, so the result is exactly kSector
    // bytes long.
    for (int k = 0; k < n && out.size() < kSector; ++k) out.push_back(static_cast<uint8_t>(text[k]));
  }
  return out;
}

// Sector counts from 0, as in the image table, and must lie wholly inside bytes; the iterators are
// not checked.
Bytes slice(const Bytes& bytes, size_t sector) {
  return Bytes(bytes.begin() + static_cast<long>(sector * kSector),
               bytes.begin() + static_cast<long>((sector + 1) * kSector));
}

// A dictionary of the given number of sectors: an index table of no entry, then numbered
// sectors.
Bytes numbered_dictionary(uint32_t sectors) {
  Bytes raw = disc_builder::Dictionary().bytes();
  // Counting starts at 1 because the empty dictionary already supplies sector 0, its index table.
  for (uint32_t s = 1; s < sectors; ++s) disc_builder::append(raw, numbered_sector(s));
  return raw;
}

// The image of raw with every sector copied.
Bytes image_copying_all_of(const Bytes& raw) {
  std::vector<Sector> sectors;
  // The division drops an incomplete last sector, so raw should be a whole number of sectors long.
  for (size_t s = 0; s < raw.size() / kSector; ++s) sectors.push_back(Sector(slice(raw, s)));
  return image_of(sectors);
}

// Gives the tests one way to open, read and write images while catching what is printed. The
// reader takes its file descriptor from the current source, so read works on whichever file
// open_file opened last.
class CompressedImageTest : public disc_testing::SourceTest {
 protected:
  // Opens path as the current file source from a clean state.
  void open_file(const std::string& path) {
    // Tests reuse file names and rewrite the files, so nothing held from an earlier file may
    // survive; the source is opened only after all three calls.
    reset_sector_source_state();
    reset_disc_file_state();
    init_sector_cache();
    ASSERT_EQ(open_source(SourceKind::file, path.c_str()), 0);
  }

  // Reads a sector straight from the compressed reader; stderr is returned in *err.
  int read(uint32_t sector, Bytes* out, std::string* err = nullptr) {
    // Zeros replace the bytes of an earlier read, so a call that succeeded without filling the
    // buffer could not pass on old contents.
    out->assign(kSector, 0);
    testing::internal::CaptureStderr();
    // Calls the reader directly, passing by the sector source and its cache, so each call here
    // really reaches the group and window logic.
    int r = read_compressed_sector(current_source().image_fd, sector, out->data());
    std::string text = testing::internal::GetCapturedStderr();
    if (err) *err = text;
    return r;
  }

  // Runs the writer; its progress lines are returned in *progress.
  int write_image(const std::string& path, std::string* progress = nullptr, bool omit = true) {
    // With omit true the writer consults the index table to find the areas to leave out, so an
    // empty source fails; with false such a source gives an image of the magic alone.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int r = write_compressed_image(omit, path.c_str(), &last_error_);
    std::string out = testing::internal::GetCapturedStdout();
    // Both captures are ended on every call, even when the caller does not ask for the progress
    // text; a capture left open would make the next one fail.
    last_err_ = testing::internal::GetCapturedStderr();
    if (progress) *progress = out;
    return r;
  }

  // What the last write_image call printed on stderr; tests also show it when a write that should
  // succeed fails.
  std::string last_err_;
  int last_error_ = 0;  // the reason the writer gave
};

// A dictionary of four sectors: the index table, zeros, a picture area (0xD5, left out) and an
// area with identifier 0xE1 (copied).
disc_builder::Dictionary small_dictionary() {
  disc_builder::Dictionary d;
  d.add_indexed_area(0x00, Bytes(kSector, 0));
  // The index table is image sector 0, so the areas are image sectors 1, 2 and 3, and this one is
  // the entry that stays 0.
  d.add_indexed_area(0xD5, numbered_sector(3));
  d.add_indexed_area(0xE1, Bytes(kSector, 0));
  return d;
}

TEST_F(CompressedImageTest, ReadsEverySectorOfAHandMadeImage) {
  std::vector<Sector> sectors;
  // Leaves out sectors 3, 10, 17 and so on, so gaps occur in both table groups. The table ends at
  // 4 + 4 * 300 = 1204, inside the second group, whose place in the file therefore also holds
  // record bytes.
  for (uint32_t s = 0; s < 300; ++s) sectors.push_back(s % 7 == 3 ? Sector() : Sector(numbered_sector(s)));
  open_file(write("hand.ekot", image_of(sectors)));
  ASSERT_TRUE(current_source().compressed);
  Bytes got;
  for (uint32_t s = 0; s < 300; ++s) {
    SCOPED_TRACE(s);
    std::string err;
    if (sectors[s]) {
      ASSERT_EQ(read(s, &got, &err), 0) << err;
      EXPECT_EQ(got, *sectors[s]);
    } else {
      EXPECT_EQ(read(s, &got, &err), -1);
      EXPECT_EQ(err, "kot: sector not in the compressed image\n");
    }
  }
  // Sequential reading loads each group once: 0-255, then 256-299.
  EXPECT_EQ(offset_table_read_count(), 2u);
}

TEST_F(CompressedImageTest, OffsetGroupIsKeptUntilAnotherGroupOrSourceChange) {
  std::vector<Sector> sectors;
  for (uint32_t s = 0; s < 260; ++s) sectors.push_back(s == 10 ? Sector() : Sector(numbered_sector(s)));
  open_file(write("groups.ekot", image_of(sectors)));
  Bytes got;
  // The count runs on for the life of the process and reset_offset_group does not clear it, so the
  // checks below use differences from this value.
  uint32_t before = offset_table_read_count();
  // 255 is the last entry of group 0 (255 >> 8 is 0) and 256 the first of group 1, so these reads
  // test both sides of the border.
  ASSERT_EQ(read(255, &got), 0);
  EXPECT_EQ(got, *sectors[255]);
  EXPECT_EQ(read(10, &got), -1);  // left out, same group: no table read
  EXPECT_EQ(read(0, &got), 0);
  EXPECT_EQ(offset_table_read_count(), before + 1);
  ASSERT_EQ(read(256, &got), 0);
  EXPECT_EQ(got, *sectors[256]);
  EXPECT_EQ(offset_table_read_count(), before + 2);
  reset_offset_group();
  // Sector 257 is in group 1, which was in memory until the reset, so the extra table read comes
  // from the reset alone. Finding the end of the table again also reads the file but is not
  // counted.
  ASSERT_EQ(read(257, &got), 0);
  EXPECT_EQ(offset_table_read_count(), before + 3);
}

TEST_F(CompressedImageTest, SectorsBeyondASmallTableAreAbsent) {
  // Two sectors: the table holds 8 bytes and the file far less than a whole group.
  std::vector<Sector> sectors = {Sector(Bytes(kSector, 0)), Sector(numbered_sector(1))};
  open_file(write("small.ekot", image_of(sectors)));
  Bytes got;
  ASSERT_EQ(read(1, &got), 0);
  EXPECT_EQ(got, *sectors[1]);
  // Reading backwards: the window now begins at sector 1's record, and sector 0's record at offset
  // 12 lies before it, so the window has to be filled again.
  ASSERT_EQ(read(0, &got), 0);
  EXPECT_EQ(got, Bytes(kSector, 0));
  std::string err;
  EXPECT_EQ(read(256, &got, &err), -1);  // a group past the end of the file
  EXPECT_EQ(err, "kot: sector not in the compressed image\n");
  // The highest sector number falls in group 0xFFFFFF, which would begin at byte 4 + 1024 *
  // 16777215 = 17179868164. That does not fit in 32 bits; a wrapped position would land back
  // inside the file and could turn up false entries.
  EXPECT_EQ(read(0xFFFFFFFFu, &got, &err), -1);
}

TEST_F(CompressedImageTest, RecordBytesAfterTheTableAreNoEntries) {
  // Three sectors of text: the rest of group 0's place in the file holds record bytes, which
  // must never be taken for offsets.
  std::vector<Sector> sectors = {Sector(numbered_sector(0)), Sector(numbered_sector(1)),
                                 Sector(numbered_sector(2))};
  open_file(write("three.ekot", image_of(sectors)));
  Bytes got;
  // The table ends at byte 16. Entry 3 would take bytes 16 to 19, the start of sector 0's record,
  // so it has to count as 0, and so do the entries after it up to 255.
  for (uint32_t s = 3; s < 256; ++s) {
    std::string err;
    EXPECT_EQ(read(s, &got, &err), -1);
    EXPECT_EQ(err, "kot: sector not in the compressed image\n") << s;
  }
  ASSERT_EQ(read(2, &got), 0);
  EXPECT_EQ(got, *sectors[2]);
}

TEST_F(CompressedImageTest, TableEndsAtTheFirstRecordWhenSectorZeroIsLeftOut) {
  // The table ends at sector 1's record; the record bytes after it are no entries.
  std::vector<Sector> sectors = {Sector(), Sector(numbered_sector(1)), Sector(numbered_sector(2))};
  open_file(write("first-out.ekot", image_of(sectors)));
  Bytes got;
  std::string err;
  EXPECT_EQ(read(0, &got, &err), -1);
  EXPECT_EQ(err, "kot: sector not in the compressed image\n");
  // Entry 0 is skipped because it is 0 and entry 1 holds 16, which gives the table end. Taking
  // entry 0 itself as the end would leave it at 0 and lose the limit.
  for (uint32_t s = 3; s < 256; ++s) {
    EXPECT_EQ(read(s, &got, &err), -1);
    EXPECT_EQ(err, "kot: sector not in the compressed image\n") << s;
  }
  ASSERT_EQ(read(2, &got), 0);
  EXPECT_EQ(got, *sectors[2]);

  // Every sector left out: the table is the whole file.
  open_file(write("all-out.ekot", image_of({Sector(), Sector()})));
  // The file is 12 bytes long with no entry that names a record, so the search runs out of file
  // and takes 12 as the table end. Both entries are then valid and 0, which is an absent sector,
  // not damage.
  EXPECT_EQ(read(1, &got, &err), -1);
  EXPECT_EQ(err, "kot: sector not in the compressed image\n");
}

TEST_F(CompressedImageTest, EntriesThatPointIntoTheTableAreDamage) {
  // The cases reach different checks with a table that ends at 16. Entry 2 set to 8 passes the
  // search for the end, since entry 0 is intact, and fails when its own sector is read. Entry 0
  // set to 4 does not lie past its own four bytes, and 18 is not a multiple of 4, so the search
  // itself fails and even the intact sector 1 cannot be read.
  struct Case {
    const char* what;
    size_t entry;     // which entry is changed
    uint32_t value;   // to this offset
    uint32_t sector;  // the sector read
  } cases[] = {
      {"a later entry into the table", 2, 8, 2},
      {"the first entry at itself", 0, 4, 1},
      {"the first entry not on a whole entry", 0, 18, 1},
  };
  std::vector<Sector> sectors = {Sector(numbered_sector(0)), Sector(numbered_sector(1)),
                                 Sector(numbered_sector(2))};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes image = image_of(sectors);
    put_le32(image, 4 + 4 * c.entry, c.value);
    open_file(write("into.ekot", image));
    Bytes got;
    std::string err;
    EXPECT_EQ(read(c.sector, &got, &err), -1);
    EXPECT_EQ(err, "kot: damaged offset table in compressed image\n");
  }
}

TEST_F(CompressedImageTest, TruncatedOrDamagedImagesNeverReadOutOfBounds) {
  std::vector<Sector> sectors = {Sector(numbered_sector(0)), Sector(Bytes(kSector, 0)), Sector(),
                                 Sector(numbered_sector(3))};
  Bytes whole = image_of(sectors);
  Bytes got;
  // The shortest file keeps the four bytes of the magic, so it is still opened as a compressed
  // image. Cut to 8 bytes, it has one entry that names offset 20, where there is nothing to read.
  for (size_t cut = 4; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    open_file(write("cut.ekot", Bytes(whole.begin(), whole.begin() + static_cast<long>(cut))));
    for (uint32_t s = 0; s < 5; ++s) {
      std::string err;
      // A cut image may still deliver the sectors whose records are complete, but then they must
      // be right. Sector 4 has no entry and must not succeed at any length.
      if (read(s, &got, &err) == 0) {
        ASSERT_LT(s, sectors.size());
        EXPECT_EQ(got, *sectors[s]);
      } else {
        EXPECT_EQ(err.rfind("kot: ", 0), 0u);
      }
    }
  }
  std::string err;
  // Sector 3 has the last record in the file, so dropping one byte cuts exactly that record short.
  open_file(write("cut.ekot", Bytes(whole.begin(), whole.end() - 1)));
  EXPECT_EQ(read(3, &got, &err), -1);
  EXPECT_EQ(err, "kot: unexpected end of image file\n");
  for (size_t at = 4; at < whole.size(); ++at) {
    Bytes damaged = whole;
    // XOR with a value other than 0 changes the byte whatever it was. The loop covers the table as
    // well as the records.
    damaged[at] ^= 0xA5;
    open_file(write("damaged.ekot", damaged));
    // The results are not compared, because a changed byte may still decode to a full sector of
    // other contents; the reads only have to come to an end without a crash.
    for (uint32_t s = 0; s < 5; ++s) read(s, &got);
  }
  Bytes bad_reference = whole;
  // The first item of sector 0's record made a reference to position 0 (nothing produced yet).
  size_t record = 20;
  // 20 is 4 + 4 * 4, the end of the table and so the first byte of sector 0's record. More bytes
  // follow it, so the reader must report damage and not an early end of the file.
  bad_reference[record] = 0x00;
  open_file(write("bad.ekot", bad_reference));
  EXPECT_EQ(read(0, &got, &err), -1);
  EXPECT_EQ(err, "kot: damaged sector record in the compressed image\n");
}

TEST_F(CompressedImageTest, ReadThroughTheSectorSource) {
  std::vector<Sector> sectors = {Sector(numbered_sector(0)), Sector(), Sector(numbered_sector(2))};
  open_file(write("source.ekot", image_of(sectors)));
  Bytes got(kSector);
  // Dictionary sectors count from 1, so sector 3 is image sector 2.
  ASSERT_EQ(read_dictionary_sector(3), 0);
  EXPECT_EQ(Bytes(sector_buffer, sector_buffer + kSector), *sectors[2]);
  testing::internal::CaptureStderr();
  // This call counts from 0: sector 1 is the one left out, and the reader's message must come
  // through the cache unchanged.
  EXPECT_EQ(read_cached_sectors(1, 1, got.data()), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "kot: sector not in the compressed image\n");
}

TEST_F(CompressedImageTest, WriterMatchesTheHandMadeImage) {
  disc_builder::Dictionary d = small_dictionary();
  Bytes raw = d.bytes();
  ASSERT_EQ(raw.size(), 4 * kSector);
  open_file(write("small.img", raw));
  std::string out = dir_.path() + "/small.ekot";
  std::string progress;
  ASSERT_EQ(write_image(out, &progress), 0) << last_err_;
  Bytes expected =
      image_of({Sector(slice(raw, 0)), Sector(Bytes(kSector, 0)), Sector(), Sector(Bytes(kSector, 0))});
  EXPECT_EQ(testing_support::read_file(out), std::string(expected.begin(), expected.end()));
  char last[64];
  // The figure in brackets is the file size divided by 20 and then by the number of sectors,
  // rounding down each time: 1000 bytes from 4 sectors would give 50 and then 12. An image as
  // large as its 8192 source bytes would show 102, so the figure can pass 100.
  snprintf(last, sizeof last, "compress 100%%(%3d%%)\n", static_cast<int>(expected.size() / 20 / 4));
  // The spelling is the program's own output and must stay as it is here. The sizes are those of
  // the source: four sectors of 2048 bytes less the one left out.
  EXPECT_EQ(progress, "Dictonary Size 8192 - 2048 = 6144 Byte\ncompress   0%\r" + std::string(last));
  EXPECT_EQ(last_err_, "");

  // Read back as a source: the left-out sector fails, the others are the raw sectors.
  open_file(out);
  Bytes got;
  for (uint32_t s : {0u, 1u, 3u}) {
    ASSERT_EQ(read(s, &got), 0);
    EXPECT_EQ(got, slice(raw, s));
  }
  EXPECT_EQ(read(2, &got), -1);
}

TEST_F(CompressedImageTest, WriterGroupsTheTableAndReportsProgress) {
  Bytes raw = numbered_dictionary(300);
  open_file(write("big.img", raw));
  std::string out = dir_.path() + "/big.ekot";
  std::string progress;
  ASSERT_EQ(write_image(out, &progress), 0) << last_err_;
  Bytes expected = image_copying_all_of(raw);
  std::string written = testing_support::read_file(out);
  ASSERT_EQ(written, std::string(expected.begin(), expected.end()));
  // The first record follows a table of 300 entries: 4 + 4 * 300 = 1204. Two bytes are enough to
  // hold that.
  EXPECT_EQ(static_cast<uint8_t>(written[4]) | (static_cast<uint8_t>(written[5]) << 8), 1204);

  // D after 256 records, from the hand-made image: the offset of record 256.
  uint32_t d256 = 0;
  // Entry 256 lies at byte 1028. Its value is the size of the file once the first 256 records are
  // in it, which is what the progress line for the first group is worked out from.
  for (int k = 0; k < 4; ++k)
    d256 |= static_cast<uint32_t>(expected[4 + 4 * 256 + static_cast<size_t>(k)]) << (8 * k);
  char first[64], last[64];
  // A line appears after each full group: 256 of 300 sectors is 85 percent, rounded down. The 44
  // sectors of the last group get only the final line.
  snprintf(first, sizeof first, "compress  85%%(%3d%%)\r", static_cast<int>(d256 / 20 / 256));
  snprintf(last, sizeof last, "compress 100%%(%3d%%)\n", static_cast<int>(expected.size() / 20 / 300));
  EXPECT_EQ(progress, "Dictonary Size 614400 - 0 = 614400 Byte\ncompress   0%\r" + std::string(first) + last);
}

TEST_F(CompressedImageTest, WholeGroupIsWrittenOnceAndStillEndsWithTheFinalLine) {
  Bytes raw = numbered_dictionary(256);
  open_file(write("256.img", raw));
  std::string out = dir_.path() + "/256.ekot";
  std::string progress;
  ASSERT_EQ(write_image(out, &progress), 0) << last_err_;
  Bytes expected = image_copying_all_of(raw);
  EXPECT_EQ(testing_support::read_file(out), std::string(expected.begin(), expected.end()));
  char line[64];
  snprintf(line, sizeof line, "compress 100%%(%3d%%)", static_cast<int>(expected.size() / 20 / 256));
  // The only group is full, so its own line already says 100 percent and ends with a carriage
  // return; the final line then repeats the same text with a newline.
  EXPECT_EQ(progress, "Dictonary Size 524288 - 0 = 524288 Byte\ncompress   0%\r" + std::string(line) + "\r" +
                          line + "\n");
}

TEST_F(CompressedImageTest, CompressedSourceIsCountedByItsTable) {
  disc_builder::Dictionary d = small_dictionary();
  open_file(write("small.img", d.bytes()));
  std::string first = dir_.path() + "/first.ekot";
  ASSERT_EQ(write_image(first), 0);
  open_file(first);
  std::string second = dir_.path() + "/second.ekot";
  std::string progress;
  ASSERT_EQ(write_image(second, &progress), 0) << last_err_;
  EXPECT_EQ(testing_support::read_file(second), testing_support::read_file(first));
  // The compressed source is smaller than 8192 bytes, so this size can only come from its four
  // table entries. Its left-out sector must be left out again, since it cannot be read.
  EXPECT_EQ(progress.substr(0, progress.find('\n')), "Dictonary Size 8192 - 2048 = 6144 Byte");

  const Bytes damaged[] = {
      {'E', 'K', 'O', 'T', 6, 0, 0, 0, 0, 0, 0, 0},  // a record inside the table's own entries
      {'E', 'K', 'O', 'T', 0, 0},                    // no whole entry
  };
  for (const Bytes& bytes : damaged) {
    open_file(write("damaged.ekot", bytes));
    EXPECT_EQ(write_image(dir_.path() + "/third.ekot", nullptr, false), -1);
    // In the first image the entry at byte 4 holds 6, less than the 8 where that entry ends. In
    // the second, the two bytes after the magic are no whole entry.
    EXPECT_EQ(last_err_, "kot: damaged offset table in compressed image\n");
  }
}

TEST_F(CompressedImageTest, WriterFailures) {
  open_file(write("small.img", small_dictionary().bytes()));
  EXPECT_EQ(write_image(dir_.path() + "/no/such/folder/out.ekot"), -1);
  EXPECT_EQ(write_image("/dev/full"), -1);  // the full disk shows at a seek or at the close

  // A raw image whose last sector is cut short: the copy fails at that sector.
  Bytes raw = small_dictionary().bytes();
  // Leaves 8092 bytes: three whole sectors and 1948 bytes of a fourth. The writer has to count the
  // partial sector and fail on it instead of quietly writing an image of three.
  raw.resize(raw.size() - 100);
  open_file(write("short.img", raw));
  EXPECT_EQ(write_image(dir_.path() + "/short.ekot"), -1);
  EXPECT_EQ(last_err_, "kot: unexpected end of image file\n");

  // The source itself as the output: refused before it is truncated.
  std::string source = write("self.img", small_dictionary().bytes());
  open_file(source);
  EXPECT_EQ(write_image(source), -1);
  EXPECT_EQ(last_err_, "kot: the image being read cannot be its own output\n");
  // A writer that emptied its output before noticing would have destroyed its source, so the size
  // is checked as well as the message.
  EXPECT_EQ(testing_support::read_file(source).size(), 4 * kSector);

  // Nor the disc image behind the drive.
  disc_builder::DiscImage disc;
  int label = disc.append_file("DICT", small_dictionary().bytes());
  std::string disc_path = write("self-disc.img", disc.image());
  use_drive("3", disc_path);
  ASSERT_EQ(open_source(SourceKind::device, "3"), 0);
  // Selects the dictionary file on the disc by the label number that append_file returned. The
  // output path below names the disc image and not the dictionary, so the check must look at the
  // file behind the drive.
  ASSERT_EQ(read_file_label(static_cast<uint32_t>(label)), 0);
  EXPECT_EQ(write_image(disc_path), -1);
  EXPECT_EQ(last_err_, "kot: the image being read cannot be its own output\n");
  EXPECT_EQ(testing_support::read_file(disc_path).size(), disc.image().size());

  // No index table to read.
  open_file(write("empty.img", Bytes()));
  EXPECT_EQ(write_image(dir_.path() + "/empty.ekot"), -1);
}

// Whatever stops the writer, an existing file at the path is as it was and no temporary file
// stays beside it; a whole image replaces the old one with its permissions, also through a link.
TEST_F(CompressedImageTest, FailedWritesLeaveTheOldFile) {
  std::string source = write("small.img", small_dictionary().bytes());
  Bytes short_raw = small_dictionary().bytes();
  short_raw.resize(short_raw.size() - 100);
  std::string short_source = write("short.img", short_raw);
  std::string out = write("out.ekot", Bytes(5000, 'o'));
  std::string old_text = testing_support::read_file(out);
  // The -A option also counts names that begin with a dot, so a hidden temporary file would be
  // noticed.
  std::string folder_of = "ls -A '" + dir_.path() + "' | wc -l";
  std::string names = testing_support::command_output(folder_of);

  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // A write past the file size limit raises SIGXFSZ, which ends the process by default; when it is
  // ignored, the write fails with EFBIG and the writer can report it.
  void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  struct Case {
    const char* name;
    std::string source;
    rlim_t file_size_limit;  // 0: none
    mode_t mode;
    // The error number the writer must hand back; 0 when the cause is not a system error, as with
    // a source that ends early.
    int error;
  } cases[] = {
      {"full disk", source, 100, 0644, EFBIG},
      {"source read fails", short_source, 0, 0644, 0},
      {"read-only file", source, 0, 0444, EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open_file(c.source);
    // Replacing a file by renaming needs write permission on the folder only, so the EACCES case
    // passes only if the writer also respects the mode of the old file itself.
    ASSERT_EQ(chmod(out.c_str(), c.mode), 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    if (c.file_size_limit) small.rlim_cur = c.file_size_limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int result = write_image(out);
    // Restored before anything is checked, since the limit holds for the whole process and would
    // also stop the test's own files from being written.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(last_error_, c.error);
    EXPECT_EQ(testing_support::read_file(out), old_text);
    EXPECT_EQ(testing_support::command_output(folder_of), names);
  }
  signal(SIGXFSZ, old_handler);

  // The last case left the file at 0444. This mode makes it writable again and is unusual enough
  // to show that it was carried over and not set by default.
  ASSERT_EQ(chmod(out.c_str(), 0640), 0);
  std::string link = dir_.path() + "/link.ekot";
  // The target is relative, so it is resolved from the link's own folder; the writer has to follow
  // it to replace out.ekot.
  ASSERT_EQ(symlink("out.ekot", link.c_str()), 0);
  open_file(source);
  ASSERT_EQ(write_image(link), 0) << last_err_;
  struct stat st;
  // lstat looks at the link itself, which must still be a link; stat further down follows it to
  // the replaced file.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(testing_support::read_file(out).substr(0, 4), "EKOT");
}

TEST_F(CompressedImageTest, EmptySourceWithoutLeftOutAreas) {
  open_file(write("empty.img", Bytes()));
  std::string out = dir_.path() + "/empty.ekot";
  std::string progress;
  ASSERT_EQ(write_image(out, &progress, false), 0);
  EXPECT_EQ(testing_support::read_file(out), "EKOT");
  // With no sectors there is nothing to divide by, so both percentages must come out as 0. The
  // four bytes of the magic are the whole file.
  EXPECT_EQ(progress, "Dictonary Size 0 - 0 = 0 Byte\ncompress   0%\rcompress   0%(  0%)\n");
}

TEST_F(CompressedImageTest, LeftOutRangesComeFromPictureAndColourIds) {
  // The values sit on both sides of each border: identifiers 0xD0 to 0xE0 inclusive are left out,
  // while 0xCF just below and 0xE1 just above are copied.
  struct Case {
    uint8_t id;
    bool left_out;
  } cases[] = {{0xCF, false}, {0xD0, true}, {0xD5, true}, {0xDF, true}, {0xE0, true}, {0xE1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    disc_builder::Dictionary d;
    d.add_indexed_area(c.id, numbered_sector(2));
    Bytes raw = d.bytes();
    open_file(write("ids.img", raw));
    std::string out = dir_.path() + "/ids.ekot";
    ASSERT_EQ(write_image(out), 0);
    Bytes expected = image_of({Sector(slice(raw, 0)), c.left_out ? Sector() : Sector(slice(raw, 1))});
    EXPECT_EQ(testing_support::read_file(out), std::string(expected.begin(), expected.end()));
  }
}

TEST_F(CompressedImageTest, IndexTableCountPastTheSectorStopsAtItsLastEntry) {
  // A count of 65535 entries: only entries 1 .. 127 lie inside the sector; the last of them
  // names a picture area at dictionary sector 2.
  Bytes raw(3 * kSector, 0);
  raw[0] = 0xFF;
  raw[1] = 0xFF;
  // Entries are 16 bytes and the count takes the first 16, so a sector of 2048 has room for
  // entries 1 to 127. Entry 127 fills bytes 2032 to 2047; a writer that trusted the count would go
  // on past the sector.
  const size_t last = 16 * 127;
  raw[last] = 0xD0;
  // Numbers on the disc are big-endian, so the low byte is the last one of its field. Start sector
  // 2 counts from 1 and is image sector 1.
  raw[last + 5] = 2;  // start sector 2
  raw[last + 9] = 1;  // one sector
  // Fills image sector 1 with ones and sector 2 with twos, so leaving out the wrong one changes
  // the result.
  for (size_t i = kSector; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i / kSector);
  open_file(write("count.img", raw));
  std::string progress;
  ASSERT_EQ(write_image(dir_.path() + "/count.ekot", &progress), 0) << last_err_;
  EXPECT_EQ(progress.substr(0, progress.find('\n')), "Dictonary Size 6144 - 2048 = 4096 Byte");
  Bytes expected = image_of({Sector(slice(raw, 0)), Sector(), Sector(slice(raw, 2))});
  EXPECT_EQ(testing_support::read_file(dir_.path() + "/count.ekot"),
            std::string(expected.begin(), expected.end()));
}

TEST_F(CompressedImageTest, SeventeenthPictureAreaIsCopied) {
  disc_builder::Dictionary d;
  // The index table takes sector 0, so area k is image sector k + 1. The total is 18 sectors
  // (36864 bytes), of which 16 are left out (32768); the index table and the seventeenth area
  // remain.
  for (int k = 0; k < 17; ++k) d.add_indexed_area(0xD0, numbered_sector(static_cast<uint32_t>(k)));
  Bytes raw = d.bytes();
  open_file(write("many.img", raw));
  std::string progress;
  ASSERT_EQ(write_image(dir_.path() + "/many.ekot", &progress), 0);
  EXPECT_EQ(progress.substr(0, progress.find('\n')), "Dictonary Size 36864 - 32768 = 4096 Byte");
  open_file(dir_.path() + "/many.ekot");
  Bytes got;
  EXPECT_EQ(read(16, &got), -1);
  ASSERT_EQ(read(17, &got), 0);
  EXPECT_EQ(got, slice(raw, 17));
}

TEST_F(CompressedImageTest, DeviceSourceCopiesTheDictionaryFile) {
  disc_builder::Dictionary d = small_dictionary();
  disc_builder::DiscImage disc;
  int label = disc.append_file("DICT", d.bytes());
  std::string disc_path = write("disc.img", disc.image());
  use_drive("3", disc_path);
  ASSERT_EQ(open_source(SourceKind::device, "3"), 0);
  ASSERT_EQ(read_file_label(static_cast<uint32_t>(label)), 0);
  std::string out = dir_.path() + "/device.ekot";
  std::string progress;
  ASSERT_EQ(write_image(out, &progress), 0) << last_err_;
  Bytes raw = d.bytes();
  // The expected image is built from the dictionary's bytes alone, so copying the rest of the disc
  // or starting at the wrong sector would show.
  Bytes expected = image_of({Sector(slice(raw, 0)), Sector(slice(raw, 1)), Sector(), Sector(slice(raw, 3))});
  EXPECT_EQ(testing_support::read_file(out), std::string(expected.begin(), expected.end()));
}

}  // namespace

namespace {

// A searchable dictionary of 300 body sectors (so the image table has two groups), an English
// index, a copyright notice and a picture area.
disc_builder::Bytes searchable_dictionary() {
  disc_builder::Dictionary d;
  // The area must be told its first sector before texts are added, because the positions they
  // return go into the index; no other area may be added to d before this one.
  disc_builder::BodyArea body(d.next_sector());
  std::vector<disc_builder::IndexRecord> records;
  for (int k = 0; k < 300; ++k) {
    std::string word = "word" + std::to_string(k);
    disc_builder::TextWriter text;
    text.heading(word).text("意味の説明 " + std::to_string(k)).line_end().text("例文です。").line_end().end();
    TextPosition at = body.add(text);
    records.push_back({word, at, at});
    // Each text gets a sector of its own, so word k is in image sector k + 1, after the index
    // table.
    body.next_sector();
  }
  // Words of letters only, at texts in both groups of the image table.
  records.push_back({"apple", records[255].text, records[255].text});
  records.push_back({"banana", records[10].text, records[10].text});
  records.push_back({"cherry", records[299].text, records[299].text});
  d.add_indexed_area(0x00, body.data());
  disc_builder::BodyArea copyright(d.next_sector());
  copyright.add(disc_builder::TextWriter().text("著作権表示").line_end().end());
  d.add_indexed_area(0x02, copyright.data());
  // The picture area lies before the index tree, so packing leaves a gap in the middle. Searches
  // of the packed image work only if later sectors keep their numbers.
  d.add_indexed_area(0xD0, Bytes(3 * kSector, 0x5A));
  disc_builder::IndexTreeOptions options;
  options.id = 0x92;
  disc_builder::add_index_tree(d, records, options);
  return d.bytes();
}

TEST(CompressedImageEndToEnd, ReadsLikeTheRawImage) {
  testing_support::TempDir dir;
  std::string raw = dir.path() + "/dict.img";
  std::string packed = dir.path() + "/dict.ekot";
  ASSERT_EQ(disc_builder::write_file(raw, searchable_dictionary()), 0);

  auto made = testing_support::run_kot({"-f", raw, "-W", packed});
  EXPECT_EQ(made.status, 1);  // -W always ends with status 1
  EXPECT_EQ(made.err, "");
  EXPECT_EQ(made.out.rfind("Dictonary Size ", 0), 0u) << made.out;
  EXPECT_NE(made.out.find("compress   0%\rcompress  "), std::string::npos) << made.out;

  const std::vector<std::vector<std::string>> runs = {
      {"-a"}, {"-C"}, {"word0"}, {"word255", "word256"}, {"apple"}, {"banana", "cherry"}, {"word3*"},
  };
  for (const auto& args : runs) {
    SCOPED_TRACE(args[0]);
    std::vector<std::string> on_raw = {"-f", raw}, on_packed = {"-f", packed};
    on_raw.insert(on_raw.end(), args.begin(), args.end());
    on_packed.insert(on_packed.end(), args.begin(), args.end());
    auto a = testing_support::run_kot(on_raw);
    // The run on the raw image is the reference: status, output and errors must all be the same.
    auto b = testing_support::run_kot(on_packed);
    EXPECT_EQ(b.status, a.status);
    EXPECT_EQ(b.out, a.out);
    EXPECT_EQ(b.err, a.err);
    // Two runs that both printed nothing would also be equal, so two of the commands have their
    // contents checked as well.
    if (args[0] == "-a") {
      EXPECT_EQ(std::count(b.out.begin(), b.out.end(), '\n'), 4) << b.out;
    }
    if (args[0] == "banana") {
      // The digits were written as plain ASCII but come out full-width. Text 10 belongs to banana
      // and text 299 to cherry, so both groups of the table were read in one run.
      EXPECT_NE(b.out.find(testing_support::sjis("意味の説明　１０")), std::string::npos) << b.out;
      EXPECT_NE(b.out.find(testing_support::sjis("意味の説明　２９９")), std::string::npos) << b.out;
    }
  }

  auto failed = testing_support::run_kot({"-f", raw, "-W", "/dev/full"});
  // The status is 1 after a successful write too, so only the error text tells the two apart.
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "kot: makkot error /dev/full\nkot: No space left on device\n");
}

}  // namespace

namespace {

// From a drive, the copy holds the selected dictionary's own sectors (last - first + 1 of its
// label), not the whole disc: the same file as from its raw image.
TEST(CompressedImageEndToEnd, DriveCopiesTheSelectedDictionaryOnly) {
  testing_support::TempDir dir;
  ASSERT_EQ(disc_builder::write_sample_disc(dir.path()), 0);
  // Makes the sample disc image drive 3 for the child process only.
  testing_support::Environment drive = {{"KOT_DRIVES", "3=" + dir.path() + "/disc.img"}};
  auto from_drive = testing_support::run_kot({"-D", "1", "-W", dir.path() + "/drive.ekot"}, "", drive);
  auto from_file =
      testing_support::run_kot({"-f", dir.path() + "/dictionary.img", "-W", dir.path() + "/file.ekot"});
  EXPECT_EQ(from_drive.status, 1);
  EXPECT_EQ(from_drive.err, "");
  // The dictionary's own size, which both runs must announce with nothing left out; the whole disc
  // would give another number.
  uint32_t size = static_cast<uint32_t>(testing_support::read_file(dir.path() + "/dictionary.img").size());
  std::string first_line =
      "Dictonary Size " + std::to_string(size) + " - 0 = " + std::to_string(size) + " Byte\n";
  EXPECT_EQ(from_drive.out.substr(0, first_line.size()), first_line);
  EXPECT_EQ(from_drive.out, from_file.out);
  EXPECT_EQ(testing_support::read_file(dir.path() + "/drive.ekot"),
            testing_support::read_file(dir.path() + "/file.ekot"));
}

}  // namespace
