// The standard descriptors 0-2 as kot finds them at start-up. One that is closed would be taken by
// the next file kot opens (an image read as typed lines, a log written as the output), so each is
// opened on /dev/null before anything else is opened.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. The closed ones as bits (bit
// n: descriptor n), 0 when all three were open.
int open_closed_standard_descriptors();
