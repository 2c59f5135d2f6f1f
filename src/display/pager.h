// The three displays through which all body text reaches the user: the entries one after another
// with the pause, a single block (menu, copyright notice, chosen item) with the menu selection,
// and the scrolling full-screen view.
#pragma once

#include "base/text_position.h"

// The row cache of the menu selection holds this many rows; the menu uses at most this many
// screen rows whatever settings.line says.
constexpr int kMenuRowCapacity = 64;
// A menu is read for candidates in its first this many lines, and at most kBlockLineLimit lines
// of a block are shown or read.
constexpr int kMenuCandidateLines = 30;
constexpr int kBlockLineLimit = 1000;

// Shows the texts at positions[0..count) one after another on the standard output (and the log),
// pausing at "--- more ---" after each screen of settings.line - 1 lines when settings.pause is
// on. 0, or -1 when a text cannot be opened or ESC was pressed at a pause (the rest is not shown).
int show_entries(const TextPosition* positions, int count);

// Shows one text: with menu on and a menu candidate in its first 30 lines, runs the menu
// selection and shows each chosen item in turn, itself with menu on (then the menu again);
// otherwise shows up to 1000 lines as plain text, or in the full-screen view with settings.pager.
// 0, or -1 when the text cannot be opened, memory runs out while a menu is stored ("Menu Memory
// Alloc Error"), ESC was pressed at a pause, or the user left the menu selection.
int show_block(TextPosition position, bool menu);

// The scrolling full-screen view of the texts at positions[0..count), read lazily as one text.
// lines_ready is not 0 when the first text is already open and its first lines stored. Nothing is
// drawn when count is 0 or less, or the first text cannot be opened.
void full_screen_view(const TextPosition* positions, int count, int lines_ready);

// The menu selection over the stored lines of the open menu text, starting with top line top and
// candidate k highlighted. Returns the chosen candidate's index, or -1 when the user leaves.
int menu_select(int top, int k);

// Draws the menu screen with candidate k in reverse video, moving top so that the candidate is in
// view; rows whose line and highlight did not change are not drawn again. Returns the top line.
int draw_menu_screen(int top, int k);

// Line n of the view's one text (the texts at positions, opened lazily from index *next on; *next
// grows with each text opened). Returns the line, "\n" beyond the end of the last text, or none
// when the store has lost its lines or a text cannot be opened.
const char* view_line(int n, const TextPosition* positions, int* next, int count);

// Whether a text that the display run last (the outermost) showed could not be read, at its
// opening or on the way (the source has said why): the display itself goes on as for a text
// that ends or cannot be opened.
bool display_read_failed();

// Test support: the row cache and other display state back to their start values.
void reset_pager_state();
