#include "disc/sector_codec.h"

#include <bit>
#include <cstring>

namespace {

struct CodecState {
  MatchChains chains;
};

constinit CodecState state{};

inline uint64_t load8(const uint8_t* p) {
  uint64_t v;
  memcpy(&v, p, 8);
  return v;
}

// The number of leading bytes equal at a and b, at most limit (which never reaches past the
// sector). Eight bytes at a time while eight remain: the first differing byte is found from the
// lowest set bit of the xor (highest on a big-endian machine).
inline int common_length(const uint8_t* a, const uint8_t* b, int limit) {
  int m = 0;
  while (m + 8 <= limit) {
    uint64_t diff = load8(a + m) ^ load8(b + m);
    if (diff != 0) {
      if constexpr (std::endian::native == std::endian::little) {
        return m + (std::countr_zero(diff) >> 3);
      } else {
        return m + (std::countl_zero(diff) >> 3);
      }
    }
    m += 8;
  }
  while (m < limit && a[m] == b[m]) ++m;
  return m;
}

// The chains are keyed by a finer hash of the same three bytes than match_hash: every position
// with the same three bytes still shares a chain, in the same order, so the matches chosen are
// the same (a position with other bytes matches fewer than three and never wins), but fewer
// of them stand in the way.
// It loads four bytes (the sector copy is padded) and drops the fourth.
inline uint16_t chain_hash(const uint8_t* p) {
  uint32_t four;
  memcpy(&four, p, 4);
  uint32_t three = std::endian::native == std::endian::little ? four << 8 : four >> 8;
  return static_cast<uint16_t>((three * 2654435761u) >> (32 - kChainHashBits));
}

// Byte-by-byte copy for references that overlap what they produce (distance below 8).
inline void copy_overlapping(uint8_t* buffer, int to, int from, int count) {
  for (int k = 0; k < count; ++k) buffer[to + k] = buffer[from + k];
}

}  // namespace

int match_hash(const uint8_t* bytes) {
  int b0 = static_cast<int8_t>(bytes[0]);
  int b1 = static_cast<int8_t>(bytes[1]);
  int b2 = static_cast<int8_t>(bytes[2]);
  return ((b0 * 31 + b1) * 31 + b2) & (kHashSize - 1);
}

int compress_sector_with(MatchChains* chains, const uint8_t* data, int length, uint8_t* out) {
  if (length <= 0 || length > kCodecSectorSize) return 0;
  int16_t* links = chains->links;
  int16_t* heads = chains->heads;
  memset(heads, 0xFF, sizeof chains->heads);  // every head -1

  // A padded copy lets every compare load eight bytes at once; lengths are cut to the sector's
  // end afterwards, so the padding never shows in the output.
  uint8_t sector[kCodecSectorSize + 16];
  memcpy(sector, data, static_cast<size_t>(length));
  memset(sector + length, 0, 16);

  // Every position from which three bytes remain is linked, in one pass, to the previous
  // position with the same hash. Positions are inserted in increasing order, so the chain of
  // the inserted positions at a search is this chain without the positions that were not
  // inserted: those covered by a match of the full 34 bytes, marked in `skipped`.
  int hashed = length - (kMinMatch - 1);
  for (int p = 0; p < hashed; ++p) {
    uint16_t h = chain_hash(sector + p);
    links[p] = heads[h];
    heads[h] = static_cast<int16_t>(p);
  }
  uint8_t skipped[kCodecSectorSize];
  memset(skipped, 0, static_cast<size_t>(length));

  // Items go to a buffer with room for one byte more than the longest record: a literal is
  // written like the first byte of a reference, so both take the same path.
  uint8_t record[kMaxRecordSize + 8];
  int total = 0;
  int flag_at = 0;
  int items = 0;
  int pos = 0;
  while (pos < length) {
    if (items == 0) {
      flag_at = total++;
      record[flag_at] = 0;
    }
    int best = 1;
    int match_pos = 0;
    int limit = length - pos;
    if (limit >= kMinMatch) {
      if (limit > kMaxMatch) limit = kMaxMatch;
      const uint8_t* here = sector + pos;
      uint64_t head8 = load8(here);
      // Candidates come most recent first; only a longer match replaces the one held, so of
      // equally long matches the most recent wins.
      for (int c = links[pos]; c >= 0; c = links[c]) {
        if (skipped[c]) continue;
        uint64_t diff = load8(sector + c) ^ head8;
        int m;
        if (diff != 0) {
          if constexpr (std::endian::native == std::endian::little) {
            m = std::countr_zero(diff) >> 3;
          } else {
            m = std::countl_zero(diff) >> 3;
          }
        } else {
          m = 8 + common_length(sector + c + 8, here + 8, limit > 8 ? limit - 8 : 0);
        }
        if (m > limit) m = limit;
        bool longer = m > best;
        best = longer ? m : best;
        match_pos = longer ? c : match_pos;
        if (m == limit) break;
      }
    }
    bool reference = best >= kMinMatch;
    unsigned code = static_cast<unsigned>(best - kMinMatch) | (static_cast<unsigned>(match_pos) << 5);
    record[total] = reference ? static_cast<uint8_t>(code >> 8) : sector[pos];
    record[total + 1] = static_cast<uint8_t>(code);
    total += reference ? 2 : 1;
    record[flag_at] = static_cast<uint8_t>(record[flag_at] | ((reference ? 0u : 1u) << items));
    best = reference ? best : 1;
    // Positions covered by a full-length match are never inserted.
    if (best == kMaxMatch) memset(skipped + pos, 1, kMaxMatch);
    pos += best;
    items = (items + 1) & 7;
  }
  memcpy(out, record, static_cast<size_t>(total));
  return total;
}

int compress_sector(const uint8_t* data, int length, uint8_t* out) {
  return compress_sector_with(&state.chains, data, length, out);
}

namespace {

// The careful decoder: every item checked against both ends. It finishes what the fast loop
// leaves (the last bytes of the input, the last bytes of the sector).
int decode_checked(uint8_t* buffer, int length, const uint8_t* in, size_t size, size_t* position, int i,
                   unsigned flags, int bit) {
  size_t p = *position;
  for (;;) {
    for (; bit < 8 && i < length; ++bit, flags >>= 1) {
      if (flags & 1u) {
        if (p >= size) goto done;
        buffer[i++] = in[p++];
        continue;
      }
      if (size - p < 2) {
        p = size;
        goto done;
      }
      unsigned code = (static_cast<unsigned>(in[p]) << 8) | in[p + 1];
      p += 2;
      int from = static_cast<int>(code >> 5);
      int count = static_cast<int>(code & 0x1F) + kMinMatch;
      // A damaged record: the writer only refers to bytes already produced.
      if (from >= i) goto done;
      if (count > length - i) count = length - i;
      copy_overlapping(buffer, i, from, count);
      i += count;
    }
    if (i >= length || p >= size) break;
    flags = in[p++];
    bit = 0;
  }
done:
  *position = p;
  return i;
}

}  // namespace

int decompress_sector(uint8_t* buffer, int length, ByteReader* reader) {
  if (length <= 0) return 0;
  if (length > kCodecSectorSize) length = kCodecSectorSize;
  const uint8_t* in = reader->data;
  size_t size = reader->length;
  size_t p = reader->position;
  if (p > size) p = size;
  // The fast loop decodes whole flag groups while a group's 17 bytes surely remain in the input
  // and its output (at most 8 x 34 bytes) fits in the sector: each item is one 8-byte copy, from
  // the input for a literal or from the sector for a reference, and only long or
  // self-overlapping references take a second loop. Bytes copied past an item's end are
  // overwritten by the items that follow.
  uint8_t work[kCodecSectorSize + 8];
  int i = 0;
  while (size - p >= 17 + 8 && i + 8 * kMaxMatch <= length) {
    unsigned flags = in[p++];
    for (int bit = 0; bit < 8; ++bit, flags >>= 1) {
      bool literal = (flags & 1u) != 0;
      unsigned code = (static_cast<unsigned>(in[p]) << 8) | in[p + 1];
      int from = static_cast<int>(code >> 5);
      int count = static_cast<int>(code & 0x1F) + kMinMatch;
      if (!literal && (count > 8 || i - from < 8)) {
        // A damaged record: the writer only refers to bytes already produced.
        if (from >= i) {
          memcpy(buffer, work, static_cast<size_t>(i));
          reader->position = p + 2;
          return i;
        }
        if (i - from >= 8) {
          for (int k = 0; k < count; k += 8) memcpy(work + i + k, work + from + k, 8);
        } else {
          copy_overlapping(work, i, from, count);
        }
        i += count;
        p += 2;
        continue;
      }
      memcpy(work + i, literal ? in + p : work + from, 8);
      i += literal ? 1 : count;
      p += literal ? 1 : 2;
    }
  }
  memcpy(buffer, work, static_cast<size_t>(i));
  if (i < length && p < size) {
    // Go on where the fast loop stopped, at the start of a flag group.
    unsigned flags = in[p++];
    i = decode_checked(buffer, length, in, size, &p, i, flags, 0);
  }
  reader->position = p;
  return i;
}
