// A small dictionary for the search tests: named entries in a body area and the index trees that
// lead to them, built with the disc builder and written as a raw image.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/index_tree_writer.h"
#include "disc_builder/multi_search_writer.h"
#include "run_kot.h"

#include <gtest/gtest.h>

#include "dictionary/index_table.h"
#include "disc/sector_source.h"
#include "driver/all_units.h"

namespace search_testing {

using disc_builder::Bytes;
using disc_builder::IndexRecord;
using disc_builder::IndexTreeOptions;
using disc_builder::LeafLayout;

// One index: its identifier, layout and records as (typed key in UTF-8, entry name).
struct TreeSpec {
  uint8_t id;
  LeafLayout layout;
  std::vector<std::pair<std::string, std::string>> records;
  int variable_tail = 0;  // variable leaves: 6 or 12 whatever the identifier gives; 0: its own
  std::array<uint8_t, 3> style = {0, 0, 0};  // the index's style bytes
};

class SearchDictionary {
 public:
  // The entry's text is its name on a line; every name gets one text.
  void entry(const std::string& name) {
    if (!positions_.count(name)) {
      names_.push_back(name);
      positions_[name] = TextPosition{};
    }
  }
  void index(const TreeSpec& tree) {
    for (const auto& record : tree.records) entry(record.second);
    trees_.push_back(tree);
  }
  // A multi-search item of indexes, numbered by the program from the last item read.
  void item(const std::string& title, const std::vector<TreeSpec>& trees) {
    for (const TreeSpec& tree : trees) {
      for (const auto& record : tree.records) entry(record.second);
    }
    items_.push_back({title, trees});
  }

  // Builds the image: body text first, then the trees, then the multi-search table.
  Bytes bytes() {
    disc_builder::Dictionary dictionary;
    disc_builder::BodyArea body(dictionary.next_sector());
    for (const std::string& name : names_) {
      positions_[name] = body.add(disc_builder::TextWriter().text(name).line_end().end());
    }
    dictionary.add_indexed_area(0x00, body.data());
    for (const TreeSpec& tree : trees_)
      disc_builder::add_index_tree(dictionary, records(tree), options(tree));
    if (!items_.empty()) {
      std::vector<disc_builder::MultiSearchItemSpec> items;
      for (const Item& item : items_) {
        disc_builder::MultiSearchItemSpec item_fields{disc_builder::jis_codes_from_utf8(item.title), {}};
        for (const TreeSpec& tree : item.trees) {
          Bytes area =
              disc_builder::build_index_tree(disc_builder::tree_records(records(tree), options(tree)),
                                             options(tree), dictionary.next_sector());
          uint32_t start = dictionary.add_area(area);
          item_fields.entries.push_back(
              {tree.id, start, static_cast<uint32_t>(area.size() / disc_builder::kSector)});
        }
        items.push_back(item_fields);
      }
      dictionary.add_indexed_area(0xFF, disc_builder::multi_search_table_bytes(items));
    }
    return dictionary.bytes();
  }

  // Writes the image into folder and returns its path.
  std::string write(const std::string& folder, const std::string& name = "dictionary.img") {
    std::string path = folder + "/" + name;
    disc_builder::write_file(path, bytes());
    return path;
  }

  TextPosition position(const std::string& name) const { return positions_.at(name); }

  // The entry named at position, or "?".
  std::string name_at(TextPosition position) const {
    for (const auto& [name, at] : positions_) {
      if (at == position) return name;
    }
    return "?";
  }

 private:
  struct Item {
    std::string title;
    std::vector<TreeSpec> trees;
  };

  std::vector<IndexRecord> records(const TreeSpec& tree) const {
    std::vector<IndexRecord> out;
    for (const auto& record : tree.records) {
      out.push_back({testing_support::sjis(record.first), positions_.at(record.second), TextPosition{}});
    }
    return out;
  }
  static IndexTreeOptions options(const TreeSpec& tree) {
    IndexTreeOptions options;
    options.id = tree.id;
    options.layout = tree.layout;
    options.style = tree.style;
    options.leaf_capacity = 8;  // several pages even for small indexes
    options.variable_tail = tree.variable_tail;
    return options;
  }

  std::vector<std::string> names_;
  std::map<std::string, TextPosition> positions_;
  std::vector<TreeSpec> trees_;
  std::vector<Item> items_;
};

// The standard test dictionary: exact and prefix English indexes, kana, suffix kana, kanji,
// notation, digits and word indexes, and one multi-search item. Entry names are ASCII.
inline SearchDictionary standard_dictionary() {
  SearchDictionary d;
  d.index({0x40,
           LeafLayout::variable,
           {{"abc", "abc-1"},
            {"abc", "abc-2"},
            {"abc", "abc-3"},
            {"abcd", "abcd"},
            {"def", "abc-2"},
            {"def", "abc-3"},
            {"def", "def-1"},
            {"def", "def-2"},
            {"def", "def-3"},
            {"study", "study"},
            {"twice", "twice"},
            {"twice", "twice"},
            {"b", "b-english"}}});
  d.index({0x92, LeafLayout::variable, {{"abc", "abc-1"}, {"abcd", "abcd"}, {"abx", "abx"}}});
  d.index({0x30,
           LeafLayout::grouped,
           {{"かな", "kana"}, {"カナ", "katakana"}, {"かなもの", "kanamono"}, {"かなり", "kanari"}}});
  d.index({0x70, LeafLayout::grouped, {{"カー", "car"}, {"バー", "bar"}}});
  d.index({0x50, LeafLayout::variable, {{"漢字", "kanji"}}});
  d.index({0x60, LeafLayout::variable, {{"漢字かな", "mixed"}, {"漢字かな*", "starred"}, {"ab12", "ab12"}}});
  d.index({0xA0, LeafLayout::variable, {{"12ab", "12ab"}}});
  d.index({0x80, LeafLayout::grouped_word, {{"b", "b-word"}}});
  d.item("Item", {{0x40, LeafLayout::variable, {{"abc", "item-abc"}}}});
  return d;
}

// A test over one SearchDictionary opened as a memory source, every unit reset around it.
class SearchDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_units();
    init_sector_cache();
  }
  void TearDown() override { reset_all_units(); }

  void open(SearchDictionary& d) {
    dictionary_ = d;
    Bytes image = dictionary_.bytes();
    ASSERT_EQ(open_memory_source(image.data(), image.size(), 0), 0);
    ASSERT_EQ(load_index_table(), 0);
  }

  SearchDictionary dictionary_;
};

}  // namespace search_testing
