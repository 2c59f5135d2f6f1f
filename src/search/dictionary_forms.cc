#include "search/dictionary_forms.h"

#include <cstring>

#include "search/key_text.h"

namespace {

// Conjugation kinds: the verb and adjective classes and the inflected forms rules lead through.
constexpr uint16_t kV1 = 1 << 0;    // ichidan verb (食べる)
constexpr uint16_t kV5 = 1 << 1;    // godan verb (書く)
constexpr uint16_t kVK = 1 << 2;    // 来る
constexpr uint16_t kVS = 1 << 3;    // する, and nouns + する
constexpr uint16_t kAdj = 1 << 4;   // i-adjective, and the -ない and -たい forms that inflect like one
constexpr uint16_t kMasu = 1 << 5;  // polite -ます form
constexpr uint16_t kTe = 1 << 6;    // te-form
constexpr uint16_t kTa = 1 << 7;    // past form
constexpr uint16_t kNoun = 1 << 8;  // the noun of a する verb
// The word as typed, which may be any of them. Forms that end a word (imperative, volitional,
// conditional, ません, the adverb and noun forms of an adjective) are undone only there: a
// dictionary form reached by another rule is in none of them (行った → 行く, never → 行い).
constexpr uint16_t kTyped = 1 << 9;
constexpr uint16_t kAny = 0x03FF;

}  // namespace

// Written from the conjugation tables of Japanese grammars: for each form, one row per verb class
// whose ending it changes. Rows whose form is also reached through a chain of shorter rows come
// first (causative passive before passive and causative), so the direct reading is the one named.
// 来る written in kanji inflects, to the eye, like an ichidan verb (来ます, 来た, 来ない), so the
// ichidan rows undo it; only its imperative 来い needs a row of its own.
constexpr FormRule kFormRules[] = {
    {"\x82\xdc\x82\xb7", "\x82\xe9", kMasu, kV1, "polite"},                       // ます → る
    {"\x82\xa2\x82\xdc\x82\xb7", "\x82\xa4", kMasu, kV5, "polite"},               // います → う
    {"\x82\xab\x82\xdc\x82\xb7", "\x82\xad", kMasu, kV5, "polite"},               // きます → く
    {"\x82\xac\x82\xdc\x82\xb7", "\x82\xae", kMasu, kV5, "polite"},               // ぎます → ぐ
    {"\x82\xb5\x82\xdc\x82\xb7", "\x82\xb7", kMasu, kV5, "polite"},               // します → す
    {"\x82\xbf\x82\xdc\x82\xb7", "\x82\xc2", kMasu, kV5, "polite"},               // ちます → つ
    {"\x82\xc9\x82\xdc\x82\xb7", "\x82\xca", kMasu, kV5, "polite"},               // にます → ぬ
    {"\x82\xd1\x82\xdc\x82\xb7", "\x82\xd4", kMasu, kV5, "polite"},               // びます → ぶ
    {"\x82\xdd\x82\xdc\x82\xb7", "\x82\xde", kMasu, kV5, "polite"},               // みます → む
    {"\x82\xe8\x82\xdc\x82\xb7", "\x82\xe9", kMasu, kV5, "polite"},               // ります → る
    {"\x82\xb5\x82\xdc\x82\xb7", "\x82\xb7\x82\xe9", kMasu, kVS, "polite"},       // します → する
    {"\x82\xab\x82\xdc\x82\xb7", "\x82\xad\x82\xe9", kMasu, kVK, "polite"},       // きます → くる
    {"\x82\xdc\x82\xb5\x82\xbd", "\x82\xdc\x82\xb7", kTa, kMasu, "past"},         // ました → ます
    {"\x82\xdc\x82\xb9\x82\xf1", "\x82\xdc\x82\xb7", kTyped, kMasu, "negative"},  // ません → ます
    {"\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd", "\x82\xdc\x82\xb7", kTa, kMasu,
     "negative, past"},  // ませんでした → ます
    {"\x82\xdc\x82\xb5\x82\xe5\x82\xa4", "\x82\xdc\x82\xb7", kTyped, kMasu, "volitional"},  // ましょう → ます
    {"\x82\xbd", "\x82\xe9", kTa, kV1, "past"},                                             // た → る
    {"\x82\xa2\x82\xbd", "\x82\xad", kTa, kV5, "past"},                                     // いた → く
    {"\x82\xa2\x82\xbe", "\x82\xae", kTa, kV5, "past"},                                     // いだ → ぐ
    {"\x82\xb5\x82\xbd", "\x82\xb7", kTa, kV5, "past"},                                     // した → す
    {"\x82\xc1\x82\xbd", "\x82\xc2", kTa, kV5, "past"},                                     // った → つ
    {"\x82\xc1\x82\xbd", "\x82\xe9", kTa, kV5, "past"},                                     // った → る
    {"\x82\xc1\x82\xbd", "\x82\xa4", kTa, kV5, "past"},                                     // った → う
    {"\x82\xf1\x82\xbe", "\x82\xca", kTa, kV5, "past"},                                     // んだ → ぬ
    {"\x82\xf1\x82\xbe", "\x82\xd4", kTa, kV5, "past"},                                     // んだ → ぶ
    {"\x82\xf1\x82\xbe", "\x82\xde", kTa, kV5, "past"},                                     // んだ → む
    {"\x82\xa2\x82\xc1\x82\xbd", "\x82\xa2\x82\xad", kTa, kV5, "past"},       // いった → いく
    {"\x8d\x73\x82\xc1\x82\xbd", "\x8d\x73\x82\xad", kTa, kV5, "past"},       // 行った → 行く
    {"\x82\xb5\x82\xbd", "\x82\xb7\x82\xe9", kTa, kVS, "past"},               // した → する
    {"\x82\xab\x82\xbd", "\x82\xad\x82\xe9", kTa, kVK, "past"},               // きた → くる
    {"\x82\xa9\x82\xc1\x82\xbd", "\x82\xa2", kTa, kAdj, "past"},              // かった → い
    {"\x82\xc4", "\x82\xe9", kTe, kV1, "te-form"},                            // て → る
    {"\x82\xa2\x82\xc4", "\x82\xad", kTe, kV5, "te-form"},                    // いて → く
    {"\x82\xa2\x82\xc5", "\x82\xae", kTe, kV5, "te-form"},                    // いで → ぐ
    {"\x82\xb5\x82\xc4", "\x82\xb7", kTe, kV5, "te-form"},                    // して → す
    {"\x82\xc1\x82\xc4", "\x82\xc2", kTe, kV5, "te-form"},                    // って → つ
    {"\x82\xc1\x82\xc4", "\x82\xe9", kTe, kV5, "te-form"},                    // って → る
    {"\x82\xc1\x82\xc4", "\x82\xa4", kTe, kV5, "te-form"},                    // って → う
    {"\x82\xf1\x82\xc5", "\x82\xca", kTe, kV5, "te-form"},                    // んで → ぬ
    {"\x82\xf1\x82\xc5", "\x82\xd4", kTe, kV5, "te-form"},                    // んで → ぶ
    {"\x82\xf1\x82\xc5", "\x82\xde", kTe, kV5, "te-form"},                    // んで → む
    {"\x82\xa2\x82\xc1\x82\xc4", "\x82\xa2\x82\xad", kTe, kV5, "te-form"},    // いって → いく
    {"\x8d\x73\x82\xc1\x82\xc4", "\x8d\x73\x82\xad", kTe, kV5, "te-form"},    // 行って → 行く
    {"\x82\xb5\x82\xc4", "\x82\xb7\x82\xe9", kTe, kVS, "te-form"},            // して → する
    {"\x82\xab\x82\xc4", "\x82\xad\x82\xe9", kTe, kVK, "te-form"},            // きて → くる
    {"\x82\xad\x82\xc4", "\x82\xa2", kTe, kAdj, "te-form"},                   // くて → い
    {"\x82\xbd\x82\xe7", "\x82\xbd", kTyped, kTa, "conditional"},             // たら → た
    {"\x82\xbe\x82\xe7", "\x82\xbe", kTyped, kTa, "conditional"},             // だら → だ
    {"\x82\xc4\x82\xa2\x82\xe9", "\x82\xc4", kV1, kTe, "-te iru"},            // ている → て
    {"\x82\xc5\x82\xa2\x82\xe9", "\x82\xc5", kV1, kTe, "-te iru"},            // でいる → で
    {"\x82\xc4\x82\xe9", "\x82\xc4", kV1, kTe, "-te iru"},                    // てる → て
    {"\x82\xc5\x82\xe9", "\x82\xc5", kV1, kTe, "-te iru"},                    // でる → で
    {"\x82\xc8\x82\xa2", "\x82\xe9", kAdj, kV1, "negative"},                  // ない → る
    {"\x82\xed\x82\xc8\x82\xa2", "\x82\xa4", kAdj, kV5, "negative"},          // わない → う
    {"\x82\xa9\x82\xc8\x82\xa2", "\x82\xad", kAdj, kV5, "negative"},          // かない → く
    {"\x82\xaa\x82\xc8\x82\xa2", "\x82\xae", kAdj, kV5, "negative"},          // がない → ぐ
    {"\x82\xb3\x82\xc8\x82\xa2", "\x82\xb7", kAdj, kV5, "negative"},          // さない → す
    {"\x82\xbd\x82\xc8\x82\xa2", "\x82\xc2", kAdj, kV5, "negative"},          // たない → つ
    {"\x82\xc8\x82\xc8\x82\xa2", "\x82\xca", kAdj, kV5, "negative"},          // なない → ぬ
    {"\x82\xce\x82\xc8\x82\xa2", "\x82\xd4", kAdj, kV5, "negative"},          // ばない → ぶ
    {"\x82\xdc\x82\xc8\x82\xa2", "\x82\xde", kAdj, kV5, "negative"},          // まない → む
    {"\x82\xe7\x82\xc8\x82\xa2", "\x82\xe9", kAdj, kV5, "negative"},          // らない → る
    {"\x82\xb5\x82\xc8\x82\xa2", "\x82\xb7\x82\xe9", kAdj, kVS, "negative"},  // しない → する
    {"\x82\xb1\x82\xc8\x82\xa2", "\x82\xad\x82\xe9", kAdj, kVK, "negative"},  // こない → くる
    {"\x82\xad\x82\xc8\x82\xa2", "\x82\xa2", kAdj, kAdj, "negative"},         // くない → い
    {"\x82\xb3\x82\xb9\x82\xe7\x82\xea\x82\xe9", "\x82\xe9", kV1, kV1,
     "causative passive"},  // させられる → る
    {"\x82\xed\x82\xb9\x82\xe7\x82\xea\x82\xe9", "\x82\xa4", kV1, kV5,
     "causative passive"},  // わせられる → う
    {"\x82\xa9\x82\xb9\x82\xe7\x82\xea\x82\xe9", "\x82\xad", kV1, kV5,
     "causative passive"},  // かせられる → く
    {"\x82\xaa\x82\xb9\x82\xe7\x82\xea\x82\xe9", "\x82\xae", kV1, kV5,
     "causative passive"},  // がせられる → ぐ
    {"\x82\xb3\x82\xb9\x82\xe7\x82\xea\x82\xe9", "\x82\xb7", kV1, kV5,
     "causative passive"},  // させられる → す
    {"\x82\xbd\x82\xb9\x82\xe7\x82\xea\x82\xe9", "\x82\xc2", kV1, kV5,
     "causative passive"},  // たせられる → つ
    {"\x82\xc8\x82\xb9\x82\xe7\x82\xea\x82\xe9", "\x82\xca", kV1, kV5,
     "causative passive"},  // なせられる → ぬ
    {"\x82\xce\x82\xb9\x82\xe7\x82\xea\x82\xe9", "\x82\xd4", kV1, kV5,
     "causative passive"},  // ばせられる → ぶ
    {"\x82\xdc\x82\xb9\x82\xe7\x82\xea\x82\xe9", "\x82\xde", kV1, kV5,
     "causative passive"},  // ませられる → む
    {"\x82\xe7\x82\xb9\x82\xe7\x82\xea\x82\xe9", "\x82\xe9", kV1, kV5,
     "causative passive"},  // らせられる → る
    {"\x82\xed\x82\xb3\x82\xea\x82\xe9", "\x82\xa4", kV1, kV5, "causative passive"},  // わされる → う
    {"\x82\xa9\x82\xb3\x82\xea\x82\xe9", "\x82\xad", kV1, kV5, "causative passive"},  // かされる → く
    {"\x82\xaa\x82\xb3\x82\xea\x82\xe9", "\x82\xae", kV1, kV5, "causative passive"},  // がされる → ぐ
    {"\x82\xbd\x82\xb3\x82\xea\x82\xe9", "\x82\xc2", kV1, kV5, "causative passive"},  // たされる → つ
    {"\x82\xc8\x82\xb3\x82\xea\x82\xe9", "\x82\xca", kV1, kV5, "causative passive"},  // なされる → ぬ
    {"\x82\xce\x82\xb3\x82\xea\x82\xe9", "\x82\xd4", kV1, kV5, "causative passive"},  // ばされる → ぶ
    {"\x82\xdc\x82\xb3\x82\xea\x82\xe9", "\x82\xde", kV1, kV5, "causative passive"},  // まされる → む
    {"\x82\xe7\x82\xb3\x82\xea\x82\xe9", "\x82\xe9", kV1, kV5, "causative passive"},  // らされる → る
    {"\x82\xb3\x82\xb9\x82\xe7\x82\xea\x82\xe9", "\x82\xb7\x82\xe9", kV1, kVS,
     "causative passive"},  // させられる → する
    {"\x82\xb1\x82\xb3\x82\xb9\x82\xe7\x82\xea\x82\xe9", "\x82\xad\x82\xe9", kV1, kVK,
     "causative passive"},                                                    // こさせられる → くる
    {"\x82\xb3\x82\xb9\x82\xe9", "\x82\xe9", kV1, kV1, "causative"},          // させる → る
    {"\x82\xed\x82\xb9\x82\xe9", "\x82\xa4", kV1, kV5, "causative"},          // わせる → う
    {"\x82\xa9\x82\xb9\x82\xe9", "\x82\xad", kV1, kV5, "causative"},          // かせる → く
    {"\x82\xaa\x82\xb9\x82\xe9", "\x82\xae", kV1, kV5, "causative"},          // がせる → ぐ
    {"\x82\xb3\x82\xb9\x82\xe9", "\x82\xb7", kV1, kV5, "causative"},          // させる → す
    {"\x82\xbd\x82\xb9\x82\xe9", "\x82\xc2", kV1, kV5, "causative"},          // たせる → つ
    {"\x82\xc8\x82\xb9\x82\xe9", "\x82\xca", kV1, kV5, "causative"},          // なせる → ぬ
    {"\x82\xce\x82\xb9\x82\xe9", "\x82\xd4", kV1, kV5, "causative"},          // ばせる → ぶ
    {"\x82\xdc\x82\xb9\x82\xe9", "\x82\xde", kV1, kV5, "causative"},          // ませる → む
    {"\x82\xe7\x82\xb9\x82\xe9", "\x82\xe9", kV1, kV5, "causative"},          // らせる → る
    {"\x82\xb3\x82\xb9\x82\xe9", "\x82\xb7\x82\xe9", kV1, kVS, "causative"},  // させる → する
    {"\x82\xb1\x82\xb3\x82\xb9\x82\xe9", "\x82\xad\x82\xe9", kV1, kVK, "causative"},  // こさせる → くる
    {"\x82\xe7\x82\xea\x82\xe9", "\x82\xe9", kV1, kV1 | kV5, "passive or potential"},  // られる → る
    {"\x82\xb1\x82\xe7\x82\xea\x82\xe9", "\x82\xad\x82\xe9", kV1, kVK,
     "passive or potential"},                                                      // こられる → くる
    {"\x82\xed\x82\xea\x82\xe9", "\x82\xa4", kV1, kV5, "passive"},                 // われる → う
    {"\x82\xa9\x82\xea\x82\xe9", "\x82\xad", kV1, kV5, "passive"},                 // かれる → く
    {"\x82\xaa\x82\xea\x82\xe9", "\x82\xae", kV1, kV5, "passive"},                 // がれる → ぐ
    {"\x82\xb3\x82\xea\x82\xe9", "\x82\xb7", kV1, kV5, "passive"},                 // される → す
    {"\x82\xbd\x82\xea\x82\xe9", "\x82\xc2", kV1, kV5, "passive"},                 // たれる → つ
    {"\x82\xc8\x82\xea\x82\xe9", "\x82\xca", kV1, kV5, "passive"},                 // なれる → ぬ
    {"\x82\xce\x82\xea\x82\xe9", "\x82\xd4", kV1, kV5, "passive"},                 // ばれる → ぶ
    {"\x82\xdc\x82\xea\x82\xe9", "\x82\xde", kV1, kV5, "passive"},                 // まれる → む
    {"\x82\xb3\x82\xea\x82\xe9", "\x82\xb7\x82\xe9", kV1, kVS, "passive"},         // される → する
    {"\x82\xea\x82\xe9", "\x82\xe9", kV1, kV1 | kV5, "potential"},                 // れる → る
    {"\x82\xa6\x82\xe9", "\x82\xa4", kV1, kV5, "potential"},                       // える → う
    {"\x82\xaf\x82\xe9", "\x82\xad", kV1, kV5, "potential"},                       // ける → く
    {"\x82\xb0\x82\xe9", "\x82\xae", kV1, kV5, "potential"},                       // げる → ぐ
    {"\x82\xb9\x82\xe9", "\x82\xb7", kV1, kV5, "potential"},                       // せる → す
    {"\x82\xc4\x82\xe9", "\x82\xc2", kV1, kV5, "potential"},                       // てる → つ
    {"\x82\xcb\x82\xe9", "\x82\xca", kV1, kV5, "potential"},                       // ねる → ぬ
    {"\x82\xd7\x82\xe9", "\x82\xd4", kV1, kV5, "potential"},                       // べる → ぶ
    {"\x82\xdf\x82\xe9", "\x82\xde", kV1, kV5, "potential"},                       // める → む
    {"\x82\xb1\x82\xea\x82\xe9", "\x82\xad\x82\xe9", kV1, kVK, "potential"},       // これる → くる
    {"\x82\xe6\x82\xa4", "\x82\xe9", kTyped, kV1, "volitional"},                   // よう → る
    {"\x82\xa8\x82\xa4", "\x82\xa4", kTyped, kV5, "volitional"},                   // おう → う
    {"\x82\xb1\x82\xa4", "\x82\xad", kTyped, kV5, "volitional"},                   // こう → く
    {"\x82\xb2\x82\xa4", "\x82\xae", kTyped, kV5, "volitional"},                   // ごう → ぐ
    {"\x82\xbb\x82\xa4", "\x82\xb7", kTyped, kV5, "volitional"},                   // そう → す
    {"\x82\xc6\x82\xa4", "\x82\xc2", kTyped, kV5, "volitional"},                   // とう → つ
    {"\x82\xcc\x82\xa4", "\x82\xca", kTyped, kV5, "volitional"},                   // のう → ぬ
    {"\x82\xda\x82\xa4", "\x82\xd4", kTyped, kV5, "volitional"},                   // ぼう → ぶ
    {"\x82\xe0\x82\xa4", "\x82\xde", kTyped, kV5, "volitional"},                   // もう → む
    {"\x82\xeb\x82\xa4", "\x82\xe9", kTyped, kV5, "volitional"},                   // ろう → る
    {"\x82\xb5\x82\xe6\x82\xa4", "\x82\xb7\x82\xe9", kTyped, kVS, "volitional"},   // しよう → する
    {"\x82\xb1\x82\xe6\x82\xa4", "\x82\xad\x82\xe9", kTyped, kVK, "volitional"},   // こよう → くる
    {"\x82\xb7\x82\xea\x82\xce", "\x82\xb7\x82\xe9", kTyped, kVS, "conditional"},  // すれば → する
    {"\x82\xea\x82\xce", "\x82\xe9", kTyped, kV1 | kV5, "conditional"},            // れば → る
    {"\x82\xa6\x82\xce", "\x82\xa4", kTyped, kV5, "conditional"},                  // えば → う
    {"\x82\xaf\x82\xce", "\x82\xad", kTyped, kV5, "conditional"},                  // けば → く
    {"\x82\xb0\x82\xce", "\x82\xae", kTyped, kV5, "conditional"},                  // げば → ぐ
    {"\x82\xb9\x82\xce", "\x82\xb7", kTyped, kV5, "conditional"},                  // せば → す
    {"\x82\xc4\x82\xce", "\x82\xc2", kTyped, kV5, "conditional"},                  // てば → つ
    {"\x82\xcb\x82\xce", "\x82\xca", kTyped, kV5, "conditional"},                  // ねば → ぬ
    {"\x82\xd7\x82\xce", "\x82\xd4", kTyped, kV5, "conditional"},                  // べば → ぶ
    {"\x82\xdf\x82\xce", "\x82\xde", kTyped, kV5, "conditional"},                  // めば → む
    {"\x82\xaf\x82\xea\x82\xce", "\x82\xa2", kTyped, kAdj, "conditional"},         // ければ → い
    {"\x82\xbd\x82\xa2", "\x82\xe9", kAdj, kV1, "desire"},                         // たい → る
    {"\x82\xa2\x82\xbd\x82\xa2", "\x82\xa4", kAdj, kV5, "desire"},                 // いたい → う
    {"\x82\xab\x82\xbd\x82\xa2", "\x82\xad", kAdj, kV5, "desire"},                 // きたい → く
    {"\x82\xac\x82\xbd\x82\xa2", "\x82\xae", kAdj, kV5, "desire"},                 // ぎたい → ぐ
    {"\x82\xb5\x82\xbd\x82\xa2", "\x82\xb7", kAdj, kV5, "desire"},                 // したい → す
    {"\x82\xbf\x82\xbd\x82\xa2", "\x82\xc2", kAdj, kV5, "desire"},                 // ちたい → つ
    {"\x82\xc9\x82\xbd\x82\xa2", "\x82\xca", kAdj, kV5, "desire"},                 // にたい → ぬ
    {"\x82\xd1\x82\xbd\x82\xa2", "\x82\xd4", kAdj, kV5, "desire"},                 // びたい → ぶ
    {"\x82\xdd\x82\xbd\x82\xa2", "\x82\xde", kAdj, kV5, "desire"},                 // みたい → む
    {"\x82\xe8\x82\xbd\x82\xa2", "\x82\xe9", kAdj, kV5, "desire"},                 // りたい → る
    {"\x82\xb5\x82\xbd\x82\xa2", "\x82\xb7\x82\xe9", kAdj, kVS, "desire"},         // したい → する
    {"\x82\xab\x82\xbd\x82\xa2", "\x82\xad\x82\xe9", kAdj, kVK, "desire"},         // きたい → くる
    {"\x82\xeb", "\x82\xe9", kTyped, kV1, "imperative"},                           // ろ → る
    {"\x82\xe6", "\x82\xe9", kTyped, kV1, "imperative"},                           // よ → る
    {"\x82\xa6", "\x82\xa4", kTyped, kV5, "imperative"},                           // え → う
    {"\x82\xaf", "\x82\xad", kTyped, kV5, "imperative"},                           // け → く
    {"\x82\xb0", "\x82\xae", kTyped, kV5, "imperative"},                           // げ → ぐ
    {"\x82\xb9", "\x82\xb7", kTyped, kV5, "imperative"},                           // せ → す
    {"\x82\xc4", "\x82\xc2", kTyped, kV5, "imperative"},                           // て → つ
    {"\x82\xcb", "\x82\xca", kTyped, kV5, "imperative"},                           // ね → ぬ
    {"\x82\xd7", "\x82\xd4", kTyped, kV5, "imperative"},                           // べ → ぶ
    {"\x82\xdf", "\x82\xde", kTyped, kV5, "imperative"},                           // め → む
    {"\x82\xea", "\x82\xe9", kTyped, kV5, "imperative"},                           // れ → る
    {"\x82\xb5\x82\xeb", "\x82\xb7\x82\xe9", kTyped, kVS, "imperative"},           // しろ → する
    {"\x82\xb9\x82\xe6", "\x82\xb7\x82\xe9", kTyped, kVS, "imperative"},           // せよ → する
    {"\x82\xb1\x82\xa2", "\x82\xad\x82\xe9", kTyped, kVK, "imperative"},           // こい → くる
    {"\x97\x88\x82\xa2", "\x97\x88\x82\xe9", kTyped, kVK, "imperative"},           // 来い → 来る
    {"\x82\xad", "\x82\xa2", kTyped, kAdj, "adverb"},                              // く → い
    {"\x82\xb3", "\x82\xa2", kTyped, kAdj, "noun form"},                           // さ → い
    {"\x82\xb7\x82\xe9", "", kVS, kNoun, "noun of a suru verb"},                   // する → ""
};
const int kFormRuleCount = static_cast<int>(sizeof kFormRules / sizeof kFormRules[0]);

namespace {

constexpr int kRuleCount = static_cast<int>(sizeof kFormRules / sizeof kFormRules[0]);

constexpr uint8_t text_bytes(const char* text) {
  uint8_t n = 0;
  while (text[n]) ++n;
  return n;
}

// Worked out by the compiler from the table: the byte lengths of each rule's ending and
// replacement, and the rules in table order by the last byte of their ending, so that a form is
// tried only against the rules whose ending could end it.
struct RuleIndex {
  uint8_t ending[kRuleCount];
  uint8_t replacement[kRuleCount];
  int16_t first_by_last_byte[256];  // -1: no rule
  int16_t next_by_last_byte[kRuleCount];
};

constexpr RuleIndex kRuleIndex = [] {
  RuleIndex index{};
  for (int b = 0; b < 256; ++b) index.first_by_last_byte[b] = -1;
  int16_t last_of[256];
  for (int b = 0; b < 256; ++b) last_of[b] = -1;
  for (int r = 0; r < kRuleCount; ++r) {
    index.ending[r] = text_bytes(kFormRules[r].ending);
    index.replacement[r] = text_bytes(kFormRules[r].replacement);
    index.next_by_last_byte[r] = -1;
    int b = static_cast<unsigned char>(kFormRules[r].ending[index.ending[r] - 1]);
    if (last_of[b] < 0)
      index.first_by_last_byte[b] = static_cast<int16_t>(r);
    else
      index.next_by_last_byte[last_of[b]] = static_cast<int16_t>(r);
    last_of[b] = static_cast<int16_t>(r);
  }
  return index;
}();

constexpr int kLongestRuleText = 8;  // characters of an ending or replacement

// The last codes of a word in Shift-JIS, so each rule's ending is compared as it is written.
struct WordTail {
  char bytes[2 * kLongestRuleText];
  int length;  // bytes in use: the last length / 2 characters of the word
};

WordTail tail_of(const uint8_t* word, int length) {
  WordTail tail;
  int first = length > kLongestRuleText ? length - kLongestRuleText : 0;
  tail.length = 2 * (length - first);
  for (int i = first; i < length; ++i) {
    uint16_t sjis = jis_to_sjis_code(key_code(word, i));
    tail.bytes[2 * (i - first)] = static_cast<char>(sjis >> 8);
    tail.bytes[2 * (i - first) + 1] = static_cast<char>(sjis & 0xFF);
  }
  return tail;
}

// An ichidan verb ends in -iru or -eru: the code before its る is an i- or e-row kana, or a kanji
// (食べる, 見る, 来る). A form of ichidan rows alone whose stem ends otherwise is no verb.
bool can_end_ichidan_stem(uint16_t code) {
  static const uint8_t kIAndERows[] = {
      0x24, 0x2D, 0x2E, 0x37, 0x38, 0x41, 0x42, 0x4B, 0x52, 0x53, 0x54, 0x5F, 0x6A, 0x28,
      0x31, 0x32, 0x3B, 0x3C, 0x46, 0x47, 0x4D, 0x58, 0x59, 0x5A, 0x61, 0x6C};  // い き ぎ し じ ち ぢ に ひ
                                                                                // び ぴ み り, え け ... れ
  if (code >= 0x3021) return true;
  if ((code & 0xFF00) != 0x2400 && (code & 0xFF00) != 0x2500) return false;
  for (uint8_t cell : kIAndERows) {
    if ((code & 0xFF) == cell) return true;
  }
  return false;
}

// Writes into out the form of word (length codes, its tail as given) undone by rule, when it
// applies. Returns 0, or -1.
int undo_rule(const uint8_t* word, int length, const WordTail& tail, int r, uint8_t* out) {
  const FormRule& rule = kFormRules[r];
  int ending_bytes = kRuleIndex.ending[r];
  int replacement_bytes = kRuleIndex.replacement[r];
  if (ending_bytes > tail.length) return -1;
  const char* end = tail.bytes + tail.length;
  // From the end: most rules that share the last character differ in the one before.
  for (int k = 1; k <= ending_bytes; ++k) {
    if (end[-k] != rule.ending[ending_bytes - k]) return -1;
  }
  int stem = length - ending_bytes / 2;
  int replacement_length = replacement_bytes / 2;
  if (stem == 0 && replacement_length < 2) return -1;
  if (stem + replacement_length == 0 || stem + replacement_length > kKeyCodes) return -1;
  if (rule.to == kV1 && replacement_bytes == 2 &&
      !can_end_ichidan_stem(stem > 0 ? key_code(word, stem - 1) : 0))
    return -1;
  for (int i = 0; i < stem; ++i) set_key_code(out, i, key_code(word, i));
  const unsigned char* replacement = reinterpret_cast<const unsigned char*>(rule.replacement);
  for (int i = 0; i < replacement_length; ++i) {
    set_key_code(out, stem + i,
                 sjis_to_jis(static_cast<uint16_t>((replacement[2 * i] << 8) | replacement[2 * i + 1])));
  }
  end_key(out, stem + replacement_length);
  return 0;
}

int chain_length(const DictionaryForms& forms, int i) {
  int n = 0;
  for (int k = i; forms.forms[k].parent >= 0; k = forms.forms[k].parent) ++n;
  return n;
}

bool already_found(const DictionaryForms& forms, const uint8_t* key, int length) {
  for (int k = 0; k < forms.count; ++k) {
    if (forms.forms[k].length == length && keys_equal(forms.forms[k].key, key)) return true;
  }
  return false;
}

}  // namespace

int find_dictionary_forms(const uint8_t* word, DictionaryForms* forms) {
  forms->count = 1;
  DictionaryForm& first = forms->forms[0];
  copy_key(first.key, word);
  first.length = key_length(first.key);
  first.parent = -1;
  first.rule = -1;
  first.kinds = kAny;
  for (int i = 0; i < forms->count; ++i) {
    if (chain_length(*forms, i) >= kMostRulesInChain) continue;
    int length = forms->forms[i].length;
    WordTail tail = tail_of(forms->forms[i].key, length);
    if (tail.length == 0) continue;
    int last_byte = static_cast<unsigned char>(tail.bytes[tail.length - 1]);
    for (int r = kRuleIndex.first_by_last_byte[last_byte]; r >= 0 && forms->count < kMostDictionaryForms;
         r = kRuleIndex.next_by_last_byte[r]) {
      const FormRule& rule = kFormRules[r];
      if ((forms->forms[i].kinds & rule.from) == 0) continue;
      DictionaryForm& next = forms->forms[forms->count];
      if (undo_rule(forms->forms[i].key, length, tail, r, next.key) != 0) continue;
      next.length = key_length(next.key);
      if (already_found(*forms, next.key, next.length)) continue;
      next.parent = i;
      next.rule = r;
      next.kinds = rule.to;
      ++forms->count;
    }
  }
  return forms->count;
}

void dictionary_form_reasons(const DictionaryForms& forms, int i, char* text, int room) {
  if (room <= 0) return;
  text[0] = '\0';
  size_t used = 0;
  for (int k = i; k >= 0 && forms.forms[k].rule >= 0; k = forms.forms[k].parent) {
    const char* reason = kFormRules[forms.forms[k].rule].reason;
    size_t length = strlen(reason) + (used ? 2 : 0);
    if (used + length + 1 > static_cast<size_t>(room)) return;
    if (used) memcpy(text + used, ", ", 2);
    memcpy(text + used + (used ? 2 : 0), reason, strlen(reason) + 1);
    used += length;
  }
}
