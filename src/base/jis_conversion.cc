#include "base/jis_conversion.h"

#include <cstdio>

namespace {

constexpr uint16_t kIdeographicSpace = 0x8140;

// Wide forms of the bytes 0x20..0x7F. The apostrophe and the grave accent share ’; the backslash
// widens to ￥, the character that byte shows in Japanese code pages.
constexpr uint16_t kAsciiWide[0x60] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,  // 20-27  !"#$%&'
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,  // 28-2F ()*+,-./
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,  // 30-37 01234567
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148,  // 38-3F 89:;<=>?
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,  // 40-47 @ABCDEFG
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,  // 48-4F HIJKLMNO
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,  // 50-57 PQRSTUVW
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151,  // 58-5F XYZ[\]^_
    0x8166, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,  // 60-67 `abcdefg
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,  // 68-6F hijklmno
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,  // 70-77 pqrstuvw
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150, 0x85A1,  // 78-7F xyz{|}~ DEL
};

// Wide forms of the half-width katakana bytes 0xA0..0xDF (0xA0 has no character of its own).
constexpr uint16_t kKanaWide[0x40] = {
    0x8140, 0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340,  // A0-A7 　。「」、・ヲァ
    0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362,  // A8-AF ィゥェォャュョッ
    0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C,  // B0-B7 ーアイウエオカキ
    0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C,  // B8-BF クケコサシスセソ
    0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B,  // C0-C7 タチツテトナニヌ
    0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D,  // C8-CF ネノハヒフヘホマ
    0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,  // D0-D7 ミムメモヤユヨラ
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,  // D8-DF リルレロワン゛゜
};

// Hiragana of the bytes 0xA0..0xDF whose wide form is a katakana; 0 where there is none.
constexpr uint16_t kKanaHiragana[0x40] = {
    0,      0,      0,      0,      0,      0,      0x82F0, 0x829F,  // A0-A7 ------をぁ
    0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82E1, 0x82E3, 0x82E5, 0x82C1,  // A8-AF ぃぅぇぉゃゅょっ
    0,      0x82A0, 0x82A2, 0x82A4, 0x82A6, 0x82A8, 0x82A9, 0x82AB,  // B0-B7 --あいうえおかき
    0x82AD, 0x82AF, 0x82B1, 0x82B3, 0x82B5, 0x82B7, 0x82B9, 0x82BB,  // B8-BF くけこさしすせそ
    0x82BD, 0x82BF, 0x82C2, 0x82C4, 0x82C6, 0x82C8, 0x82C9, 0x82CA,  // C0-C7 たちつてとなにぬ
    0x82CB, 0x82CC, 0x82CD, 0x82D0, 0x82D3, 0x82D6, 0x82D9, 0x82DC,  // C8-CF ねのはひふへほま
    0x82DD, 0x82DE, 0x82DF, 0x82E0, 0x82E2, 0x82E4, 0x82E6, 0x82E7,  // D0-D7 みむめもやゆよら
    0x82E8, 0x82E9, 0x82EA, 0x82EB, 0x82ED, 0x82F1, 0,      0,       // D8-DF りるれろわん----
};

// Characters whose narrow form is a voicing pair (katakana byte, then ﾞ or ﾟ) or a single dash.
struct NarrowForm {
  uint16_t code;
  uint16_t narrow;
};

constexpr NarrowForm kVoicingPairs[] = {
    {0x82AA, 0xB6DE}, {0x82AC, 0xB7DE}, {0x82AE, 0xB8DE}, {0x82B0, 0xB9DE},  // が ぎ ぐ げ
    {0x82B2, 0xBADE}, {0x82B4, 0xBBDE}, {0x82B6, 0xBCDE}, {0x82B8, 0xBDDE},  // ご ざ じ ず
    {0x82BA, 0xBEDE}, {0x82BC, 0xBFDE}, {0x82BE, 0xC0DE}, {0x82C0, 0xC1DE},  // ぜ ぞ だ ぢ
    {0x82C3, 0xC2DE}, {0x82C5, 0xC3DE}, {0x82C7, 0xC4DE}, {0x82CE, 0xCADE},  // づ で ど ば
    {0x82D1, 0xCBDE}, {0x82D4, 0xCCDE}, {0x82D7, 0xCDDE}, {0x82DA, 0xCEDE},  // び ぶ べ ぼ
    {0x82F2, 0xB3DE},                                                        // hiragana ヴ
    {0x834B, 0xB6DE}, {0x834D, 0xB7DE}, {0x834F, 0xB8DE}, {0x8351, 0xB9DE},  // ガ ギ グ ゲ
    {0x8353, 0xBADE}, {0x8355, 0xBBDE}, {0x8357, 0xBCDE}, {0x8359, 0xBDDE},  // ゴ ザ ジ ズ
    {0x835B, 0xBEDE}, {0x835D, 0xBFDE}, {0x835F, 0xC0DE}, {0x8361, 0xC1DE},  // ゼ ゾ ダ ヂ
    {0x8364, 0xC2DE}, {0x8366, 0xC3DE}, {0x8368, 0xC4DE}, {0x836F, 0xCADE},  // ヅ デ ド バ
    {0x8372, 0xCBDE}, {0x8375, 0xCCDE}, {0x8378, 0xCDDE}, {0x837B, 0xCEDE},  // ビ ブ ベ ボ
    {0x8394, 0xB3DE},                                                        // ヴ
    {0x82CF, 0xCADF}, {0x82D2, 0xCBDF}, {0x82D5, 0xCCDF}, {0x82D8, 0xCDDF},  // ぱ ぴ ぷ ぺ
    {0x82DB, 0xCEDF},                                                        // ぽ
    {0x8370, 0xCADF}, {0x8373, 0xCBDF}, {0x8376, 0xCCDF}, {0x8379, 0xCDDF},  // パ ピ プ ペ
    {0x837C, 0xCEDF},                                                        // ポ
    {0x8160, 0x002D}, {0x815C, 0x002D}, {0x815D, 0x002D},                    // ～ ― ‐
};

// Every code with a narrow form lies in the rows of lead bytes 0x81..0x85, so the narrow forms are
// looked up by code in an index built from the tables above at compile time (0: none). Building
// it in rule order and never overwriting keeps "the first rule that matches wins".
constexpr uint16_t kNarrowFirst = 0x8100;
constexpr int kNarrowSpan = 0x500;

struct NarrowIndex {
  uint16_t narrow[kNarrowSpan];
};

constexpr bool in_narrow_span(uint16_t code) {
  return code >= kNarrowFirst && code - kNarrowFirst < kNarrowSpan;
}

constexpr void add_narrow(NarrowIndex& index, uint16_t code, uint16_t narrow) {
  if (!in_narrow_span(code)) return;
  if (index.narrow[code - kNarrowFirst] == 0) index.narrow[code - kNarrowFirst] = narrow;
}

constexpr NarrowIndex build_narrow_index() {
  NarrowIndex index{};
  for (int i = 0; i < 0x60; i++) add_narrow(index, kAsciiWide[i], uint16_t(0x20 + i));
  for (int i = 0; i < 0x40; i++) add_narrow(index, kKanaWide[i], uint16_t(0xA0 + i));
  for (int i = 0; i < 0x40; i++) add_narrow(index, kKanaHiragana[i], uint16_t(0xA0 + i));
  for (const NarrowForm& form : kVoicingPairs) add_narrow(index, form.code, form.narrow);
  return index;
}

constexpr bool every_table_code_indexed() {
  for (uint16_t code : kAsciiWide)
    if (!in_narrow_span(code)) return false;
  for (uint16_t code : kKanaWide)
    if (!in_narrow_span(code)) return false;
  for (uint16_t code : kKanaHiragana)
    if (code != 0 && !in_narrow_span(code)) return false;
  for (const NarrowForm& form : kVoicingPairs)
    if (!in_narrow_span(form.code)) return false;
  return true;
}
static_assert(every_table_code_indexed(), "a wide form lies outside the narrow-form index");

constexpr NarrowIndex kNarrowIndex = build_narrow_index();

// Writes the Shift-JIS bytes of the codes of source into destination when it is given, else to
// the standard output. Returns the number of bytes produced.
int convert_jis(char* destination, const uint8_t* source, int limit) {
  int produced = 0;
  for (int i = 0; i + 1 < limit; i += 2) {
    uint16_t code = uint16_t(source[i] << 8 | source[i + 1]);
    if (code < 0x2121 || code > 0x7F7F) break;
    uint16_t sjis = jis_to_sjis_code(code);
    char high = char(sjis >> 8);
    char low = char(sjis & 0xFF);
    if (destination != nullptr) {
      destination[produced] = high;
      destination[produced + 1] = low;
    } else {
      fputc(static_cast<unsigned char>(high), stdout);
      fputc(static_cast<unsigned char>(low), stdout);
    }
    produced += 2;
  }
  return produced;
}

}  // namespace

uint16_t sjis_to_jis(uint16_t code) {
  if (code < 0x8000) return code;
  unsigned h = code >> 8;
  unsigned l = code & 0xFF;
  h = (h <= 0x9F) ? h - 0x71 : h - 0xB1;
  h = 2 * h + 1;
  if (l > 0x7F) l -= 1;
  if (l >= 0x9E) {
    l -= 0x7D;
    h += 1;
  } else {
    l -= 0x1F;
  }
  return uint16_t((h & 0xFF) << 8 | (l & 0xFF));
}

uint16_t jis_to_sjis_code(uint16_t code) {
  unsigned h = code >> 8;
  unsigned l = code & 0xFF;
  l = (l + ((h & 1) ? 0x1F : 0x7D)) & 0xFF;
  if (l >= 0x7F) l = (l + 1) & 0xFF;
  h = (((h - 0x21) & 0xFF) >> 1) + 0x81;
  if (h > 0x9F) h += 0x40;
  return uint16_t((h & 0xFF) << 8 | l);
}

void jis_to_sjis(char* destination, const uint8_t* source, int limit) {
  int produced = convert_jis(destination, source, limit);
  destination[produced] = 0;
  destination[produced + 1] = 0;
}

void print_jis(const uint8_t* source, int limit) { convert_jis(nullptr, source, limit); }

void jis_to_typed_sjis(char* destination, const uint8_t* source, int limit) {
  int produced = convert_jis(destination, source, limit);
  int written = 0;
  for (int i = 0; i < produced;) {
    unsigned char lead = static_cast<unsigned char>(destination[i]);
    if (!is_sjis_lead(lead) || i + 1 >= produced) {
      destination[written++] = destination[i++];
      continue;
    }
    uint16_t code = static_cast<uint16_t>(lead << 8 | static_cast<unsigned char>(destination[i + 1]));
    uint16_t narrow = to_half_width(code);
    // Only what typing that byte gives back: the wave dash is not a "-".
    if (narrow >= 0x20 && narrow < 0x7F && to_full_width(static_cast<uint8_t>(narrow)) == code) {
      destination[written++] = static_cast<char>(narrow);
    } else {
      destination[written++] = destination[i];
      destination[written++] = destination[i + 1];
    }
    i += 2;
  }
  destination[written] = 0;
  destination[written + 1] = 0;
}

uint16_t to_full_width(uint8_t byte) {
  if (byte >= 0x20 && byte <= 0x7F) return kAsciiWide[byte - 0x20];
  if (byte >= 0xA0 && byte <= 0xDF) return kKanaWide[byte - 0xA0];
  return kIdeographicSpace;
}

uint16_t to_half_width(uint16_t code) {
  if (!in_narrow_span(code)) return code;
  uint16_t narrow = kNarrowIndex.narrow[code - kNarrowFirst];
  return narrow != 0 ? narrow : code;
}

uint8_t* line_to_jis(uint8_t* destination, const char* source) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(source);
  int written = 0;
  while (*s != 0 && written < kKeyCodes * 2) {
    uint16_t code;
    if (is_sjis_lead(s[0]) && is_sjis_trail(s[1])) {
      code = uint16_t(s[0] << 8 | s[1]);
      s += 2;
    } else {
      code = to_full_width(s[0]);
      s += 1;
    }
    code = sjis_to_jis(code);
    destination[written] = uint8_t(code >> 8);
    destination[written + 1] = uint8_t(code & 0xFF);
    written += 2;
  }
  destination[written] = 0;
  destination[written + 1] = 0;
  return destination;
}
