// The gaiji map: replacement texts for gaiji codes, loaded from a map file and extended (and
// written back) by the map command.
//
// A map file line: optional white space, an optional "H"/"Z" touching the hexadecimal code, the
// code, an optional "h"/"z" suffix, any run of white space and "=", then the replacement (the rest
// of the line, trailing blanks kept). Lines are read in pieces of at most 127 characters; CR LF
// and LF both end a line. A code of 0 makes the line a comment.
#pragma once

#include <cstdint>

// One mapping. One heap block holds the record and, right behind it, its text.
struct GaijiMapEntry {
  GaijiMapEntry* next;
  uint16_t code;      // half-width codes carry bit 7 of the low byte; 0 marks a disabled entry
  uint8_t kind;       // kGaijiHalf, kGaijiFull or kGaijiEither
  bool from_command;  // set by set_gaiji_mapping in this run, not read from the file
  char* replacement;
};

constexpr uint8_t kGaijiHalf = 1;
constexpr uint8_t kGaijiFull = 2;
constexpr uint8_t kGaijiEither = 3;
constexpr int kGaijiBuckets = 16;
constexpr int kMapLineLimit = 127;  // characters of one piece of a map file line
// The longest replacement whose written line ("A121z=" and the text) is read back whole.
constexpr int kLongestMapReplacement = kMapLineLimit - 6;

// Drops the whole map (also the mappings set by set_gaiji_mapping) and its name, then makes path
// the map file name and reads the file. 0; -1 when the file cannot be opened (the map stays empty
// and the name stays defined, without a message) or when memory runs out ("Gaiji Maping Memory
// Alloc Error\n" on stderr; the mappings read so far stay).
int load_map_file(const char* path);

// Maps code (bit 7 of the low byte: half-width, else full-width) to replacement, disabling every
// older entry of exactly that code, and rewrites the map file when a name is defined. The rewrite
// holds a lock on the file beside it (its name and ".lock") against other runs, reads the file
// again and puts this run's mappings on top of it in the order they were set, so that the map
// becomes what the file holds with this run's settings winning, and writes that map bucket by
// bucket, oldest first, to a temporary file renamed over the old one (keeping its permissions;
// through a symbolic link beside its target). A device or a pipe is written into, and so is a file
// in a folder closed to new files. 0; -1 when memory runs out (message, map unchanged), when a map
// file is defined and replacement is longer than kLongestMapReplacement (message, map
// unchanged), or when the file cannot be written or is read-only ("kot: PATH: reason\n" on
// stderr; the old file stays as it was and the mapping stays in memory).
int set_gaiji_mapping(uint16_t code, const char* replacement);

// The replacement of the newest entry that matches code (an either-width entry matches both
// widths), or none.
const char* find_gaiji_mapping(uint16_t code);

// The path last given to load_map_file, or none.
const char* map_file_name();

// Parses one map file piece (line break already cut). 1 with *code, *kind and *replacement (a
// pointer into line) set; 0 for a comment line (code 0), leaving the outputs unchanged.
int parse_map_line(const char* line, uint16_t* code, uint8_t* kind, const char** replacement);

// Test support: empty map, no name, no injected faults.
void reset_gaiji_map_state();
// Test support: the allocation after the next n succeeds no more (-1: never fail).
void fail_gaiji_map_allocation_after(int n);
