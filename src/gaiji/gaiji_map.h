// The gaiji map: replacement texts for gaiji codes, loaded from a map file and extended (and
// written back) by the map command.
#pragma once

#include <cstdint>

int load_map_file(const char* path);
int set_gaiji_mapping(uint16_t code, const char* replacement);
const char* find_gaiji_mapping(uint16_t code);

// The path last given to load_map_file, or none.
const char* map_file_name();

void reset_gaiji_map_state();
