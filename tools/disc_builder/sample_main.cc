// Writes the bundled sample disc into the folder given: disc.img (a disc with a catalog) and
// dictionary.img (the same dictionary as a raw image file).
#include <cstdio>
#include <string>

#include "disc_builder/sample_disc.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  return disc_builder::write_sample_disc(argv[1]) == 0 ? 0 : 1;
}
