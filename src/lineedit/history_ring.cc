/*
 * Stores lines end to end in a ring and walks them by their line feeds, with no table of line
 * starts. Equal start and end mean empty, so a byte that makes them meet must drop the oldest line
 * at once.
 */
#include "lineedit/history_ring.h"

#include <cstring>

constinit LineHistory line_history{};

namespace {

int advance(int position) { return (position + 1) % LineHistory::kBytes; }
// Adding kBytes - 1 keeps the dividend from going negative: 0 steps back to 1023.
int step_back(int position) { return (position + LineHistory::kBytes - 1) % LineHistory::kBytes; }

// Drops the oldest line: start moves past the next line feed, or until it meets end.
void drop_oldest_line() {
  LineHistory& h = line_history;
  for (;;) {
    unsigned char byte = h.ring[h.start];
    h.start = advance(h.start);
    if (byte == '\n' || h.start == h.end) return;
  }
}

void append_byte(unsigned char byte) {
  LineHistory& h = line_history;
  h.ring[h.end] = byte;
  h.end = advance(h.end);
  // Left equal, the two would make a full ring look empty.
  if (h.end == h.start) drop_oldest_line();
}

}  // namespace

void reset_line_history() { line_history = LineHistory{}; }

int next_history_line(int a) {
  const LineHistory& h = line_history;
  while (a != h.end) {
    unsigned char byte = h.ring[a];
    a = advance(a);
    if (byte == '\n') return a;
  }
  return h.end;
}

int previous_history_line(int a) {
  const LineHistory& h = line_history;
  if (a == h.start) return h.start;
  // From end this lands on the newest line's feed, so a backward walk can begin there.
  a = step_back(a);  // the line feed that ends the line before
  while (a != h.start && h.ring[step_back(a)] != '\n') a = step_back(a);
  return a;
}

int copy_history_line(int a, char* out, int capacity) {
  const LineHistory& h = line_history;
  int count = 0;
  while (a != h.end && count < capacity && h.ring[a] != '\n') {
    out[count++] = static_cast<char>(h.ring[a]);
    a = advance(a);
  }
  return count;
}

int remember_line(const char* line, int length) {
  if (length < 2 || length > LineHistory::kLongestLine) return -1;
  LineHistory& h = line_history;
  // Both are 0 in an empty ring, where there is no line to compare with.
  if (h.last != h.end) {
    char stored[LineHistory::kLongestLine];
    int stored_length = copy_history_line(h.last, stored, sizeof stored);
    // The stored copy lacks its line feed, hence length - 1; comparing lengths first keeps x and
    // xx apart.
    if (stored_length == length - 1 && memcmp(stored, line, stored_length) == 0) return -1;
  }
  // Taken before the bytes go in, because append_byte moves end.
  h.last = h.end;
  for (int i = 0; i < length; ++i) append_byte(static_cast<unsigned char>(line[i]));
  return 0;
}
