// The index tree walk over damaged pages: the input is a dictionary file whose sector 1 is the
// root page; every key of a fixed set is looked up in the tree under each record layout family
// (the identifier decides the tails), exactly and as a prefix, and each walk runs to its end,
// each hit's key read as completion reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/jis_conversion.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "fuzz_support.h"
#include "search/index_tree.h"

namespace {

// One identifier of each layout family: plain, long variable tail, long grouped tail, word index.
const uint8_t kIds[] = {0x30, 0x71, 0x70, 0x80};

// JIS keys ended by 0x0000: empty, full-width "apple", kana, the smallest and largest codes, and
// one longer than the 80 codes a walk keeps.
struct FuzzKey {
  uint8_t bytes[200];
};

FuzzKey make_key(const uint16_t* codes, int n) {
  FuzzKey key = {};
  for (int i = 0; i < n && i < 99; ++i) {
    key.bytes[2 * i] = static_cast<uint8_t>(codes[i] >> 8);
    key.bytes[2 * i + 1] = static_cast<uint8_t>(codes[i]);
  }
  return key;
}

const uint16_t kApple[] = {0x2361, 0x2370, 0x2370, 0x236C, 0x2365};
const uint16_t kKana[] = {0x2424, 0x244C};
const uint16_t kLow[] = {0x0101};
const uint16_t kHigh[] = {0x7E7E, 0x7E7E};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reset_fuzz_units();
  if (!open_fuzz_image(data, size)) {
    reset_fuzz_units();
    return 0;
  }
  uint16_t long_codes[90];
  for (int i = 0; i < 90; ++i) long_codes[i] = static_cast<uint16_t>(0x2421 + i % 80);
  const FuzzKey keys[] = {make_key(nullptr, 0), make_key(kApple, 5), make_key(kKana, 2),
                          make_key(kLow, 1),    make_key(kHigh, 2),  make_key(long_codes, 90)};
  // A walk reports at most one hit per record, and every record takes bytes of some page.
  const size_t most_calls = 4 * size + 1024;
  for (uint8_t id : kIds) {
    IndexEntry index;
    index.id = id;
    index.start = 1;
    index.length = 0xFFFFFFFFu;
    for (const FuzzKey& key : keys) {
      for (int partial = 0; partial < 2; ++partial) {
        if (begin_index_search(index, key.bytes, key.bytes, partial != 0) != 0) continue;
        size_t calls = 0;
        while (next_hit() == 0) {
          hit_position();
          // The hit's key, as completion reads it: within a key's capacity and ended.
          uint8_t hit[kKeyBytes];
          int n = hit_key(hit);
          if (n < 0 || n > kKeyCodes || hit[2 * n] != 0 || hit[2 * n + 1] != 0) abort();
          if (++calls > most_calls) abort();  // a walk that never ends
        }
      }
    }
  }
  reset_fuzz_units();
  return 0;
}
