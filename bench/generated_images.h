// The command line shared by the benchmarks that measure generated dictionary images:
//   --make-dictionary=N [--image=PATH]   writes a dictionary of N entries (to PATH or the
//                                        benchmark's own image of N) and exits
//   --images=DIR                         the folder of the images measured (bench/out)
// Every other argument goes to Google Benchmark. Also the parts of such a dictionary that every
// benchmark writes alike.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/text_position.h"
#include "dictionary/index_table.h"
#include "disc/sector_source.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "disc_builder/index_tree_writer.h"
#include "driver/all_units.h"
#include "search/search.h"

namespace generated_images {

// A few texts shared by all entries, in the body area of dictionary: the lookups never read
// them, a whole-program run does.
inline std::vector<TextPosition> add_shared_texts(disc_builder::Dictionary& dictionary) {
  disc_builder::BodyArea body(dictionary.next_sector());
  std::vector<TextPosition> texts;
  for (int t = 0; t < 16; ++t) {
    texts.push_back(body.add(disc_builder::TextWriter().text("entry " + std::to_string(t)).line_end().end()));
  }
  dictionary.add_indexed_area(0x00, body.data());
  return texts;
}

// The records of n entries, entry i under key(i), pointing to the shared texts in turn.
inline std::vector<disc_builder::IndexRecord> records(int n, std::string (*key)(uint32_t),
                                                      const std::vector<TextPosition>& texts) {
  std::vector<disc_builder::IndexRecord> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    out.push_back(
        {key(static_cast<uint32_t>(i)), texts[static_cast<size_t>(i) % texts.size()], TextPosition{}});
  }
  return out;
}

inline std::string& folder() {
  static std::string images_folder = "bench/out";
  return images_folder;
}

// The image of n entries: DIR/PREFIX_<n>.img.
inline std::string path(const char* prefix, int n) {
  return folder() + "/" + prefix + "_" + std::to_string(n) + ".img";
}

// Opens the image at path as the only dictionary, every unit fresh; false (the benchmark skipped)
// when it cannot.
inline bool open_image(benchmark::State& state, const std::string& image) {
  reset_all_units();
  init_sector_cache();
  if (open_source(SourceKind::file, image.c_str()) != 0 || load_index_table() != 0) {
    state.SkipWithError(("cannot open " + image).c_str());
    return false;
  }
  return true;
}

// Times search_keywords of the keys in turn; counts the entries found per lookup.
inline void run_lookups(benchmark::State& state, const std::vector<std::string>& keys) {
  size_t next = 0;
  int64_t found = 0;
  static SearchOutcome outcome;
  for (auto _ : state) {
    int count = search_keywords(keys[next].c_str(), outcome);
    benchmark::DoNotOptimize(count);
    found += count;
    next = (next + 1) % keys.size();
  }
  state.counters["found_per_lookup"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// Runs the benchmark program: name for messages and image names, make writes a dictionary of n
// entries to a path (0, or -1). Returns the exit status.
inline int run(int argc, char** argv, const char* name, int (*make)(int n, const std::string& path)) {
  int entries = 0;
  std::string image;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (strncmp(argv[i], "--make-dictionary=", 18) == 0) {
      entries = atoi(argv[i] + 18);
    } else if (strncmp(argv[i], "--image=", 8) == 0) {
      image = argv[i] + 8;
    } else if (strncmp(argv[i], "--images=", 9) == 0) {
      folder() = argv[i] + 9;
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (entries > 0) {
    if (image.empty()) image = path(name, entries);
    if (make(entries, image) != 0) {
      fprintf(stderr, "%s_bench: cannot write %s\n", name, image.c_str());
      return 1;
    }
    return 0;
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace generated_images
