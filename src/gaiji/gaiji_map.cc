// Stub until the gaiji map is built.
#include "gaiji/gaiji_map.h"
int load_map_file(const char*) { return -1; }
int set_gaiji_mapping(uint16_t, const char*) { return -1; }
const char* find_gaiji_mapping(uint16_t) { return nullptr; }
const char* map_file_name() { return nullptr; }
void reset_gaiji_map_state() {}
