/*
 * Checks the sector coder in both directions. Compressed records are compared byte for byte with
 * those of a plain second coder and with records built by hand, then decoded again and compared
 * with the input. The decoder also gets damaged, cut and random records, where the number of bytes
 * produced and the reader's position must stay within bounds. Inputs come from fixed seeds and
 * patterns, so a failure repeats on the next run.
 */
#include "disc/sector_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The buffer must hold the longest record, 2048 literals and 256 flag bytes, before it is cut to
// the size returned. A refused length returns 0 and so gives an empty vector.
Bytes compress(const Bytes& sector) {
  Bytes out(kMaxRecordSize);
  int n = compress_sector(sector.data(), static_cast<int>(sector.size()), out.data());
  out.resize(static_cast<size_t>(n));
  return out;
}

// The coder written the slow, literal way: byte-wise compares and a fresh chain table per
// sector. The fast coder must produce the very same records.
Bytes reference_compress(const Bytes& data) {
  int length = static_cast<int>(data.size());
  // These chains are keyed by match_hash with its 1024 values, coarser than the fast coder's own
  // hash. The extra candidates share fewer than three bytes with the position, so they cannot
  // change which reference is written.
  std::vector<int> links(2048, -1), heads(1024, -1);
  Bytes out;
  Bytes group;
  int items = 0;
  uint8_t flags = 0;
  int pos = 0;
  while (pos < length) {
    int best = 1, match = 0;
    if (length - pos >= 3) {
      for (int c = heads[match_hash(&data[pos])]; c != -1; c = links[c]) {
        // A candidate that differs at offset best can match at most best bytes, so it cannot win.
        // The index stays inside the data: best starts at 1 with three bytes left, and the loop
        // ends once a match reaches the end.
        if (data[c + best] != data[pos + best]) continue;
        int m = 0;
        while (m < 34 && pos + m < length && data[c + m] == data[pos + m]) ++m;
        if (m > best) {
          best = m;
          match = c;
          if (m == 34 || pos + m == length) break;
        }
      }
    }
    if (best >= 3) {
      // Multiplying by 32 puts the position above the five length bits: position 2 with length 34
      // gives 31 + 64 = 95, written as 0x00 0x5F.
      int code = (best - 3) | (match * 32);
      group.push_back(static_cast<uint8_t>(code >> 8));
      group.push_back(static_cast<uint8_t>(code));
    } else {
      flags = static_cast<uint8_t>(flags | (1 << items));
      group.push_back(data[pos]);
      best = 1;
    }
    // A match of 34 bytes enters none of its positions, and later references depend on that, so
    // the fast coder must leave out the same ones. The step that ends a full sector may skip the
    // work because no search follows it.
    if (best < 34 && pos + best < 2048) {
      for (int p = pos; p < pos + best; ++p) {
        // match_hash reads three bytes, so the last two positions have no hash and never become
        // candidates.
        if (length - p < 3) continue;
        int h = match_hash(&data[p]);
        links[p] = heads[h];
        heads[h] = p;
      }
    }
    pos += best;
    // The flag byte stands before its items but is known only after the eighth, so the items wait
    // in group until then.
    if (++items == 8) {
      out.push_back(flags);
      out.insert(out.end(), group.begin(), group.end());
      group.clear();
      items = 0;
      flags = 0;
    }
  }
  // A last group of fewer than eight items leaves its upper flag bits 0. The decoder does not take
  // them for references because it stops at the sector length.
  if (items > 0) {
    out.push_back(flags);
    out.insert(out.end(), group.begin(), group.end());
  }
  return out;
}

Bytes repeat(const std::string& unit, size_t length = 2048) {
  Bytes out;
  while (out.size() < length) out.push_back(static_cast<uint8_t>(unit[out.size() % unit.size()]));
  return out;
}

Bytes random_bytes(uint32_t seed, size_t length = 2048, int alphabet = 256) {
  Bytes out(length);
  for (auto& b : out) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so the value is taken from bit
    // 16 upward. A small alphabet makes matches frequent.
    b = static_cast<uint8_t>((seed >> 16) % static_cast<uint32_t>(alphabet));
  }
  return out;
}

// Shift-JIS dictionary text: a few entries with the same words over and over.
Bytes dictionary_text() {
  // 見出し、意味、用例 and an ASCII gloss, mixed with body-text control codes.
  const std::string words[] = {"\x8c\xa9\x8f\x6f\x82\xb5",
                               "\x88\xd3\x96\xa1",
                               "\x97\x70\x97\xe1",
                               " meaning; ",
                               "\x1f\x04",
                               "\x1f\x05",
                               "(n) ",
                               "\x81\x41"};
  Bytes out;
  uint32_t seed = 7;
  while (out.size() < 2048) {
    seed = seed * 69069u + 1u;
    const std::string& w = words[(seed >> 20) % 8];
    for (char ch : w) {
      // The last word is cut at 2048 bytes, even in the middle of a two-byte character.
      if (out.size() < 2048) out.push_back(static_cast<uint8_t>(ch));
    }
  }
  return out;
}

void append_reference(Bytes& out, int position, int length) {
  int code = (length - 3) | (position << 5);
  out.push_back(static_cast<uint8_t>(code >> 8));
  out.push_back(static_cast<uint8_t>(code));
}

// For "abc", (97 * 31 + 98) * 31 + 99 = 96354, which is 98 modulo 1024. Three 0xFF bytes give -993
// and so 31; read as unsigned they would give 287.
TEST(MatchHash, SignedBytes) {
  struct Case {
    uint8_t bytes[3];
    int hash;
  } cases[] = {
      {{0x61, 0x62, 0x63}, 98},
      {{0xFF, 0xFF, 0xFF}, 31},  // each byte counts as -1
      {{0x00, 0x00, 0x00}, 0},
      {{0x80, 0x00, 0x00}, (-128 * 961) & 1023},
  };
  for (const Case& c : cases) EXPECT_EQ(match_hash(c.bytes), c.hash);
}

// One literal, 60 references of 34 bytes and one of 7 make 1 + 2040 + 7 = 2048. Every reference
// names position 0, since the full-length matches enter no other position.
TEST(CompressSector, ZeroSectorIs131Bytes) {
  Bytes expected = {0x01, 0x00};
  for (int i = 0; i < 7; ++i) append_reference(expected, 0, 34);
  for (int g = 0; g < 6; ++g) {
    expected.push_back(0x00);
    for (int i = 0; i < 8; ++i) append_reference(expected, 0, 34);
  }
  expected.push_back(0x00);
  for (int i = 0; i < 5; ++i) append_reference(expected, 0, 34);
  append_reference(expected, 0, 7);
  ASSERT_EQ(expected.size(), 131u);
  EXPECT_EQ(compress(Bytes(2048, 0)), expected);
}

TEST(CompressSector, RepeatedThreeBytesIs133Bytes) {
  // Three literals, then 34-byte references to positions 0, 1, 2 in turn (a match of full length
  // inserts nothing), and a last reference of 5 bytes: 64 items, eight whole groups.
  Bytes items;
  items.insert(items.end(), {'a', 'b', 'c'});
  // A full match advances 34 bytes, one more than a multiple of 3, so each reference starts one
  // letter later in the cycle: offset 3 matches position 0, offset 37 position 1, offset 71
  // position 2.
  for (int k = 0; k < 60; ++k) append_reference(items, k % 3, 34);
  append_reference(items, 0, 5);
  Bytes expected = {0x07};
  // The first group holds three literals and five references, 13 bytes under flags 0x07. The
  // remaining 112 bytes form seven groups of eight references, 16 bytes each.
  expected.insert(expected.end(), items.begin(), items.begin() + 3 + 10);
  for (size_t at = 13; at < items.size(); at += 16) {
    expected.push_back(0x00);
    expected.insert(expected.end(), items.begin() + static_cast<long>(at),
                    items.begin() + static_cast<long>(at + 16));
  }
  ASSERT_EQ(expected.size(), 133u);
  Bytes record = compress(repeat("abc"));
  EXPECT_EQ(record, expected);
  ASSERT_GE(record.size(), 10u);
  EXPECT_EQ(Bytes(record.begin() + 4, record.begin() + 10), (Bytes{0x00, 0x1F, 0x00, 0x3F, 0x00, 0x5F}));
}

TEST(CompressSector, RoundTripsEverySectorKind) {
  struct Case {
    const char* name;
    Bytes sector;
  } cases[] = {
      {"zeros", Bytes(2048, 0)},
      {"all 0xFF", Bytes(2048, 0xFF)},
      {"abc", repeat("abc")},
      {"period 5", repeat("abcde")},
      {"period 9", repeat("abcdefghi")},
      {"period 40", repeat("0123456789abcdefghijklmnopqrstuvwxyzABCD")},
      {"counting",
       [] {
         Bytes b(2048);
         // The values wrap at 256, so the first 256 bytes contain no repeated triple and all
         // become literals.
         for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i);
         return b;
       }()},
      {"random", random_bytes(1)},
      {"random over 4 letters", random_bytes(2, 2048, 4)},
      {"random over 2 letters", random_bytes(3, 2048, 2)},
      {"dictionary text", dictionary_text()},
      {"text then zeros",
       [] {
         Bytes b = dictionary_text();
         std::fill(b.begin() + 1000, b.end(), 0);
         return b;
       }()},
      {"zeros then one byte",
       [] {
         Bytes b(2048, 0);
         // After one literal and 60 full references, six zeros and the 1 remain. The last
         // reference must stop at length 6, and the final byte becomes a literal.
         b[2047] = 1;
         return b;
       }()},
      {"run ending two before the end",
       [] {
         Bytes b = random_bytes(4);
         // The run covers 1900 to 2045, leaving two random bytes, too few for a search or a hash.
         std::fill(b.begin() + 1900, b.end() - 2, 'x');
         return b;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes record = compress(c.sector);
    // Many different records decode to the same sector, so the round trip alone would not notice a
    // changed choice of match.
    EXPECT_EQ(record, reference_compress(c.sector));
    EXPECT_LE(record.size(), static_cast<size_t>(kMaxRecordSize));
    // The 0xEE fill keeps bytes the decoder failed to write from passing as decoded zeros.
    Bytes decoded(2048, 0xEE);
    ByteReader reader = {record.data(), record.size(), 0};
    EXPECT_EQ(decompress_sector(decoded.data(), 2048, &reader), 2048);
    EXPECT_EQ(reader.position, record.size());
    EXPECT_EQ(decoded, c.sector);
  }
}

// Lengths 1 and 2 never reach a search. Length 40 takes two literals, a 34-byte reference and a
// 4-byte one, both to position 0. The fast decoding loop needs room for 272 bytes, so all these
// lengths go through decode_checked.
TEST(CompressSector, ShortLengths) {
  for (int length : {1, 2, 3, 4, 40}) {
    SCOPED_TRACE(length);
    Bytes sector = repeat("xy", static_cast<size_t>(length));
    Bytes record = compress(sector);
    EXPECT_EQ(record, reference_compress(sector));
    Bytes decoded(static_cast<size_t>(length));
    ByteReader reader = {record.data(), record.size(), 0};
    EXPECT_EQ(decompress_sector(decoded.data(), length, &reader), length);
    EXPECT_EQ(decoded, sector);
  }
  uint8_t out[kMaxRecordSize];
  uint8_t data[2049] = {};
  EXPECT_EQ(compress_sector(data, 0, out), 0);
  EXPECT_EQ(compress_sector(data, 2049, out), 0);
}

// With the second record directly behind the first, the decoder has input to spare when the sector
// is full, and it must still stop at the first record's last item.
TEST(DecompressSector, RecordsBackToBackLeaveReaderAtTheNext) {
  Bytes first = compress(repeat("abc"));
  Bytes second = compress(dictionary_text());
  Bytes both = first;
  both.insert(both.end(), second.begin(), second.end());
  ByteReader reader = {both.data(), both.size(), 0};
  Bytes decoded(2048);
  ASSERT_EQ(decompress_sector(decoded.data(), 2048, &reader), 2048);
  EXPECT_EQ(reader.position, first.size());
  ASSERT_EQ(decompress_sector(decoded.data(), 2048, &reader), 2048);
  EXPECT_EQ(decoded, dictionary_text());
}

// These records are too short for the fast loop, which wants 25 bytes of input, so they test
// decode_checked. In the overlapping case 0x00 0x04 means position 0, length 7, which repeats "ab"
// up to byte 9; 0x00 0x20 names position 1 when only byte 0 exists.
TEST(DecompressSector, DamagedAndShortRecords) {
  struct Case {
    const char* name;
    Bytes record;
    int length;
    int produced;
    Bytes prefix;  // the bytes produced
  } cases[] = {
      {"empty", {}, 2048, 0, {}},
      {"flag byte only", {0xFF}, 2048, 0, {}},
      {"reference before any byte", {0x00, 0x00, 0x00}, 2048, 0, {}},
      {"reference to the current index", {0x01, 'a', 0x00, 0x20}, 2048, 1, {'a'}},
      {"reference past the current index", {0x01, 'a', 0xFF, 0xFF}, 2048, 1, {'a'}},
      {"half a reference", {0x01, 'a', 0x00}, 2048, 1, {'a'}},
      {"overlapping reference",
       {0x03, 'a', 'b', 0x00, 0x04},
       9,
       9,
       {'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 'a'}},
      {"reference cut at the end of the buffer", {0x01, 'z', 0x00, 0x1F}, 5, 5, {'z', 'z', 'z', 'z', 'z'}},
      {"literals stop at the buffer end", {0xFF, '1', '2', '3', '4'}, 2, 2, {'1', '2'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes buffer(static_cast<size_t>(c.length));  // exact size: a sanitizer build sees any overrun
    ByteReader reader = {c.record.data(), c.record.size(), 0};
    int n = decompress_sector(buffer.data(), c.length, &reader);
    EXPECT_EQ(n, c.produced);
    EXPECT_LE(reader.position, c.record.size());
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + n), c.prefix);
  }
}

TEST(DecompressSector, ForwardReferenceDeepInARecordFails) {
  // Four groups of eight literals, then a reference to position 100 while 32 bytes are done,
  // followed by enough bytes that the reference is met in the middle of a long record.
  Bytes record;
  Bytes produced;
  for (int g = 0; g < 4; ++g) {
    record.push_back(0xFF);
    for (int k = 0; k < 8; ++k) {
      record.push_back(static_cast<uint8_t>('a' + k));
      produced.push_back(static_cast<uint8_t>('a' + k));
    }
  }
  record.push_back(0x00);
  append_reference(record, 100, 10);
  // The padding keeps at least 25 bytes of input ahead, so the fast loop itself meets the bad
  // reference. It must then copy the 32 finished bytes from its work area to the caller's buffer.
  record.resize(record.size() + 200, 0);
  Bytes buffer(2048);
  ByteReader reader = {record.data(), record.size(), 0};
  ASSERT_EQ(decompress_sector(buffer.data(), 2048, &reader), 32);
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 32), produced);
}

TEST(DecompressSector, EveryTruncationAndRandomInputStaysInBounds) {
  for (const Bytes& sector : {dictionary_text(), Bytes(2048, 0), random_bytes(9)}) {
    Bytes record = compress(sector);
    for (size_t cut = 0; cut < record.size(); ++cut) {
      Bytes part(record.begin(), record.begin() + static_cast<long>(cut));
      Bytes buffer(2048);
      ByteReader reader = {part.data(), part.size(), 0};
      // Every item yields at least one byte and the items add up to exactly 2048, so losing even
      // the record's last byte must leave the output short.
      EXPECT_LT(decompress_sector(buffer.data(), 2048, &reader), 2048) << "cut at " << cut;
    }
  }
  for (uint32_t seed = 1; seed <= 500; ++seed) {
    // Sizes run from 301 to 800 bytes. Noise may stop at a bad reference, run out or fill the
    // sector, so only the bounds are checked.
    Bytes noise = random_bytes(seed, 300 + seed % 2100);
    Bytes buffer(2048);
    ByteReader reader = {noise.data(), noise.size(), 0};
    int n = decompress_sector(buffer.data(), 2048, &reader);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 2048);
    EXPECT_LE(reader.position, noise.size());
  }
}

}  // namespace
