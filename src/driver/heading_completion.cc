#include "driver/heading_completion.h"

#include <cstring>

namespace {

// The list of the last completion; large, so it lives here rather than on the stack.
constinit HeadingList headings{};

}  // namespace

const HeadingList& headings_of(const char* prefix, int most) {
  complete_headings(prefix, most, &headings);
  return headings;
}

int typed_word_candidates(const char* word, int most, char* candidates, size_t room, int* more) {
  complete_headings(word, most, &headings);
  int written = 0;
  size_t used = 0;
  for (int i = 0; i < headings.count; ++i) {
    size_t n = strlen(headings.headings[i]) + 1;
    if (used + n > room) break;
    memcpy(candidates + used, headings.headings[i], n);
    used += n;
    ++written;
  }
  *more = headings.more + headings.count - written;
  return written;
}
