// The bundled sample disc that `make run` starts kot on.
#pragma once

#include <string>

namespace disc_builder {

// Writes FOLDER/disc.img (two dictionaries and a catalog), FOLDER/dictionary.img (the first of
// them as an image file) and FOLDER/gaiji.map (a text for its one gaiji). 0 or -1.
int write_sample_disc(const std::string& folder);

}  // namespace disc_builder
