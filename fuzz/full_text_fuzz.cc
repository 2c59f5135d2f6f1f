// The full-text search: the input's first line is the words (a line typed by the user), the rest
// the body text of a dictionary (its only 0x00 area). The scan runs over it, and the places of
// the words are looked for in the text of every entry it lists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dictionary/index_table.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "disc_builder/disc_builder.h"
#include "fuzz_support.h"
#include "search/full_text_marks.h"
#include "search/full_text_search.h"
#include "text/entry_text.h"

namespace {

FullTextResult result;
EntryText entry;
TextSpan spans[kTextMatchCapacity];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  reset_fuzz_units();
  const uint8_t* feed = static_cast<const uint8_t*>(memchr(data, '\n', size < 200 ? size : 200));
  size_t line_size = feed ? static_cast<size_t>(feed - data) : 0;
  std::string line(reinterpret_cast<const char*>(data), line_size);
  FullTextQuery query;
  if (parse_full_text_query(line.c_str(), &query) != 0) {
    reset_fuzz_units();
    return 0;
  }
  size_t body_start = feed ? line_size + 1 : 0;
  disc_builder::Dictionary dictionary;
  dictionary.add_indexed_area(0x00, disc_builder::Bytes(data + body_start, data + size));
  disc_builder::Bytes image = dictionary.bytes();
  if (!open_fuzz_image(image.data(), image.size()) || load_index_table() != 0) {
    reset_fuzz_units();
    return 0;
  }
  disc_file.last = static_cast<uint32_t>(image.size() / kSectorSize) - 1;
  QuietStdout quiet;
  if (full_text_search(query, FullTextHooks(), &result) == 0) {
    if (result.shown > kFullTextResultCapacity || result.shown > result.matched) abort();
    for (int k = 0; k < result.shown; ++k) {
      if (result.first_matches[k].offset % 2 != 0) abort();
      if (read_entry_text(result.entries[k], entry) != 0) continue;
      int n = find_text_matches(entry.text, entry.length, query, spans, kTextMatchCapacity);
      for (int m = 0; m < n; ++m) {
        if (spans[m].start >= spans[m].end || spans[m].end > entry.length) abort();
      }
    }
  }
  reset_fuzz_units();
  return 0;
}
