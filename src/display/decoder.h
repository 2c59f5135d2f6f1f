// The body text decoder: 16-bit units (JIS characters, gaiji codes, control codes) read from a
// text position become display lines of Shift-JIS bytes with attribute markers 0x01..0x04, menu
// candidates and references.
#pragma once

#include <cstdint>

#include "display/text_position.h"

constexpr int kCandidateCapacity = 128;
constexpr int kReferenceCapacity = 10;

struct MenuCandidate {
  int16_t enclosing = -1;  // index of the candidate open when this one began, or -1
  int16_t start_column = 0;
  int16_t start_line = 0;
  int16_t end_column = 0;  // exclusive
  int16_t end_line = 0;
  TextPosition target;
};

// Resets the decoder and positions the stream at position. 0 or -1.
int open_text(TextPosition position);

// The next code of the text, or -1 at its end.
int next_text_code();
void push_back_code(int code);

// Fills buffer with the next display line of at most w bytes of text; none at the end.
char* build_display_line(char* buffer, int w, int line_number);

void drop_open_marks();

// The menu candidates recorded in the current text.
int candidate_count();
const MenuCandidate& candidate(int k);

void reset_decoder_state();
