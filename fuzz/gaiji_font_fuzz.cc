// The gaiji font dump: the input is a dictionary file whose index table names the font areas
// (0xF1, 0xF2); the fonts are located from their headers and every bitmap is drawn (to
// /dev/null), and a few codes are drawn one by one.
#include <cstddef>
#include <cstdint>

#include "dictionary/index_table.h"
#include "disc/sector_source.h"
#include "fuzz_support.h"
#include "gaiji/gaiji_font.h"

namespace {
const uint16_t kCodes[] = {0xA121, 0xA122, 0xA1A1, 0xA221, 0xB0B0, 0xFEFE};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reset_fuzz_units();
  if (open_fuzz_image(data, size) && load_index_table() == 0) {
    QuietStdout quiet;
    locate_gaiji_fonts(0, 0);
    dump_gaiji_fonts();
    for (uint16_t code : kCodes) show_gaiji(code);
    // The bitmap drawer with fewer bytes than the size asks for.
    if (size >= 2) show_gaiji_bitmap(0xA121, data[0], data[1] % 64, data, size);
  }
  reset_fuzz_units();
  return 0;
}
