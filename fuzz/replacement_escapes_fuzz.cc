// The escapes of gaiji replacement texts: the input as a replacement (ended at its first NUL)
// shown for a Shift-JIS and for a UTF-8 terminal, and turned back into escapes, each into
// buffers of several sizes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "gaiji/replacement_escapes.h"

namespace {
const size_t kRooms[] = {1, 2, 3, 5, 11, 64, 1024};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reset_fuzz_units();  // the characters carried to a UTF-8 terminal are handed out afresh
  std::vector<char> replacement(data, data + size);
  replacement.push_back('\0');
  for (size_t room : kRooms) {
    // Buffers of exactly the room, so that a write past it is caught.
    std::vector<char> shown(room);
    for (bool utf8 : {false, true}) {
      if (strlen(shown_replacement(replacement.data(), utf8, shown.data(), room)) >= room) abort();
      std::vector<char> escaped(room);
      if (strlen(escape_carried_characters(shown.data(), escaped.data(), room)) >= room) abort();
    }
  }
  reset_fuzz_units();
  return 0;
}
