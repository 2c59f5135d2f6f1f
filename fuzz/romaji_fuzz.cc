// Romaji reading: the input as a typed line (its ASCII letters, apostrophes and minus signs
// become the full-width codes a keyword is made of), read as kana.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/jis_conversion.h"
#include "search/key_text.h"
#include "search/romaji.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> line(data, data + size);
  line.push_back('\0');
  uint8_t word[kKeyBytes];
  line_to_jis(word, line.data());
  RomajiReadings readings;
  int count = read_romaji(word, &readings);
  if (count != readings.count || count < 0 || count > kMostRomajiReadings) abort();
  for (int r = 0; r < count; ++r) {
    const uint8_t* key = readings.keys[r];
    int n = key_length(key);
    // Every reading is ended within the key and is hiragana and ー only.
    if (key_code(key, n) != 0 || n == 0) abort();
    for (int i = 0; i < n; ++i) {
      uint16_t code = key_code(key, i);
      if (!is_hiragana_code(code) && code != 0x213C) abort();
    }
  }
  return 0;
}
