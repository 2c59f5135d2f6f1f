// Writes the fuzz targets' seed corpus: small inputs made by the disc builder and by the
// program's own compressed-image writer, one folder per target. Usage: make_seed_corpus FOLDER
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dictionary/index_table.h"
#include "disc/compressed_writer.h"
#include "disc/sector_codec.h"
#include "disc/sector_source.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/catalog_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/gaiji_font_writer.h"
#include "disc_builder/index_tree_writer.h"
#include "disc_builder/multi_search_writer.h"
#include "fuzz_support.h"

namespace {

using disc_builder::Bytes;
using disc_builder::Dictionary;
using disc_builder::TextWriter;

// Builds small inputs in memory and stores each through seed as FOLDER/target/name. main puts the
// folder name in corpus_folder, which seed and compressed_seeds read, then runs the builder
// functions one after another and joins their results into the exit status. Dictionaries, index
// trees and body texts come from shared pieces such as rich_text, kRecords and full_dictionary, so
// a change to one of these alters the seeds of several targets. The compressed images alone take a
// detour through two working files on disk, because they are written by file name and then read
// back.
constexpr uint32_t kVolumeTableSector = 113;

std::string corpus_folder;

// Both mkdir results are ignored: on a second seed or a second run the folders already exist, and
// a folder that could not be made shows up as a failed write. mkdir makes one level only, so the
// parent of the corpus folder must exist beforehand.
bool seed(const char* target, const char* name, const Bytes& bytes) {
  std::string folder = corpus_folder + "/" + target;
  mkdir(corpus_folder.c_str(), 0755);
  mkdir(folder.c_str(), 0755);
  if (disc_builder::write_file(folder + "/" + name, bytes) == 0) return true;
  fprintf(stderr, "make_seed_corpus: cannot write %s/%s\n", folder.c_str(), name);
  return false;
}

// Copies by iterator, so NUL bytes inside the text are kept.
Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A disc image from the volume table on: the targets put the first 113 sectors back as zeros.
Bytes from_volume_table(const disc_builder::DiscImage& disc) {
  Bytes image = disc.image();
  // The image must reach at least to sector 113, or the range would start past its end. The cut
  // shifts every position: a file added at sector 119 starts at sector 6 of the seed.
  return Bytes(image.begin() + kVolumeTableSector * disc_builder::kSector, image.end());
}

// A body text with every kind of control code the writer knows.
TextWriter rich_text() {
  TextWriter text;
  text.heading("apple").text("red ").emphasis("fruit").line_end();
  text.indent(3).text("indented text that runs on past the width of one line").line_end();
  text.half_width(true).text("half").half_width(false).gaiji(0xA121).gaiji(0xA1A1).line_end();
  text.candidate("choice", {2, 0}).reference("see", {2, 16}).line_end();
  text.unit(0x1F99).unit(0x1F41).bcd(1, 2).unit(0x1F61).line_end();
  text.end();
  return text;
}

// "apple" stands twice with different positions, so lookups meet a duplicate key. The keys are in
// ascending order, which an edit should keep.
const std::vector<disc_builder::IndexRecord> kRecords = {{"apple", {2, 0}, {2, 0}},
                                                         {"apple", {2, 32}, {2, 32}},
                                                         {"banana", {2, 64}, {2, 64}},
                                                         {"cherry", {3, 0}, {3, 0}},
                                                         {"long", {3, 100}, {3, 100}}};

// A dictionary with a body, two index trees, a multi-search table and both gaiji fonts.
Dictionary full_dictionary() {
  Dictionary dictionary;
  // The body is given the dictionary's next sector before it is added, so no other area may be
  // added between here and the call that takes body.data().
  disc_builder::BodyArea body(dictionary.next_sector());
  body.add(rich_text());
  dictionary.add_indexed_area(0x00, body.data());
  disc_builder::IndexTreeOptions words;
  words.id = 0x91;
  disc_builder::add_index_tree(dictionary, kRecords, words);
  disc_builder::IndexTreeOptions kana;
  kana.id = 0x70;
  kana.layout = disc_builder::LeafLayout::grouped;
  disc_builder::add_index_tree(dictionary, kRecords, kana);
  // 0x91 and 0x70 repeat the ids of the two trees above, while 0x40 matches no id used in this
  // function.
  std::vector<disc_builder::MultiSearchItemSpec> items = {
      {disc_builder::jis_codes_from_utf8("ITEM"), {{0x91, 3, 1}, {0x70, 4, 1}}},
      {disc_builder::jis_codes_from_utf8("SECOND"), {{0x40, 3, 1}}}};
  dictionary.add_indexed_area(0xFF, disc_builder::multi_search_table_bytes(items));
  disc_builder::GaijiFont full;
  full.add_glyph({"################", "#--------------#", "################"});
  full.add_glyph({"-#-#-#-#", "#-#-#-#-"});
  disc_builder::GaijiFont half;
  half.half_width = true;
  // The same code as the second gaiji in rich_text, so that the body refers to a glyph of this
  // font.
  half.first_code = 0xA1A1;
  half.add_glyph({"#######-", "#-----#-"});
  dictionary.add_indexed_area(0xF1, full.bytes());
  dictionary.add_indexed_area(0xF2, half.bytes());
  return dictionary;
}

bool codec_seeds() {
  Bytes sector(kCodecSectorSize);
  for (size_t i = 0; i < sector.size(); ++i)
    sector[i] = static_cast<uint8_t>("kot sector text "[i % 16] + i / 512);
  Bytes zeros(kCodecSectorSize, 0);
  Bytes mixed(kCodecSectorSize);
  // Scattered but repeatable bytes: i = 0 gives 0 and i = 1 gives 324027 & 0xFF = 187. Only bits
  // 13 to 20 of the product are kept, so the width of size_t makes no difference.
  for (size_t i = 0; i < mixed.size(); ++i) mixed[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  bool ok = true;
  const struct {
    const char* name;
    const Bytes* data;
    int length;
  } kSeeds[] = {{"text", &sector, kCodecSectorSize},
                {"zeros", &zeros, kCodecSectorSize},
                {"mixed", &mixed, kCodecSectorSize},
                {"short", &sector, 1 + 9 * 8}};
  for (const auto& s : kSeeds) {
    // The first byte picks the sector length: even is a whole sector, odd 1 + 8 * byte.
    Bytes record(1 + kMaxRecordSize);
    // The short seed has length 1 + 9 * 8 = 73, stored as (73 - 1) / 8 = 9, from which the target
    // gets 73 again. Another short length must also be 1 + 8 times an odd number up to 255, since
    // an even byte would be read as a whole sector.
    record[0] = s.length == kCodecSectorSize ? 0 : static_cast<uint8_t>((s.length - 1) / 8);
    int n = compress_sector(s.data->data(), s.length, record.data() + 1);
    record.resize(1 + static_cast<size_t>(n));
    // seed stands before ok so that the remaining seeds are still written after a failure.
    ok = seed("sector_codec", s.name, record) && ok;
  }
  return ok;
}

// Compressed images written by the program's own writer from a raw dictionary file.
bool compressed_seeds() {
  // The working files lie directly in the corpus folder, which this function does not create: seed
  // must have run before, as it does in codec_seeds.
  std::string raw = corpus_folder + "/.raw.img";
  std::string packed = corpus_folder + "/.packed.img";
  Dictionary dictionary = full_dictionary();
  bool ok = true;
  for (int omit = 0; omit < 2; ++omit) {
    // The second pass extends the same dictionary, so its image holds all the areas of the first
    // and two more sectors under 0xD0.
    if (omit) dictionary.add_indexed_area(0xD0, Bytes(2 * disc_builder::kSector, 0x55));
    reset_fuzz_units();
    int error = 0;
    // The order counts: the raw file must be written before it is opened, and the image writer is
    // passed no source, so it works on the one just opened.
    if (dictionary.write(raw) != 0 || open_source(SourceKind::file, raw.c_str()) != 0 ||
        write_compressed_image(omit != 0, packed.c_str(), &error) != 0) {
      fprintf(stderr, "make_seed_corpus: cannot write a compressed image\n");
      ok = false;
      // Skips the reading below, or the second pass could store the packed file left by the first
      // under its own name.
      continue;
    }
    FILE* file = fopen(packed.c_str(), "rb");
    Bytes bytes;
    // An int, so that a byte of 0xFF stays distinct from EOF.
    int c;
    while (file && (c = fgetc(file)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    if (file) fclose(file);
    ok = seed("compressed_image", omit ? "picture_left_out" : "dictionary", bytes) && ok;
  }
  reset_fuzz_units();
  remove(raw.c_str());
  remove(packed.c_str());
  return ok;
}

bool disc_seeds() {
  Dictionary small;
  small.add_indexed_area(0x00, rich_text().data());
  Bytes dictionary = small.bytes();
  std::vector<disc_builder::CatalogEntrySpec> entries = {
      {disc_builder::jis_codes_from_utf8("FIRST DICTIONARY"), 2, 4, 0},
      {disc_builder::jis_codes_from_utf8("SECOND"), 3, 0, 5}};
  disc_builder::GaijiFont full;
  full.add_glyph({"#"});
  disc_builder::DiscImage disc;
  disc.add_file("CATALOG1", 119, disc_builder::catalog_bytes(entries));
  // Relies on the dictionary filling whole sectors, as a partial last one would be lost in the
  // division. With 5 sectors, DICT2 goes to 125 and FULL1 to 130.
  uint32_t dictionary_sectors = static_cast<uint32_t>(dictionary.size() / disc_builder::kSector);
  disc.add_file("DICT1", 120, dictionary);
  disc.add_file("DICT2", 120 + dictionary_sectors, dictionary);
  disc.add_file("FULL1", 120 + 2 * dictionary_sectors, full.bytes());
  Bytes with_catalog = from_volume_table(disc);

  disc_builder::DiscImage second;
  // The 3 passed here is one more than the number of entries, which is what the seed name
  // count_past_end refers to.
  second.add_file("CATALOG2", 116, disc_builder::catalog_bytes(entries, 3));
  second.add_file("DICT1", 117, dictionary);
  Bytes short_catalog = from_volume_table(second);

  return seed("disc_label", "catalog_disc", with_catalog) &&
         seed("disc_label", "second_catalog", short_catalog) &&
         seed("catalog", "catalog_disc", with_catalog) && seed("catalog", "count_past_end", short_catalog);
}

bool dictionary_seeds() {
  Bytes whole = full_dictionary().bytes();
  Dictionary fonts_only;
  disc_builder::GaijiFont half;
  half.half_width = true;
  half.first_code = 0xA1A1;
  for (int i = 0; i < 130; ++i) half.add_glyph({"#-#-#-#-", "-#-#-#-#"});
  fonts_only.add_indexed_area(0xF2, half.bytes());
  return seed("index_table", "full", whole) && seed("gaiji_font", "full", whole) &&
         seed("gaiji_font", "two_half_sectors", fonts_only.bytes());
}

bool tree_seeds() {
  const struct {
    const char* name;
    uint8_t id;
    disc_builder::LeafLayout layout;
    // Only variable_branches sets a capacity: 2, against the five entries of kRecords.
    int leaf_capacity;
  } kTrees[] = {
      {"fixed", 0x30, disc_builder::LeafLayout::fixed, 0},
      {"variable_branches", 0x30, disc_builder::LeafLayout::variable, 2},
      {"long_tail", 0x71, disc_builder::LeafLayout::variable, 0},
      {"grouped", 0x70, disc_builder::LeafLayout::grouped, 0},
      {"grouped_word", 0x80, disc_builder::LeafLayout::grouped_word, 0},
  };
  bool ok = true;
  for (const auto& t : kTrees) {
    // Made anew for each row so that nothing carries over; tree_records and build_index_tree must
    // get the same options.
    disc_builder::IndexTreeOptions options;
    options.id = t.id;
    options.layout = t.layout;
    options.leaf_capacity = t.leaf_capacity;
    // The root page is dictionary sector 1, the input's first sector.
    Bytes pages = disc_builder::build_index_tree(disc_builder::tree_records(kRecords, options), options, 1);
    ok = seed("index_tree", t.name, pages) && ok;
  }
  return ok;
}

bool decoder_seeds() {
  TextWriter menu;
  menu.text("menu").line_end().candidate("one", {1, 40}).line_end().candidate("two", {1, 80}).end();
  // Unlike the menu, this text has no end() call, and a second heading follows the first entry
  // directly.
  TextWriter runs_on;
  runs_on.heading("first").text("text").line_end().heading("second").text("more").line_end();
  return seed("decoder", "rich", rich_text().data()) && seed("decoder", "menu", menu.data()) &&
         seed("decoder", "two_entries", runs_on.data());
}

// The words on the first line, the body text after it.
bool full_text_seeds() {
  TextWriter text;
  text.indent(1).unit(0x1F41).unit(0x0100).text("みず【水】").unit(0x1F61).line_end().indent(2);
  text.unit(0x1F12).half_width(true).text("(n)").half_width(false).unit(0x1F13).text(" cold");
  // "water" is split by the start of the emphasis, and "cold" closes the line before, so the
  // phrase "cold water" is found only by a search that passes over control codes and the line end.
  // The last line has the word unbroken.
  text.line_end().text("wa").emphasis("ter").gaiji(0xA121).reference("川", {2, 0}).line_end();
  text.indent(1).unit(0x1F41).unit(0x0100).text("ミズ").unit(0x1F61).line_end().text("water").end();
  Bytes water = text_bytes("water\n");
  disc_builder::append(water, text.data());
  Bytes phrase = text_bytes("\"cold water\" \xd0\xbd\xde \x90\x85\n");  // ﾐｽﾞ 水
  disc_builder::append(phrase, text.data());
  return seed("full_text", "water", water) && seed("full_text", "phrase", phrase);
}

// Option words, NUL between them.
const char kOptionWords[] =
    "-u\0-AXp\0--cols\0"
    "40\0-D\0"
    "1 2\0--map=m.txt\0-c8\0--bogus\0-Q\0word";
const char kMissingArgument[] = "-ux\0-L";
// LC_ALL, LC_MESSAGES, LANG and LANGUAGE.
const char kLocaleValues[] = "\0C\0fr_FR.UTF-8@euro\0ja:fr::en_US.UTF-8:de";

// Takes sizeof of a literal and drops its closing NUL: "-ux\0-L" has size 7 and gives 6 bytes. The
// size is needed because a construction from the pointer alone would stop at the first NUL,
// leaving kLocaleValues empty. In the literals, a digit right after \0 would join the octal
// escape, which is why kOptionWords is broken before 40 and 1 2.
std::string with_nuls(const char* text, size_t size) { return std::string(text, size - 1); }

bool text_seeds() {
  struct TextSeed {
    const char* target;
    const char* name;
    // A std::string and not a pointer, so that the NULs kept by with_nuls reach text_bytes.
    std::string text;
  };
  // Several rows hold deliberately broken input. The sjis text ends in a lone lead byte; the utf8
  // text ends with an encoded surrogate (ED A0 80) and an overlong form (C0 AF). In the escapes
  // row, 95 5C is one Shift-JIS character whose second byte equals a backslash, so the u014D after
  // it is no escape. The long lines of gaiji_map and history_file are followed by a short one,
  // which shows whether reading recovers.
  const TextSeed kTexts[] = {
      {"gaiji_map", "map", "A121=\x82\xa0\nA1A1h=abc\r\n  ZA122 = \"x\" \n0=comment\nHB0B0\t=\t \n"},
      {"gaiji_map", "long_line", "A123=" + std::string(200, 'x') + "\nA124z=y\n"},
      {"config_file", "lines",
       "# dictionaries\ndevice 3\ndevice 3 2\nFILE \"/tmp/a b.img\" \"Title, with comma\"\n"
       "file x.img\nother line\ndevice\n"},
      {"config_file", "long_line", "file " + std::string(600, 'p') + " t\n"},
      {"history_file", "lines", "apple\n/pause on\n\xe3\x82\x8a\xe3\x82\x93\r\n\napple\n"},
      {"history_file", "long_line", std::string(600, 'h') + "\nend"},
      {"options", "short_and_long", with_nuls(kOptionWords, sizeof kOptionWords)},
      {"options", "missing_argument", with_nuls(kMissingArgument, sizeof kMissingArgument)},
      {"message_language", "list", with_nuls(kLocaleValues, sizeof kLocaleValues)},
      {"sjis_utf8", "sjis",
       "\x8c\xa9\x93\x96\x82\xbd\x82\xe8\x82\xdc\x82\xb9\x82\xf1 \xb1\xb2 \x81"},  // 見当たりません
      {"sjis_utf8", "utf8",
       "\xe8\xa6\x8b\xe5\xbd\x93\xe3\x80\x9c\xef\xbd\x9e\xf0\x9f\x98\x80\xed\xa0\x80\xc0\xaf"},
      {"replacement_escapes", "escapes",
       "T\\u014Dkaid\\u014d \\U0001F600 \\u266D \\uD800 \\u12 \x95\x5cu014D"},
      {"romaji", "spellings", "shimbunkon'yamatchakittextsulyajaa-chinn"},
      {"romaji", "long_vowels", "tokyoosakaryokobyoinkyushu"},
      {"romaji", "long", std::string(100, 'a')},
      // 食べさせられなかった, 勉強しています
      {"dictionary_forms", "chains",
       "\x90\x48\x82\xd7\x82\xb3\x82\xb9\x82\xe7\x82\xea\x82\xc8\x82\xa9\x82\xc1\x82\xbd"},
      {"dictionary_forms", "suru", "\x95\xd7\x8b\xad\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7"},
  };
  bool ok = true;
  for (const TextSeed& t : kTexts) ok = seed(t.target, t.name, text_bytes(t.text)) && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: make_seed_corpus FOLDER\n");
    return 2;
  }
  corpus_folder = argv[1];
  bool ok = codec_seeds();
  // Each call stands before ok, so every group runs even when an earlier one failed, and one
  // failure is enough for exit status 1.
  ok = compressed_seeds() && ok;
  ok = disc_seeds() && ok;
  ok = dictionary_seeds() && ok;
  ok = tree_seeds() && ok;
  ok = decoder_seeds() && ok;
  ok = text_seeds() && ok;
  ok = full_text_seeds() && ok;
  return ok ? 0 : 1;
}
