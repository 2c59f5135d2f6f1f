// The index table and the multi-search tables it names: the input is a dictionary file (its first
// sector the index table); after loading, every multi-search item is selected and every listing
// that walks the tables is printed (to /dev/null).
#include <cstddef>
#include <cstdint>

#include "base/settings.h"
#include "dictionary/index_table.h"
#include "disc/sector_source.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reset_fuzz_units();
  if (open_fuzz_image(data, size) && load_index_table() == 0) {
    QuietStdout quiet;
    settings.serach_index = true;
    for (int i = 0; i < index_table.total_count && i < kIndexCapacity; ++i)
      index_name(index_table.entries[i]);
    print_search_kinds();
    print_multi_search_tables();
    int items = multi_search_item_count();
    for (int n = -1; n <= items + 1 && n <= 200; ++n) select_multi_search(static_cast<int16_t>(n));
    for (int id = 0; id < 256; ++id) slot_entry(static_cast<uint8_t>(id));
    select_index_range(-5, 200);
  }
  reset_fuzz_units();
  return 0;
}
