/*
 * Flips between two line buffers, storing the length of the one left and returning that of the one
 * entered.
 */
#include "lineedit/edit_buffers.h"

constinit EditBuffers edit_buffers{};

void reset_edit_buffers() { edit_buffers = EditBuffers{}; }

char* current_edit_buffer() { return edit_buffers.bytes[edit_buffers.current]; }

int swap_edit_buffers(int length) {
  EditBuffers& b = edit_buffers;
  b.saved_length[b.current] = length;
  b.current = 1 - b.current;
  return b.saved_length[b.current];
}
