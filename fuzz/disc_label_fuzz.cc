// The volume table and the file labels (code page 037 records): the input is the disc from
// absolute sector 113 on, read as a source in memory; every label the table names is read, and the
// label text decoder and the address field decoder run over the raw input as well.
#include <cstddef>
#include <cstdint>

#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "fuzz_support.h"

namespace {
constexpr uint32_t kVolumeTableSector = 113;
constexpr uint32_t kLabelsRead = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (size_t at = 0; at < size; at += 97) {
    size_t left = size - at;
    decode_label_text(data + at, left > 200 ? 200 : static_cast<int>(left));
    if (left >= 6) decode_label_address(data + at);
  }
  reset_fuzz_units();
  if (open_memory_source(data, size, kVolumeTableSector) == 0 && read_volume_table() == 0) {
    uint32_t count = volume_table.label_count;
    for (uint32_t n = 0; n <= count + 1 && n <= kLabelsRead; ++n) {
      if (read_file_label(n) == 0) read_dictionary_sector(1);
    }
    read_file_label(0xFFFFFFFFu);
  }
  reset_fuzz_units();
  return 0;
}
