// A whole compressed image: the input is the image file ("EKOT", the offset table, the records);
// the table end is looked for and the first sectors are read through the sector source.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "disc/compressed_image.h"
#include "disc/sector_source.h"
#include "fuzz_support.h"

namespace {
constexpr uint32_t kSectorsRead = 24;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reset_fuzz_units();
  // The compressed reader reads its image file itself, so this input goes through a file.
  const char* path = write_fuzz_image(data, size, 0);
  if (path && open_source(SourceKind::file, path) == 0 && current_source().compressed) {
    uint64_t end = 0;
    find_compressed_table_end(current_source().image_fd, &end);
    static uint8_t buffer[kSectorSize * 2];
    for (uint32_t s = 0; s < kSectorsRead; ++s) read_cached_sectors(s, 1, buffer);
    // Two at once, and sectors far past any table.
    read_cached_sectors(0, 2, buffer);
    read_compressed_sector(current_source().image_fd, 0x3FFFFFu, buffer);
    read_compressed_sector(current_source().image_fd, 0xFFFFFFFFu, buffer);
  }
  reset_fuzz_units();
  return 0;
}
