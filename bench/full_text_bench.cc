// Full-text search: full_text_search over the whole body text of a dictionary, warm page cache,
// set beside GNU grep counting the same word's JIS bytes in the same file (bench/run_full_text.sh).
//
//   full_text_bench --make-dictionary=N --image=PATH   a generated dictionary of N entries
//   full_text_bench --make-edict=PATH --edict=FILE --bytes=B
//                                   a dictionary of at least B bytes of body text: the EDICT
//                                   lines of FILE (EUC-JP) again and again, laid out as the real
//                                   file's generator lays them out
//   full_text_bench --pattern=WORD  writes the JIS bytes of WORD as typed (for grep -F -f)
//   full_text_bench --scan=PATH --query=WORDS   one search, prints "matched shown"
// Words are given in UTF-8.
//   full_text_bench --images=DIR [--edict-image=PATH]   Google Benchmark of the scans
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/jis_conversion.h"
#include "dictionary/index_table.h"
#include "disc/sector_source.h"
#include "disc_builder/body_text_writer.h"
#include "disc_builder/disc_builder.h"
#include "driver/all_units.h"
#include "generated_images.h"
#include "search/full_text_search.h"

namespace {

using disc_builder::TextWriter;

const char* const kEnglish[] = {
    "the",     "of",    "to",    "a",      "in",     "water", "cold",   "hot",     "person", "thing",
    "place",   "time",  "make",  "do",     "go",     "come",  "see",    "large",   "small",  "good",
    "bad",     "new",   "old",   "long",   "short",  "high",  "low",    "drink",   "eat",    "fire",
    "wind",    "earth", "tree",  "stone",  "river",  "sea",   "rain",   "snow",    "light",  "dark",
    "word",    "book",  "hand",  "eye",    "heart",  "mind",  "body",   "house",   "road",   "way",
    "power",   "money", "work",  "school", "family", "child", "mother", "father",  "friend", "city",
    "country", "world", "state", "system", "part",   "kind",  "form",   "number",  "point",  "line",
    "sound",   "color", "white", "black",  "red",    "blue",  "green",  "morning", "night",  "year",
    "month",   "day",   "week",  "hour",   "move",   "stop",  "open",   "close",   "begin",  "end",
    "give",    "take",  "hold",  "keep",   "turn",   "show",  "speak",  "write",   "read",   "learn",
};
const char* const kKanji[] = {"水", "火", "山", "川", "木", "金", "土", "日", "月", "人", "大", "小",
                              "中", "上", "下", "本", "生", "学", "年", "時", "国", "語", "食", "飲"};
const char* const kKana[] = {"あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ", "さ", "し",
                             "す", "せ", "そ", "た", "ち", "つ", "て", "と", "な", "に", "の", "ま",
                             "み", "む", "よ", "り", "る", "を", "ん", "が", "じ", "ず", "ぶ"};
const char* const kTags[] = {"(n)", "(v5r,vi)", "(adj-i)", "(exp)", "(n,vs)", "(adv)"};
const char* const kExamples[] = {"水を飲む", "山に登る", "本を読む", "火を付ける", "日が昇る", "人が来る"};

struct Random {
  uint64_t x;
  uint32_t next(uint32_t n) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>((x >> 33) % n);
  }
  // Small numbers far more often than large ones, as words are in text.
  uint32_t skewed(uint32_t n) { return next(n) * next(n) / n; }
};

template <size_t N>
const char* pick(const char* const (&list)[N], uint32_t k) {
  return list[k % N];
}

// An entry as the real file's generator writes one: the heading at indentation level 1, then
// each gloss on a line of its own at level 2 with its tag emphasised, in half-width mode.
void write_entry(TextWriter& text, const std::string& heading, const std::vector<std::string>& glosses,
                 const std::vector<std::string>& tags) {
  text.indent(1).unit(0x1F41).unit(0x0100).text(heading).unit(0x1F61).line_end();
  for (size_t g = 0; g < glosses.size(); ++g) {
    text.indent(2);
    if (!tags[g].empty())
      text.unit(0x1F12).half_width(true).text(tags[g]).half_width(false).unit(0x1F13).text(" ");
    text.half_width(true).text(glosses[g]).half_width(false).line_end();
  }
}

int make_generated(int n, const std::string& path) {
  disc_builder::Dictionary dictionary;
  disc_builder::BodyArea body(dictionary.next_sector());
  Random random = {1};
  for (int i = 0; i < n; ++i) {
    std::string heading;
    for (uint32_t k = 2 + random.next(3); k > 0; --k) heading += pick(kKana, random.next(100));
    heading += "【";
    for (uint32_t k = 1 + random.next(2); k > 0; --k) heading += pick(kKanji, random.skewed(24));
    heading += "】";
    std::vector<std::string> glosses, tags;
    for (uint32_t g = 1 + random.next(3); g > 0; --g) {
      std::string gloss;
      for (uint32_t w = 2 + random.next(6); w > 0; --w) {
        if (!gloss.empty()) gloss += " ";
        gloss += kEnglish[random.skewed(sizeof kEnglish / sizeof kEnglish[0])];
      }
      glosses.push_back(gloss);
      tags.push_back(pick(kTags, random.next(100)));
    }
    if (random.next(8) == 0) {
      glosses.push_back(pick(kExamples, random.next(100)));
      tags.push_back("");
    }
    TextWriter text;
    write_entry(text, heading, glosses, tags);
    body.add(text);
  }
  dictionary.add_indexed_area(0x00, body.data());
  return dictionary.write(path);
}

// An EUC-JP text as JIS codes: two-byte characters lose their high bits, ASCII and half-width
// katakana are widened, the supplementary set becomes the geta mark.
std::vector<uint16_t> jis_from_euc(const std::string& euc) {
  std::vector<uint16_t> codes;
  for (size_t i = 0; i < euc.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(euc[i]);
    if (b < 0x80) {
      codes.push_back(sjis_to_jis(to_full_width(b)));
    } else if (b == 0x8E && i + 1 < euc.size()) {
      codes.push_back(sjis_to_jis(to_full_width(static_cast<uint8_t>(euc[++i]))));
    } else if (b == 0x8F) {
      codes.push_back(0x222E);
      i += 2;
    } else if (i + 1 < euc.size()) {
      codes.push_back(static_cast<uint16_t>((b & 0x7F) << 8 | (static_cast<uint8_t>(euc[++i]) & 0x7F)));
    }
  }
  return codes;
}

TextWriter& jis_text(TextWriter& text, const std::vector<uint16_t>& codes) {
  for (uint16_t code : codes) text.unit(code);
  return text;
}

// One EDICT line as an entry: READING【HEADWORD】, then each gloss, its leading "(...)" tags
// emphasised.
void write_edict_entry(TextWriter& text, const std::string& line) {
  size_t slash = line.find('/');
  size_t blank = line.find(' ');
  if (slash == std::string::npos || blank == std::string::npos) return;
  std::vector<uint16_t> heading;
  std::vector<uint16_t> headword = jis_from_euc(line.substr(0, blank));
  size_t open = line.find('[');
  if (open != std::string::npos && open < slash) {
    size_t close = line.find(']', open);
    heading = jis_from_euc(line.substr(open + 1, close - open - 1));
    heading.push_back(0x215A);
    heading.insert(heading.end(), headword.begin(), headword.end());
    heading.push_back(0x215B);
  } else {
    heading = headword;
  }
  text.indent(1).unit(0x1F41).unit(0x0100);
  jis_text(text, heading).unit(0x1F61).line_end();
  size_t at = slash + 1;
  while (at < line.size()) {
    size_t end = line.find('/', at);
    if (end == std::string::npos) break;
    std::string gloss = line.substr(at, end - at);
    at = end + 1;
    if (gloss.empty()) continue;
    size_t tags = 0;
    while (tags < gloss.size() && gloss[tags] == '(') {
      size_t close = gloss.find(')', tags);
      if (close == std::string::npos) break;
      tags = close + 1;
      while (tags < gloss.size() && gloss[tags] == ' ') ++tags;
    }
    text.indent(2);
    if (tags > 0) {
      text.unit(0x1F12).half_width(true);
      jis_text(text, jis_from_euc(gloss.substr(0, tags))).half_width(false).unit(0x1F13);
    }
    text.half_width(true);
    jis_text(text, jis_from_euc(gloss.substr(tags))).half_width(false).line_end();
  }
}

int make_edict(const std::string& path, const std::string& edict, size_t bytes) {
  FILE* in = fopen(edict.c_str(), "rb");
  if (!in) return -1;
  std::vector<std::string> lines;
  char line[4096];
  while (fgets(line, sizeof line, in)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    lines.push_back(s);
  }
  fclose(in);
  if (lines.size() < 2) return -1;
  disc_builder::Dictionary dictionary;
  disc_builder::BodyArea body(dictionary.next_sector());
  while (body.data().size() < bytes) {
    for (size_t k = 1; k < lines.size(); ++k) {
      TextWriter text;
      write_edict_entry(text, lines[k]);
      body.add(text);
    }
  }
  dictionary.add_indexed_area(0x00, body.data());
  return dictionary.write(path);
}

int scan(const std::string& image, const char* words, FullTextResult* result) {
  reset_all_units();
  init_sector_cache();
  if (open_source(SourceKind::file, image.c_str()) != 0 || load_index_table() != 0) return -1;
  FullTextQuery query;
  if (parse_full_text_query(disc_builder::sjis_from_utf8(words).c_str(), &query) != 0) return -1;
  return full_text_search(query, FullTextHooks(), result);
}

FullTextResult bench_result;

void BM_FullTextScan(benchmark::State& state, std::string image, std::string words) {
  int64_t matched = 0;
  for (auto _ : state) {
    if (scan(image, words.c_str(), &bench_result) != 0) {
      state.SkipWithError(("cannot scan " + image).c_str());
      return;
    }
    matched = bench_result.matched;
  }
  state.counters["matched"] = static_cast<double>(matched);
}

std::string argument(int argc, char** argv, const char* name) {
  size_t n = strlen(name);
  for (int i = 1; i < argc; ++i) {
    if (strncmp(argv[i], name, n) == 0) return argv[i] + n;
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  std::string pattern = argument(argc, argv, "--pattern=");
  if (!pattern.empty()) {
    uint8_t key[kKeyBytes];
    line_to_jis(key, disc_builder::sjis_from_utf8(pattern).c_str());
    size_t n = 0;
    while (key[n] != 0 || key[n + 1] != 0) n += 2;
    fwrite(key, 1, n, stdout);
    return 0;
  }
  std::string edict_image = argument(argc, argv, "--make-edict=");
  if (!edict_image.empty()) {
    size_t bytes = strtoull(argument(argc, argv, "--bytes=").c_str(), nullptr, 10);
    if (make_edict(edict_image, argument(argc, argv, "--edict="), bytes) != 0) {
      fprintf(stderr, "full_text_bench: cannot write %s\n", edict_image.c_str());
      return 1;
    }
    return 0;
  }
  std::string image = argument(argc, argv, "--scan=");
  if (!image.empty()) {
    if (scan(image, argument(argc, argv, "--query=").c_str(), &bench_result) != 0) return 1;
    printf("%d %d\n", bench_result.matched, bench_result.shown);
    return 0;
  }
  // The benchmarks: the generated image of 100 k entries and the EDICT image, each with the
  // words of the goals.
  std::vector<std::string> images = {generated_images::path("full_text", 100000)};
  std::string big = argument(argc, argv, "--edict-image=");
  if (!big.empty()) images.push_back(big);
  const char* const queries[] = {"water", "水", "cold water", "水 飲む", "年"};
  for (const std::string& path : images) {
    for (const char* words : queries) {
      benchmark::RegisterBenchmark(("BM_FullTextScan/" + path + "/" + words).c_str(), BM_FullTextScan, path,
                                   words)
          ->Unit(benchmark::kMillisecond);
    }
  }
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (strncmp(argv[i], "--edict-image=", 14) != 0) rest.push_back(argv[i]);
  }
  return generated_images::run(static_cast<int>(rest.size()), rest.data(), "full_text", make_generated);
}
