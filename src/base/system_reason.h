// The system's reason for a failed call, on a line of its own after the message that names the
// object.
#pragma once

// Writes "kot: <the C library's text for error_number>\n" to stderr; nothing when it is 0.
void report_system_reason(int error_number);
