/*
 * Builds disc images and dictionary files in memory from byte vectors that grow as they are
 * written to. DiscImage only records files and overrides; image() then places the volume table,
 * labels, contents and finally the overrides into one buffer. Dictionary appends its areas padded
 * to whole sectors, which is what lets sector numbers be computed from the byte count, and puts
 * the index table in front when the file is assembled.
 */
#include "disc_builder/disc_builder.h"

#include <cstdio>

namespace disc_builder {

// Grows the vector when the value would end past it, with zeros in any gap; the append functions
// rely on this by writing at size().
void put_be16(Bytes& bytes, size_t at, uint16_t value) {
  if (bytes.size() < at + 2) bytes.resize(at + 2);
  bytes[at] = static_cast<uint8_t>(value >> 8);
  bytes[at + 1] = static_cast<uint8_t>(value);
}

void put_be32(Bytes& bytes, size_t at, uint32_t value) {
  put_be16(bytes, at, static_cast<uint16_t>(value >> 16));
  put_be16(bytes, at + 2, static_cast<uint16_t>(value));
}

void append_be16(Bytes& bytes, uint16_t value) { put_be16(bytes, bytes.size(), value); }
void append_be32(Bytes& bytes, uint32_t value) { put_be32(bytes, bytes.size(), value); }
void append(Bytes& bytes, const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

Bytes to_cp037(std::string_view text) {
  Bytes out;
  for (char ch : text) {
    uint8_t b = 0x40;  // blank, and anything the labels do not use
    if (ch >= 'A' && ch <= 'I')
      b = static_cast<uint8_t>(0xC1 + (ch - 'A'));
    else if (ch >= 'J' && ch <= 'R')
      b = static_cast<uint8_t>(0xD1 + (ch - 'J'));
    else if (ch >= 'S' && ch <= 'Z')
      b = static_cast<uint8_t>(0xE2 + (ch - 'S'));
    else if (ch >= '0' && ch <= '9')
      b = static_cast<uint8_t>(0xF0 + (ch - '0'));
    out.push_back(b);
  }
  return out;
}

Bytes msf_field(uint32_t sector) {
  // Minute/second/frame addresses run 150 frames, or two seconds, ahead of sector numbers, with 75
  // frames to a second. Sector 113 becomes 263, which is 00:03:38, written as F0 F0 F0 F3 F3 F8.
  uint32_t total = sector + 150;
  uint32_t frame = total % 75;
  uint32_t second = (total / 75) % 60;
  uint32_t minute = total / 75 / 60;
  const uint32_t parts[3] = {minute, second, frame};
  Bytes out;
  for (uint32_t part : parts) {
    out.push_back(static_cast<uint8_t>(0xF0 + (part / 10) % 10));
    out.push_back(static_cast<uint8_t>(0xF0 + part % 10));
  }
  return out;
}

Bytes pad_to_sectors(Bytes bytes) {
  // Rounds up, so 2049 bytes take two sectors; empty input still takes one.
  size_t sectors = bytes.empty() ? 1 : (bytes.size() + kSector - 1) / kSector;
  bytes.resize(sectors * kSector, 0);
  return bytes;
}

int write_file(const std::string& path, const Bytes& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return -1;
  size_t written = bytes.empty() ? 0 : fwrite(bytes.data(), 1, bytes.size(), f);
  // Buffered data may reach the disk only at the close, so its result counts as much as that of
  // fwrite.
  int closed = fclose(f);
  return (written == bytes.size() && closed == 0) ? 0 : -1;
}

namespace {

Bytes label_sector(std::string_view kind, std::string_view name, uint32_t first, uint32_t last) {
  Bytes sector(kSector, 0);
  Bytes kind_bytes = to_cp037(kind);
  std::copy(kind_bytes.begin(), kind_bytes.end(), sector.begin());
  Bytes name_bytes = to_cp037(name);
  // The name field is always 47 bytes: a longer name is cut, a shorter one filled with code page
  // 037 blanks.
  for (size_t i = 0; i < 47; ++i) sector[4 + i] = i < name_bytes.size() ? name_bytes[i] : 0x40;
  Bytes start = msf_field(first);
  Bytes end = msf_field(last);
  std::copy(start.begin(), start.end(), sector.begin() + 180);
  std::copy(end.begin(), end.end(), sector.begin() + 188);
  return sector;
}

// Later calls overwrite earlier ones where they overlap, and sectors skipped over are left as
// zeros.
void place(Bytes& image, uint32_t sector, const Bytes& bytes) {
  size_t at = static_cast<size_t>(sector) * kSector;
  if (image.size() < at + bytes.size()) image.resize(at + bytes.size(), 0);
  std::copy(bytes.begin(), bytes.end(), image.begin() + at);
}

}  // namespace

int DiscImage::add_file(std::string_view name, uint32_t first, const Bytes& contents) {
  Bytes padded = pad_to_sectors(contents);
  // Padding yields at least one sector, so last is never below first, even for empty contents.
  uint32_t last = first + static_cast<uint32_t>(padded.size() / kSector) - 1;
  files_.push_back(File{std::string(name), first, last, std::move(padded)});
  // Only moves forward: a file placed at a lower sector does not pull the append position back.
  if (last + 1 > next_free_) next_free_ = last + 1;
  return static_cast<int>(files_.size());
}

int DiscImage::append_file(std::string_view name, const Bytes& contents) {
  return add_file(name, next_free_, contents);
}

void DiscImage::override_sector(uint32_t s, const Bytes& bytes) { overrides_.emplace_back(s, bytes); }

Bytes DiscImage::image() const {
  Bytes image;
  int labels = label_count_override >= 0 ? label_count_override : static_cast<int>(files_.size());
  // The override changes only the range named in the volume table; the loop below still writes a
  // label for every file.
  uint32_t last_label = label_first + static_cast<uint32_t>(labels) - 1;
  place(image, 113, label_sector("VTC", "", label_first, last_label));
  for (size_t i = 0; i < files_.size(); ++i) {
    const File& file = files_[i];
    place(image, label_first + static_cast<uint32_t>(i),
          label_sector("HDR", file.name, file.first, file.last));
    place(image, file.first, file.contents);
  }
  // Must come last to win over labels and contents. Padding makes a short override clear the rest
  // of its sector.
  for (const auto& [sector, bytes] : overrides_) place(image, sector, pad_to_sectors(bytes));
  return image;
}

int DiscImage::write(const std::string& path) const { return write_file(path, image()); }

// Bytes 1, 10, 14 and 15 stay zero; start takes bytes 2 to 5 and length 6 to 9.
Bytes index_entry_bytes(const IndexSpec& area) {
  Bytes entry(16, 0);
  entry[0] = area.id;
  put_be32(entry, 2, area.start);
  put_be32(entry, 6, area.length);
  entry[11] = area.style[0];
  entry[12] = area.style[1];
  entry[13] = area.style[2];
  return entry;
}

uint32_t Dictionary::add_area(const Bytes& bytes) {
  uint32_t start = next_sector();
  // Whole sectors keep the division in next_sector() exact.
  append(areas_, pad_to_sectors(bytes));
  return start;
}

uint32_t Dictionary::add_indexed_area(uint8_t id, const Bytes& bytes, std::array<uint8_t, 3> style) {
  uint32_t start = add_area(bytes);
  // Measured after the append, so the length is in padded sectors: 3000 bytes count as 2.
  uint32_t length = next_sector() - start;
  add_entry(IndexSpec{id, start, length, style});
  return start;
}

Bytes Dictionary::index_table() const {
  Bytes sector(kSector, 0);
  int count = count_override >= 0 ? count_override : static_cast<int>(entries_.size());
  put_be16(sector, 0, static_cast<uint16_t>(count));
  // After the 16-byte head a sector has room for exactly 127 entries, as 16 + 127 * 16 = 2048.
  for (size_t k = 0; k < entries_.size() && k < 127; ++k) {
    Bytes entry = index_entry_bytes(entries_[k]);
    std::copy(entry.begin(), entry.end(), sector.begin() + 16 + 16 * k);
  }
  return sector;
}

Bytes Dictionary::bytes() const {
  Bytes out = index_table();
  append(out, areas_);
  return out;
}

}  // namespace disc_builder
