// Stub console until the terminal layer is built: plain reads and writes.
#include "platform/console.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {
KeySource key_source = nullptr;
ConsoleSink console_sink = nullptr;
char stdout_buffer[512];
}  // namespace

bool is_terminal(int handle) { return isatty(handle) == 1; }

int read_key() {
  if (key_source) return key_source();
  int c = getchar();
  return c == EOF ? 0x1B : c;
}

void put_console_byte(int byte) {
  if (console_sink) {
    console_sink(byte);
    return;
  }
  fflush(stdout);
  unsigned char b = static_cast<unsigned char>(byte);
  ssize_t ignored = write(1, &b, 1);
  (void)ignored;
}

char* read_input_line(char* buffer, int size) { return fgets(buffer, size, stdin); }

FILE* open_log_stream(const char* path, const char* mode) { return fopen(path, mode); }

void init_console() { setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer); }

char* utf8_to_sjis_copy(const char* text) { return strdup(text); }

void set_key_source(KeySource source) { key_source = source; }
void set_console_sink(ConsoleSink sink) { console_sink = sink; }
