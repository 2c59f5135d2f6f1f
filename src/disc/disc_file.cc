/*
 * Turns a disc's volume table and label records into a range of absolute sectors, then serves
 * sectors and bytes counted within it. Label lookups need volume_table filled first;
 * read_file_label then sets the disc_file range that later dictionary reads are checked against.
 * Labels, sectors and the byte stream share sector_buffer, so another read between two stream
 * bytes can change what the stream returns.
 */
#include "disc/disc_file.h"

#include <cstring>

constinit VolumeTable volume_table{};
constinit DiscFile disc_file{};
uint8_t sector_buffer[kSectorSize];

namespace {

struct ByteStream {
  uint32_t next_sector = 0;
  // A position at the sector's end means nothing is buffered, so the first byte asked for loads a
  // sector.
  uint32_t position = kSectorSize;
};

constinit ByteStream stream{};

constexpr uint8_t kLabelEnd = 0x40;
constexpr uint32_t kVolumeTableSector = 113;  // minute 0, second 3, frame 38

// The character of a code page 037 byte, or 0 for a byte that ends the text, or -1 for a byte
// with no character of its own (it repeats the previous character).
int label_character(uint8_t b) {
  // 0x40 and 0x4B share the high digit 4 with the "?" bytes, so both must be tested before the
  // switch.
  if (b == kLabelEnd) return 0;
  if (b == 0x4B) return '\\';
  int high = b >> 4, low = b & 0x0F;
  switch (high) {
    case 0x4: return '?';
    case 0xC: return 0x40 + low;
    case 0xD: return 0x49 + low;
    case 0xE: return 0x51 + low;
    case 0xF: return 0x30 + low;
    default: return -1;
  }
}

bool record_kind_is(const uint8_t* sector, const char* kind) {
  return strcmp(decode_label_text(sector, 3), kind) == 0;
}

}  // namespace

const char* decode_label_text(const uint8_t* bytes, int n) {
  static char text[128];
  if (n > 127) n = 127;
  int length = 0;
  char previous = '?';
  for (int i = 0; i < n; ++i) {
    int ch = label_character(bytes[i]);
    if (ch == 0) break;
    // Bytes without a character of their own stand for the previous one; at the start, "?".
    char c = ch < 0 ? previous : static_cast<char>(ch);
    text[length++] = c;
    previous = c;
  }
  text[length] = '\0';
  return text;
}

uint32_t decode_label_address(const uint8_t* field) {
  int digits[6];
  // The low half of each byte is the digit, so 0xF3 and 0x03 both read as 3. Digits 0 0 0 3 3 8
  // mean 00:03:38, which is 3 * 75 + 38 - 150 = sector 113.
  for (int i = 0; i < 6; ++i) digits[i] = field[i] & 0x0F;
  return static_cast<uint32_t>(
      msf_to_sector(digits[0] * 10 + digits[1], digits[2] * 10 + digits[3], digits[4] * 10 + digits[5]));
}

int read_volume_table() {
  if (read_sector_msf(0, 3, 38, 1, sector_buffer) != 0) return kReadFailed;
  if (!record_kind_is(sector_buffer, "VTC")) return -1;
  volume_table.first_label = decode_label_address(sector_buffer + 180);
  volume_table.last_label = decode_label_address(sector_buffer + 188);
  volume_table.label_count = static_cast<uint16_t>(volume_table.last_label - volume_table.first_label + 1);
  return 0;
}

int read_image_volume_table() {
  const SectorSource& source = current_source();
  if (source.kind == SourceKind::device || source.compressed) return -1;
  uint32_t sectors = 0;
  // Sectors count from 0, so reaching 113 takes at least 114 of them.
  if (source_sector_count(&sectors) != 0 || sectors <= kVolumeTableSector) return -1;
  return read_volume_table();
}

void use_whole_source() {
  disc_file.first = 0;
  disc_file.last = 0xFFFFFFFFu;
}

int find_file_label(uint32_t n, DiscFile* file) {
  // Label 0 lands one below first_label, and a huge n wraps: with first_label 114, 0xFFFFFFFF
  // gives 112. The range check refuses both before a read.
  uint32_t s = volume_table.first_label + n - 1;
  if (s < volume_table.first_label || s > volume_table.last_label) return -1;
  if (read_cached_sectors(s, 1, sector_buffer) != 0) return kReadFailed;
  if (!record_kind_is(sector_buffer, "HDR")) return -1;
  const char* name = decode_label_text(sector_buffer + 4, 47);
  // Copied because the decoded text is static; 47 characters and the terminator fill the 48 bytes.
  strncpy(file->name, name, sizeof file->name - 1);
  file->name[sizeof file->name - 1] = '\0';
  file->first = decode_label_address(sector_buffer + 180);
  file->last = decode_label_address(sector_buffer + 188);
  return 0;
}

int read_file_label(uint32_t n) {
  DiscFile file;
  if (int found = find_file_label(n, &file); found != 0) return found;
  disc_file = file;
  return 0;
}

bool dictionary_sector_address(uint32_t k, uint32_t* sector) {
  uint32_t s = disc_file.first + k - 1;
  if (s < disc_file.first || s > disc_file.last) return false;
  *sector = s;
  return true;
}

int dictionary_sector_count(uint32_t* count) {
  uint32_t source_count = 0;
  if (source_sector_count(&source_count) != 0) return -1;
  // In 64 bits, since last may be all ones and adding 1 would wrap to 0. For a file at 1000 to
  // 1009 in an image of 1005 sectors, end drops to 1005 and the count is 5.
  uint64_t end = static_cast<uint64_t>(disc_file.last) + 1;  // past the last sector
  if (source_count < end) end = source_count;
  *count = end <= disc_file.first ? 0 : static_cast<uint32_t>(end - disc_file.first);
  return 0;
}

int read_dictionary_sector(uint32_t k) {
  uint32_t s = 0;
  if (!dictionary_sector_address(k, &s)) return -1;
  return read_cached_sectors(s, 1, sector_buffer) == 0 ? 0 : kReadFailed;
}

int open_byte_stream(uint32_t k, uint32_t offset) {
  stream.next_sector = k + 1;
  stream.position = offset;
  return read_dictionary_sector(k);
}

int next_stream_byte() {
  if (stream.position >= kSectorSize) {
    // Moved on before the read: after a failure position still stands at the end, so the next call
    // tries the following sector.
    uint32_t k = stream.next_sector++;
    if (int result = read_dictionary_sector(k); result != 0) return result;
    stream.position = 0;
  }
  return sector_buffer[stream.position++];
}

int read_stream_bytes(uint8_t* buffer, int n) {
  int count = 0;
  while (count < n) {
    int b = next_stream_byte();
    // Tested before the plain negative case, which would turn a source fault into a short count.
    if (b == kReadFailed) return kReadFailed;
    if (b < 0) break;
    buffer[count++] = static_cast<uint8_t>(b);
  }
  return count;
}

void reset_disc_file_state() {
  volume_table = VolumeTable();
  disc_file = DiscFile();
  stream = ByteStream();
}
