#include "search/dictionary_forms.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "run_kot.h"
#include "search/key_text.h"

namespace {

using testing_support::sjis;

std::vector<uint8_t> key_of(const std::string& utf8) {
  std::vector<uint8_t> key(kKeyBytes);
  line_to_jis(key.data(), sjis(utf8).c_str());
  return key;
}

// The place of the form written utf8 among forms, or -1.
int find_form(const DictionaryForms& forms, const std::string& utf8) {
  std::vector<uint8_t> key = key_of(utf8);
  for (int i = 0; i < forms.count; ++i) {
    if (keys_equal(forms.forms[i].key, key.data())) return i;
  }
  return -1;
}

std::string reasons_of(const DictionaryForms& forms, int i) {
  char text[128];
  dictionary_form_reasons(forms, i, text, sizeof text);
  return text;
}

struct Case {
  const char* form;        // a conjugated word, UTF-8
  const char* dictionary;  // its dictionary form
  const char* reasons;
};

// One row for each rule of the table, in its order: a real word in the form the rule undoes.
const Case kRuleCases[] = {
    {"食べます", "食べる", "polite"},                        // ます → る
    {"買います", "買う", "polite"},                          // います → う
    {"書きます", "書く", "polite"},                          // きます → く
    {"泳ぎます", "泳ぐ", "polite"},                          // ぎます → ぐ
    {"話します", "話す", "polite"},                          // します → す
    {"待ちます", "待つ", "polite"},                          // ちます → つ
    {"死にます", "死ぬ", "polite"},                          // にます → ぬ
    {"遊びます", "遊ぶ", "polite"},                          // びます → ぶ
    {"読みます", "読む", "polite"},                          // みます → む
    {"取ります", "取る", "polite"},                          // ります → る
    {"勉強します", "勉強する", "polite"},                    // します → する
    {"きます", "くる", "polite"},                            // きます → くる
    {"書きました", "書く", "polite, past"},                  // ました → ます
    {"書きません", "書く", "polite, negative"},              // ません → ます
    {"書きませんでした", "書く", "polite, negative, past"},  // ませんでした → ます
    {"書きましょう", "書く", "polite, volitional"},          // ましょう → ます
    {"食べた", "食べる", "past"},                            // た → る
    {"書いた", "書く", "past"},                              // いた → く
    {"泳いだ", "泳ぐ", "past"},                              // いだ → ぐ
    {"話した", "話す", "past"},                              // した → す
    {"待った", "待つ", "past"},                              // った → つ
    {"取った", "取る", "past"},                              // った → る
    {"買った", "買う", "past"},                              // った → う
    {"死んだ", "死ぬ", "past"},                              // んだ → ぬ
    {"遊んだ", "遊ぶ", "past"},                              // んだ → ぶ
    {"読んだ", "読む", "past"},                              // んだ → む
    {"いった", "いく", "past"},                              // いった → いく
    {"行った", "行く", "past"},                              // 行った → 行く
    {"勉強した", "勉強する", "past"},                        // した → する
    {"きた", "くる", "past"},                                // きた → くる
    {"高かった", "高い", "past"},                            // かった → い
    {"食べて", "食べる", "te-form"},                         // て → る
    {"書いて", "書く", "te-form"},                           // いて → く
    {"泳いで", "泳ぐ", "te-form"},                           // いで → ぐ
    {"話して", "話す", "te-form"},                           // して → す
    {"待って", "待つ", "te-form"},                           // って → つ
    {"取って", "取る", "te-form"},                           // って → る
    {"買って", "買う", "te-form"},                           // って → う
    {"死んで", "死ぬ", "te-form"},                           // んで → ぬ
    {"遊んで", "遊ぶ", "te-form"},                           // んで → ぶ
    {"読んで", "読む", "te-form"},                           // んで → む
    {"いって", "いく", "te-form"},                           // いって → いく
    {"行って", "行く", "te-form"},                           // 行って → 行く
    {"勉強して", "勉強する", "te-form"},                     // して → する
    {"きて", "くる", "te-form"},                             // きて → くる
    {"高くて", "高い", "te-form"},                           // くて → い
    {"書いたら", "書く", "past, conditional"},               // たら → た
    {"読んだら", "読む", "past, conditional"},               // だら → だ
    {"書いている", "書く", "te-form, -te iru"},              // ている → て
    {"読んでいる", "読む", "te-form, -te iru"},              // でいる → で
    {"書いてる", "書く", "te-form, -te iru"},                // てる → て
    {"読んでる", "読む", "te-form, -te iru"},                // でる → で
    {"食べない", "食べる", "negative"},                      // ない → る
    {"買わない", "買う", "negative"},                        // わない → う
    {"書かない", "書く", "negative"},                        // かない → く
    {"泳がない", "泳ぐ", "negative"},                        // がない → ぐ
    {"話さない", "話す", "negative"},                        // さない → す
    {"待たない", "待つ", "negative"},                        // たない → つ
    {"死なない", "死ぬ", "negative"},                        // なない → ぬ
    {"遊ばない", "遊ぶ", "negative"},                        // ばない → ぶ
    {"読まない", "読む", "negative"},                        // まない → む
    {"取らない", "取る", "negative"},                        // らない → る
    {"勉強しない", "勉強する", "negative"},                  // しない → する
    {"こない", "くる", "negative"},                          // こない → くる
    {"高くない", "高い", "negative"},                        // くない → い
    {"食べさせられる", "食べる", "causative passive"},       // させられる → る
    {"買わせられる", "買う", "causative passive"},           // わせられる → う
    {"書かせられる", "書く", "causative passive"},           // かせられる → く
    {"泳がせられる", "泳ぐ", "causative passive"},           // がせられる → ぐ
    {"話させられる", "話す", "causative passive"},           // させられる → す
    {"待たせられる", "待つ", "causative passive"},           // たせられる → つ
    {"死なせられる", "死ぬ", "causative passive"},           // なせられる → ぬ
    {"遊ばせられる", "遊ぶ", "causative passive"},           // ばせられる → ぶ
    {"読ませられる", "読む", "causative passive"},           // ませられる → む
    {"取らせられる", "取る", "causative passive"},           // らせられる → る
    {"買わされる", "買う", "causative passive"},             // わされる → う
    {"書かされる", "書く", "causative passive"},             // かされる → く
    {"泳がされる", "泳ぐ", "causative passive"},             // がされる → ぐ
    {"待たされる", "待つ", "causative passive"},             // たされる → つ
    {"死なされる", "死ぬ", "causative passive"},             // なされる → ぬ
    {"遊ばされる", "遊ぶ", "causative passive"},             // ばされる → ぶ
    {"読まされる", "読む", "causative passive"},             // まされる → む
    {"取らされる", "取る", "causative passive"},             // らされる → る
    {"勉強させられる", "勉強する", "causative passive"},     // させられる → する
    {"こさせられる", "くる", "causative passive"},           // こさせられる → くる
    {"食べさせる", "食べる", "causative"},                   // させる → る
    {"買わせる", "買う", "causative"},                       // わせる → う
    {"書かせる", "書く", "causative"},                       // かせる → く
    {"泳がせる", "泳ぐ", "causative"},                       // がせる → ぐ
    {"話させる", "話す", "causative"},                       // させる → す
    {"待たせる", "待つ", "causative"},                       // たせる → つ
    {"死なせる", "死ぬ", "causative"},                       // なせる → ぬ
    {"遊ばせる", "遊ぶ", "causative"},                       // ばせる → ぶ
    {"読ませる", "読む", "causative"},                       // ませる → む
    {"取らせる", "取る", "causative"},                       // らせる → る
    {"勉強させる", "勉強する", "causative"},                 // させる → する
    {"こさせる", "くる", "causative"},                       // こさせる → くる
    {"食べられる", "食べる", "passive or potential"},        // られる → る
    {"こられる", "くる", "passive or potential"},            // こられる → くる
    {"買われる", "買う", "passive"},                         // われる → う
    {"書かれる", "書く", "passive"},                         // かれる → く
    {"泳がれる", "泳ぐ", "passive"},                         // がれる → ぐ
    {"話される", "話す", "passive"},                         // される → す
    {"待たれる", "待つ", "passive"},                         // たれる → つ
    {"死なれる", "死ぬ", "passive"},                         // なれる → ぬ
    {"遊ばれる", "遊ぶ", "passive"},                         // ばれる → ぶ
    {"読まれる", "読む", "passive"},                         // まれる → む
    {"勉強される", "勉強する", "passive"},                   // される → する
    {"取れる", "取る", "potential"},                         // れる → る
    {"買える", "買う", "potential"},                         // える → う
    {"書ける", "書く", "potential"},                         // ける → く
    {"泳げる", "泳ぐ", "potential"},                         // げる → ぐ
    {"話せる", "話す", "potential"},                         // せる → す
    {"待てる", "待つ", "potential"},                         // てる → つ
    {"死ねる", "死ぬ", "potential"},                         // ねる → ぬ
    {"遊べる", "遊ぶ", "potential"},                         // べる → ぶ
    {"読める", "読む", "potential"},                         // める → む
    {"これる", "くる", "potential"},                         // これる → くる
    {"食べよう", "食べる", "volitional"},                    // よう → る
    {"買おう", "買う", "volitional"},                        // おう → う
    {"書こう", "書く", "volitional"},                        // こう → く
    {"泳ごう", "泳ぐ", "volitional"},                        // ごう → ぐ
    {"話そう", "話す", "volitional"},                        // そう → す
    {"待とう", "待つ", "volitional"},                        // とう → つ
    {"死のう", "死ぬ", "volitional"},                        // のう → ぬ
    {"遊ぼう", "遊ぶ", "volitional"},                        // ぼう → ぶ
    {"読もう", "読む", "volitional"},                        // もう → む
    {"取ろう", "取る", "volitional"},                        // ろう → る
    {"勉強しよう", "勉強する", "volitional"},                // しよう → する
    {"こよう", "くる", "volitional"},                        // こよう → くる
    {"勉強すれば", "勉強する", "conditional"},               // すれば → する
    {"食べれば", "食べる", "conditional"},                   // れば → る
    {"買えば", "買う", "conditional"},                       // えば → う
    {"書けば", "書く", "conditional"},                       // けば → く
    {"泳げば", "泳ぐ", "conditional"},                       // げば → ぐ
    {"話せば", "話す", "conditional"},                       // せば → す
    {"待てば", "待つ", "conditional"},                       // てば → つ
    {"死ねば", "死ぬ", "conditional"},                       // ねば → ぬ
    {"遊べば", "遊ぶ", "conditional"},                       // べば → ぶ
    {"読めば", "読む", "conditional"},                       // めば → む
    {"高ければ", "高い", "conditional"},                     // ければ → い
    {"食べたい", "食べる", "desire"},                        // たい → る
    {"買いたい", "買う", "desire"},                          // いたい → う
    {"書きたい", "書く", "desire"},                          // きたい → く
    {"泳ぎたい", "泳ぐ", "desire"},                          // ぎたい → ぐ
    {"話したい", "話す", "desire"},                          // したい → す
    {"待ちたい", "待つ", "desire"},                          // ちたい → つ
    {"死にたい", "死ぬ", "desire"},                          // にたい → ぬ
    {"遊びたい", "遊ぶ", "desire"},                          // びたい → ぶ
    {"読みたい", "読む", "desire"},                          // みたい → む
    {"取りたい", "取る", "desire"},                          // りたい → る
    {"勉強したい", "勉強する", "desire"},                    // したい → する
    {"きたい", "くる", "desire"},                            // きたい → くる
    {"食べろ", "食べる", "imperative"},                      // ろ → る
    {"食べよ", "食べる", "imperative"},                      // よ → る
    {"買え", "買う", "imperative"},                          // え → う
    {"書け", "書く", "imperative"},                          // け → く
    {"泳げ", "泳ぐ", "imperative"},                          // げ → ぐ
    {"話せ", "話す", "imperative"},                          // せ → す
    {"待て", "待つ", "imperative"},                          // て → つ
    {"死ね", "死ぬ", "imperative"},                          // ね → ぬ
    {"遊べ", "遊ぶ", "imperative"},                          // べ → ぶ
    {"読め", "読む", "imperative"},                          // め → む
    {"取れ", "取る", "imperative"},                          // れ → る
    {"勉強しろ", "勉強する", "imperative"},                  // しろ → する
    {"勉強せよ", "勉強する", "imperative"},                  // せよ → する
    {"こい", "くる", "imperative"},                          // こい → くる
    {"来い", "来る", "imperative"},                          // 来い → 来る
    {"高く", "高い", "adverb"},                              // く → い
    {"高さ", "高い", "noun form"},                           // さ → い
    {"勉強する", "勉強", "noun of a suru verb"},             // する → ""
    {"きれいな", "きれい", "na-adjective"},                  // な → ""
};

TEST(DictionaryForms, EachRuleUndoesItsFormOfARealWord) {
  std::vector<bool> used(kFormRuleCount, false);
  DictionaryForms forms;
  for (const Case& c : kRuleCases) {
    find_dictionary_forms(key_of(c.form).data(), &forms);
    int i = find_form(forms, c.dictionary);
    ASSERT_GT(i, 0) << c.form << " -> " << c.dictionary;
    EXPECT_EQ(reasons_of(forms, i), c.reasons) << c.form;
    for (int k = i; forms.forms[k].rule >= 0; k = forms.forms[k].parent) used[forms.forms[k].rule] = true;
  }
  for (int r = 0; r < kFormRuleCount; ++r) {
    EXPECT_TRUE(used[r]) << "no row reaches its form through rule " << r << " (reason "
                         << kFormRules[r].reason << ")";
  }
}

TEST(DictionaryForms, ChainsOfRules) {
  const Case cases[] = {
      {"食べさせられなかった", "食べる", "causative passive, negative, past"},
      {"食べさせられた", "食べる", "causative passive, past"},
      {"勉強しています", "勉強する", "te-form, -te iru, polite"},
      {"勉強しています", "勉強", "noun of a suru verb, te-form, -te iru, polite"},
      {"あざ笑った", "あざ笑う", "past"},
      {"たべました", "たべる", "polite, past"},
      {"読ませられませんでした", "読む", "causative passive, polite, negative, past"},
      {"高くなかった", "高い", "negative, past"},
      {"書いていた", "書く", "te-form, -te iru, past"},
      {"行きたくない", "行く", "desire, negative"},
      // 来る in kanji through the ichidan rows; in kana through its own.
      {"来ます", "来る", "polite"},
      {"来なかった", "来る", "negative, past"},
      {"来させられる", "来る", "causative passive"},
      {"きました", "くる", "polite, past"},
      {"こなかった", "くる", "negative, past"},
  };
  DictionaryForms forms;
  for (const Case& c : cases) {
    find_dictionary_forms(key_of(c.form).data(), &forms);
    int i = find_form(forms, c.dictionary);
    ASSERT_GT(i, 0) << c.form << " -> " << c.dictionary;
    EXPECT_EQ(reasons_of(forms, i), c.reasons) << c.form;
  }
}

// A word, a form it may come from, and whether its forms hold it.
struct FoundCase {
  const char* form;
  const char* dictionary;
  bool found;
};

void expect_forms_found(std::initializer_list<FoundCase> cases) {
  DictionaryForms forms;
  for (const FoundCase& c : cases) {
    find_dictionary_forms(key_of(c.form).data(), &forms);
    EXPECT_EQ(find_form(forms, c.dictionary) > 0, c.found) << c.form << " -> " << c.dictionary;
  }
}

// An ichidan verb's stem ends in an i- or e-row kana or a kanji; the ichidan rows give no form
// with another stem, while the godan rows still undo such words.
TEST(DictionaryForms, IchidanRowsOnlyAfterAnIchidanStem) {
  expect_forms_found({
      {"見た", "見る", true},
      {"いた", "いる", true},
      {"ねない", "ねる", true},
      {"たべない", "たべる", true},
      {"ぬぬた", "ぬぬる", false},
      {"かった", "かっる", false},
      {"わらわない", "わらわる", false},
      {"わらわない", "わらう", true},
      {"とらない", "とる", true},
  });
}

// Imperative, volitional, conditional and the adverb form end a word: the dictionary form that
// another rule gives is undone no further by them (行い is a noun of its own, not 行く as an adverb).
TEST(DictionaryForms, FormsThatEndAWordOnlyOnTheWordItself) {
  expect_forms_found({
      {"行った", "行く", true},
      {"行った", "行い", false},
      {"書こう", "書く", true},
      {"書こう", "書い", false},
      {"食べている", "食べる", true},
      {"食べている", "食べつ", false},
      {"待て", "待つ", true},
      {"高く", "高い", true},
      {"静かな", "静か", true},
      {"静かなかった", "静か", false},
  });
}

TEST(DictionaryForms, TheWordComesFirstAndFormsAreDistinctAndBounded) {
  DictionaryForms forms;
  // No rule fits: the word alone.
  EXPECT_EQ(find_dictionary_forms(key_of("りんご").data(), &forms), 1);
  EXPECT_EQ(find_form(forms, "りんご"), 0);
  EXPECT_EQ(forms.forms[0].parent, -1);
  // Nothing is left before the ending: no form, except a whole irregular verb.
  EXPECT_EQ(find_dictionary_forms(key_of("た").data(), &forms), 1);
  EXPECT_EQ(find_dictionary_forms(key_of("な").data(), &forms), 1);
  find_dictionary_forms(key_of("した").data(), &forms);
  EXPECT_GT(find_form(forms, "する"), 0);
  // A long chain of endings stays within the fixed room, every form once.
  int count = find_dictionary_forms(key_of("させられさせられさせられさせられなかった").data(), &forms);
  EXPECT_LE(count, kMostDictionaryForms);
  for (int a = 0; a < count; ++a) {
    for (int b = a + 1; b < count; ++b) {
      EXPECT_FALSE(keys_equal(forms.forms[a].key, forms.forms[b].key)) << a << " " << b;
    }
  }
}

}  // namespace
