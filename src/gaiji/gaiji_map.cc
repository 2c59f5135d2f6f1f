#include "gaiji/gaiji_map.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text_words.h"
#include "platform/console.h"
#include "platform/file_replacement.h"
#include "platform/message_catalog.h"

namespace {

struct GaijiMapState {
  GaijiMapEntry* buckets[kGaijiBuckets] = {};
  char* name = nullptr;
  int allocations_left = -1;  // test hook: -1 never fails
};

constinit GaijiMapState state{};

const char kAllocError[] = N_("Gaiji Maping Memory Alloc Error\n");

// The kind letters of a map file line, and the letter each kind is written with.
struct KindLetter {
  char letter;
  uint8_t kind;
};
const KindLetter kKindLetters[] = {{'h', kGaijiHalf}, {'z', kGaijiFull}};
const char* const kWrittenLetter[] = {"", "h", "z", ""};  // by kind

uint8_t kind_of_letter(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const KindLetter& k : kKindLetters) {
    if (k.letter == c) return k.kind;
  }
  return 0;
}

int bucket_of(uint16_t code) { return code & 0x0F; }

GaijiMapEntry* new_entry(uint16_t code, uint8_t kind, const char* replacement) {
  if (state.allocations_left == 0) return nullptr;
  if (state.allocations_left > 0) --state.allocations_left;
  size_t length = strlen(replacement);
  void* block = malloc(sizeof(GaijiMapEntry) + length + 1);
  if (!block) return nullptr;
  GaijiMapEntry* entry = static_cast<GaijiMapEntry*>(block);
  entry->next = nullptr;
  entry->code = code;
  entry->kind = kind;
  entry->from_command = false;
  entry->replacement = reinterpret_cast<char*>(entry + 1);
  memcpy(entry->replacement, replacement, length + 1);
  return entry;
}

void push_entry(GaijiMapEntry** buckets, GaijiMapEntry* entry) {
  GaijiMapEntry** head = &buckets[bucket_of(entry->code)];
  entry->next = *head;
  *head = entry;
}

// Disables every entry of exactly code (bit 7 included): it stays in its list but never matches
// and is never written.
void disable_code(GaijiMapEntry** buckets, uint16_t code) {
  for (GaijiMapEntry* e = buckets[bucket_of(code)]; e; e = e->next) {
    if (e->code == code) e->code = 0;
  }
}

void free_entries(GaijiMapEntry** buckets) {
  for (int b = 0; b < kGaijiBuckets; ++b) {
    while (GaijiMapEntry* e = buckets[b]) {
      buckets[b] = e->next;
      free(e);
    }
  }
}

void drop_map() {
  free_entries(state.buckets);
  free(state.name);
  state.name = nullptr;
}

// One piece of a line, as a text-mode read with a 128-byte buffer gives it: at most 127
// characters, ending after the line break when that fits. CR LF reads as one LF.
int read_map_piece(FILE* file, char* buffer) {
  int n = 0;
  while (n < kMapLineLimit) {
    int c = getc(file);
    if (c == EOF) break;
    if (c == '\r') {
      int d = getc(file);
      if (d == '\n')
        c = '\n';
      else if (d != EOF)
        ungetc(d, file);
    }
    buffer[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[n] = '\0';
  return n;
}

// Reverses a bucket's list in place: newest first becomes oldest first, and back.
void reverse_list(GaijiMapEntry** head) {
  GaijiMapEntry* reversed = nullptr;
  while (GaijiMapEntry* e = *head) {
    *head = e->next;
    e->next = reversed;
    reversed = e;
  }
  *head = reversed;
}

// Writes every live entry to file, bucket by bucket and oldest first within a bucket, so that
// reading the file back (the later line wins) gives the mappings the map has. 0, or -1 when a
// write fails.
int write_entries(FILE* file) {
  int result = 0;
  for (GaijiMapEntry*& head : state.buckets) {
    reverse_list(&head);
    for (GaijiMapEntry* e = head; e && result == 0; e = e->next) {
      if (e->code == 0) continue;
      const char* letter = e->kind < 4 ? kWrittenLetter[e->kind] : "";
      if (fprintf(file, "%04X%s=%s\n", e->code & ~0x0080u, letter, e->replacement) < 0) result = -1;
    }
    reverse_list(&head);
  }
  return result;
}

// Reads the map file's lines into buckets (newest at the head). 0, or -1 when memory runs out
// (the message is out; the entries read so far stay).
int read_entries(FILE* file, GaijiMapEntry** buckets) {
  char line[kMapLineLimit + 1];
  while (read_map_piece(file, line) > 0) {
    size_t n = strlen(line);
    if (n > 0 && line[n - 1] == '\n') line[n - 1] = '\0';
    uint16_t code;
    uint8_t kind;
    const char* replacement;
    if (!parse_map_line(line, &code, &kind, &replacement)) continue;
    GaijiMapEntry* entry = new_entry(code, kind, replacement);
    if (!entry) {
      fputs(_(kAllocError), stderr);
      return -1;
    }
    push_entry(buckets, entry);
  }
  return 0;
}

// Another run may have rewritten the file since it was read: its lines become the map again,
// with this run's settings on top in the order they were made, so that neither run loses what the
// other set and this run wins for a code it set itself. A file that is gone counts as empty; one
// that cannot be read leaves the map as it is.
void merge_with_file(const char* target) {
  GaijiMapEntry* merged[kGaijiBuckets] = {};
  FILE* file = fopen(target, "r");
  if (!file && errno != ENOENT) return;
  int read = file ? read_entries(file, merged) : 0;
  if (file) fclose(file);
  if (read != 0) {
    free_entries(merged);
    return;
  }
  for (int b = 0; b < kGaijiBuckets; ++b) {
    reverse_list(&state.buckets[b]);
    while (GaijiMapEntry* e = state.buckets[b]) {
      state.buckets[b] = e->next;
      if (e->code == 0 || !e->from_command) {
        free(e);
        continue;
      }
      disable_code(merged, e->code);
      push_entry(merged, e);
    }
  }
  memcpy(state.buckets, merged, sizeof merged);
}

// "kot: PATH: reason" for the map file.
void report_map_file_error(int error) {
  char shown[PATH_MAX];
  fprintf(stderr, "kot: %s: %s\n", outside_text_to_shown(state.name, shown, sizeof shown), strerror(error));
}

// Rewrites the map file under the lock beside it: merges what the file holds now, then writes
// the whole map to a temporary file that replaces the old one (a device is written into; a file
// in a folder that lets no new file be made, in place). 0, or -1 with the message out (the old file
// is as it was and the mappings stay in memory).
int rewrite_map_file() {
  char target[PATH_MAX];
  if (resolve_link_target(state.name, target, sizeof target) != 0) {
    report_map_file_error(errno);
    return -1;
  }
  // A device or a pipe is written into, and nothing is put beside it. Where no lock file can be
  // made, no file can be put beside the map either: it is written in place, and alone.
  struct stat info;
  bool plain = stat(target, &info) != 0 || S_ISREG(info.st_mode);
  int lock = plain ? lock_beside(target) : -1;
  if (lock < 0 && plain && errno != EACCES && errno != EPERM && errno != EROFS) {
    report_map_file_error(errno);
    return -1;
  }
  merge_with_file(target);
  FileReplacement replacement;
  int result = begin_file_replacement(&replacement, target, InPlace::when_folder_closed);
  if (result == 0) {
    if (write_entries(replacement.stream) != 0) {
      replacement.error = errno;
      abandon_file_replacement(&replacement);
      result = -1;
    } else {
      result = commit_file_replacement(&replacement);
    }
  }
  unlock_beside(lock);
  if (result != 0) report_map_file_error(replacement.error);
  return result;
}

}  // namespace

int parse_map_line(const char* line, uint16_t* code, uint8_t* kind, const char** replacement) {
  const char* p = line;
  while (is_white_space(static_cast<unsigned char>(*p))) ++p;
  uint8_t prefix = kind_of_letter(*p);
  if (prefix) ++p;
  uint16_t value = parse_hex(p);
  if (value == 0) return 0;
  while (is_hex_digit(*p)) ++p;
  uint8_t suffix = kind_of_letter(*p);
  if (suffix) ++p;
  while (is_white_space(static_cast<unsigned char>(*p)) || *p == '=') ++p;

  uint8_t k = kGaijiEither;
  if (prefix == kGaijiHalf || suffix == kGaijiHalf)
    k = kGaijiHalf;
  else if (prefix == kGaijiFull || suffix == kGaijiFull)
    k = kGaijiFull;
  else if (value & 0x0080)
    k = kGaijiHalf;
  value = k == kGaijiHalf ? (value | 0x0080) : (value & ~0x0080);
  if (value == 0) return 0;  // "80z": nothing left that a gaiji could match

  *code = value;
  *kind = k;
  *replacement = p;
  return 1;
}

int load_map_file(const char* path) {
  // The copy is made first: path may be the current name itself.
  size_t length = strlen(path);
  char* name = static_cast<char*>(malloc(length + 1));
  if (name) memcpy(name, path, length + 1);
  drop_map();
  state.name = name;
  if (!name) {
    fputs(_(kAllocError), stderr);
    return -1;
  }

  FILE* file = fopen(name, "r");
  if (!file) return -1;
  int result = read_entries(file, state.buckets);
  fclose(file);
  return result;
}

int set_gaiji_mapping(uint16_t code, const char* replacement) {
  // The reader takes a line in pieces of kMapLineLimit characters: a longer line would come
  // back cut, its tail read as a mapping of its own.
  if (state.name && strlen(replacement) > kLongestMapReplacement) {
    fprintf(stderr, _("kot: a replacement in the map file holds at most %d bytes\n"), kLongestMapReplacement);
    return -1;
  }
  uint8_t kind = (code & 0x0080) ? kGaijiHalf : kGaijiFull;
  GaijiMapEntry* entry = new_entry(code, kind, replacement);
  if (!entry) {
    fputs(_(kAllocError), stderr);
    return -1;
  }
  entry->from_command = true;
  disable_code(state.buckets, code);
  push_entry(state.buckets, entry);
  if (!state.name) return 0;
  return rewrite_map_file();
}

const char* find_gaiji_mapping(uint16_t code) {
  uint16_t either = code & ~0x0080;
  for (const GaijiMapEntry* e = state.buckets[bucket_of(code)]; e; e = e->next) {
    if (e->code == 0) continue;
    if (e->kind == kGaijiEither ? e->code == either : e->code == code) return e->replacement;
  }
  return nullptr;
}

const char* map_file_name() { return state.name; }

void reset_gaiji_map_state() {
  drop_map();
  state = GaijiMapState();
}

void fail_gaiji_map_allocation_after(int n) { state.allocations_left = n; }
