// The open dictionary's two gaiji fonts (16x16 and 8x16 dots), their bitmaps drawn as rows of
// "#" and "-", and the text that stands for a gaiji in displayed text.
#pragma once

#include <cstdint>

void locate_gaiji_fonts(uint16_t full_font_file, uint16_t half_font_file);
void forget_gaiji_fonts();
void show_gaiji_bitmap(uint16_t code, int width, int height, const uint8_t* bitmap);
void dump_gaiji_fonts();
int show_gaiji(uint16_t code);

// The mapped text, "[%04X]" when a map file is defined, or none.
const char* gaiji_text(uint16_t code);
