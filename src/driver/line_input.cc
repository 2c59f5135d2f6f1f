#include "driver/line_input.h"

#include <climits>
#include <cstring>

#include "base/settings.h"
#include "driver/heading_completion.h"
#include "lineedit/history_file.h"
#include "lineedit/line_editor.h"
#include "platform/console.h"
#include "platform/edited_line.h"

namespace {

constexpr int kLineBufferBytes = 162;  // 161 characters and the NUL

struct LineInputState {
  char history_path[PATH_MAX] = {};
  bool keeps_file = false;  // lines go to the history file (until writing it failed once)
};

constinit LineInputState input{};

void take_history_line(const char* line) { add_edited_history(line); }

}  // namespace

void start_line_input() {
  if (!settings.utf8 || settings.history || settings.noprompt || settings.json) return;
  if (!is_terminal(0) || !is_terminal(1)) return;
  if (start_edited_input(typed_word_candidates) != 0) return;
  if (settings.no_history_file || !history_file_path(input.history_path, sizeof input.history_path)) return;
  // A file that cannot be read is not written either: its one message is out.
  input.keeps_file = load_history_file(input.history_path, take_history_line) == 0;
}

bool line_input_draws_prompt() { return !settings.history && edited_input_started(); }

int read_loop_line(char* buffer, const char* prompt) {
  if (settings.history) return edit_line(buffer, settings.cols - 2) ? 0 : -1;
  if (edited_input_started()) {
    char typed[kHistoryLineBytes + 1];
    if (read_edited_line(prompt, buffer, kLineBufferBytes, typed, sizeof typed) != 0) return -1;
    add_edited_history(typed);
    // A failure is told once; the history then stays in memory.
    if (input.keeps_file && append_history_file(input.history_path, typed) != 0) input.keeps_file = false;
    return 0;
  }
  if (!read_input_line(buffer, kLineBufferBytes)) return -1;
  drop_rest_if_cut(buffer, kLineBufferBytes);
  return 0;
}

void reset_line_input_state() {
  input = LineInputState();
  reset_edited_input_state();
  reset_history_file_state();
}
