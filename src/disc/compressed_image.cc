// Stub until the compressed image format is built.
#include "disc/compressed_image.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
int decompress_sector(uint8_t*, int, ByteReader*) { return 0; }
int compress_sector(const uint8_t*, int, uint8_t*) { return 0; }
int match_hash(const uint8_t*) { return 0; }
int read_compressed_sector(uint32_t, uint8_t*) { fputs("kot: compressed images are not supported yet\n", stderr); return -1; }
void reset_offset_group() {}
int write_compressed_image(bool, const char*) { return -1; }
