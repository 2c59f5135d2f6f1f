// JIS codes of the Latin letters, digits and marks that typed keys are read by: the keyword
// syntax, the key classes, the normalisation of keys and the romaji and English readings of a
// word. A typed ASCII character becomes its full-width form (line_to_jis), so these are the
// codes those characters arrive as.
#pragma once

#include <cstdint>

constexpr uint16_t kIdeographicSpace = 0x2121;  // a blank or tab
constexpr uint16_t kMiddleDot = 0x2126;         // ・
constexpr uint16_t kFullColon = 0x2127;         // ":"
constexpr uint16_t kVoicedMark = 0x212B;        // ゛
constexpr uint16_t kSemiVoicedMark = 0x212C;    // ゜
constexpr uint16_t kLongVowelMark = 0x213C;     // ー
constexpr uint16_t kWaveDash = 0x2141;          // ～
constexpr uint16_t kApostrophe = 0x2147;        // ’, from "'" and "`"
constexpr uint16_t kFullPlus = 0x215C;          // "+"
constexpr uint16_t kMinusSign = 0x215D;         // "-"
constexpr uint16_t kFullEquals = 0x2161;        // "="
constexpr uint16_t kFullAsterisk = 0x2176;      // "*"
constexpr uint16_t kFullAt = 0x2177;            // "@"
constexpr uint16_t kFullZero = 0x2330;          // ０
constexpr uint16_t kFullNine = 0x2339;          // ９
constexpr uint16_t kFullCapitalA = 0x2341;      // Ａ
constexpr uint16_t kFullCapitalZ = 0x235A;      // Ｚ
constexpr uint16_t kFullSmallA = 0x2361;        // ａ
constexpr uint16_t kFullSmallZ = 0x237A;        // ｚ
