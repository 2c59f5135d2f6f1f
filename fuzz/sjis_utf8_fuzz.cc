// The Shift-JIS and UTF-8 conversions at the terminal boundary: the input as Shift-JIS fed in two
// pieces, as UTF-8 decoded character by character and converted into buffers of several sizes,
// and as a zero-terminated argument word.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/console.h"
#include "platform/sjis_utf8.h"

namespace {
const size_t kRooms[] = {0, 1, 2, 3, 7, 64};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Output buffers of exactly the promised room, so that a write past it is caught.
  SjisToUtf8 state;
  size_t half = size / 2;
  std::vector<char> out(sjis_to_utf8_room(half) + 1);
  size_t n = sjis_to_utf8(state, data, half, out.data());
  if (n > sjis_to_utf8_room(half)) abort();
  out.assign(sjis_to_utf8_room(size - half), 0);
  n = sjis_to_utf8(state, data + half, size - half, out.data());
  if (n > out.size()) abort();
  char tail[3];
  sjis_to_utf8_finish(state, tail);

  for (size_t at = 0; at < size;) {
    utf8_sequence_length(data[at]);
    uint32_t code = 0;
    int used = utf8_decode(data + at, size - at, code);
    if (used < 1 || static_cast<size_t>(used) > size - at) abort();
    char two[2];
    int bytes = unicode_to_sjis(code, two);
    if (bytes < 1 || bytes > 2) abort();
    at += static_cast<size_t>(used);
  }
  for (size_t at = 0; at + 4 <= size; at += 4) {
    char two[2];
    uint32_t code =
        static_cast<uint32_t>(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
    unicode_to_sjis(code, two);
    unicode_to_sjis(code & 0x1FFFFF, two);
  }

  const char* text = reinterpret_cast<const char*>(data);
  for (size_t room : kRooms) {
    std::vector<char> sjis(room == 0 ? 1 : room);
    size_t used = 0;
    size_t written = utf8_to_sjis(text, size, sjis.data(), room, &used);
    if (written > room || used > size) abort();
  }

  std::vector<char> word(data, data + size);
  word.push_back('\0');
  free(utf8_to_sjis_copy(word.data()));
  return 0;
}
