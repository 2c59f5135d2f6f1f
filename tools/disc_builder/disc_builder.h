// Builds raw disc images and dictionary files for tests (and, later, for users): a disc of
// labelled files with the volume table at absolute sector 113, and dictionary files whose first
// sector is the index table. Numbers on the disc are big-endian.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace disc_builder {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kSector = 2048;

void put_be16(Bytes& bytes, size_t at, uint16_t value);
void put_be32(Bytes& bytes, size_t at, uint32_t value);
void append_be16(Bytes& bytes, uint16_t value);
void append_be32(Bytes& bytes, uint32_t value);
void append(Bytes& bytes, const Bytes& more);

// Code page 037 bytes of a text of ASCII capitals, digits and blanks.
Bytes to_cp037(std::string_view text);

// The 6-byte minute/second/frame digit field of an absolute sector.
Bytes msf_field(uint32_t sector);

// Pads bytes with zeros to a whole number of sectors (at least one).
Bytes pad_to_sectors(Bytes bytes);

// Writes bytes to path. 0 or -1.
int write_file(const std::string& path, const Bytes& bytes);

// A disc: files at absolute sectors, each with an "HDR" label; the "VTC" volume table at sector
// 113 names the label sectors, which follow it one label per sector.
class DiscImage {
 public:
  // Places contents (padded to whole sectors) at absolute sector first and labels it.
  // Returns its label number, counted from 1.
  int add_file(std::string_view name, uint32_t first, const Bytes& contents);
  // Places contents at the first free sector after all files so far (and after the labels).
  int append_file(std::string_view name, const Bytes& contents);
  // The first and last absolute sector of label number n.
  uint32_t file_first(int n) const { return files_[n - 1].first; }
  uint32_t file_last(int n) const { return files_[n - 1].last; }
  // Replaces whole absolute sector s of the finished image (damage tests).
  void override_sector(uint32_t s, const Bytes& bytes);
  // Where the labels start (absolute sector) and how many label sectors the volume table names
  // (default: one per file).
  uint32_t label_first = 114;
  int label_count_override = -1;

  Bytes image() const;
  int write(const std::string& path) const;

 private:
  struct File {
    std::string name;
    uint32_t first;
    uint32_t last;
    Bytes contents;
  };
  std::vector<File> files_;
  std::vector<std::pair<uint32_t, Bytes>> overrides_;
  uint32_t next_free_ = 1024;
};

struct IndexSpec {
  uint8_t id = 0;
  uint32_t start = 0;
  uint32_t length = 0;
  std::array<uint8_t, 3> style = {0, 0, 0};
};

// The 16-byte index-table entry layout (also used inside multi-search tables).
Bytes index_entry_bytes(const IndexSpec& area);

// A dictionary file: dictionary sector 1 is the index table, the areas follow in the order added.
class Dictionary {
 public:
  // The dictionary sector the next area will start at.
  uint32_t next_sector() const { return 2 + static_cast<uint32_t>(areas_.size() / kSector); }
  // Appends an area (padded to whole sectors) and returns its first dictionary sector.
  uint32_t add_area(const Bytes& bytes);
  // Appends an area and names it in the index table under id.
  uint32_t add_indexed_area(uint8_t id, const Bytes& bytes, std::array<uint8_t, 3> style = {0, 0, 0});
  void add_entry(const IndexSpec& area) { entries_.push_back(area); }
  // The count written at bytes 0-1 (default: the number of entries).
  int count_override = -1;

  Bytes index_table() const;
  // The whole file: the index table sector, then the areas.
  Bytes bytes() const;
  int write(const std::string& path) const { return write_file(path, bytes()); }

 private:
  std::vector<IndexSpec> entries_;
  Bytes areas_;
};

}  // namespace disc_builder
