// Stub until the configuration file is built.
#include "driver/config_file.h"
int read_config_file(const char*) { return -1; }
