// The cost of a miss with every guess tried: search_keywords (no display) of a keyword that finds
// nothing, against search_keywords of an exact hit, on generated dictionaries of 10 k and 100 k
// entries with kana and notation indexes (exact, prefix and suffix, katakana kept apart from
// hiragana as in field dictionaries) and an exact English index.
//
//   guess_bench --make-dictionary=N --image=PATH   writes a dictionary of N entries and exits
//   guess_bench --images=DIR                       benchmarks DIR/guess_<N>.img for each N
// (bench/generated_images.h)
// (bench/run_guess.sh does both and prints the ratios.)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/jis_conversion.h"
#include "base/settings.h"
#include "dictionary/index_table.h"
#include "disc/sector_source.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/index_tree_writer.h"
#include "driver/all_units.h"
#include "generated_images.h"
#include "search/search.h"

namespace {

constexpr int kKeyPool = 1024;

std::string image_path(int n) { return generated_images::path("guess", n); }

void put_jis(std::string& text, uint16_t jis) {
  uint16_t sjis = jis_to_sjis_code(jis);
  text += static_cast<char>(sjis >> 8);
  text += static_cast<char>(sjis & 0xFF);
}

uint64_t scramble(uint32_t i, uint64_t salt) {
  return (static_cast<uint64_t>(i) * 2654435761ull + salt) * 40503ull;
}

// The i-th generated reading: five hiragana of the 46 plain ones (あ..ん, without small kana).
std::string reading(uint32_t i) {
  static const uint8_t kCells[] = {0x22, 0x24, 0x26, 0x28, 0x2A, 0x2B, 0x2D, 0x2F, 0x31, 0x33, 0x35, 0x37,
                                   0x39, 0x3B, 0x3D, 0x3F, 0x41, 0x44, 0x46, 0x48, 0x4A, 0x4B, 0x4C, 0x4D,
                                   0x4E, 0x4F, 0x52, 0x55, 0x58, 0x5B, 0x5E, 0x5F, 0x60, 0x61, 0x62, 0x64,
                                   0x66, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6F, 0x72, 0x73};
  uint64_t x = scramble(i, 12345) % 205962976ull;  // 46^5: one-to-one on the numbers used
  std::string text;
  for (int k = 0; k < 5; ++k) {
    put_jis(text, static_cast<uint16_t>(0x2400 | kCells[x % 46]));
    x /= 46;
  }
  return text;
}

// The i-th generated headword: two kanji and two hiragana of the reading.
std::string headword(uint32_t i) {
  uint64_t x = scramble(i, 777) % (2965ull * 2965ull);
  std::string text;
  put_jis(text, static_cast<uint16_t>(0x3021 + (x % 2965) / 94 * 256 + (x % 94)));
  x /= 2965;
  put_jis(text, static_cast<uint16_t>(0x3021 + (x % 2965) / 94 * 256 + (x % 94)));
  return text + reading(i).substr(6);
}

// The i-th generated English word: seven lower-case letters.
std::string english(uint32_t i) {
  uint64_t x = scramble(i, 99) % 8031810176ull;  // 26^7
  std::string w(7, 'a');
  for (int k = 6; k >= 0; --k) {
    w[static_cast<size_t>(k)] = static_cast<char>('a' + x % 26);
    x /= 26;
  }
  return w;
}

int make_dictionary(int n, const std::string& path) {
  disc_builder::Dictionary dictionary;
  std::vector<TextPosition> texts = generated_images::add_shared_texts(dictionary);
  struct Tree {
    uint8_t id;
    std::string (*key)(uint32_t);
  } trees[] = {{0x30, reading},  {0x90, reading},  {0x70, reading}, {0x60, headword},
               {0x91, headword}, {0x71, headword}, {0x40, english}};
  for (const Tree& tree : trees) {
    std::vector<disc_builder::IndexRecord> records = generated_images::records(n, tree.key, texts);
    disc_builder::IndexTreeOptions options;
    options.id = tree.id;
    options.layout = disc_builder::LeafLayout::variable;
    if (tree.id != 0x40) options.style = {0x41, 0x55, 0x54};
    disc_builder::add_index_tree(dictionary, records, options);
  }
  return dictionary.write(path);
}

bool open_dictionary(benchmark::State& state, int n) {
  return generated_images::open_image(state, image_path(n));
}

using generated_images::run_lookups;

// An exact hit: a random existing reading in the exact kana index.
void BM_ExactHit(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  if (!open_dictionary(state, n)) return;
  std::vector<std::string> keys;
  uint32_t seed = 1;
  for (int k = 0; k < kKeyPool; ++k) {
    seed = seed * 1103515245u + 12345u;
    keys.push_back(reading((seed >> 8) % static_cast<uint32_t>(n)));
  }
  run_lookups(state, keys);
}

// Misses of four shapes: 0 an unknown conjugated word (ぬぬぬさせられなかった), 1 an unknown
// romaji word (nurunuroshimashita), 2 an unknown English word that also spells kana (moderate),
// 3 the longest chain of forms the rules give for one word (ぬぬぬさせられていませんでした).
// Each shape is measured on the one word above, whose guesses walk a few leaf pages that then
// stay in the cache, and on 1024 words of that shape, whose pages the cache mostly does not hold.
const char* const kMisses[] = {
    "\x82\xca\x82\xca\x82\xca\x82\xb3\x82\xb9\x82\xe7\x82\xea\x82\xc8\x82\xa9\x82\xc1\x82\xbd",
    "nurunuroshimashita", "moderate",
    ("\x82\xca\x82\xca\x82\xca\x82\xb3\x82\xb9\x82\xe7\x82\xea\x82\xc4"  // ぬぬぬさせられて
     "\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd"),        // いませんでした
};

// The k-th word of a shape: the stem of the first three kana of a reading that is not in the
// dictionary (readings are one-to-one and only the first n are), or four romaji syllables drawn
// from a number.
std::string miss_of_shape(int shape, int n, uint32_t k) {
  static const char* const kLongSyllables[] = {"ku", "su", "tsu", "nu", "fu", "mu", "yu", "ru",
                                               "ko", "so", "to",  "no", "ho", "mo", "yo", "ro"};
  static const char* const kSyllables[] = {"mo", "de", "ra", "te", "ka", "ne", "mi", "su"};
  std::string stem = reading(static_cast<uint32_t>(n) + k).substr(0, 6);
  std::string letters;
  uint32_t x = k * 2654435761u;
  for (int i = 0; i < 4; ++i, x >>= 4) letters += shape == 1 ? kLongSyllables[x % 16] : kSyllables[x % 8];
  if (shape == 0) return stem + std::string(kMisses[0]).substr(6);
  if (shape == 1) return letters + "shimashita";
  if (shape == 2) return letters;
  return stem + std::string(kMisses[3]).substr(6);
}

void report_miss(benchmark::State& state) {
  state.counters["guesses_found"] = guess_count();
  state.counters["source_reads_per_lookup"] =
      static_cast<double>(source_read_count()) / static_cast<double>(state.iterations());
}

void BM_Miss(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  if (!open_dictionary(state, n)) return;
  run_lookups(state, {kMisses[state.range(1)]});
  report_miss(state);
}

void BM_MissOfShape(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  if (!open_dictionary(state, n)) return;
  std::vector<std::string> keys;
  for (uint32_t k = 0; k < kKeyPool; ++k)
    keys.push_back(miss_of_shape(static_cast<int>(state.range(1)), n, k));
  run_lookups(state, keys);
  report_miss(state);
}

// The same misses with the guesses off: the described search alone.
void BM_MissWithoutGuesses(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  if (!open_dictionary(state, n)) return;
  settings.no_guess = true;
  run_lookups(state, {kMisses[state.range(1)]});
}

BENCHMARK(BM_ExactHit)->Arg(10000)->Arg(100000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Miss)->ArgsProduct({{10000, 100000}, {0, 1, 2, 3}})->Unit(benchmark::kNanosecond);
BENCHMARK(BM_MissOfShape)->ArgsProduct({{10000, 100000}, {0, 1, 2, 3}})->Unit(benchmark::kNanosecond);
BENCHMARK(BM_MissWithoutGuesses)->ArgsProduct({{10000, 100000}, {0, 1, 2, 3}})->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) { return generated_images::run(argc, argv, "guess", make_dictionary); }
