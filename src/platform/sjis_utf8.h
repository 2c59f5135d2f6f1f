// Shift-JIS <-> UTF-8 for the terminal boundary (code page 932, by tables made at build time). Everything
// inside the program stays Shift-JIS; these conversions run only where bytes leave for or arrive from a UTF-8
// terminal, stream or argument. Anything that cannot be converted becomes the geta mark.
#pragma once

#include <cstddef>
#include <cstdint>

// The geta mark in both encodings.
constexpr char kGetaSjis[] = "\x81\xac";      // 〓
constexpr char kGetaUtf8[] = "\xe3\x80\x93";  // 〓

// An output converter that may be fed a text in pieces: a lead byte at the end of one piece is
// held until its trail byte arrives with the next.
struct SjisToUtf8 {
  int held_lead = -1;                  // the lead byte waiting for its trail, or -1
  bool replacement_character = false;  // what cannot be converted becomes U+FFFD, not the geta mark
};

// U+FFFD, the replacement character, in UTF-8.
constexpr char kReplacementUtf8[] = "\xef\xbf\xbd";

// Room the output of sjis_to_utf8 needs for n input bytes.
constexpr size_t sjis_to_utf8_room(size_t n) { return 3 * n + 6; }

// Converts n Shift-JIS bytes into out (at least sjis_to_utf8_room(n) bytes) and returns the number
// of bytes written. Bytes below 0x80 (ASCII and every control and escape byte) pass unchanged;
// half-width katakana and two-byte characters become their UTF-8 forms; a stray byte, a lead
// without a trail, or a character code page 932 has no Unicode character for (or only a private
// use one) becomes the geta mark (U+FFFD with replacement_character). A lead byte ending the
// input is held in state.
size_t sjis_to_utf8(SjisToUtf8& state, const unsigned char* in, size_t n, char* out);

// The UTF-8 form of the two-byte Shift-JIS character lead, trail (lead a lead byte) into out (4
// bytes of room): its length, 0 when code page 932 has no character for it (or only a private
// use one) and it carries none.
size_t sjis_pair_to_utf8(unsigned lead, unsigned trail, char* out);

// The bytes of the character at the start of s (n >= 1 bytes), cut as sjis_to_utf8 cuts them: 2
// for a lead byte followed by a trail byte, else 1.
size_t sjis_character_length(const unsigned char* s, size_t n);

// Ends the input: a held lead byte becomes the geta mark (out has room for 3). Returns bytes
// written (0 or 3).
size_t sjis_to_utf8_finish(SjisToUtf8& state, char* out);

// The number of bytes of the UTF-8 sequence that begins with lead (1..4), or 0 when lead cannot
// begin one (a continuation byte, 0xC0, 0xC1, 0xF5 and above).
int utf8_sequence_length(unsigned char lead);

// Decodes the UTF-8 character at the start of s (n >= 1 bytes available). Returns the number of
// bytes it takes (1..4) and sets code; a malformed, overlong, surrogate or cut-off sequence gives
// the code 0xFFFFFFFF and takes 1 byte, or every byte up to the first that breaks it.
int utf8_decode(const unsigned char* s, size_t n, uint32_t& code);

// The Shift-JIS bytes of one Unicode character into out (2 bytes of room); returns 1 or 2. Both
// Unicode forms of the characters whose mapping differs between Shift-JIS variants are accepted
// (wave dash and full-width tilde, minus and full-width hyphen-minus, and the like). Characters
// without a Shift-JIS code, and the code 0xFFFFFFFF, give the geta mark.
int unicode_to_sjis(uint32_t code, char* out);

// Characters that Shift-JIS lacks (named by a gaiji replacement's escape, or typed on a UTF-8
// terminal) are carried inside the program as codes of the Shift-JIS user-defined area, lead
// bytes 0xF0-0xF9, one code for each character in the order first met, and become the real
// characters only where text leaves for a UTF-8 terminal, stream or file name (sjis_to_utf8).
// Elsewhere nothing carries them: a Shift-JIS terminal gets the geta mark in their place.
constexpr int kCarriedCapacity = 1880;  // the user-defined codes of the ten lead bytes
constexpr uint32_t kGetaCode = 0x3013;  // 〓 itself, which Shift-JIS has

// The user-defined code that carries Unicode character code, into out (2 bytes); the next free
// code when it is carried the first time. 2, or 0 when every code is taken or code is ASCII or
// no character.
int carried_character_code(uint32_t code, char* out);

// The Unicode character the Shift-JIS code lead, trail carries, or 0 when it carries none.
uint32_t carried_character(unsigned char lead, unsigned char trail);

// The columns a terminal gives Unicode character code: 0 for a combining mark or a zero-width
// character, 2 for a wide (East Asian) one, else 1.
int unicode_columns(uint32_t code);

// The columns the Shift-JIS character lead, trail takes on the terminal: 2, except for a carried
// character, which takes what its Unicode character does.
int sjis_pair_columns(unsigned char lead, unsigned char trail);

// unicode_to_sjis, except that a character Shift-JIS lacks becomes the code that carries it
// (the geta mark once every code is taken).
int unicode_to_sjis_carrying(uint32_t code, char* out);

// Room for the escape of a Unicode character, \uXXXX or \UXXXXXXXX, and its NUL.
constexpr int kUnicodeEscapeRoom = 11;

// Writes the escape of Unicode character code into out (kUnicodeEscapeRoom bytes): \u and four
// uppercase hexadecimal digits, or \U and eight beyond U+FFFF. Returns its length (6 or 10).
int unicode_escape(uint32_t code, char* out);

// The most bytes typed_character_text writes.
constexpr int kTypedCharacterRoom = 10;

// The Shift-JIS text that stands for a character typed on a UTF-8 terminal or read from UTF-8
// input, into out (kTypedCharacterRoom bytes): its Shift-JIS form; for a character Shift-JIS
// lacks, the code that carries it; once every such code is taken (said once on stderr), its
// escape, so that the map command can still keep the character. The code 0xFFFFFFFF (a broken
// sequence) gives the geta mark. Returns the bytes written (1, 2, 6 or 10).
int typed_character_text(uint32_t code, char* out);

// Turns every carried character of the Shift-JIS text (ended by a NUL) into the geta mark, in
// place, for text that is to read as without them.
void drop_carried_characters(char* text);

// Converts the UTF-8 text in[0..n) into out, writing at most room bytes and never half of a
// character; returns the number of bytes written. *used (when given) receives how many input
// bytes were converted.
size_t utf8_to_sjis(const char* in, size_t n, char* out, size_t room, size_t* used);

// Test support: forgets the carried characters.
void reset_sjis_utf8_state();
