#include "driver/config_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text_words.h"
#include "dictionary/catalog.h"

namespace {

constexpr int kPieceSize = 512;  // 511 characters and the terminating NUL
constexpr int kMaxWords = 4;

// A "device" line: the whole catalog, or the entry numbered by the third word.
void add_device(int count, char** words) {
  int n = count >= 3 ? atoi(words[2]) : -1;
  load_catalog(words[1], n);
}

// A "file" line: one image file under the third word as its title, or under its path; a disc
// image adds the dictionaries of its catalog.
void add_file(int count, char** words) { add_image_file(words[1], count >= 3 ? words[2] : nullptr); }

struct ConfigKeyword {
  const char* name;
  void (*apply)(int count, char** words);
};

const ConfigKeyword kKeywords[] = {
    {"device", add_device},
    {"file", add_file},
};

}  // namespace

int read_config_file(const char* path) {
  FILE* file = fopen(path, "r");
  if (!file) return -1;
  char piece[kPieceSize];
  while (fgets(piece, sizeof piece, file)) {
    char* words[kMaxWords];
    int count = split_words(kMaxWords, words, piece);
    if (count < 2) continue;
    lowercase_ascii(words[0]);
    for (const ConfigKeyword& keyword : kKeywords) {
      if (strcmp(words[0], keyword.name) == 0) {
        keyword.apply(count, words);
        break;
      }
    }
  }
  fclose(file);
  return 0;
}

const char* remembered_config_path(char* buffer, size_t size) {
  const char* config_home = getenv("XDG_CONFIG_HOME");
  const char* home = getenv("HOME");
  if (config_home && *config_home) {
    snprintf(buffer, size, "%s/kot/kot.conf", config_home);
  } else if (home && *home) {
    snprintf(buffer, size, "%s/.config/kot/kot.conf", home);
  } else {
    snprintf(buffer, size, "~/.config/kot/kot.conf");
  }
  return buffer;
}
