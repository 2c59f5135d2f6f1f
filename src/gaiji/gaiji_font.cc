// Stub until the gaiji fonts are built.
#include "gaiji/gaiji_font.h"
void locate_gaiji_fonts(uint16_t, uint16_t) {}
void forget_gaiji_fonts() {}
void show_gaiji_bitmap(uint16_t, int, int, const uint8_t*) {}
void dump_gaiji_fonts() {}
int show_gaiji(uint16_t) { return -1; }
const char* gaiji_text(uint16_t) { return nullptr; }
