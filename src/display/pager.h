// The displays of body text outside the full-screen view: the entries one after another with the
// pause, and a single block (menu, copyright notice, chosen item), through the menu selection
// when it is a menu and in the full-screen view when settings.pager asks for it.
#pragma once

#include "base/text_position.h"

// A menu is read for candidates in its first this many lines, and at most kBlockLineLimit lines
// of a block are shown or read.
constexpr int kMenuCandidateLines = 30;
constexpr int kBlockLineLimit = 1000;

// Shows the texts at positions[0..count) one after another on the standard output (and the log),
// pausing at "--- more ---" after each screen of settings.line - 1 lines when settings.pause is
// on. 0, or -1 when a text cannot be opened or ESC was pressed at a pause (the rest is not shown).
int show_entries(const TextPosition* positions, int count);

// Shows count display lines, line(n) for each n in turn, as show_entries shows a text's lines (the
// standard output and the log, with the pause). 0, or -1 when ESC was pressed at a pause.
int show_lines(int count, const char* (*line)(int n));

// Shows one text: with menu on and a menu candidate in its first 30 lines, runs the menu
// selection and shows each chosen item in turn, itself with menu on (then the menu again);
// otherwise shows up to 1000 lines as plain text, or in the full-screen view with settings.pager.
// With settings.item_waits a chosen item shown as plain text without settings.pause waits at "Hit
// Return Key >" before the menu comes back; with settings.menu_as_text a menu is shown as plain
// text, without the selection.
// 0, or -1 when the text cannot be opened, memory runs out while a menu is stored ("Menu Memory
// Alloc Error"), ESC was pressed at a pause, or the user left the menu selection.
int show_block(TextPosition position, bool menu);
