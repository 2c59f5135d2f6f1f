// The references of the texts built since the line store was last reset: where each begins and
// ends (line and column in the store's numbering of the lines) and the position it leads to. The
// decoder hands each reference over as it ends; the menu of references, the full-screen view and
// other readers of references take them from here.
#pragma once

#include <cstdint>

#include "base/text_position.h"

// References recorded per text, and kept in all: enough for a full result list (400 texts) joined
// in one view with every text's references.
constexpr int kReferenceCapacity = 128;
constexpr int kKeptReferenceCapacity = 400 * kReferenceCapacity;

struct TextReference {
  int32_t start_line = 0;
  int32_t end_line = 0;
  int16_t enclosing = 0;  // the decoder's index of the reference open when it began, -1 for none
  int16_t start_column = 0;
  int16_t end_column = 0;  // exclusive
  TextPosition target;
};

// Forgets every kept reference (the line store does this when it is reset).
void reset_reference_record();

// Keeps a finished reference after the ones kept so far (so in the order in which references
// end, which is the order of the text unless one lies inside another). Beyond
// kKeptReferenceCapacity nothing is kept.
void keep_reference(const TextReference& reference);

// The kept references; kept_reference(k) outside 0..count-1 gives an empty record.
int kept_reference_count();
const TextReference& kept_reference(int k);
