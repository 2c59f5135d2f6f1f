// The history of the default line input kept across runs: a text file of the lines typed, one a
// line, oldest first, in the terminal's encoding (UTF-8), at most 1,000 lines, a line typed
// again at once kept once, commands too.
#pragma once

#include <cstddef>

constexpr int kHistoryFileLines = 1000;
constexpr int kHistoryLineBytes = 512;  // a longer line is kept cut at a character

// The history file the environment names: KOT_HISTFILE when it is set (empty: none), else
// $XDG_STATE_HOME/kot/history, else $HOME/.local/state/kot/history. Writes the path into path
// (room bytes) and returns true, or false when there is none (the history stays in memory).
bool history_file_path(char* path, size_t room);

// Reads the lines of the history file at path (the newest 1,000) and hands each, oldest first,
// to take. 0, also when there is no such file; -1 when it cannot be read, after one line
// "kot: PATH: reason" on standard error.
int load_history_file(const char* path, void (*take)(const char* line));

// Adds line to the history file at path as it is now (so that lines of another kot running at
// the same time stay), unless it is empty or the file's last line; the oldest lines beyond 1,000
// are dropped, and the file is replaced whole (mode 0600, its folders made when missing). 0, or
// -1 after one line "kot: PATH: reason" on standard error (the file stays as it was).
int append_history_file(const char* path, const char* line);

// Test support: the buffers back to empty.
void reset_history_file_state();
