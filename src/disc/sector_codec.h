// The LZSS coder of one 2048-byte sector: a record is a run of flag groups, each a flag byte
// (bit 0 first; 1 = literal byte, 0 = two-byte reference) and up to eight items. A reference is
// code = (position << 5) | (length - 3), high byte first, where position is an absolute index
// into the sector being decoded (0 .. 2047) and length is 3 .. 34. Records never refer outside
// their own sector, so every sector decodes without its neighbours.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kCodecSectorSize = 2048;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 34;
constexpr int kHashSize = 1024;  // the values of match_hash
constexpr int kChainHashBits = 13;
// The longest record: 256 flag bytes and 2048 literals.
constexpr int kMaxRecordSize = kCodecSectorSize + kCodecSectorSize / 8;

// A byte source over a buffer for the record decoder: every parser runs on (buffer, length).
struct ByteReader {
  const uint8_t* data;
  size_t length;
  size_t position;
};

// The writer's hash chains over one sector: links[p] is the previous position with the same hash
// of the three bytes at p, or -1; heads[h] is the last position linked with hash h while the
// links are built. Both are rebuilt for every sector.
struct MatchChains {
  int16_t links[kCodecSectorSize];
  int16_t heads[1 << kChainHashBits];
};

// ((b0 * 31 + b1) * 31 + b2) mod 1024 with each of the three bytes taken as signed 8-bit.
int match_hash(const uint8_t* bytes);

// Decodes one sector record from reader into buffer[0 .. length-1] (length at most 2048).
// Returns length on success; fewer when the input ends first or a reference points at or past
// the current output index (the bytes before are valid, nothing outside the buffer is touched).
// Leaves the reader just after the last item consumed.
int decompress_sector(uint8_t* buffer, int length, ByteReader* reader);

// Writes the record of one sector of length bytes (1 .. 2048) to out, which has room for
// kMaxRecordSize bytes, using chains as work space. Returns the number of bytes written; 0 for
// a length outside 1 .. 2048 (nothing written).
int compress_sector_with(MatchChains* chains, const uint8_t* data, int length, uint8_t* out);

// compress_sector_with on the unit's own chains.
int compress_sector(const uint8_t* data, int length, uint8_t* out);
