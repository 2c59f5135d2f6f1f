// The configuration file: the input read as the file named by -q, with drive 3 holding a small
// disc of two catalogued dictionaries, so that device lines load catalog entries too.
#include <cstddef>
#include <cstdint>

#include "dictionary/catalog.h"
#include "driver/config_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reset_fuzz_units();
  use_fuzz_disc_as_drive();
  const char* path = write_fuzz_text(data, size);
  if (path) read_config_file(path);
  for (int n = 0; n <= dictionary_count() + 1; ++n) dictionary_record(n);
  reset_fuzz_units();
  return 0;
}
