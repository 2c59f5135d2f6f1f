// Stub until the catalog and selection are built: image files only, the first record.
#include "dictionary/catalog.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "dictionary/index_table.h"
namespace {
DictionaryRecord* first_record = nullptr;
DictionaryRecord* current = nullptr;
Selection selection;
}
CatalogEntry* read_catalog(const char*) { return nullptr; }
void free_catalog(CatalogEntry*) {}
int add_dictionary(SourceKind kind, const char* path, const char* title, uint16_t file_number, uint16_t full_font, uint16_t half_font) {
  auto* r = new DictionaryRecord;
  r->kind = kind; r->path = strdup(path); r->title = strdup(title ? title : path);
  r->file_number = file_number; r->full_font = full_font; r->half_font = half_font;
  DictionaryRecord** tail = &first_record;
  while (*tail) tail = &(*tail)->next;
  *tail = r;
  return 0;
}
int load_catalog(const char*, int) { return -1; }
int list_dictionaries() { int n = 0; for (auto* r = first_record; r; r = r->next) printf("%2d:%s\n", ++n, r->title); return n; }
int open_dictionary(DictionaryRecord* record) {
  if (open_source(record->kind, record->path) != 0) { fprintf(stderr, "Can't open Device %s\n", record->path); return -1; }
  if (load_index_table() != 0) { fprintf(stderr, "Dictionary Init Error %s\n", record->title); return -1; }
  return 0;
}
int select_dictionary(int, const char*) {
  if (!first_record || open_dictionary(first_record) != 0) return -1;
  current = first_record;
  return 0;
}
void search_selected_dictionaries(const char*) {}
DictionaryRecord* current_dictionary() { return current; }
int dictionary_count() { int n = 0; for (auto* r = first_record; r; r = r->next) ++n; return n; }
DictionaryRecord* dictionary_record(int n) { for (auto* r = first_record; r; r = r->next) if (--n == 0) return r; return nullptr; }
const Selection& current_selection() { return selection; }
void reset_catalog_state() { first_record = current = nullptr; selection = Selection(); }
