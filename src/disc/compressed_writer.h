// The writer of compressed images (-W): copies the selected dictionary sector by sector, one
// record per sector, and writes each group of 256 table entries once, after its records. The
// format is the one disc/compressed_image.h reads.
#pragma once

// Writes the compressed image of the selected dictionary to path: every sector of the
// dictionary (device source: disc_file.first .. disc_file.last; raw image: the whole file;
// compressed image: the sectors its table holds), leaving out the picture (ids 0xD0-0xDF) and
// colour (0xE0) areas of its index table when omit_picture_areas is set. The image is written to
// a temporary file beside path (beside the target of a symbolic link) that reaches the disk and is
// renamed over it, keeping an existing file's permissions; a device or a pipe is written into.
// Progress goes to the standard output. 0, or -1 when memory, the output file, a source read, a
// write or a seek fails, when path names a read-only file, and when path is the file being read,
// an image file or the disc image behind the drive (refused before anything is opened). On -1 the
// temporary file is gone, an existing file at path is as it was, and *error holds the system's
// reason (0 when a message of its own is out, as for a failed source read); the driver reports.
int write_compressed_image(bool omit_picture_areas, const char* path, int* error);
