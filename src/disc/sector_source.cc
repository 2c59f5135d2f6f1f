#include "disc/sector_source.h"
namespace { SectorSource source; }
const SectorSource& current_source() { return source; }
int query_cd_drive() { return -1; }
void init_sector_cache() {}
int16_t name_id(const char*) { return 0; }
int select_source_id(int16_t) { return 0; }
int open_source(SourceKind, const char*) { return -1; }
int read_sectors(uint32_t, uint32_t, uint8_t*) { return -1; }
int read_cached_sectors(uint32_t, uint32_t, uint8_t*) { return -1; }
int read_sector_msf(int, int, int, uint32_t, uint8_t*) { return -1; }
int32_t msf_to_sector(int minute, int second, int frame) { return (minute * 60 + second) * 75 + frame - 150; }
uint32_t source_read_count() { return 0; }
void reset_sector_source_state() {}
