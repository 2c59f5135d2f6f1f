// Stub until the commands are built.
#include "driver/commands.h"
#include <cstdio>
#include <cstring>
#include "driver/text_words.h"
int run_command(char* line) {
  if (strcmp(line, "/quit") == 0 || strcmp(line, "/end") == 0) return -1;
  fprintf(stderr, "Command Error %s\n", line + 1);
  return 0;
}
int parse_on_off(int current, char* word) {
  lowercase_ascii(word);
  if (strcmp(word, "on") == 0) return 1;
  if (strcmp(word, "off") == 0) return 0;
  return current;
}
