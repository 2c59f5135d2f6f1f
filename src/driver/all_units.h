// Every unit's process-wide record at once, for tests, benchmarks and fuzz targets. A unit that
// gets a record of its own adds its reset here, so that no fixture needs a list of its own.
#pragma once

// Puts every unit's record back to its start values: closes the image, the drives and the log
// file the units hold open, frees what they allocated and leaves the terminal as it was found.
// The sector cache is not set up again (init_sector_cache does that).
void reset_all_units();
