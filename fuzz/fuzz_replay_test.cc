// Replays the saved corpus: every file of fuzz/corpus/<target> goes through that target's entry,
// so inputs that once crashed a parser, and the seeds, are checked by every test run (normally
// and under the sanitizers).
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#define FUZZ_ENTRY(name) extern "C" int fuzz_##name(const uint8_t* data, size_t size);
FUZZ_ENTRY(sector_codec)
FUZZ_ENTRY(compressed_image)
FUZZ_ENTRY(disc_label)
FUZZ_ENTRY(index_table)
FUZZ_ENTRY(catalog)
FUZZ_ENTRY(index_tree)
FUZZ_ENTRY(decoder)
FUZZ_ENTRY(gaiji_map)
FUZZ_ENTRY(gaiji_font)
FUZZ_ENTRY(replacement_escapes)
FUZZ_ENTRY(config_file)
FUZZ_ENTRY(options)
FUZZ_ENTRY(sjis_utf8)
FUZZ_ENTRY(message_language)
FUZZ_ENTRY(romaji)
FUZZ_ENTRY(dictionary_forms)
FUZZ_ENTRY(full_text)
FUZZ_ENTRY(history_file)
#undef FUZZ_ENTRY

namespace {

struct Target {
  const char* name;
  int (*entry)(const uint8_t* data, size_t size);
};

const Target kTargets[] = {
    {"sector_codec", fuzz_sector_codec},
    {"compressed_image", fuzz_compressed_image},
    {"disc_label", fuzz_disc_label},
    {"index_table", fuzz_index_table},
    {"catalog", fuzz_catalog},
    {"index_tree", fuzz_index_tree},
    {"decoder", fuzz_decoder},
    {"gaiji_map", fuzz_gaiji_map},
    {"gaiji_font", fuzz_gaiji_font},
    {"config_file", fuzz_config_file},
    {"options", fuzz_options},
    {"sjis_utf8", fuzz_sjis_utf8},
    {"message_language", fuzz_message_language},
    {"replacement_escapes", fuzz_replacement_escapes},
    {"romaji", fuzz_romaji},
    {"dictionary_forms", fuzz_dictionary_forms},
    {"full_text", fuzz_full_text},
    {"history_file", fuzz_history_file},
};

// Test names and failure messages show the target by its name.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

// The regular files of a corpus folder, sorted so that a failure names the same file every run.
std::vector<std::string> corpus_files(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    names.push_back(folder + "/" + entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

bool read_whole(const std::string& path, std::vector<uint8_t>& bytes) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return false;
  bytes.clear();
  uint8_t chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  bool ok = ferror(file) == 0;
  fclose(file);
  return ok;
}

class CorpusReplay : public ::testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EveryFileRunsThroughTheTarget) {
  const Target& target = GetParam();
  std::vector<std::string> files = corpus_files(std::string(KOT_FUZZ_CORPUS) + "/" + target.name);
  ASSERT_FALSE(files.empty()) << "no corpus for " << target.name;
  // The empty input first: a target must cope with nothing at all.
  EXPECT_EQ(target.entry(nullptr, 0), 0);
  std::vector<uint8_t> bytes;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(read_whole(path, bytes));
    EXPECT_EQ(target.entry(bytes.data(), bytes.size()), 0);
  }
}

std::string target_name(const ::testing::TestParamInfo<Target>& target) { return target.param.name; }

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(kTargets), target_name);

}  // namespace
