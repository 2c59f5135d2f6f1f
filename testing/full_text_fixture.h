// A dictionary of a few dozen entries for the full-text search tests, with known matches: each
// entry a heading and lines as the real file's generator writes them (glosses at indentation
// level 2, tags emphasised, Latin text in half-width mode), some words across markup, a line end
// or a gaiji (A121, mapped to "o" by the map file the tests write beside the image).
#pragma once

#include <string>
#include <vector>

#include "base/text_position.h"
#include "disc_builder/disc_builder.h"

namespace testing_support {

struct FullTextFixture {
  disc_builder::Bytes image;            // the dictionary file
  std::vector<std::string> headings;    // UTF-8, in text order
  std::vector<TextPosition> positions;  // where each entry begins
};

// The fixture dictionary (built once).
const FullTextFixture& full_text_fixture();

// The headings (UTF-8) of the fixture entries that a full-text search for words (UTF-8) finds,
// in text order, as the fixture was written to be found.
struct FullTextExpectation {
  const char* words;
  std::vector<std::string> headings;
};
const std::vector<FullTextExpectation>& full_text_expectations();

// The map file line that gives the fixture's gaiji its text.
constexpr const char* kFullTextFixtureMap = "A121 o\n";

}  // namespace testing_support
