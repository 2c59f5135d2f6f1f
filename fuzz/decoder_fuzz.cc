// The body text decoder: the input is a dictionary file whose sector 1 holds the text; display
// lines are built until the text ends, at a normal and at a narrow width, with a small gaiji map
// loaded so that replacement texts pass through the line builder too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/settings.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "fuzz_support.h"
#include "gaiji/gaiji_map.h"
#include "text/decoder.h"

namespace {

// A full-width and a half-width gaiji with long texts, one short either-width one.
const char kMap[] =
    "A121=ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ\n"
    "A1A1h=\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\n"  // あいうえお
    "A122 = x\n";

struct Pass {
  int width;
  bool noseparate;
  bool debug;
};

const Pass kPasses[] = {{79, false, false}, {7, true, true}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reset_fuzz_units();
  if (!open_fuzz_image(data, size)) {
    reset_fuzz_units();
    return 0;
  }
  uint32_t sectors = static_cast<uint32_t>((size + kSectorSize - 1) / kSectorSize);
  disc_file.last = sectors == 0 ? 0 : sectors - 1;
  const char* map = write_fuzz_text(reinterpret_cast<const uint8_t*>(kMap), strlen(kMap));
  if (map) load_map_file(map);
  // Every line consumes at least one code and a code at least one byte, or one gaiji text.
  const int most_lines = static_cast<int>(size) * 64 + 1024;
  QuietStdout quiet;
  for (const Pass& pass : kPasses) {
    settings.noseparate = pass.noseparate;
    settings.debug = pass.debug;
    if (open_text({1, 0}) != 0) continue;
    char line[162];
    int n = 0;
    while (build_display_line(line, pass.width, n)) {
      if (strlen(line) >= sizeof line) abort();
      if (++n > most_lines) abort();  // a text that never ends
    }
    drop_open_marks();
    for (int k = 0; k <= candidate_count(); ++k) candidate(k);
    for (int k = 0; k <= reference_count(); ++k) reference(k);
  }
  reset_fuzz_units();
  return 0;
}
