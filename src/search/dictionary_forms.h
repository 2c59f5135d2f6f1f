// Dictionary forms: the words a conjugated form can come from, found by undoing its ending with
// a table of rules (polite, past, te-form, negative, passive and potential, causative, volitional,
// conditional, desire, imperative, the -te iru forms, the i-adjective forms and the irregular
// する and 来る), one rule after another, so that chains such as 食べさせられなかった → 食べる are
// undone too.
#pragma once

#include <cstdint>

#include "base/jis_conversion.h"

// Most forms one word gives, itself included; the rules applied to reach one form.
constexpr int kMostDictionaryForms = 64;
constexpr int kMostRulesInChain = 8;

struct DictionaryForm {
  uint8_t key[kKeyBytes];  // JIS codes ended by 0x0000
  int length;              // codes in key
  int parent;              // the form it was undone from, -1 for the word itself
  int rule;                // the rule that undid it (an index of the rule table), -1 for the word
  uint16_t kinds;          // the conjugation kinds the form may belong to
};

struct DictionaryForms {
  int count = 0;
  DictionaryForm forms[kMostDictionaryForms];
};

// Characters of an ending or a replacement.
constexpr int kLongestRuleText = 8;

// One rule: a word of one of the kinds `from` that ends in `ending` (Shift-JIS) comes from the
// word with `replacement` (Shift-JIS, "" to drop the ending) instead, of the kinds `to`.
struct FormRule {
  char ending[2 * kLongestRuleText + 1];
  char replacement[2 * kLongestRuleText + 1];
  uint16_t from;
  uint16_t to;
  const char* reason;
};

// The rule table, in the order its forms are tried.
extern const FormRule kFormRules[];
extern const int kFormRuleCount;

// Fills forms with word (forms[0]) and every distinct form reached from it by undoing one rule
// after another, breadth first and in the order of the rules, up to 64 forms and chains of 8
// rules. A rule is undone when the form ends in its ending, the form may be of a kind the rule
// starts from, and something is left before the ending (or the replacement is a whole irregular
// verb of two characters or more). Returns the count.
int find_dictionary_forms(const uint8_t* word, DictionaryForms* forms);

// The reasons of form i, from the rule nearest the dictionary form to the one applied to the
// word itself, joined by ", " ("causative passive, past"), into text (room bytes, ended by a NUL).
void dictionary_form_reasons(const DictionaryForms& forms, int i, char* text, int room);
