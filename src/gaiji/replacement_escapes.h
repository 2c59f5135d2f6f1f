// The escapes of gaiji replacement texts: \uXXXX (four hexadecimal digits) and \UXXXXXXXX (eight)
// name a Unicode character, so that a map file or the map command can give characters Shift-JIS
// does not have. Map files keep the escapes as they are written; the text is shown with each
// escape turned into its character.
#pragma once

#include <cstddef>

// Writes into out (room bytes, at least 1) the text that stands for the replacement in displayed
// text: the replacement with each escape turned into its character's Shift-JIS form, or, for a
// character Shift-JIS lacks, the code that carries it to a UTF-8 terminal (utf8 true,
// platform/sjis_utf8.h) or the geta mark. A backslash that begins no escape (too few digits, no
// character) stays as it is, as does a trail byte 0x5C of a two-byte character. A character that
// does not fit ends the copy; no character is cut in half. Returns out.
const char* shown_replacement(const char* replacement, bool utf8, char* out, size_t room);

// Writes text into out (room bytes, at least 1) with every carried character turned into its
// escape (\uXXXX, or \UXXXXXXXX beyond U+FFFF), as the map file keeps it; a character whose
// escape does not fit ends the copy. Returns out.
const char* escape_carried_characters(const char* text, char* out, size_t room);
