#include "disc/disc_file.h"
VolumeTable volume_table;
DiscFile disc_file;
uint8_t sector_buffer[kSectorSize];
const char* decode_label_text(const uint8_t*, int) { return ""; }
uint32_t decode_label_address(const uint8_t*) { return 0; }
int read_volume_table() { return -1; }
int read_file_label(uint32_t) { return -1; }
int read_dictionary_sector(uint32_t) { return -1; }
int open_byte_stream(uint32_t, uint32_t) { return -1; }
int next_stream_byte() { return -1; }
int read_stream_bytes(uint8_t*, int) { return 0; }
void reset_disc_file_state() {}
