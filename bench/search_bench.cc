// Exact-match lookups through search_keywords (no display) on generated dictionaries of 10 k,
// 100 k and 1 M entries, with every sector read going through the 16-slot cache and the raw
// image, random keys, warm page cache.
//
//   search_bench --make-dictionary=N --image=PATH   writes a dictionary of N entries and exits
//   search_bench --word=I                           prints the I-th generated word (a key that exists)
//   search_bench --words=COUNT:N                    prints COUNT words drawn from the first N, one a line
//   search_bench --images=DIR                       benchmarks DIR/search_<N>.img for each N
// (bench/run_search.sh does both, then times the whole program.)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/settings.h"
#include "dictionary/index_table.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/index_tree_writer.h"
#include "driver/all_units.h"
#include "generated_images.h"
#include "search/search.h"

namespace {

constexpr int kKeyPool = 4096;

// The i-th generated word: seven lower-case letters from a scrambled number, so that neighbours
// in entry order are far apart in key order. The multiplier is odd and 26^7 is even, so the
// mapping is one-to-one.
std::string word(uint32_t i) {
  uint64_t x = (static_cast<uint64_t>(i) * 2654435761ull + 12345) % 8031810176ull;  // 26^7
  std::string w(7, 'a');
  for (int k = 6; k >= 0; --k) {
    w[k] = static_cast<char>('a' + x % 26);
    x /= 26;
  }
  return w;
}

std::string image_path(int n) { return generated_images::path("search", n); }

int make_dictionary(int n, const std::string& path) {
  disc_builder::Dictionary dictionary;
  std::vector<TextPosition> texts = generated_images::add_shared_texts(dictionary);
  std::vector<disc_builder::IndexRecord> records = generated_images::records(n, word, texts);
  disc_builder::IndexTreeOptions options;
  options.id = 0x40;
  options.layout = disc_builder::LeafLayout::variable;
  disc_builder::add_index_tree(dictionary, records, options);
  return dictionary.write(path);
}

void BM_ExactLookup(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  if (!generated_images::open_image(state, image_path(n))) return;
  std::vector<std::string> keys;
  uint32_t seed = 1;
  for (int k = 0; k < kKeyPool; ++k) {
    seed = seed * 1103515245u + 12345u;
    keys.push_back(word((seed >> 8) % static_cast<uint32_t>(n)));
  }
  generated_images::run_lookups(state, keys);
  state.SetItemsProcessed(state.iterations());
  state.counters["source_reads_per_lookup"] =
      static_cast<double>(source_read_count()) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_ExactLookup)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kNanosecond);

// The floor under a lookup that misses the cache: one pread of a random 2048-byte sector of the
// same image, page cache warm, nothing else.
void BM_RandomSectorPread(benchmark::State& state) {
  std::string path = image_path(static_cast<int>(state.range(0)));
  int fd = open(path.c_str(), O_RDONLY | O_NOATIME);
  if (fd < 0) fd = open(path.c_str(), O_RDONLY);
  off_t sectors = fd < 0 ? 0 : lseek(fd, 0, SEEK_END) / kSectorSize;
  if (sectors <= 0) {
    state.SkipWithError(("cannot open " + path).c_str());
    if (fd >= 0) close(fd);
    return;
  }
  uint8_t buffer[kSectorSize];
  uint32_t seed = 1;
  for (auto _ : state) {
    seed = seed * 1103515245u + 12345u;
    off_t sector = static_cast<off_t>((seed >> 8) % static_cast<uint32_t>(sectors));
    benchmark::DoNotOptimize(pread(fd, buffer, kSectorSize, sector * kSectorSize));
  }
  close(fd);
}

BENCHMARK(BM_RandomSectorPread)->Arg(10000)->Arg(1000000)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) {
    if (strncmp(argv[i], "--word=", 7) == 0) {
      printf("%s\n", word(static_cast<uint32_t>(atoi(argv[i] + 7))).c_str());
      return 0;
    }
    if (strncmp(argv[i], "--words=", 8) == 0) {
      // A fixed draw, so that every run looks up the same words.
      int count = atoi(argv[i] + 8);
      const char* colon = strchr(argv[i], ':');
      uint32_t n = colon ? static_cast<uint32_t>(atoi(colon + 1)) : 1;
      uint32_t x = 1;
      for (int k = 0; k < count; ++k) {
        x = x * 1103515245u + 12345u;
        printf("%s\n", word((x >> 8) % (n ? n : 1)).c_str());
      }
      return 0;
    }
  }
  return generated_images::run(argc, argv, "search", make_dictionary);
}
