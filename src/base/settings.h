// The process-wide settings: every option of the command line and of ZAVIZE lands here, and the
// interactive commands switch them during a run. Each field is named after the long option that
// sets it.
#pragma once

#include <cstdint>
#include <cstdio>

struct Settings {
  bool all_index = false;
  bool serach_index = false;
  int16_t line = 24;
  int16_t cols = 80;
  // cols and line follow the terminal's window (set at start-up when the output is a terminal
  // and no option gave the size): display/window_size then writes them, at start-up and at
  // every change of the window.
  bool cols_from_window = false;
  bool line_from_window = false;
  bool no_towns = true;
  const char* file = nullptr;
  const char* config = nullptr;
  const char* device = nullptr;      // CD-ROM drive number in hexadecimal
  const char* dictionary = nullptr;  // answer to the dictionary question, used once
  FILE* log = nullptr;
  char log_name[4096] = {};  // the whole path of the open log: never cut into another name
  bool pause = false;
  bool noprompt = false;
  bool noseparate = false;
  bool gaiji = false;
  bool extcolor = false;
  bool bitmap = false;
  bool pager = false;
  bool history = false;
  bool copr = false;
  bool menu = false;
  bool catalog = false;
  bool tex = false;
  bool debug = false;
  bool non = false;
  const char* makkot = nullptr;
  const char* program_name = "kot";
  bool utf8 = false;            // convert to and from UTF-8 at the terminal boundary
  bool json = false;            // JSON Lines on standard output for programs; everything else to stderr
  const char* entry = nullptr;  // SECTOR:OFFSET of an entry to show
  const char* font[2] = {};     // gaiji font files of their own for the image file of -f
  int font_count = 0;
  bool no_guess = false;   // a keyword that finds nothing is not searched in other forms
  bool full_text = false;  // every keyword (and batch line) searches the entries' whole text
  // Outside the C locale: a chosen menu item waits for a key before the menu comes back (input
  // and output terminals), and a menu written to no terminal is shown as plain text.
  bool item_waits = false;
  bool menu_as_text = false;
  const char* complete = nullptr;  // --complete: list the headings that begin with this, end
  int complete_most = 100;         // --max: at most this many headings
  bool no_history_file = false;    // the typed lines' history is not read from or kept in a file
};

extern Settings settings;

// Puts every setting back to its default (tests; the log stream is not closed).
void reset_settings();
