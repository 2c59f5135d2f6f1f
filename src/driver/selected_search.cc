#include "driver/selected_search.h"

#include "dictionary/catalog.h"
#include "disc/disc_file.h"
#include "search/search.h"

namespace {

// The outcome of the dictionary searched last, which the front end shows.
constinit SearchOutcome outcome{};
constinit FullTextResult full_text_result{};

// What the walk runs in each dictionary: the search of a line, or a full-text scan.
struct Walk {
  const char* line;
  const SelectedSearch* search;
  const FullTextQuery* query;
  const FullTextHooks* hooks;
  const SelectedFullText* full_text;
};

// Searches the open dictionary, numbered number (0: the only one), and hands the outcome over.
// False when the walk is to end here.
bool search_one(const Walk& walk, int number) {
  if (walk.search) {
    search_keywords(walk.line, outcome);
    walk.search->searched(number, outcome);
    return true;
  }
  full_text_search(*walk.query, *walk.hooks, &full_text_result);
  walk.full_text->searched(number, full_text_result);
  return !full_text_result.stopped;
}

int walk_selected(const Walk& walk, void (*before)(int), void (*not_opened)(int)) {
  const Selection& selection = current_selection();
  if (selection.count <= 1) {
    search_one(walk, 0);
    return 0;
  }
  bool read_failed = false;  // while a dictionary was opened
  for (int k = 0; k < selection.count; ++k) {
    int number = selection.numbers[k];
    bool failed = false;
    int opened = select_dictionary(number, nullptr, &failed);
    read_failed = read_failed || failed;
    if (opened != 0) {
      not_opened(number);
      continue;
    }
    if (before) before(number);
    if (!search_one(walk, number)) break;
  }
  bool failed = false;
  if (select_dictionary(selection.numbers[0], nullptr, &failed) != 0) return -1;
  return read_failed || failed ? kReadFailed : 0;
}

}  // namespace

int search_selected(const char* line, const SelectedSearch& front_end) {
  Walk walk = {line, &front_end, nullptr, nullptr, nullptr};
  return walk_selected(walk, front_end.before, front_end.not_opened);
}

int full_text_selected(const FullTextQuery& query, const FullTextHooks& hooks,
                       const SelectedFullText& front_end) {
  Walk walk = {nullptr, nullptr, &query, &hooks, &front_end};
  return walk_selected(walk, front_end.before, front_end.not_opened);
}
