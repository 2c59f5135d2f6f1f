// The disc catalog, the list of dictionaries the user can choose from, the question that chooses
// them (one or several: the selection), and the open dictionary.
#pragma once

#include <cstdint>

#include "disc/sector_source.h"

struct CatalogEntry {
  CatalogEntry* next = nullptr;
  char title[82] = {};
  uint16_t file_number = 0;
  uint16_t full_font = 0;
  uint16_t half_font = 0;
};

struct DictionaryRecord {
  DictionaryRecord* next = nullptr;
  SourceKind kind = SourceKind::file;
  char* path = nullptr;
  char* title = nullptr;
  uint16_t file_number = 0;
  uint16_t full_font = 0;
  uint16_t half_font = 0;
};

constexpr int kSelectionCapacity = 10;

// The answer to the dictionary question that selects every dictionary of the list (as many as a
// selection holds).
constexpr char kEveryDictionaryAnswer[] = "all";

struct Selection {
  int16_t numbers[kSelectionCapacity] = {};
  int count = 1;
};

// Looks the disc file up by label name on the current device source (it becomes the current
// DiscFile) and reads its entries in file order, titles converted to Shift-JIS. None when no label
// has the name, the file cannot be read, it holds fewer bytes than its count promises, or the
// count is 0. When memory runs out, the entries read so far.
CatalogEntry* read_catalog(const char* name);
// Releases the entries of a list from read_catalog (none is allowed).
void free_catalog(CatalogEntry* list);

// Appends a record, copying path and title (no title: a copy of the path). 0, or -1 when memory
// runs out; then the list is unchanged.
int add_dictionary(SourceKind kind, const char* path, const char* title, uint16_t file_number,
                   uint16_t full_font, uint16_t half_font);

// Opens the device source of device_path and adds the dictionaries of its "CATALOG1", or of its
// "CATALOG2" when the first is missing or unusable: all entries for n = -1, else the n-th (from
// 1; below 1 the first). 0, or -1 when the device cannot be opened, neither catalog is usable, the
// catalog has no n-th entry or a record cannot be allocated (records added before stay).
int load_catalog(const char* device_path, int n);

// Adds an image file: when it is a raw image of a whole disc (a volume table and a usable
// catalog) the dictionaries of its catalog, under their titles, as a drive's catalog gives them;
// any other file (one that cannot be opened now included) as one dictionary under title, or its
// path when none. 0, or -1 when a record cannot be allocated.
int add_image_file(const char* path, const char* title);

// Writes "%2d:%s\n" with the number and title of every record (standard output); returns the
// count.
int list_dictionaries();

// Opens the record's source, its file on the disc (device records, and records of a disc image,
// which have a file number), its index table and, with
// gaiji or bitmap on, its gaiji fonts. 0, or -1 after writing "Can't open Device %s\n",
// "Can't open Dictionary %s\n" or "Dictionary Init Error %s\n" (standard error); the current
// dictionary is not changed by this call. *read_failed (none allowed) tells whether a read of the
// source failed on the way (it has said why): then the dictionary did not open, or opened without
// the multi-search table or gaiji font that the read held.
int open_dictionary(DictionaryRecord* record, bool* read_failed = nullptr);

// Chooses and opens a dictionary: the n-th record for n >= 1; for n below 1 the user's choice,
// asked with the list and "Kot No. ? " when there are several records. answer (none allowed)
// serves once as the first reply. A reply of several numbers becomes the Selection, and so does
// "all": the first ten records, after a line on standard error that names the ones left out. Replies are
// cut at 161 characters. 0, or -1 at end of input, when there is no such record or it cannot be
// opened; then the current dictionary stays as it was. *read_failed (none allowed) as
// open_dictionary sets it (false when nothing was opened).
int select_dictionary(int n, const char* answer, bool* read_failed = nullptr);

// The record opened last with success, or none; the number of records; record n (from 1).
DictionaryRecord* current_dictionary();
int dictionary_count();
DictionaryRecord* dictionary_record(int n);
const Selection& current_selection();

// Test support: frees the list and empties the selection and the current dictionary.
void reset_catalog_state();
