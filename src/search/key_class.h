// The kinds of characters a keyword is made of, which decide the index it is searched in.
#pragma once

#include <cstdint>

enum class KeyClass { none, kana, alphabetic, kanji, digit, mixed, other };

// The class of one code: alphabetic for full-width Latin, Greek and Cyrillic letters, kana for
// hiragana, katakana, ー and the voicing marks, digit for ０..９, kanji from 0x3021 up, other for
// the rest.
KeyClass class_of(uint16_t code);

// The marks that neither decide a key's class nor leave it: blank, apostrophe, minus, middle dot.
bool is_neutral(uint16_t code);

// The class of a key read so far after one more code of code_class: the first class read, mixed
// once a code of another class follows (a digit key stays digit for letters) or a code of class
// other is read.
KeyClass add_class(KeyClass so_far, KeyClass code_class);

// The class of codes first .. end-1 of a key by add_class, neutral marks passed over; none for no
// codes.
KeyClass class_of_codes(const uint8_t* key, int first, int end);
