#include "platform/utf8_stream.h"

#include <errno.h>
#include <unistd.h>

#include "platform/file_io.h"
#include "platform/sjis_utf8.h"

namespace {

struct Utf8Cookie {
  SjisToUtf8 converter;
  int fd = -1;             // descriptor destination, or -1
  FILE* target = nullptr;  // stream destination, or none
};

// At most standard output, standard error and one log are open at a time; the cookies live in
// static storage, so the streams that are never closed leave nothing on the heap.
constexpr int kCookies = 8;
Utf8Cookie cookies[kCookies];
bool cookie_used[kCookies];

Utf8Cookie* take_cookie() {
  for (int slot = 0; slot < kCookies; ++slot) {
    if (cookie_used[slot]) continue;
    cookie_used[slot] = true;
    cookies[slot] = Utf8Cookie();
    return &cookies[slot];
  }
  return nullptr;
}

constexpr size_t kChunk = 512;

void write_out(Utf8Cookie& cookie, const char* bytes, size_t n) {
  if (cookie.target) {
    fwrite(bytes, 1, n, cookie.target);
    return;
  }
  write_all(cookie.fd, bytes, n);  // write errors on the console are not looked at
}

ssize_t cookie_write(void* raw, const char* buffer, size_t size) {
  Utf8Cookie& cookie = *static_cast<Utf8Cookie*>(raw);
  const unsigned char* in = reinterpret_cast<const unsigned char*>(buffer);
  char out[sjis_to_utf8_room(kChunk)];
  size_t done = 0;
  while (done < size) {
    size_t n = size - done < kChunk ? size - done : kChunk;
    size_t length = sjis_to_utf8(cookie.converter, in + done, n, out);
    write_out(cookie, out, length);
    done += n;
  }
  // A flush of the converting stream reaches the file, not only the file's buffer: the log holds
  // what was shown when kot waits, and exit may flush the file before this stream.
  if (cookie.target) fflush(cookie.target);
  return static_cast<ssize_t>(size);
}

void release(Utf8Cookie* cookie) { cookie_used[cookie - cookies] = false; }

int cookie_close(void* raw) {
  Utf8Cookie* cookie = static_cast<Utf8Cookie*>(raw);
  char out[4];
  size_t length = sjis_to_utf8_finish(cookie->converter, out);
  write_out(*cookie, out, length);
  int result = cookie->target ? fclose(cookie->target) : 0;
  release(cookie);
  return result;
}

FILE* open_cookie(Utf8Cookie* cookie) {
  cookie_io_functions_t functions = {};
  functions.write = cookie_write;
  functions.close = cookie_close;
  FILE* stream = fopencookie(cookie, "w", functions);
  if (!stream) release(cookie);
  return stream;
}

}  // namespace

FILE* open_utf8_descriptor_stream(int fd) {
  Utf8Cookie* cookie = take_cookie();
  if (!cookie) return nullptr;
  cookie->fd = fd;
  return open_cookie(cookie);
}

FILE* open_utf8_file_stream(FILE* target) {
  Utf8Cookie* cookie = take_cookie();
  if (!cookie) return nullptr;
  cookie->target = target;
  return open_cookie(cookie);
}
