// The lines of the interactive loop: read through the described line editor with -h (the
// history setting), through the line library by default on a UTF-8 terminal (with Tab
// completing headings and a history kept in a file), else by a plain read.
#pragma once

// Starts the default line input when the terminal allows it: the standard input and output are a
// terminal that speaks UTF-8, and neither -h, -P nor --json is given. The history file (unless
// --no-history-file) is read into the library's history; a failure to read it is reported and
// the run goes on.
void start_line_input();

// Whether the loop's prompt is drawn by the line library (the caller then writes none).
bool line_input_draws_prompt();

// Reads one loop line into buffer (162 bytes; a longer line is cut and its rest dropped) after
// the prompt the caller wrote, or with the library after prompt. A line read by the library goes
// into its history and the history file. 0, or -1 at the end of input.
int read_loop_line(char* buffer, const char* prompt);

// Test support: the history file forgotten and the library ended.
void reset_line_input_state();
