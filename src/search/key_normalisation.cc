// Stub until normalisation is built.
#include "search/key_normalisation.h"
#include <cstring>
uint8_t* normalise_key(uint8_t* destination, const uint8_t*, const IndexEntry&) { destination[0] = destination[1] = 0; return destination; }
int prepare_english_variants(const uint8_t*) { return 0; }
const uint8_t* next_english_variant() { return nullptr; }
