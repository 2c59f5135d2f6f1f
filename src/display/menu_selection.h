// The menu selection: the stored lines of a menu text on the screen, one item in reverse video,
// moved by keys until one is chosen or the user leaves. The items are the text's candidates, or
// for a text without any its references. Screen rows that did not change are not drawn again.
#pragma once

#include "base/text_position.h"
#include "text/reference_record.h"

// The row cache of the menu selection holds this many rows; the menu uses at most this many
// screen rows whatever settings.line says.
constexpr int kMenuRowCapacity = 64;

// One item of the menu selection, a candidate or a reference: where it begins and ends in the
// stored lines, and where it leads.
struct MenuItem {
  int start_line;
  int start_column;
  int end_line;
  int end_column;  // exclusive
  TextPosition target;
};

// A kept reference as an item (the full-screen view highlights references as the menu does).
MenuItem reference_item(const TextReference& reference);

// The bytes [*from, *to) of stored line j that lie inside item (from >= to when none do).
void item_span(const MenuItem& item, int j, int* from, int* to);

// The menu selection over the stored lines of the open menu text, starting with top line top and
// item k highlighted; the items are the kept references when references is true, else the
// candidates. Returns the chosen item's index, or -1 when the user leaves or there is no item.
int menu_select(int top, int k, bool references);

// Item k of the last selection (as menu_select was told to take them).
MenuItem menu_item(int k);

// Draws the menu screen with item k in reverse video, moving top so that the item is in view;
// rows whose line and highlight did not change are not drawn again. Returns the top line.
int draw_menu_screen(int top, int k);

// Test support: the row cache and the kind of items back to their start values.
void reset_menu_selection_state();
