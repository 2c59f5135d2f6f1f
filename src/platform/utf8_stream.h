// Output streams that remember why a write failed (a full disk, a closed pipe), for the standard
// output and the log. For a UTF-8 terminal they also convert: the program writes Shift-JIS into
// them and the bytes reach their destination as UTF-8 (a lead byte written last waits for its
// trail byte); otherwise the bytes pass as they are.
#pragma once

#include <cstdio>

// A stream that writes to descriptor fd (converted when utf8); fclose leaves fd open. None when
// it cannot be made.
FILE* open_output_descriptor_stream(int fd, bool utf8);

// A stream that writes into target (converted when utf8), flushing it with each write; fclose
// closes target too. None when it cannot be made (target is then left open).
FILE* open_output_file_stream(FILE* target, bool utf8);

// The errno of the first write through stream (made by the functions above) that failed; 0 when
// none failed or the stream is no such stream.
int stream_write_error(FILE* stream);
