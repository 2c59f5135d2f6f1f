// The log and standard output, looked at after each piece of work (a search line, a command, the
// end of the run): a write that failed there (a full disk, a closed pipe, a size limit) is
// reported once and makes the run end as a failure, instead of losing text without a word.
#pragma once

// Flushes standard output (not with --json, whose objects have their own check) and the log.
// The first time a write to one of them failed: "kot: can't write NAME: reason\n" on stderr, NAME
// the log's name or "standard output"; a failed log is closed (settings.log none).
void check_output_streams();

// Whether a write to the log or to standard output failed in this run.
bool output_write_failed();

// Test support: no failure seen.
void reset_output_check_state();
