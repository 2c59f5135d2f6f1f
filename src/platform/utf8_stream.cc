#include "platform/utf8_stream.h"

#include <errno.h>
#include <unistd.h>

#include "platform/file_io.h"
#include "platform/sjis_utf8.h"

namespace {

struct Utf8Cookie {
  SjisToUtf8 converter;
  bool utf8 = false;       // Shift-JIS in, UTF-8 out; else the bytes pass as they are
  int fd = -1;             // descriptor destination, or -1
  FILE* target = nullptr;  // stream destination, or none
  FILE* stream = nullptr;  // the stream this cookie serves
  int error = 0;           // errno of the first write that failed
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

// 0, or -1 with errno set when the destination takes the bytes no more.
int write_out(Utf8Cookie& cookie, const char* bytes, size_t n) {
  if (cookie.target) return fwrite(bytes, 1, n, cookie.target) == n ? 0 : -1;
  return write_all(cookie.fd, bytes, n);
}

// A failed write fails the converting stream too (its error indicator is set), so that whoever
// writes through it learns of a full disk or a closed destination.
ssize_t cookie_write(void* raw, const char* buffer, size_t size) {
  Utf8Cookie& cookie = *static_cast<Utf8Cookie*>(raw);
  const unsigned char* in = reinterpret_cast<const unsigned char*>(buffer);
  char out[sjis_to_utf8_room(kChunk)];
  size_t done = 0;
  int result = 0;
  while (done < size && result == 0) {
    size_t n = size - done < kChunk ? size - done : kChunk;
    if (cookie.utf8) {
      size_t length = sjis_to_utf8(cookie.converter, in + done, n, out);
      result = write_out(cookie, out, length);
    } else {
      result = write_out(cookie, buffer + done, n);
    }
    done += n;
  }
  // A flush of the stream reaches the file, not only the file's buffer: the log holds what was
  // shown when kot waits, and exit may flush the file before this stream.
  if (result == 0 && cookie.target && fflush(cookie.target) != 0) result = -1;
  if (result != 0) {
    if (cookie.error == 0) cookie.error = errno;
    return -1;
  }
  return static_cast<ssize_t>(size);
}

void release(Utf8Cookie* cookie) { cookie_used[cookie - cookies] = false; }

int cookie_close(void* raw) {
  Utf8Cookie* cookie = static_cast<Utf8Cookie*>(raw);
  char out[4];
  size_t length = cookie->utf8 ? sjis_to_utf8_finish(cookie->converter, out) : 0;
  int result = length > 0 ? write_out(*cookie, out, length) : 0;
  if (cookie->target && fclose(cookie->target) != 0) result = -1;
  release(cookie);
  return result;
}

FILE* open_cookie(Utf8Cookie* cookie) {
  cookie_io_functions_t functions = {};
  functions.write = cookie_write;
  functions.close = cookie_close;
  FILE* stream = fopencookie(cookie, "w", functions);
  if (!stream) release(cookie);
  cookie->stream = stream;
  return stream;
}

}  // namespace

FILE* open_output_descriptor_stream(int fd, bool utf8) {
  Utf8Cookie* cookie = take_cookie();
  if (!cookie) return nullptr;
  cookie->fd = fd;
  cookie->utf8 = utf8;
  return open_cookie(cookie);
}

FILE* open_output_file_stream(FILE* target, bool utf8) {
  Utf8Cookie* cookie = take_cookie();
  if (!cookie) return nullptr;
  cookie->target = target;
  cookie->utf8 = utf8;
  return open_cookie(cookie);
}

int stream_write_error(FILE* stream) {
  for (int slot = 0; slot < kCookies; ++slot) {
    if (cookie_used[slot] && cookies[slot].stream == stream) return cookies[slot].error;
  }
  return 0;
}
