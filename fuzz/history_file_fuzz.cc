// The history file of the default line input: the input loaded as a history file, a line from
// its start added to it, and the file loaded again; every line taken stays a line within its
// limits.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "lineedit/history_file.h"

namespace {

int lines_taken = 0;

void take(const char* line) {
  size_t n = strlen(line);
  if (n == 0 || n > kHistoryLineBytes || memchr(line, '\n', n)) __builtin_trap();
  ++lines_taken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reset_fuzz_units();
  const char* path = write_fuzz_text(data, size);
  if (!path) return 0;
  std::string file = path;
  lines_taken = 0;
  load_history_file(file.c_str(), take);
  if (lines_taken > kHistoryFileLines) __builtin_trap();
  // The typed line: the input's first line, as long as a typed line can be.
  size_t n = 0;
  while (n < size && n < kHistoryLineBytes + 8 && data[n] != '\n' && data[n] != '\0') ++n;
  std::string line(reinterpret_cast<const char*>(data), n);
  append_history_file(file.c_str(), line.c_str());
  lines_taken = 0;
  load_history_file(file.c_str(), take);
  if (lines_taken > kHistoryFileLines) __builtin_trap();
  reset_fuzz_units();
  return 0;
}
