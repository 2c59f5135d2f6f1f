// The bundled sample disc that `make run` starts kot on.
#pragma once

#include <string>

namespace disc_builder {

// Writes FOLDER/disc.img and FOLDER/dictionary.img. 0 or -1.
int write_sample_disc(const std::string& folder);

}  // namespace disc_builder
