#include "disc/sector_codec.h"

#include <bit>
#include <cstring>

namespace {

struct CodecState {
  MatchChains chains;
};

CodecState state;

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

  // The hash of every position from which three bytes remain, computed once.
  uint16_t hashes[kCodecSectorSize];
  int hashed = length - (kMinMatch - 1);
  for (int p = 0; p < hashed; ++p) hashes[p] = static_cast<uint16_t>(match_hash(data + p));

  int total = 0;
  int flag_at = -1;  // where the open group's flag byte stands, -1 when no group is open
  int items = 0;
  int pos = 0;
  while (pos < length) {
    int best = 1;
    int match_pos = 0;
    int limit = length - pos;
    if (limit >= kMinMatch) {
      if (limit > kMaxMatch) limit = kMaxMatch;
      const uint8_t* here = data + pos;
      // The most recently inserted candidate comes first; only a longer match replaces the one
      // held, so of equally long matches the most recent wins.
      for (int c = heads[hashes[pos]]; c >= 0; c = links[c]) {
        if (data[c + best] != here[best]) continue;
        int m = common_length(data + c, here, limit);
        if (m > best) {
          best = m;
          match_pos = c;
          if (m == limit) break;
        }
      }
    }
    if (flag_at < 0) {
      flag_at = total++;
      out[flag_at] = 0;
    }
    if (best >= kMinMatch) {
      unsigned code = static_cast<unsigned>(best - kMinMatch) | (static_cast<unsigned>(match_pos) << 5);
      out[total++] = static_cast<uint8_t>(code >> 8);
      out[total++] = static_cast<uint8_t>(code);
    } else {
      out[flag_at] = static_cast<uint8_t>(out[flag_at] | (1u << items));
      out[total++] = data[pos];
      best = 1;
    }
    // Positions covered by a full-length match are never inserted.
    if (best < kMaxMatch && pos + best < length) {
      int end = pos + best;
      if (end > hashed) end = hashed;
      for (int p = pos; p < end; ++p) {
        links[p] = heads[hashes[p]];
        heads[hashes[p]] = static_cast<int16_t>(p);
      }
    }
    pos += best;
    if (++items == 8) {
      flag_at = -1;
      items = 0;
    }
  }
  return total;
}

int compress_sector(const uint8_t* data, int length, uint8_t* out) {
  return compress_sector_with(&state.chains, data, length, out);
}

int decompress_sector(uint8_t* buffer, int length, ByteReader* reader) {
  if (length <= 0) return 0;
  if (length > kCodecSectorSize) length = kCodecSectorSize;
  const uint8_t* in = reader->data;
  size_t size = reader->length;
  size_t p = reader->position;
  int i = 0;
  while (i < length && p < size) {
    unsigned flags = in[p++];
    for (int bit = 0; bit < 8 && i < length; ++bit, flags >>= 1) {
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
      if (i - from >= 8) {
        // Chunks of eight never overlap their own source, and earlier chunks are written before
        // later ones read them; the tail goes byte by byte so nothing past the buffer is touched.
        int k = 0;
        for (; k + 8 <= count; k += 8) memcpy(buffer + i + k, buffer + from + k, 8);
        copy_overlapping(buffer, i + k, from + k, count - k);
      } else {
        copy_overlapping(buffer, i, from, count);
      }
      i += count;
    }
  }
done:
  reader->position = p;
  return i;
}
