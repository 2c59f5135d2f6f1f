// The disc catalog through a drive: the input is the disc from absolute sector 113 on (volume
// table, labels, files), drive 3 reads it, and both catalog names are read.
#include <cstddef>
#include <cstdint>

#include "dictionary/catalog.h"
#include "disc/sector_source.h"
#include "fuzz_support.h"

namespace {
constexpr uint32_t kVolumeTableSector = 113;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reset_fuzz_units();
  if (!write_fuzz_image(data, size, kVolumeTableSector)) return 0;
  use_fuzz_image_as_drive();
  if (open_source(SourceKind::device, "3") == 0) {
    free_catalog(read_catalog("CATALOG1"));
    free_catalog(read_catalog("CATALOG2"));
  }
  reset_fuzz_units();
  // The whole load as the start-up does it: records for every entry of the first usable catalog.
  use_fuzz_image_as_drive();
  load_catalog("3", -1);
  reset_fuzz_units();
  return 0;
}
