// The code page 932 tables, made at build time (tools/cp932_table) from the build machine's
// iconv, so that the conversions at the terminal boundary need no converter at run time.
#pragma once

#include <cstdint>

constexpr int kCp932Leads = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
constexpr int kCp932Trails = 0xFC - 0x40 + 1;

// The character (of the Basic Multilingual Plane) of each two-byte code, by the lead's slot
// (0x81-0x9F, then 0xE0-0xFC) and trail - 0x40; 0 when there is none or only a private use one.
extern const uint16_t kCp932ToUnicode[kCp932Leads][kCp932Trails];

struct Cp932Pair {
  uint16_t unicode;
  uint16_t sjis;  // below 0x100: a single byte
};

// Every character from U+0080 up outside the private use area that code page 932 has, in
// increasing order of the character.
extern const Cp932Pair kUnicodeToCp932[];
extern const int kUnicodeToCp932Count;
