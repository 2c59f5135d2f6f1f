// The configuration file named by -q: "device" and "file" lines build the dictionary list.
#pragma once

// 0, or -1 only when the file cannot be opened for reading.
int read_config_file(const char* path);
