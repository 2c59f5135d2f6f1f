/*
 * Turns an entry's stored origin into its guess record after range checks.
 */
#include "search/search_outcome.h"

const SearchGuess* guess_of_entry(const SearchOutcome& outcome, int i) {
  if (i < 0 || i >= outcome.count || outcome.origin[i] == 0 || outcome.origin[i] > outcome.guess_count)
    return nullptr;
  // Origin 1 means guesses[0]; 0 has already returned.
  return &outcome.guesses[outcome.origin[i] - 1];
}
