#include "driver/selected_search.h"

#include "dictionary/catalog.h"
#include "search/search.h"

namespace {

// The outcome of the dictionary searched last, which the front end shows.
SearchOutcome outcome;

}  // namespace

int search_selected(const char* line, const SelectedSearch& front_end) {
  const Selection& selection = current_selection();
  if (selection.count <= 1) {
    search_keywords(line, outcome);
    front_end.searched(0, outcome);
    return 0;
  }
  for (int k = 0; k < selection.count; ++k) {
    int number = selection.numbers[k];
    if (select_dictionary(number, nullptr) != 0) {
      front_end.not_opened(number);
      continue;
    }
    if (front_end.before) front_end.before(number);
    search_keywords(line, outcome);
    front_end.searched(number, outcome);
  }
  return select_dictionary(selection.numbers[0], nullptr) == 0 ? 0 : -1;
}
