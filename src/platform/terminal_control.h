// The control sequences kot sends to the terminal, spelled only here: cursor moves, erases,
// row insertion and deletion, reverse video and the colours of the attribute markers. Displays
// write them to the standard output through these calls; code that gathers a line's bytes before
// writing them, or writes byte by byte to the console, takes their text.
#pragma once

enum class TerminalControl {
  erase_to_row_end,  // from the cursor to the end of its row
  erase_row,         // to the row's start, and the whole row erased
  insert_top_row,    // the cursor to the top row and a blank row inserted there
  delete_top_row,    // the cursor to the top row and that row deleted, the rest moved up
  reverse_video,     // what follows in reverse video
  normal_video,      // every attribute off again
  green_text,        // foreground colours
  cyan_text,
  default_text_colour,  // the terminal's own foreground colour
};

// The bytes of control (a NUL-terminated text of static storage).
constexpr const char* terminal_control_text(TerminalControl control) {
  switch (control) {
    case TerminalControl::erase_to_row_end: return "\x1b[0K";
    case TerminalControl::erase_row: return "\r\x1b[0K";
    case TerminalControl::insert_top_row: return "\x1b[1;1H\x1b[1L";
    case TerminalControl::delete_top_row: return "\x1b[1;1H\x1b[1M";
    case TerminalControl::reverse_video: return "\x1b[7m";
    case TerminalControl::normal_video: return "\x1b[0m";
    case TerminalControl::green_text: return "\x1b[32m";
    case TerminalControl::cyan_text: return "\x1b[36m";
    case TerminalControl::default_text_colour: return "\x1b[39m";
  }
  return "";
}

// Writes control to the standard output (buffered, as the text around it).
void write_terminal_control(TerminalControl control);

// Moves the cursor to row and column (both from 1) of the screen.
void move_terminal_cursor(int row, int column);
