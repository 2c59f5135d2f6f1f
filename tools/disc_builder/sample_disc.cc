#include "disc_builder/sample_disc.h"

#include "disc_builder/disc_builder.h"

namespace disc_builder {

int write_sample_disc(const std::string& folder) {
  Dictionary dictionary;
  dictionary.add_indexed_area(0x00, Bytes(kSector, 0));
  if (dictionary.write(folder + "/dictionary.img") != 0) return -1;
  DiscImage disc;
  disc.append_file("SAMPLE", dictionary.bytes());
  return disc.write(folder + "/disc.img");
}

}  // namespace disc_builder
