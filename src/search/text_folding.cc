#include "search/text_folding.h"

#include "base/jis_codes.h"

namespace {

// A range of codes that fold by adding an offset.
struct FoldRange {
  uint16_t first;
  uint16_t last;
  int offset;
};

const FoldRange kFoldRanges[] = {
    {kFullSmallA, kFullSmallZ, kFullCapitalA - kFullSmallA},
    {0x2521, 0x2576, -0x100},  // ァ..ヶ to the hiragana row (ヴ ヵ ヶ to the codes past ん)
};

// The cells of the kana that a voicing mark turns into the next cell (か→が .. ほ→ぼ), and those
// that a semi-voicing mark turns two cells on (は→ぱ .. ほ→ぽ).
const uint8_t kVoicedBaseCells[] = {0x2B, 0x2D, 0x2F, 0x31, 0x33, 0x35, 0x37, 0x39, 0x3B, 0x3D,
                                    0x3F, 0x41, 0x44, 0x46, 0x48, 0x4F, 0x52, 0x55, 0x58, 0x5B};
const uint8_t kSemiVoicedBaseCells[] = {0x4F, 0x52, 0x55, 0x58, 0x5B};

constexpr uint16_t kKatakanaU = 0x2526;
constexpr uint16_t kKatakanaVu = 0x2574;

bool is_kana(uint16_t code) {
  return (code >= 0x2421 && code <= 0x2476) || (code >= 0x2521 && code <= 0x2576);
}

bool cell_in(uint8_t cell, const uint8_t* cells, int n) {
  for (int i = 0; i < n; ++i) {
    if (cells[i] == cell) return true;
  }
  return false;
}

}  // namespace

uint16_t fold_text_code(uint16_t code) {
  for (const FoldRange& range : kFoldRanges) {
    if (code >= range.first && code <= range.last) return static_cast<uint16_t>(code + range.offset);
  }
  return code;
}

int fold_variants(uint16_t folded, uint16_t* raw) {
  int n = 0;
  raw[n++] = folded;
  for (const FoldRange& range : kFoldRanges) {
    int unfolded = folded - range.offset;
    if (unfolded >= range.first && unfolded <= range.last && n < kFoldVariantCapacity) {
      raw[n++] = static_cast<uint16_t>(unfolded);
    }
  }
  return n;
}

int join_voicing_mark(uint16_t kana, uint16_t mark, uint16_t* joined) {
  if (!is_kana(kana)) return 0;
  uint8_t cell = kana & 0xFF;
  if (mark == kVoicedMark && kana == kKatakanaU) {
    *joined = kKatakanaVu;
    return 1;
  }
  if (mark == kVoicedMark && cell_in(cell, kVoicedBaseCells, sizeof kVoicedBaseCells)) {
    *joined = static_cast<uint16_t>(kana + 1);
    return 1;
  }
  if (mark == kSemiVoicedMark && cell_in(cell, kSemiVoicedBaseCells, sizeof kSemiVoicedBaseCells)) {
    *joined = static_cast<uint16_t>(kana + 2);
    return 1;
  }
  return 0;
}
