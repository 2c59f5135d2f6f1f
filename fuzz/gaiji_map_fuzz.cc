// The gaiji map file: each line of the input through the line parser, then the input loaded as a
// map file and looked up.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "gaiji/gaiji_font.h"
#include "gaiji/gaiji_map.h"

namespace {
const uint16_t kCodes[] = {0x0000, 0x0021, 0xA121, 0xA1A1, 0xA221, 0xFEFE, 0xFFFF};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reset_fuzz_units();
  // Lines as the loader hands them over: cut at the line feed and at 127 characters, the carriage
  // return of CR LF taken off, in a buffer of exactly their size.
  size_t at = 0;
  while (at < size) {
    size_t end = at;
    while (end < size && end - at < kMapLineLimit && data[end] != '\n') ++end;
    size_t n = end - at;
    if (n > 0 && data[end - 1] == '\r') --n;
    char* line = new char[n + 1];
    memcpy(line, data + at, n);
    line[n] = 0;
    uint16_t code = 0;
    uint8_t kind = 0;
    const char* replacement = nullptr;
    if (parse_map_line(line, &code, &kind, &replacement) == 1) {
      // The replacement points into the line.
      if (replacement < line || replacement > line + n) __builtin_trap();
    }
    delete[] line;
    at = end < size && data[end] == '\n' ? end + 1 : end;
  }
  const char* path = write_fuzz_text(data, size);
  if (path && load_map_file(path) == 0) {
    for (uint16_t code : kCodes) {
      find_gaiji_mapping(code);
      gaiji_text(code);
    }
  }
  reset_fuzz_units();
  return 0;
}
