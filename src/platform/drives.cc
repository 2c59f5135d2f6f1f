#include "platform/drives.h"
int query_drives(int*, int*) { return -1; }
int read_drive_sectors(int, uint32_t, uint32_t, uint8_t*) { return -1; }
void reset_drives() {}
