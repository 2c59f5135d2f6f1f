/*
 * Appends finished references to one fixed array and drops those past its capacity; a reset just
 * zeroes the count, which puts the old entries out of reach of kept_reference().
 */
#include "text/reference_record.h"

namespace {

struct ReferenceRecord {
  TextReference kept[kKeptReferenceCapacity];
  int count = 0;
};

constinit ReferenceRecord record{};

}  // namespace

void reset_reference_record() { record.count = 0; }

void keep_reference(const TextReference& reference) {
  if (record.count >= kKeptReferenceCapacity) return;
  record.kept[record.count++] = reference;
}

int kept_reference_count() { return record.count; }

const TextReference& kept_reference(int k) {
  static const TextReference empty;
  if (k < 0 || k >= record.count) return empty;
  return record.kept[k];
}
