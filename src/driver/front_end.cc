/*
 * Runs the actions the settings ask for in a fixed order through the front end's function
 * pointers, and ends the run after the last one or goes on to read input.
 */
#include "driver/front_end.h"

#include <cstdlib>
#include <cstring>

#include "base/settings.h"
#include "dictionary/index_table.h"

void run_front_end(const FrontEnd& front_end, const FrontEndRun& run) {
  if (settings.complete) exit(front_end.complete(settings.complete));
  // Tells whether an entry or keywords are still to come. If not, the notice or the menu ends the
  // run instead of input being read.
  bool more = run.keyword_count > 0 || settings.entry;
  if (settings.bitmap) front_end.dump_gaiji_fonts();
  if (settings.all_index) front_end.list_indexes();
  // The copyright notice and the menu are shown when their slots name an entry.
  if (settings.copr && slot_entry(kCopyrightArea)) {
    front_end.show_copyright();
    if (!more && !settings.menu) front_end.finish();
  }
  if (settings.menu && slot_entry(kMenuArea)) {
    front_end.show_menu();
    if (!more) front_end.finish();
  }
  if (settings.entry) {
    front_end.show_entry(run.entry);
    if (run.keyword_count == 0) front_end.finish();
  }
  for (int i = 0; i < run.keyword_count; ++i)
    front_end.search_keyword(run.given[i], strlen(run.given[i]), run.keywords[i]);
  if (run.keyword_count == 0) front_end.run_input();
  front_end.finish();
  exit(0);  // finish does not return
}
