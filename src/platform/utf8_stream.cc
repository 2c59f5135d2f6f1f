#include "platform/utf8_stream.h"

#include <errno.h>
#include <unistd.h>

#include <new>

#include "platform/sjis_utf8.h"

namespace {

struct Utf8Cookie {
  SjisToUtf8 converter;
  int fd = -1;             // descriptor destination, or -1
  FILE* target = nullptr;  // stream destination, or none
  bool in_pool = false;
};

// The descriptor streams (standard output and standard error) live until the program ends and
// are never closed, so their cookies are kept here rather than on the heap.
constexpr int kDescriptorStreams = 4;
Utf8Cookie descriptor_cookies[kDescriptorStreams];
bool descriptor_cookie_used[kDescriptorStreams];

constexpr size_t kChunk = 512;

void write_out(Utf8Cookie& cookie, const char* bytes, size_t n) {
  if (cookie.target) {
    fwrite(bytes, 1, n, cookie.target);
    return;
  }
  while (n > 0) {
    ssize_t w = write(cookie.fd, bytes, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;  // write errors on the console are not looked at
    bytes += w;
    n -= static_cast<size_t>(w);
  }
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
  return static_cast<ssize_t>(size);
}

void release(Utf8Cookie* cookie) {
  if (!cookie->in_pool) {
    delete cookie;
    return;
  }
  int slot = static_cast<int>(cookie - descriptor_cookies);
  descriptor_cookie_used[slot] = false;
}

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
  Utf8Cookie* cookie = nullptr;
  for (int slot = 0; slot < kDescriptorStreams && !cookie; ++slot) {
    if (descriptor_cookie_used[slot]) continue;
    descriptor_cookie_used[slot] = true;
    cookie = &descriptor_cookies[slot];
    *cookie = Utf8Cookie();
    cookie->in_pool = true;
  }
  if (!cookie) return nullptr;
  cookie->fd = fd;
  return open_cookie(cookie);
}

FILE* open_utf8_file_stream(FILE* target) {
  Utf8Cookie* cookie = new (std::nothrow) Utf8Cookie;
  if (!cookie) return nullptr;
  cookie->target = target;
  return open_cookie(cookie);
}
