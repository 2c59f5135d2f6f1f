// The configuration file named by -q builds the dictionary list from several sources at once.
// Each line holds up to four words (white space or commas separate, double quotes group, "#"
// starts a comment); the first word, in either case, is the keyword:
//   device DRIVE [N]   the dictionaries of the catalog of the CD-ROM drive DRIVE (hexadecimal,
//                      0 is A:), or only its N-th entry (N of 1 or below: the first)
//   file PATH [TITLE]  one image-file dictionary (raw or compressed) under TITLE, else PATH;
//                      a raw image of a whole disc adds the dictionaries of its catalog
// Lines with another keyword or fewer than two words are passed over. The file is read in pieces
// of at most 511 characters, so a longer line counts as several.
#pragma once

#include <cstddef>

// Reads the file and adds its dictionaries in line order. 0, or -1 only when the file cannot be
// opened for reading. Lines whose device or image cannot be used add nothing, without a message.
int read_config_file(const char* path);

// The file that remembers the user's dictionaries: $XDG_CONFIG_HOME/kot/kot.conf, or
// $HOME/.config/kot/kot.conf when XDG_CONFIG_HOME is unset or empty, written into buffer
// ("~/.config/kot/kot.conf" when neither is set). Returns buffer.
const char* remembered_config_path(char* buffer, size_t size);
