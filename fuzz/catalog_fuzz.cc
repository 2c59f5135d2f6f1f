// The disc catalog: the input is the disc from absolute sector 113 on (volume table, labels,
// files); both catalog names are read from it as a source in memory, then the whole load runs
// through drive 3.
#include <cstddef>
#include <cstdint>

#include "dictionary/catalog.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "fuzz_support.h"

namespace {
constexpr uint32_t kVolumeTableSector = 113;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reset_fuzz_units();
  if (open_memory_source(data, size, kVolumeTableSector) == 0 && read_volume_table() == 0) {
    free_catalog(read_catalog("CATALOG1"));
    free_catalog(read_catalog("CATALOG2"));
  }
  reset_fuzz_units();
  // The whole load as the start-up does it, which opens the drive itself: records for every entry
  // of the first usable catalog.
  if (!write_fuzz_image(data, size, kVolumeTableSector)) return 0;
  use_fuzz_image_as_drive();
  load_catalog("3", -1);
  reset_fuzz_units();
  return 0;
}
