// Reading the line editor's prompt row in a terminal test: the row and the cursor after each key.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tmux_session.h"

namespace editor_screen {

// The last row that begins with the prompt.
inline std::string prompt_row(const std::string& screen) {
  std::string found;
  for (const std::string& row : testing_support::screen_rows(screen)) {
    if (!row.empty() && row[0] == '>') found = row;
  }
  return found;
}

// Waits (bounded) until the prompt row reads row and the cursor stands at column.
inline testing::AssertionResult shows(testing_support::TmuxSession& session, const std::string& row,
                                      int column) {
  std::string seen;
  int x = -1, y = -1;
  if (session.wait_until([&] {
        seen = prompt_row(session.capture());
        return seen == row && session.cursor(&x, &y) && x == column;
      }))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "prompt row \"" << seen << "\" with the cursor at " << x << ", not \""
                                     << row << "\" at " << column;
}

}  // namespace editor_screen
