// The option reader: the input split into argument words (at NUL and line feed bytes) after the
// program name, read option by option to the first word that is not one; then the same words
// put in front as the environment variable's text would be, and the program name's base.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/settings.h"
#include "base/text_words.h"
#include "driver/options.h"

namespace {

constexpr int kMostWords = 64;

void read_options(int count, char** vector, bool quiet) {
  OptionReader reader;
  reader.quiet = quiet;
  // Every call takes at least one letter or one word.
  size_t most_calls = 8;
  for (int i = 0; i < count; ++i) most_calls += strlen(vector[i]) + 1;
  for (size_t calls = 0; next_option(reader, count, vector) != -1; ++calls) {
    if (calls > most_calls || reader.index > count + 1) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  char name[] = "kot";
  std::vector<char*> words = {name};
  for (size_t at = 0; at < size && words.size() < kMostWords;) {
    size_t end = at;
    while (end < size && data[end] != 0 && data[end] != '\n') ++end;
    text[end] = '\0';
    words.push_back(text.data() + at);
    at = end + 1;
  }
  words.push_back(nullptr);
  int count = static_cast<int>(words.size()) - 1;
  read_options(count, words.data(), false);
  read_options(count, words.data(), true);

  // The environment's text: its words go after the program name. Leading blanks are taken off
  // here so that the first inserted word is the start of the reader's copy, which is freed below.
  std::vector<char> environment(data, data + size);
  environment.push_back('\0');
  const char* start = environment.data();
  while (is_white_space(static_cast<unsigned char>(*start))) ++start;
  char* argument = name;
  char* original[] = {name, argument, nullptr};
  int env_count = 2;
  char** env_vector = original;
  insert_environment_options(env_count, env_vector, 1, start);
  if (env_vector != original) {
    read_options(env_count, env_vector, true);
    free(env_vector[1]);
    free(env_vector);
  }

  std::vector<char> path(data, data + size);
  path.push_back('\0');
  program_basename(path.data());
  reset_settings();
  return 0;
}
