#include "platform/json_output.h"

#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/file_io.h"
#include "platform/signals.h"
#include "platform/sjis_utf8.h"

namespace {

constexpr size_t kBlockBytes = 16384;
constexpr size_t kFlushAbove = kBlockBytes / 2;
constexpr int kDepthCapacity = kMostJsonDepth + 1;  // depth 0 is outside every container

struct JsonOutputState {
  int fd = -1;  // the objects' descriptor; -1 until open_json_output
  char block[kBlockBytes] = {};
  size_t used = 0;
  bool first[kDepthCapacity] = {true};  // no member written yet at this depth
  char closer[kDepthCapacity] = {};     // what ends the container open at this depth, '}' or ']'
  int depth = 0;                        // 0: no container open
  bool after_key = false;               // the next value belongs to the key just written
  int write_error = 0;                  // why a write of the objects failed; 0 while all were written
};

constinit JsonOutputState json{};

void write_block() {
  if (json.fd < 0) return;  // test support keeps the bytes for take_json_output
  // After a failed write the rest is dropped: the reader went away or the disk is full.
  errno = 0;
  if (json.write_error == 0 && write_all(json.fd, json.block, json.used) != 0) {
    json.write_error = errno != 0 ? errno : EIO;
  }
  json.used = 0;
}

// Room for n more bytes (n at most a few dozen).
void reserve(size_t n) {
  if (json.used + n > kBlockBytes) write_block();
  if (json.used + n > kBlockBytes) json.used = 0;  // test support with no descriptor: start over
}

void put(char c) {
  reserve(1);
  json.block[json.used++] = c;
}

void put_bytes(const char* bytes, size_t n) {
  reserve(n);
  memcpy(json.block + json.used, bytes, n);
  json.used += n;
}

// The comma before a member or element that is not the first.
void before_value() {
  if (json.after_key) {
    json.after_key = false;
    return;
  }
  if (!json.first[json.depth]) put(',');
  json.first[json.depth] = false;
}

int open_container(char c, char closer) {
  if (json.depth + 1 >= kDepthCapacity) return -1;
  before_value();
  put(c);
  ++json.depth;
  json.first[json.depth] = true;
  json.closer[json.depth] = closer;
  return 0;
}

int close_container(char c) {
  if (json.depth == 0 || json.closer[json.depth] != c) return -1;
  put(c);
  --json.depth;
  return 0;
}

const char kHexDigits[] = "0123456789abcdef";

// One ASCII byte inside a string: quotes, backslashes and control characters escaped.
void put_ascii(unsigned char b) {
  if (b >= 0x20 && b != '"' && b != '\\') {
    put(static_cast<char>(b));
    return;
  }
  switch (b) {
    case '"': put_bytes("\\\"", 2); return;
    case '\\': put_bytes("\\\\", 2); return;
    case '\n': put_bytes("\\n", 2); return;
    case '\r': put_bytes("\\r", 2); return;
    case '\t': put_bytes("\\t", 2); return;
    case '\b': put_bytes("\\b", 2); return;
    case '\f': put_bytes("\\f", 2); return;
    default: break;
  }
  char escape[6] = {'\\', 'u', '0', '0', kHexDigits[b >> 4], kHexDigits[b & 0x0F]};
  put_bytes(escape, sizeof escape);
}

}  // namespace

static void flush_at_exit() { write_block(); }

void open_json_output() {
  json.fd = 1;
  atexit(flush_at_exit);
}

void flush_json_output() { write_block(); }

int json_output_error() { return json.write_error; }

int read_batch_line(char* buffer, int size, bool* cut) {
  *cut = false;
  if (size < 2) return -1;
  if (!standard_input_buffered()) write_block();
  int n = 0;
  bool any = false;
  for (;;) {
    wait_for_standard_input();
    int c = getc(stdin);
    if (c == EOF) {
      if (!ferror(stdin) || errno != EINTR) break;
      act_on_signals();  // SIGTERM or SIGHUP while a line is awaited ends the run here
      clearerr(stdin);
      continue;
    }
    any = true;
    if (n < size - 1)
      buffer[n++] = static_cast<char>(c);
    else if (c != '\n')
      *cut = true;
    if (c == '\n') break;
  }
  buffer[n] = '\0';
  return any ? n : -1;
}

int json_begin_object() { return open_container('{', '}'); }
int json_end_object() { return close_container('}'); }
int json_begin_array() { return open_container('[', ']'); }
int json_end_array() { return close_container(']'); }

void json_key(const char* name) {
  before_value();
  put('"');
  put_bytes(name, strlen(name));
  put_bytes("\":", 2);
  json.after_key = true;
}

void json_number(int64_t value) {
  before_value();
  // Digits by hand: the objects carry many numbers, and printf's machinery costs more than they.
  char text[24];
  int n = sizeof text;
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    text[--n] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (value < 0) text[--n] = '-';
  put_bytes(text + n, sizeof text - static_cast<size_t>(n));
}

void json_bool(bool value) {
  before_value();
  if (value) {
    put_bytes("true", 4);
  } else {
    put_bytes("false", 5);
  }
}

void json_null() {
  before_value();
  put_bytes("null", 4);
}

void json_sjis_string(const char* text, size_t n, uint32_t* code_points) {
  before_value();
  put('"');
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  uint32_t count = 0;
  size_t i = 0;
  while (i < n) {
    if (code_points) code_points[i] = count;
    ++count;
    unsigned char b = s[i];
    if (b < 0x80) {
      put_ascii(b);
      ++i;
      continue;
    }
    size_t length = sjis_character_length(s + i, n - i);
    reserve(4);
    size_t written = 0;
    if (length == 2) {
      if (code_points) code_points[i + 1] = count;
      written = sjis_pair_to_utf8(b, s[i + 1], json.block + json.used);
    } else {
      SjisToUtf8 converter;
      converter.replacement_character = true;
      written = sjis_to_utf8(converter, s + i, 1, json.block + json.used);
      written += sjis_to_utf8_finish(converter, json.block + json.used + written);
    }
    if (written == 0) {
      memcpy(json.block + json.used, kReplacementUtf8, 3);
      written = 3;
    }
    json.used += written;
    i += length;
  }
  if (code_points) code_points[n] = count;
  put('"');
}

void json_sjis_string(const char* text) { json_sjis_string(text, strlen(text)); }

void json_utf8_string(const char* text, size_t n) {
  before_value();
  put('"');
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i < n) {
    if (s[i] < 0x80) {
      put_ascii(s[i++]);
      continue;
    }
    uint32_t code;
    int taken = utf8_decode(s + i, n - i, code);
    if (code == 0xFFFFFFFFu) {
      put_bytes(kReplacementUtf8, 3);
    } else {
      put_bytes(text + i, static_cast<size_t>(taken));
    }
    i += static_cast<size_t>(taken);
  }
  put('"');
}

void json_hex4(uint16_t value) {
  before_value();
  char text[8];
  snprintf(text, sizeof text, "\"%04X\"", static_cast<unsigned>(value));
  put_bytes(text, 6);
}

void json_end_line() {
  put('\n');
  json.depth = 0;
  json.first[0] = true;
  json.after_key = false;
  if (json.used > kFlushAbove) write_block();
}

size_t take_json_output(char* out, size_t room) {
  size_t n = json.used < room ? json.used : room;
  memcpy(out, json.block, n);
  json.used = 0;
  return n;
}

void reset_json_output_state() {
  if (json.fd >= 0) close(json.fd);
  json.fd = -1;
  json.used = 0;
  json.depth = 0;
  json.first[0] = true;
  json.after_key = false;
  json.write_error = 0;
}
