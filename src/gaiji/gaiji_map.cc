#include "gaiji/gaiji_map.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text_words.h"

namespace {

struct GaijiMapState {
  GaijiMapEntry* buckets[kGaijiBuckets] = {};
  char* name = nullptr;
  int allocations_left = -1;  // test hook: -1 never fails
};

GaijiMapState state;

const char kAllocError[] = "Gaiji Maping Memory Alloc Error\n";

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
  entry->replacement = reinterpret_cast<char*>(entry + 1);
  memcpy(entry->replacement, replacement, length + 1);
  return entry;
}

void push_entry(GaijiMapEntry* entry) {
  GaijiMapEntry** head = &state.buckets[bucket_of(entry->code)];
  entry->next = *head;
  *head = entry;
}

void drop_map() {
  for (GaijiMapEntry*& head : state.buckets) {
    while (head) {
      GaijiMapEntry* next = head->next;
      free(head);
      head = next;
    }
  }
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

// Writes every live entry in bucket order to file. 0, or -1 when a write fails.
int write_entries(FILE* file) {
  for (GaijiMapEntry* head : state.buckets) {
    for (GaijiMapEntry* e = head; e; e = e->next) {
      if (e->code == 0) continue;
      const char* letter = e->kind < 4 ? kWrittenLetter[e->kind] : "";
      if (fprintf(file, "%04X%s=%s\n", e->code & ~0x0080u, letter, e->replacement) < 0) return -1;
    }
  }
  return 0;
}

// The permissions a new file would get from fopen: 0666 less the umask.
mode_t default_file_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Empties the file and writes the map into it. 0 or -1.
int write_map_in_place(const char* name) {
  FILE* file = fopen(name, "w");
  if (!file) return -1;
  bool ok = write_entries(file) == 0;
  ok = fclose(file) == 0 && ok;
  return ok ? 0 : -1;
}

// Writes the map into a temporary file in the map file's folder and renames it over the map
// file, so that a full disk or a crash leaves the old file as it was. 0 or -1 (the old file is
// untouched and the temporary file is gone). What is not a plain file (a device, a pipe) is
// written in place, never replaced; so is a file in a folder that lets no new file be made.
int rewrite_map_file(const char* name) {
  // Write beside the file a symbolic link points at, so the link itself stays.
  char resolved[PATH_MAX];
  const char* target = realpath(name, resolved) ? resolved : name;
  struct stat old;
  bool exists = stat(target, &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return write_map_in_place(target);

  size_t target_length = strlen(target);
  const char* slash = strrchr(target, '/');
  size_t folder_length = slash ? static_cast<size_t>(slash - target) + 1 : 0;
  static const char kTempName[] = ".kotmap.XXXXXX";
  char* temp = static_cast<char*>(malloc(folder_length + sizeof kTempName));
  if (!temp || target_length == 0) {
    free(temp);
    return -1;
  }
  memcpy(temp, target, folder_length);
  memcpy(temp + folder_length, kTempName, sizeof kTempName);

  int fd = mkstemp(temp);
  if (fd < 0) {
    free(temp);
    // Only a folder closed to new files: a full disk must not cost the old file.
    if (errno == EACCES || errno == EPERM) return write_map_in_place(target);
    return -1;
  }
  if (exists) {
    fchmod(fd, old.st_mode & 07777);
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Not the owner's to give away: the file keeps its permissions, owned by the writer.
    }
  } else {
    fchmod(fd, default_file_mode());
  }
  int result = -1;
  FILE* file = fdopen(fd, "w");
  if (!file) {
    close(fd);
  } else {
    bool ok = write_entries(file) == 0;
    ok = fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = fclose(file) == 0 && ok;
    if (ok && rename(temp, target) == 0) result = 0;
  }
  if (result != 0) unlink(temp);
  free(temp);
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
    fputs(kAllocError, stderr);
    return -1;
  }

  FILE* file = fopen(name, "r");
  if (!file) return -1;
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
      fputs(kAllocError, stderr);
      fclose(file);
      return -1;
    }
    push_entry(entry);
  }
  fclose(file);
  return 0;
}

int set_gaiji_mapping(uint16_t code, const char* replacement) {
  uint8_t kind = (code & 0x0080) ? kGaijiHalf : kGaijiFull;
  GaijiMapEntry* entry = new_entry(code, kind, replacement);
  if (!entry) {
    fputs(kAllocError, stderr);
    return -1;
  }
  for (GaijiMapEntry* e = state.buckets[bucket_of(code)]; e; e = e->next) {
    if (e->code == code) e->code = 0;
  }
  push_entry(entry);
  if (!state.name) return 0;
  return rewrite_map_file(state.name);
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
