/*
 * Turns an error number passed by the caller into strerror's text.
 */
#include "base/system_reason.h"

#include <cstdio>
#include <cstring>

void report_system_reason(int error_number) {
  if (error_number != 0) fprintf(stderr, "kot: %s\n", strerror(error_number));
}
