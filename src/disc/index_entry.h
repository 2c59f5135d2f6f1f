// One entry of a dictionary's index table: the identifier of an area, where it lies in the
// dictionary file and its display style. The table is a 16-byte head (the count, big-endian, in
// its first two bytes) and then 16 bytes per entry; how many entries count is the reader's rule.
#pragma once

#include <cstdint>

constexpr int kIndexTableHeadBytes = 16;
constexpr int kIndexEntryBytes = 16;

// The identifiers of the areas the program reads or treats apart. The rest are only named
// (index_name, dictionary/index_table.h).
constexpr uint8_t kBodyTextArea = 0x00;
constexpr uint8_t kMenuArea = 0x01;
constexpr uint8_t kCopyrightArea = 0x02;
constexpr uint8_t kExactKanaIndex = 0x30;
constexpr uint8_t kExactEnglishIndex = 0x40;
constexpr uint8_t kKanjiIndex = 0x50;
constexpr uint8_t kExactNotationIndex = 0x60;
constexpr uint8_t kSuffixKanaIndex = 0x70;
constexpr uint8_t kSuffixNotationIndex = 0x71;
constexpr uint8_t kSuffixEnglishIndex = 0x72;
constexpr uint8_t kWordIndex = 0x80;
constexpr uint8_t kCrossIndex = 0x81;  // heading condition and cross search
constexpr uint8_t kPrefixKanaIndex = 0x90;
constexpr uint8_t kPrefixNotationIndex = 0x91;
constexpr uint8_t kPrefixEnglishIndex = 0x92;
constexpr uint8_t kItemNumberIndex = 0xA0;
constexpr uint8_t kFirstPictureArea = 0xD0;  // picture data: the identifiers 0xD0..0xDF
constexpr uint8_t kLastPictureArea = 0xDF;
constexpr uint8_t kColourArea = 0xE0;
constexpr uint8_t kPasswordArea = 0xF0;
constexpr uint8_t kFullFontArea = 0xF1;  // the full-width gaiji font
constexpr uint8_t kHalfFontArea = 0xF2;  // the half-width gaiji font
constexpr uint8_t kMultiSearchArea = 0xFF;

struct IndexEntry {
  uint8_t id = 0;
  uint8_t style[3] = {};
  uint32_t start = 0;   // first dictionary sector of the area
  uint32_t length = 0;  // number of sectors
};

// The entry of 16 bytes: identifier at 0, start at 2 and length at 6 (big-endian), style at 11.
IndexEntry decode_index_entry(const uint8_t* bytes);
