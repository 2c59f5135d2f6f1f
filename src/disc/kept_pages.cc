#include "disc/kept_pages.h"

#include <cstring>

#include "disc/sector_source.h"

namespace {

// Open addressing over twice as many buckets as pages keeps every probe sequence short.
constexpr int kBuckets = 2 * kKeptPages;
constexpr uint16_t kEmptyBucket = 0xFFFF;

struct KeptPages {
  int16_t source_id[kKeptPages];
  uint32_t sector[kKeptPages];
  uint16_t bucket[kBuckets];  // page slot, or kEmptyBucket
  int used = 0;
  bool ready = false;
};

constinit KeptPages store{};
// Outside the record: left untouched until used, so only pages really kept take memory.
constinit uint8_t pages[kKeptPages][kSectorSize];

void clear_store() {
  memset(store.bucket, 0xFF, sizeof store.bucket);
  store.used = 0;
  store.ready = true;
}

int first_bucket(int16_t id, uint32_t sector) {
  uint32_t h = (sector ^ (static_cast<uint32_t>(static_cast<uint16_t>(id)) << 20)) * 2654435761u;
  return static_cast<int>(h >> 23);  // top 9 bits: 0 .. kBuckets - 1
}

static_assert(kBuckets == 512, "first_bucket takes 9 bits");

}  // namespace

const uint8_t* find_kept_page(int16_t id, uint32_t sector) {
  if (!store.ready || id < 0) return nullptr;
  for (int b = first_bucket(id, sector);; b = (b + 1) % kBuckets) {
    uint16_t slot = store.bucket[b];
    if (slot == kEmptyBucket) return nullptr;
    if (store.sector[slot] == sector && store.source_id[slot] == id) return pages[slot];
  }
}

void keep_page(int16_t id, uint32_t sector, const uint8_t* page) {
  if (id < 0) return;
  if (!store.ready || store.used == kKeptPages) clear_store();
  int b = first_bucket(id, sector);
  while (store.bucket[b] != kEmptyBucket) {
    uint16_t slot = store.bucket[b];
    if (store.sector[slot] == sector && store.source_id[slot] == id) return;
    b = (b + 1) % kBuckets;
  }
  int slot = store.used++;
  store.source_id[slot] = id;
  store.sector[slot] = sector;
  memcpy(pages[slot], page, kSectorSize);
  store.bucket[b] = static_cast<uint16_t>(slot);
}

void reset_kept_pages() { store.ready = false; }
