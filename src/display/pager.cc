// Stub until the displays are built.
#include "display/pager.h"
int show_entries(const TextPosition*, int) { return 0; }
int show_block(TextPosition) { return -1; }
void full_screen_view(const TextPosition*, int, int) {}
int menu_select(int, int) { return -1; }
int draw_menu_screen(int top, int) { return top; }
