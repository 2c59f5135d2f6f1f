// Output streams for a UTF-8 terminal: the program writes Shift-JIS into them and the bytes reach
// their destination as UTF-8 (a lead byte written last waits for its trail byte).
#pragma once

#include <cstdio>

// A stream that writes the converted bytes to descriptor fd; fclose leaves fd open.
// None when it cannot be made.
FILE* open_utf8_descriptor_stream(int fd);

// A stream that writes the converted bytes into target; fclose closes target too.
// None when it cannot be made (target is then left open).
FILE* open_utf8_file_stream(FILE* target);
