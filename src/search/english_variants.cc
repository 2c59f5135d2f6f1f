#include "search/english_variants.h"

#include <cstring>

#include "base/jis_codes.h"
#include "base/jis_conversion.h"

namespace {

constexpr int kFormBytes = kKeyCodes * 2;  // the word, without its terminating zero byte

struct SuffixRule {
  const char* suffix;
  const char* replacements[3];  // in order; unused places are none
};

// Tried in this order; only the first rule that fits is used, so "ies" must come before "es"
// and "s", "ier" before "er" and "r", and so on.
constexpr SuffixRule kSuffixRules[] = {
    {"ies", {"ie", "i", "y"}},
    {"es", {"e", ""}},
    {"s", {""}},
    {"ied", {"ie", "i", "y"}},
    {"ed", {"e", ""}},
    {"iest", {"ie", "i", "y"}},
    {"st", {""}},
    {"ier", {"ie", "i", "y"}},
    {"er", {"e", ""}},
    {"r", {""}},
    {"ing", {"", "e"}},
    {"ly", {"", "le"}},
};

constexpr int kReplacementSlots = 3;

constexpr int text_length(const char* text) {
  int n = 0;
  while (text[n] != 0) n++;
  return n;
}

// A replacement never outgrows its suffix, so writing it at the suffix place stays inside the
// word's buffer.
constexpr bool replacements_fit() {
  for (const SuffixRule& rule : kSuffixRules)
    for (const char* replacement : rule.replacements)
      if (replacement != nullptr && text_length(replacement) > text_length(rule.suffix)) return false;
  return true;
}
static_assert(replacements_fit(), "a replacement is longer than its suffix");

struct EnglishVariants {
  char form[kFormBytes + 1] = {};    // lower-case ASCII form of the prepared key
  int suffix_place = 0;              // where the fitted rule's suffix begins in form
  const SuffixRule* rule = nullptr;  // none: no rule fitted
  int next = 0;                      // the fitted rule's next replacement
  uint8_t variant[kKeyBytes] = {};
};

constinit EnglishVariants variants{};

bool ends_with(const char* form, int length, const char* suffix, int suffix_length) {
  return memcmp(form + length - suffix_length, suffix, size_t(suffix_length)) == 0;
}

}  // namespace

void reset_english_variants_state() { variants = EnglishVariants(); }

int prepare_english_variants(const uint8_t* key) {
  reset_english_variants_state();
  int length = 0;
  for (const uint8_t* k = key; k[0] != 0; k += 2) {
    uint16_t code = uint16_t(k[0] << 8 | k[1]);
    if (code >= kFullCapitalA && code <= kFullCapitalZ) {
      if (length + 1 > kFormBytes) break;
      variants.form[length++] = char('a' + (code - kFullCapitalA));
    } else if (code >= kFullSmallA && code <= kFullSmallZ) {
      if (length + 1 > kFormBytes) break;
      variants.form[length++] = char('a' + (code - kFullSmallA));
    } else {
      // A code that does not fit whole is left out rather than cut in half.
      if (length + 2 > kFormBytes) break;
      variants.form[length++] = char(k[0]);
      variants.form[length++] = char(k[1]);
    }
  }
  variants.form[length] = 0;

  for (const SuffixRule& rule : kSuffixRules) {
    int suffix_length = text_length(rule.suffix);
    if (suffix_length < length && ends_with(variants.form, length, rule.suffix, suffix_length)) {
      variants.rule = &rule;
      variants.suffix_place = length - suffix_length;
      variants.next = 0;
      return 1;
    }
  }
  return 0;
}

const uint8_t* next_english_variant() {
  if (variants.rule == nullptr || variants.next >= kReplacementSlots) return nullptr;
  const char* replacement = variants.rule->replacements[variants.next];
  if (replacement == nullptr) return nullptr;
  variants.next++;
  strcpy(variants.form + variants.suffix_place, replacement);
  return line_to_jis(variants.variant, variants.form);
}
