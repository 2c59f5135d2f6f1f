#include "platform/edited_line.h"

#include <errno.h>
#include <histedit.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "platform/console.h"
#include "platform/signals.h"
#include "platform/sjis_utf8.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_mode.h"

namespace {

constexpr int kHistoryLines = 1000;
// Tab asks for at most this many candidates; a screen shows fewer, the rest are counted.
constexpr int kMostCandidates = 200;
constexpr size_t kCandidateRoom = 200 * 164;
constexpr size_t kWordRoom = 512;
constexpr int kPromptRoom = 64;

struct EditedInputState {
  EditLine* editor = nullptr;
  History* history = nullptr;
  FILE* terminal_out = nullptr;  // standard output without the program's own conversion
  WordCandidates candidates = nullptr;
  char prompt[kPromptRoom] = {};
  // The line and cursor Tab left: a Tab that finds them unchanged lists the candidates.
  char tab_line[kWordRoom] = {};
  size_t tab_cursor = 0;
  bool tab_pending = false;
};

constinit EditedInputState edited{};

char* library_prompt(EditLine*) { return edited.prompt; }

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The number of characters of UTF-8 text[0..n).
int utf8_characters(const char* text, size_t n) {
  int count = 0;
  for (size_t i = 0; i < n; ++i) count += is_continuation(static_cast<unsigned char>(text[i])) ? 0 : 1;
  return count;
}

// The library's terminal settings after the job went on, and the line drawn again where the
// cursor now stands.
void draw_again() {
  if (take_stop_ended()) {
    // kot put the terminal's own settings back for the stop; the library takes it again.
    el_set(edited.editor, EL_PREP_TERM, 0);
    el_set(edited.editor, EL_PREP_TERM, 1);
    lend_terminal();
  }
  take_window_change();
  el_resize(edited.editor);
  fputs("\r", edited.terminal_out);
  el_set(edited.editor, EL_REFRESH);
}

// One raw byte of the keyboard, or -1 at its end. The first byte of a character waits at the
// signals' safe point; the rest of a character waits a moment at most.
int keyboard_byte(bool first) {
  for (;;) {
    if (first) {
      int ready = wait_for_keyboard();
      if (ready == kScreenChange) {
        draw_again();
        continue;
      }
      if (ready != 0) return -1;
    } else {
      pollfd wait_for = {terminal_fd(), POLLIN, 0};
      int ready = poll(&wait_for, 1, kEscapeWaitMs);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return -1;
    }
    unsigned char b;
    ssize_t n = read(terminal_fd(), &b, 1);
    if (n == 1) return b;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return -1;
  }
}

// The library's key reader: one typed character, decoded from UTF-8 (a broken sequence gives
// U+FFFD). 1 with the character in *c, 0 at the end of input.
int read_typed_character(EditLine*, wchar_t* c) {
  int lead = keyboard_byte(true);
  if (lead < 0) return 0;
  unsigned char bytes[4] = {static_cast<unsigned char>(lead)};
  int length = utf8_sequence_length(bytes[0]);
  int have = 1;
  while (have < length) {
    int b = keyboard_byte(false);
    if (b < 0 || !is_continuation(static_cast<unsigned char>(b))) break;  // the character is lost
    bytes[have++] = static_cast<unsigned char>(b);
  }
  uint32_t code = 0xFFFD;
  if (length > 0 && have == length) utf8_decode(bytes, static_cast<size_t>(have), code);
  if (code == 0xFFFFFFFFu) code = 0xFFFD;
  *c = static_cast<wchar_t>(code);
  return 1;
}

// The UTF-8 text of a Shift-JIS candidate, in out (room bytes).
void candidate_utf8(const char* sjis, char* out, size_t room) {
  size_t n = strlen(sjis);
  char converted[sjis_to_utf8_room(kCandidateRoom / kMostCandidates)];
  if (sjis_to_utf8_room(n) > sizeof converted) n = 0;
  SjisToUtf8 converter;
  size_t length = sjis_to_utf8(converter, reinterpret_cast<const unsigned char*>(sjis), n, converted);
  length += sjis_to_utf8_finish(converter, converted + length);
  if (length >= room) length = 0;
  memcpy(out, converted, length);
  out[length] = '\0';
}

// The columns UTF-8 text takes on the terminal.
int text_columns(const char* text) {
  int columns = 0;
  size_t n = strlen(text);
  for (size_t i = 0; i < n;) {
    uint32_t code = 0;
    i += static_cast<size_t>(utf8_decode(reinterpret_cast<const unsigned char*>(text) + i, n - i, code));
    columns += code == 0xFFFFFFFFu ? 1 : unicode_columns(code);
  }
  return columns;
}

// Lists the candidates below the line, in index order across the rows, as many as the screen
// holds with a row for "… N more" and one for the line, which is then drawn again below them.
void list_candidates(const char* utf8, int count, int more) {
  int cols = 80;
  int rows = 24;
  window_size(&cols, &rows);
  int widest = 1;
  const char* p = utf8;
  for (int i = 0; i < count; ++i, p += strlen(p) + 1) {
    int w = text_columns(p);
    if (w > widest) widest = w;
  }
  int column_width = widest + 2;
  int per_row = cols / column_width > 0 ? cols / column_width : 1;
  int free_rows = rows > 3 ? rows - 2 : 1;
  int shown = count;
  if (shown > free_rows * per_row) shown = free_rows * per_row;
  FILE* out = edited.terminal_out;
  const LineInfo* line = el_line(edited.editor);
  // From the end of the line, so that a list never covers a part of it.
  fwrite(line->cursor, 1, static_cast<size_t>(line->lastchar - line->cursor), out);
  p = utf8;
  for (int i = 0; i < shown; ++i, p += strlen(p) + 1) {
    if (i % per_row == 0) fputs("\n", out);
    bool last_of_row = i % per_row == per_row - 1 || i == shown - 1;
    fprintf(out, "%s%*s", p, last_of_row ? 0 : column_width - text_columns(p), "");
  }
  int left = count - shown + more;
  if (left > 0) fprintf(out, "\n\xE2\x80\xA6 %d more", left);
  fputs("\n", out);
  el_set(edited.editor, EL_REFRESH);
}

// The length of the longest common start of every candidate, in whole characters.
size_t common_start(const char* utf8, int count) {
  size_t length = strlen(utf8);
  const char* p = utf8 + length + 1;
  for (int i = 1; i < count; ++i, p += strlen(p) + 1) {
    size_t k = 0;
    while (k < length && p[k] == utf8[k]) ++k;
    length = k;
  }
  while (length > 0 && is_continuation(static_cast<unsigned char>(utf8[length]))) --length;
  return length;
}

// Tab: the word before the cursor (after the last blank, tab or "="; a leading "+" or "@"
// stays) is extended to what its candidates begin with; a second Tab lists them; no candidate
// rings the bell.
unsigned char complete_word(EditLine* editor, int) {
  const LineInfo* line = el_line(editor);
  size_t cursor = static_cast<size_t>(line->cursor - line->buffer);
  size_t length = static_cast<size_t>(line->lastchar - line->buffer);
  if (!edited.candidates || length >= kWordRoom) return CC_ERROR;
  size_t start = cursor;
  while (start > 0 && strchr(" \t=", line->buffer[start - 1]) == nullptr) --start;
  size_t replaced = start;
  if (replaced < cursor && (line->buffer[replaced] == '+' || line->buffer[replaced] == '@')) ++replaced;
  bool again = edited.tab_pending && cursor == edited.tab_cursor && length == strlen(edited.tab_line) &&
               memcmp(edited.tab_line, line->buffer, length) == 0;

  char word[kWordRoom];
  size_t n = utf8_to_sjis(line->buffer + start, cursor - start, word, sizeof word - 1, nullptr);
  word[n] = '\0';
  static char candidates[kCandidateRoom];
  int more = 0;
  int count =
      replaced < cursor ? edited.candidates(word, kMostCandidates, candidates, sizeof candidates, &more) : 0;
  if (count == 0) {
    edited.tab_pending = false;
    return CC_ERROR;
  }
  static char utf8[sjis_to_utf8_room(kCandidateRoom)];
  size_t used = 0;
  const char* p = candidates;
  for (int i = 0; i < count; ++i, p += strlen(p) + 1) {
    candidate_utf8(p, utf8 + used, sizeof utf8 - used);
    used += strlen(utf8 + used) + 1;
  }
  if (again) {
    list_candidates(utf8, count, more);
    return CC_NORM;
  }
  size_t common = common_start(utf8, count);
  size_t typed = cursor - replaced;
  bool changes = common > 0 && (common != typed || memcmp(utf8, line->buffer + replaced, typed) != 0);
  if (changes) {
    char text[kWordRoom];
    if (common >= sizeof text) common = sizeof text - 1;
    memcpy(text, utf8, common);
    text[common] = '\0';
    el_deletestr(editor, utf8_characters(line->buffer + replaced, typed));
    el_insertstr(editor, text);
  }
  line = el_line(editor);
  length = static_cast<size_t>(line->lastchar - line->buffer);
  edited.tab_pending = length < kWordRoom;
  if (edited.tab_pending) {
    memcpy(edited.tab_line, line->buffer, length);
    edited.tab_line[length] = '\0';
    edited.tab_cursor = static_cast<size_t>(line->cursor - line->buffer);
  }
  if (changes) return CC_REFRESH;
  return count == 1 ? CC_NORM : CC_ERROR;  // the bell: more than one way on
}

// The character type of the locale for the library, which decodes and measures with it.
bool utf8_character_type() {
  const char* set = setlocale(LC_CTYPE, "");
  if (!set || strcmp(nl_langinfo(CODESET), "UTF-8") != 0) set = setlocale(LC_CTYPE, "C.UTF-8");
  return set && strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// A typed UTF-8 line as the program's Shift-JIS, characters that Shift-JIS lacks carried.
void typed_line_to_sjis(const char* typed, size_t n, char* out, int size) {
  int used = 0;
  for (size_t i = 0; i < n;) {
    uint32_t code = 0;
    i += static_cast<size_t>(utf8_decode(reinterpret_cast<const unsigned char*>(typed) + i, n - i, code));
    char sjis[2];
    int k = unicode_to_sjis_carrying(code, sjis);
    if (used + k > size - 1) break;
    memcpy(out + used, sjis, static_cast<size_t>(k));
    used += k;
  }
  out[used] = '\0';
}

}  // namespace

int start_edited_input(WordCandidates candidates) {
  if (edited.editor) return 0;
  if (!utf8_character_type()) return -1;
  int out_fd = dup(1);
  FILE* out = out_fd >= 0 ? fdopen(out_fd, "w") : nullptr;
  if (!out) {
    if (out_fd >= 0) close(out_fd);
    return -1;
  }
  // The library reads the terminal's settings now and edits only with echo on.
  enter_cooked_mode();
  EditLine* editor = el_init("kot", stdin, out, stderr);
  History* lines = editor ? history_init() : nullptr;
  if (!lines) {
    if (editor) el_end(editor);
    fclose(out);
    return -1;
  }
  HistEvent event;
  history(lines, &event, H_SETSIZE, kHistoryLines);
  history(lines, &event, H_SETUNIQUE, 1);
  el_set(editor, EL_EDITOR, "emacs");
  el_set(editor, EL_SIGNAL, 0);  // kot's own handlers act at its safe points
  el_set(editor, EL_PROMPT, library_prompt);
  el_set(editor, EL_HIST, history, lines);
  el_set(editor, EL_GETCFN, read_typed_character);
  el_set(editor, EL_ADDFN, "kot-complete", "complete the heading before the cursor", complete_word);
  el_set(editor, EL_BIND, "^I", "kot-complete", nullptr);
  el_source(editor, nullptr);  // the user's ~/.editrc (or $EDITRC)
  edited.editor = editor;
  edited.history = lines;
  edited.terminal_out = out;
  edited.candidates = candidates;
  return 0;
}

bool edited_input_started() { return edited.editor != nullptr; }

int read_edited_line(const char* prompt, char* out, int size, char* typed, size_t typed_room) {
  if (!edited.editor || size <= 0 || typed_room == 0) return -1;
  snprintf(edited.prompt, sizeof edited.prompt, "%s", prompt ? prompt : "");
  edited.tab_pending = false;
  fflush(stdout);
  lend_terminal();
  begin_interruptible_read();
  int count = 0;
  const char* line = el_gets(edited.editor, &count);
  end_interruptible_read();
  if (!line || count <= 0) {
    // Ctrl-D has left the prompt's row as it was: the shell's prompt goes on the next one.
    fputs("\n", edited.terminal_out);
    fflush(edited.terminal_out);
    return -1;
  }
  size_t n = strlen(line);
  if (n > 0 && line[n - 1] == '\n') --n;
  size_t kept = n < typed_room - 1 ? n : typed_room - 1;
  while (kept > 0 && kept < n && is_continuation(static_cast<unsigned char>(line[kept]))) --kept;
  memcpy(typed, line, kept);
  typed[kept] = '\0';
  typed_line_to_sjis(line, n, out, size);
  return 0;
}

void add_edited_history(const char* typed) {
  if (!edited.history || typed[0] == '\0') return;
  HistEvent event;
  history(edited.history, &event, H_ENTER, typed);
}

void reset_edited_input_state() {
  if (edited.editor) el_end(edited.editor);
  if (edited.history) history_end(edited.history);
  if (edited.terminal_out) fclose(edited.terminal_out);
  edited = EditedInputState();
}
