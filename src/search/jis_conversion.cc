// Stub until the conversions are built.
#include "search/jis_conversion.h"
uint16_t sjis_to_jis(uint16_t code) { return code; }
uint16_t jis_to_sjis_code(uint16_t code) { return code; }
// Writes only the two-byte end, so destination needs room for two bytes whatever the limit; the
// source is not read.
void jis_to_sjis(char* destination, const uint8_t*, int) { destination[0] = destination[1] = 0; }
void print_jis(const uint8_t*, int) {}
uint16_t to_full_width(uint8_t) { return 0x8140; }
uint16_t to_half_width(uint16_t code) { return code; }
uint8_t* line_to_jis(uint8_t* destination, const char*) { destination[0] = destination[1] = 0; return destination; }
