// The two edit buffers of the line editor. Their bytes are never cleared: text of an earlier
// line stays beyond the current line's end, where "end of line" (Ctrl-A) can take it back.
#pragma once

struct EditBuffers {
  static constexpr int kBytes = 128;
  char bytes[2][kBytes] = {};
  int current = 0;               // 0 or 1
  int saved_length[2] = {0, 0};  // the length each had when it was swapped away
};

extern EditBuffers edit_buffers;

// Both buffers zeroed, buffer 0 current, both saved lengths 0 (start-up state).
void reset_edit_buffers();

// The current buffer.
char* current_edit_buffer();

// Saves length as the current buffer's length, makes the other buffer current and returns its
// saved length.
int swap_edit_buffers(int length);
