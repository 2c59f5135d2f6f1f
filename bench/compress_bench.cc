// Throughput of the compressed image: compress_sector over dictionary-like body text, and the
// read path (read_compressed_sector through a written image file) over the same sectors.
// `compress_bench --write-data=PATH` first writes the raw sectors to PATH so that other coders
// can be measured on the very same bytes (bench/run_compress.sh).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "disc/compressed_image.h"
#include "disc/compressed_writer.h"
#include "disc/disc_file.h"
#include "disc/sector_source.h"

namespace {

constexpr size_t kBenchSectors = 128 * 1024;  // 256 MB of sectors

struct Random {
  uint64_t state;
  uint32_t next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  }
  uint32_t below(uint32_t n) { return next() % n; }
};

void put_unit(std::vector<uint8_t>& out, uint16_t unit) {
  out.push_back(static_cast<uint8_t>(unit >> 8));
  out.push_back(static_cast<uint8_t>(unit));
}

// Body text as a dictionary holds it: big-endian JIS X 0208 units for headings and sentences,
// control codes 0x1Fxx for headings, line ends, half-width runs and references, with words
// drawn from a skewed vocabulary so that text repeats the way real entries do.
std::vector<uint8_t> body_text(size_t bytes) {
  Random random{20240611};
  std::vector<std::vector<uint16_t>> words(4000);
  for (auto& word : words) {
    size_t length = 1 + random.below(4);
    for (size_t k = 0; k < length; ++k) {
      uint32_t kind = random.below(10);
      if (kind < 5) {
        word.push_back(static_cast<uint16_t>(0x2421 + random.below(83)));  // hiragana
      } else if (kind < 7) {
        word.push_back(static_cast<uint16_t>(0x2521 + random.below(86)));  // katakana
      } else {
        word.push_back(static_cast<uint16_t>(((0x30 + random.below(32)) << 8) | (0x21 + random.below(94))));
      }
    }
  }
  auto pick = [&]() -> const std::vector<uint16_t>& {
    double u = random.next() / 4294967296.0;
    return words[static_cast<size_t>(u * u * u * static_cast<double>(words.size()))];
  };
  std::vector<uint8_t> out;
  out.reserve(bytes + 4096);
  while (out.size() < bytes) {
    put_unit(out, 0x1F41);  // heading
    put_unit(out, 0x0100);
    for (uint16_t c : pick()) put_unit(out, c);
    put_unit(out, 0x1F61);
    put_unit(out, 0x1F0A);
    uint32_t sentences = 1 + random.below(6);
    for (uint32_t s = 0; s < sentences; ++s) {
      uint32_t n = 3 + random.below(12);
      for (uint32_t w = 0; w < n; ++w) {
        for (uint16_t c : pick()) put_unit(out, c);
        if (random.below(7) == 0) put_unit(out, 0x2122);  // 、
      }
      if (random.below(5) == 0) {
        put_unit(out, 0x1F04);  // a half-width gloss
        for (uint32_t k = 0, m = 3 + random.below(8); k < m; ++k)
          put_unit(out, static_cast<uint16_t>(0x2361 + random.below(26)));
        put_unit(out, 0x1F05);
      }
      put_unit(out, 0x2123);  // 。
    }
    if (random.below(4) == 0) {
      put_unit(out, 0x1F42);  // a reference with its BCD position
      for (int k = 0; k < 6; ++k)
        out.push_back(static_cast<uint8_t>(random.below(10) << 4 | random.below(10)));
      put_unit(out, 0x1F62);
    }
    put_unit(out, 0x1F0A);
  }
  out.resize(bytes);
  return out;
}

const std::vector<uint8_t>& data() {
  static const std::vector<uint8_t> sectors = body_text(kBenchSectors * kSectorSize);
  return sectors;
}

// Input bytes per second in MB of 10^6 bytes, the unit zstd and lz4 report.
void report_rate(benchmark::State& state, size_t bytes_per_iteration) {
  state.counters["MB/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(bytes_per_iteration) / 1e6,
      benchmark::Counter::kIsRate);
}

void BM_CompressSector(benchmark::State& state) {
  const std::vector<uint8_t>& sectors = data();
  std::vector<uint8_t> out(kMaxRecordSize);
  size_t packed = 0;
  for (auto _ : state) {
    packed = 0;
    for (size_t s = 0; s < kBenchSectors; ++s) {
      packed +=
          static_cast<size_t>(compress_sector(sectors.data() + s * kSectorSize, kSectorSize, out.data()));
    }
    benchmark::DoNotOptimize(packed);
  }
  report_rate(state, sectors.size());
  state.counters["ratio%"] = 100.0 * static_cast<double>(packed) / static_cast<double>(sectors.size());
}

// The records of every sector back to back, and where each begins.
struct Packed {
  std::vector<uint8_t> bytes;
  std::vector<size_t> offsets;
};

const Packed& packed() {
  static const Packed p = [] {
    Packed result;
    std::vector<uint8_t> out(kMaxRecordSize);
    for (size_t s = 0; s < kBenchSectors; ++s) {
      int n = compress_sector(data().data() + s * kSectorSize, kSectorSize, out.data());
      result.offsets.push_back(result.bytes.size());
      result.bytes.insert(result.bytes.end(), out.begin(), out.begin() + n);
    }
    return result;
  }();
  return p;
}

void BM_DecompressSector(benchmark::State& state) {
  const Packed& p = packed();
  uint8_t sector[kSectorSize];
  for (auto _ : state) {
    ByteReader reader = {p.bytes.data(), p.bytes.size(), 0};
    for (size_t s = 0; s < kBenchSectors; ++s) {
      if (decompress_sector(sector, kSectorSize, &reader) != kSectorSize) state.SkipWithError("short record");
    }
    benchmark::DoNotOptimize(sector);
  }
  report_rate(state, kBenchSectors * kSectorSize);
}

std::string g_image_path;

// The whole read path: the offset table, a pread of the record and its decoding, sector by sector,
// from an image file (in the page cache) written by the writer itself.
void BM_ReadCompressedImage(benchmark::State& state) {
  static bool ready = false;
  if (!ready) {
    std::string raw = g_image_path + ".raw";
    FILE* f = fopen(raw.c_str(), "wb");
    if (!f || fwrite(data().data(), 1, data().size(), f) != data().size() || fclose(f) != 0) {
      state.SkipWithError("cannot write the raw image");
      return;
    }
    init_sector_cache();
    if (open_source(SourceKind::file, raw.c_str()) != 0) {
      state.SkipWithError("cannot open the raw image");
      return;
    }
    // The writer's progress lines go to /dev/null, not into the benchmark's report.
    fflush(stdout);
    int saved = dup(1);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    int error = 0;
    int written = write_compressed_image(false, g_image_path.c_str(), &error);
    fflush(stdout);
    dup2(saved, 1);
    close(devnull);
    close(saved);
    remove(raw.c_str());
    if (written != 0 || open_source(SourceKind::file, g_image_path.c_str()) != 0) {
      state.SkipWithError("cannot write the compressed image");
      return;
    }
    ready = true;
  }
  uint8_t sector[kSectorSize];
  for (auto _ : state) {
    for (uint32_t s = 0; s < kBenchSectors; ++s) {
      if (read_compressed_sector(current_source().image_fd, s, sector) != 0)
        state.SkipWithError("read failed");
    }
    benchmark::DoNotOptimize(sector);
  }
  report_rate(state, kBenchSectors * kSectorSize);
}

// Like zstd -b and lz4 -b, which report their fastest pass, each benchmark reports the fastest
// of its repetitions ("max" of the rate) beside the mean.
double fastest(const std::vector<double>& v) {
  double best = 0;
  for (double x : v) best = x > best ? x : best;
  return best;
}

BENCHMARK(BM_CompressSector)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("max", fastest)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_DecompressSector)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(5)
    ->ComputeStatistics("max", fastest)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_ReadCompressedImage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(5)
    ->ComputeStatistics("max", fastest)
    ->DisplayAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  g_image_path = "bench/out/compress_bench.ekot";
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const char* write_prefix = "--write-data=";
    const char* image_prefix = "--image=";
    if (strncmp(argv[i], write_prefix, strlen(write_prefix)) == 0) {
      const char* path = argv[i] + strlen(write_prefix);
      FILE* f = fopen(path, "wb");
      if (!f || fwrite(data().data(), 1, data().size(), f) != data().size() || fclose(f) != 0) {
        fprintf(stderr, "compress_bench: cannot write %s\n", path);
        return 1;
      }
      continue;
    }
    if (strncmp(argv[i], image_prefix, strlen(image_prefix)) == 0) {
      g_image_path = argv[i] + strlen(image_prefix);
      continue;
    }
    args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  remove(g_image_path.c_str());
  return 0;
}
