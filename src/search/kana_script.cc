/*
 * Turns kana into the other script by swapping the row byte and keeping the cell, and reads from
 * an index's style whether the two scripts are kept apart there.
 */
#include "search/kana_script.h"

#include "search/key_text.h"

namespace {

constexpr uint16_t kLastKanaCell = 0x73;  // ん / ン: the last cell both rows share

}  // namespace

bool keeps_scripts_apart(const IndexEntry& index) { return (index.style[0] & 0xC0) != 0; }

int to_kana_script(uint8_t* destination, const uint8_t* key, KanaScript script) {
  uint16_t from_row = script == KanaScript::hiragana ? 0x2500 : 0x2400;
  uint16_t to_row = script == KanaScript::hiragana ? 0x2400 : 0x2500;
  int n = key_length(key);
  int changed = 0;
  for (int i = 0; i < n; ++i) {
    uint16_t code = key_code(key, i);
    uint16_t cell = code & 0xFF;
    // Towards hiragana, 0x2522 has row 0x2500 and cell 0x22 and becomes 0x2422, while 0x2574 lies
    // past the last shared cell and is copied.
    if ((code & 0xFF00) == from_row && cell >= 0x21 && cell <= kLastKanaCell) {
      code = static_cast<uint16_t>(to_row | cell);
      ++changed;
    }
    set_key_code(destination, i, code);
  }
  end_key(destination, n);
  return changed;
}
