#include "driver/output_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/settings.h"
#include "platform/message_catalog.h"
#include "platform/utf8_stream.h"

namespace {

struct OutputCheckState {
  bool failed = false;
  bool output_reported = false;  // standard output is reported once; it cannot be closed
};

constinit OutputCheckState state{};

// Flushes stream. 0, or the reason its writes failed: as the stream kept it, or as the flush
// failed now.
int flush_failure(FILE* stream) {
  errno = 0;
  bool failed = fflush(stream) != 0 || ferror(stream);
  int error = errno;
  if (!failed) return 0;
  if (int kept = stream_write_error(stream)) return kept;
  return error != 0 ? error : EIO;
}

}  // namespace

void check_output_streams() {
  if (settings.log) {
    if (int error = flush_failure(settings.log)) {
      fprintf(stderr, _("kot: can't write %s: %s\n"), settings.log_name, strerror(error));
      fclose(settings.log);
      settings.log = nullptr;
      state.failed = true;
    }
  }
  if (settings.json || state.output_reported) return;
  if (int error = flush_failure(stdout)) {
    fprintf(stderr, _("kot: can't write standard output: %s\n"), strerror(error));
    state.output_reported = true;
    state.failed = true;
  }
}

bool output_write_failed() { return state.failed; }

void reset_output_check_state() { state = OutputCheckState(); }
