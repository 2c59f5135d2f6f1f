// The three displays through which all body text reaches the user: the entries one after another
// with the pause, a single block (menu, copyright notice, chosen item) with the menu selection,
// and the scrolling full-screen view.
#pragma once

#include "display/text_position.h"

int show_entries(const TextPosition* positions, int count);
int show_block(TextPosition position);
void full_screen_view(const TextPosition* positions, int count, int lines_ready);
int menu_select(int top, int k);
int draw_menu_screen(int top, int k);
