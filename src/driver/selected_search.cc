#include "driver/selected_search.h"

#include <cstdio>
#include <cstdlib>

#include "base/settings.h"
#include "dictionary/catalog.h"
#include "display/pager.h"
#include "search/search.h"

namespace {

void show_in_view(const TextPosition* positions, int count) { full_screen_view(positions, count, 0); }

void show_one_after_another(const TextPosition* positions, int count) {
  fputs("\n", stdout);
  show_entries(positions, count);
}

void search_line(const char* line) {
  int count = search_keywords(line);
  show_results(count, settings.pager ? show_in_view : show_one_after_another);
}

}  // namespace

void search_selected_dictionaries(const char* line) {
  const Selection& selection = current_selection();
  if (selection.count <= 1) {
    search_line(line);
    return;
  }
  for (int k = 0; k < selection.count; ++k) {
    int number = selection.numbers[k];
    if (select_dictionary(number, nullptr) != 0) continue;  // its opening has said why
    printf("%2d:%s\n", number, current_dictionary()->title);
    search_line(line);
  }
  if (select_dictionary(selection.numbers[0], nullptr) != 0) exit(1);
}
