// Stub until the decoder is built.
#include "display/decoder.h"
namespace { MenuCandidate none_candidate; }
// Text fails to open and yields no code, line or candidate; candidate ignores its index and
// returns one shared default entry.
int open_text(TextPosition) { return -1; }
int next_text_code() { return -1; }
void push_back_code(int) {}
char* build_display_line(char*, int, int) { return nullptr; }
void drop_open_marks() {}
int candidate_count() { return 0; }
const MenuCandidate& candidate(int) { return none_candidate; }
void reset_decoder_state() {}
