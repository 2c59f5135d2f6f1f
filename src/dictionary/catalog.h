// The disc catalog, the list of dictionaries the user can choose from, the question that chooses
// them, the open dictionary, and the search of one line in every selected dictionary.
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

struct Selection {
  int16_t numbers[kSelectionCapacity] = {};
  int count = 1;
};

// Finds the disc file by label name on the current source and reads its entries; none when the
// file is missing, cut short or holds no entry.
CatalogEntry* read_catalog(const char* name);
void free_catalog(CatalogEntry* list);

// Appends a record (path and title copied; no title: the path). 0, or -1 when out of memory.
int add_dictionary(SourceKind kind, const char* path, const char* title, uint16_t file_number,
                   uint16_t full_font, uint16_t half_font);

// Opens the device and adds its catalog's dictionaries: all for n = -1, else the n-th. 0 or -1.
int load_catalog(const char* device_path, int n);

// Writes "%2d:%s\n" for every record; returns the count.
int list_dictionaries();

int open_dictionary(DictionaryRecord* record);

// Chooses and opens a dictionary: the n-th for n >= 1, else the user's choice. 0 or -1.
int select_dictionary(int n, const char* answer);

// Runs one search line in the current dictionary, or in each selected one in turn.
void search_selected_dictionaries(const char* line);

// The record opened last with success, or none; the number of records; record n (from 1).
DictionaryRecord* current_dictionary();
int dictionary_count();
DictionaryRecord* dictionary_record(int n);
const Selection& current_selection();

// Test support: empties the list, the selection and the current dictionary.
void reset_catalog_state();
