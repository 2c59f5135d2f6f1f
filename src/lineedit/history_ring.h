// The history of accepted lines: a 1024-byte ring of lines, each ended by a line feed. Oldest
// whole lines are dropped to make room; the ring is empty when start equals end, so it holds at
// most 1023 bytes. Positions are byte offsets into the ring (0..1023).
#pragma once

struct LineHistory {
  static constexpr int kBytes = 1024;
  static constexpr int kLongestLine = 128;  // with its line feed; an edit buffer's size
  unsigned char ring[kBytes];
  int start = 0;  // the oldest byte
  int end = 0;    // where the next byte goes
  int last = 0;   // where the most recently stored line begins
};

extern LineHistory line_history;

// Empties the history (start-up state).
void reset_line_history();

// Start of the line after the one at position a: just past the first line feed at or after a,
// or end when there is none. end for a = end.
int next_history_line(int a);

// Start of the line before the one at position a (a must be a line start): just past the line
// feed that ends the line before it, or start. start for a = start.
int previous_history_line(int a);

// Copies the history line at position a, without its line feed, into out (at most capacity
// bytes) and returns the number of bytes copied. 0 at end.
int copy_history_line(int a, char* out, int capacity);

// Appends line (length bytes, its last byte the line feed that ends it, no other line feed in
// it), dropping the oldest whole lines when the ring comes round. Returns 0 when stored; -1
// with the history unchanged when the line is empty (just its line feed), is the same as the
// line stored last, or is longer than kLongestLine.
int remember_line(const char* line, int length);
