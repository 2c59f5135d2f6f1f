#include "dictionary/catalog.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/jis_conversion.h"
#include "base/settings.h"
#include "base/system_reason.h"
#include "base/text_words.h"
#include "dictionary/index_table.h"
#include "disc/big_endian.h"
#include "disc/disc_file.h"
#include "gaiji/gaiji_font.h"
#include "platform/console.h"
#include "platform/message_catalog.h"

namespace {

constexpr int kCatalogHeadBytes = 4;
constexpr int kCatalogEntryBytes = 542;
constexpr int kTitleOffset = 2;
constexpr int kTitleBytes = 80;
constexpr int kFileNumberOffset = 82;
constexpr int kFullFontOffset = 174;
constexpr int kHalfFontOffset = 358;
constexpr int kAnswerBytes = 162;  // 161 characters and the NUL

// The catalogs looked for, in order.
const char* const kCatalogNames[] = {"CATALOG1", "CATALOG2"};

struct CatalogState {
  DictionaryRecord* first = nullptr;
  DictionaryRecord* last = nullptr;
  int count = 0;
  DictionaryRecord* current = nullptr;
  Selection selection;
};

constinit CatalogState state{};

bool find_label(const char* name) {
  for (uint32_t n = 1; n <= volume_table.label_count; ++n) {
    if (read_file_label(n) == 0 && strcmp(disc_file.name, name) == 0) return true;
  }
  return false;
}

char* copy_text(const char* text) {
  size_t length = strlen(text);
  auto* copy = static_cast<char*>(malloc(length + 1));
  if (copy) memcpy(copy, text, length + 1);
  return copy;
}

void free_record(DictionaryRecord* record) {
  free(record->path);
  free(record->title);
  free(record);
}

// A reply word as a dictionary number; anything that is no number in the int range reads as 0,
// which no record has.
long reply_number(const char* word) {
  errno = 0;
  long value = strtol(word, nullptr, 10);
  if (errno != 0 || value < INT_MIN || value > INT_MAX) return 0;
  return value;
}

// Reads one reply line into buffer (kAnswerBytes). A longer line is cut at 161 characters and
// the rest of it, up to its line feed, is dropped so it never becomes a second reply.
// 0, or -1 at end of input.
int read_reply(char* buffer) {
  if (!read_input_line(buffer, kAnswerBytes)) return -1;
  drop_rest_if_cut(buffer, kAnswerBytes);
  return 0;
}

// The selection of "all": the dictionaries of the list from the first, as many as a selection
// holds; those beyond it are named on standard error. Returns the first number.
int select_every_dictionary() {
  int chosen = state.count < kSelectionCapacity ? state.count : kSelectionCapacity;
  for (int w = 0; w < chosen; ++w) state.selection.numbers[w] = static_cast<int16_t>(w + 1);
  state.selection.count = chosen;
  if (state.count > chosen) {
    fprintf(stderr, _("kot: a selection holds %d dictionaries; left out:"), kSelectionCapacity);
    for (int n = chosen + 1; n <= state.count; ++n) fprintf(stderr, " %d:%s", n, dictionary_record(n)->title);
    fputc('\n', stderr);
  }
  return 1;
}

// Asks until a reply names one or several dictionaries. Returns the first number chosen, or -1
// at end of input. answer, when given, is the first reply.
int ask_for_dictionary(const char* answer) {
  char reply[kAnswerBytes];
  bool answer_pending = answer != nullptr;
  for (;;) {
    if (answer_pending) {
      answer_pending = false;
      snprintf(reply, sizeof reply, "%s", answer);
    } else {
      list_dictionaries();
      char question[256];
      // TRANSLATORS: the number of dictionaries is the one argument; a translation may name it
      // with %d (the written question does not).
      snprintf(question, sizeof question, message_text_unchecked("Kot No. ? "), state.count);
      fputs(question, stdout);
      fflush(stdout);
      set_input_prompt(question);
      if (read_reply(reply) != 0) return -1;
    }
    char* words[kSelectionCapacity];
    int word_count = split_words(kSelectionCapacity, words, reply);
    if (word_count == 0) continue;
    if (word_count == 1 && strcmp(words[0], kEveryDictionaryAnswer) == 0) return select_every_dictionary();
    long numbers[kSelectionCapacity];
    bool in_range = true;
    for (int w = 0; w < word_count && in_range; ++w) {
      numbers[w] = reply_number(words[w]);
      in_range = numbers[w] >= 1 && numbers[w] <= state.count;
    }
    if (!in_range) {
      fprintf(stderr, _("kot: kot select 1-%d\n"), state.count);
      continue;
    }
    if (word_count == 1) {
      state.selection.count = 1;
    } else {
      for (int w = 0; w < word_count; ++w) state.selection.numbers[w] = static_cast<int16_t>(numbers[w]);
      state.selection.count = word_count;
    }
    return static_cast<int>(numbers[0]);
  }
}

}  // namespace

CatalogEntry* read_catalog(const char* name) {
  if (!find_label(name)) return nullptr;
  if (open_byte_stream(1, 0) != 0) return nullptr;
  uint8_t head[kCatalogHeadBytes];
  if (read_stream_bytes(head, kCatalogHeadBytes) != kCatalogHeadBytes) return nullptr;
  int count = get_be16(head + 2);

  CatalogEntry* list = nullptr;
  CatalogEntry** tail = &list;
  for (int k = 0; k < count; ++k) {
    uint8_t bytes[kCatalogEntryBytes];
    if (read_stream_bytes(bytes, kCatalogEntryBytes) != kCatalogEntryBytes) {
      free_catalog(list);
      return nullptr;
    }
    auto* entry = static_cast<CatalogEntry*>(calloc(1, sizeof(CatalogEntry)));
    if (!entry) break;
    jis_to_sjis(entry->title, bytes + kTitleOffset, kTitleBytes);
    entry->file_number = get_be16(bytes + kFileNumberOffset);
    entry->full_font = get_be16(bytes + kFullFontOffset);
    entry->half_font = get_be16(bytes + kHalfFontOffset);
    *tail = entry;
    tail = &entry->next;
  }
  return list;
}

void free_catalog(CatalogEntry* list) {
  while (list) {
    CatalogEntry* next = list->next;
    free(list);
    list = next;
  }
}

int add_dictionary(SourceKind kind, const char* path, const char* title, uint16_t file_number,
                   uint16_t full_font, uint16_t half_font) {
  auto* record = static_cast<DictionaryRecord*>(calloc(1, sizeof(DictionaryRecord)));
  if (!record) return -1;
  record->kind = kind;
  record->path = copy_text(path);
  // Without a title the record is listed under its path, the file system's name made showable.
  char shown[1024];
  record->title = copy_text(title ? title : outside_text_to_shown(path, shown, sizeof shown));
  if (!record->path || !record->title) {
    free_record(record);
    return -1;
  }
  record->file_number = file_number;
  record->full_font = full_font;
  record->half_font = half_font;
  if (state.last) {
    state.last->next = record;
  } else {
    state.first = record;
  }
  state.last = record;
  ++state.count;
  return 0;
}

namespace {

// The entries of the current source's "CATALOG1", or of its "CATALOG2" when the first is
// missing or unusable, or none.
CatalogEntry* read_first_usable_catalog() {
  for (const char* name : kCatalogNames) {
    if (CatalogEntry* list = read_catalog(name)) return list;
  }
  return nullptr;
}

// Adds the entries of list as records of kind and path (all for n = -1, else the n-th, below 1
// the first) and frees the list. 0, or -1 when there is no such entry or a record cannot be
// allocated (records added before stay).
int add_catalog_entries(CatalogEntry* list, SourceKind kind, const char* path, int n) {
  const CatalogEntry* entry = list;
  if (n != -1) {
    for (int k = 1; k < n && entry; ++k) entry = entry->next;
  }
  int result = entry ? 0 : -1;
  for (; entry && result == 0; entry = entry->next) {
    result = add_dictionary(kind, path, entry->title, entry->file_number, entry->full_font, entry->half_font);
    if (n != -1) break;
  }
  free_catalog(list);
  return result;
}

}  // namespace

int load_catalog(const char* device_path, int n) {
  if (!device_path || open_source(SourceKind::device, device_path) != 0) return -1;
  CatalogEntry* list = read_first_usable_catalog();
  if (!list) return -1;
  return add_catalog_entries(list, SourceKind::device, device_path, n);
}

int add_image_file(const char* path, const char* title) {
  // A file that cannot be opened now is added all the same: its opening says why when chosen.
  if (open_source(SourceKind::file, path) == 0 && read_image_volume_table() == 0) {
    if (CatalogEntry* list = read_first_usable_catalog())
      return add_catalog_entries(list, SourceKind::file, path, -1);
  }
  return add_dictionary(SourceKind::file, path, title, 0, 0, 0);
}

int list_dictionaries() {
  int number = 0;
  for (const DictionaryRecord* record = state.first; record; record = record->next) {
    printf("%2d:%s\n", ++number, record->title);
  }
  return number;
}

namespace {

// open_dictionary's steps; *read_failed is set when a read on the way failed.
int open_record(DictionaryRecord* record, bool* read_failed) {
  int source = open_source(record->kind, record->path);
  if (source != 0) {
    if (source == kReadFailed) *read_failed = true;
    char shown[1024];
    fprintf(stderr, _("Can't open Device %s\n"), outside_text_to_shown(record->path, shown, sizeof shown));
    report_system_reason(source_open_error());
    return -1;
  }
  // A dictionary of a disc image finds its file as one on a drive does, by the image's own
  // volume table (another image's may have been read since).
  bool on_disc = record->kind == SourceKind::device || record->file_number != 0;
  int table = record->kind == SourceKind::device ? 0 : read_image_volume_table();
  int label = on_disc && table == 0 ? read_file_label(record->file_number) : 0;
  if (table == kReadFailed || label == kReadFailed) *read_failed = true;
  if (on_disc && (table != 0 || label != 0)) {
    fprintf(stderr, _("Can't open Dictionary %s\n"), record->title);
    return -1;
  }
  int loaded = load_index_table(read_failed);
  if (loaded == kNotADictionary) {
    char shown[1024];
    const char* name = !on_disc ? outside_text_to_shown(record->path, shown, sizeof shown) : record->title;
    fprintf(stderr, _("kot: %s: not a dictionary file\n"), name);
    return -1;
  }
  if (loaded != 0) {
    if (loaded == kReadFailed) *read_failed = true;
    fprintf(stderr, _("Dictionary Init Error %s\n"), record->title);
    return -1;
  }
  take_gaiji_font_files(record->full_font, record->half_font);
  if (settings.gaiji || settings.bitmap) {
    if (relocate_gaiji_fonts() == kReadFailed) *read_failed = true;
  } else {
    forget_gaiji_fonts();
  }
  return 0;
}

}  // namespace

int open_dictionary(DictionaryRecord* record, bool* read_failed) {
  bool failed = false;
  int opened = open_record(record, &failed);
  if (read_failed) *read_failed = failed;
  return opened;
}

int select_dictionary(int n, const char* answer, bool* read_failed) {
  if (read_failed) *read_failed = false;
  if (n < 1 && state.count > 1) {
    n = ask_for_dictionary(answer);
    if (n < 0) return -1;
  }
  DictionaryRecord* record = dictionary_record(n < 1 ? 1 : n);
  if (!record) return -1;
  if (open_dictionary(record, read_failed) != 0) return -1;
  state.current = record;
  return 0;
}

DictionaryRecord* current_dictionary() { return state.current; }

int dictionary_count() { return state.count; }

DictionaryRecord* dictionary_record(int n) {
  if (n < 1) return nullptr;
  DictionaryRecord* record = state.first;
  for (int k = 1; k < n && record; ++k) record = record->next;
  return record;
}

const Selection& current_selection() { return state.selection; }

void reset_catalog_state() {
  while (state.first) {
    DictionaryRecord* next = state.first->next;
    free_record(state.first);
    state.first = next;
  }
  state = CatalogState();
}
