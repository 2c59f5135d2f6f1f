#include "lineedit/history_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/state_file.h"

namespace {

// The file's text as read, and the same lines written back: every line fits, with its feed.
constexpr size_t kFileRoom = static_cast<size_t>(kHistoryFileLines) * (kHistoryLineBytes + 1);

struct HistoryFileState {
  char text[kFileRoom + 1];
  const char* lines[kHistoryFileLines + 1];
  size_t lengths[kHistoryFileLines + 1];
  int count = 0;
  char written[kFileRoom];
};

constinit HistoryFileState file{};

void report_failure(const char* path, int error) {
  char shown[1024];
  fprintf(stderr, "kot: %s: %s\n", outside_text_to_shown(path, shown, sizeof shown), strerror(error));
}

// Cuts the n bytes read into lines, the newest kHistoryFileLines of them kept. A first line
// that may be the cut-off end of a longer file's line is dropped; so are empty lines.
void split_lines(size_t n, bool whole_file) {
  file.count = 0;
  char* p = file.text;
  char* end = file.text + n;
  if (!whole_file) {
    char* feed = static_cast<char*>(memchr(p, '\n', n));
    p = feed ? feed + 1 : end;
  }
  while (p < end) {
    char* feed = static_cast<char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    char* line_end = feed ? feed : end;
    // A typed line holds no NUL: a line with one is taken up to it.
    size_t length = strnlen(p, static_cast<size_t>(line_end - p));
    if (length > 0 && p[length - 1] == '\r') --length;
    if (length > kHistoryLineBytes) length = kHistoryLineBytes;
    *line_end = '\0';
    p[length] = '\0';
    if (length > 0) {
      if (file.count == kHistoryFileLines) {
        memmove(file.lines, file.lines + 1, sizeof file.lines[0] * (kHistoryFileLines - 1));
        memmove(file.lengths, file.lengths + 1, sizeof file.lengths[0] * (kHistoryFileLines - 1));
        --file.count;
      }
      file.lines[file.count] = p;
      file.lengths[file.count] = length;
      ++file.count;
    }
    p = line_end + 1;
  }
}

// Reads the file into the lines. 0, or -1 with errno.
int read_lines(const char* path) {
  ssize_t n = read_state_file(path, file.text, kFileRoom);
  if (n < 0) return -1;
  split_lines(static_cast<size_t>(n), static_cast<size_t>(n) < kFileRoom);
  return 0;
}

}  // namespace

bool history_file_path(char* path, size_t room) {
  const char* chosen = getenv("KOT_HISTFILE");
  int n = 0;
  if (chosen) {
    if (chosen[0] == '\0') return false;
    n = snprintf(path, room, "%s", chosen);
  } else if (const char* state = getenv("XDG_STATE_HOME"); state && state[0] == '/') {
    n = snprintf(path, room, "%s/kot/history", state);
  } else if (const char* home = getenv("HOME"); home && home[0] != '\0') {
    n = snprintf(path, room, "%s/.local/state/kot/history", home);
  } else {
    return false;
  }
  return n > 0 && static_cast<size_t>(n) < room;
}

int load_history_file(const char* path, void (*take)(const char* line)) {
  if (read_lines(path) != 0) {
    report_failure(path, errno);
    return -1;
  }
  for (int i = 0; i < file.count; ++i) take(file.lines[i]);
  return 0;
}

int append_history_file(const char* path, const char* line) {
  size_t length = strlen(line);
  if (length == 0) return 0;
  if (length > kHistoryLineBytes) length = kHistoryLineBytes;
  while (length > 0 && length < strlen(line) && (static_cast<unsigned char>(line[length]) & 0xC0) == 0x80)
    --length;  // whole UTF-8 characters
  if (read_lines(path) != 0) {
    report_failure(path, errno);
    return -1;
  }
  int last = file.count - 1;
  if (last >= 0 && file.lengths[last] == length && memcmp(file.lines[last], line, length) == 0) return 0;
  int first = file.count == kHistoryFileLines ? 1 : 0;
  size_t used = 0;
  for (int i = first; i < file.count; ++i) {
    memcpy(file.written + used, file.lines[i], file.lengths[i]);
    used += file.lengths[i];
    file.written[used++] = '\n';
  }
  memcpy(file.written + used, line, length);
  used += length;
  file.written[used++] = '\n';
  if (replace_state_file(path, file.written, used) != 0) {
    report_failure(path, errno);
    return -1;
  }
  return 0;
}

void reset_history_file_state() { file.count = 0; }
