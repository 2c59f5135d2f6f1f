// Stub until the line store is built.
#include "display/line_store.h"
void reset_line_store(int) {}
char* next_display_line() { return nullptr; }
char* stored_line(int) { return nullptr; }
void free_line_store() {}
bool line_store_storing() { return false; }
void set_line_store_storing(bool) {}
void write_display_line(const char*, FILE*) {}
