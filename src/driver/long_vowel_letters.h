// The Latin letters with a macron or circumflex that romaji uses for long vowels (ā ī ū ē ō â
// î ê ô and their capitals), which Shift-JIS lacks: for the guesses they are spelled out as the two
// letters they stand for (ō as ou) before a keyword reaches the search.
#pragma once

// Spells out each such letter of a UTF-8 text in place (both take two bytes).
void spell_long_vowels_utf8(char* text);

// The same in a typed Shift-JIS line, where a typed character Shift-JIS lacks arrives as a
// carried character (platform/sjis_utf8.h); every other byte stays.
void spell_carried_long_vowels(char* line);
