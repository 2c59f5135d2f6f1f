// Runs the real kot binary for end-to-end tests: arguments, standard input, environment in;
// standard output, standard error and exit status out, byte for byte.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct RunResult {
  int status = -1;  // exit status, or 128 + signal, or -1 when it could not run or timed out
  std::string out;
  std::string err;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// A value in env that removes the variable instead of setting it (no real value holds a NUL).
const std::string kUnset(1, '\0');

// The configuration folder of every test run (XDG_CONFIG_HOME), which does not exist: the
// user's own kot.conf never takes part.
constexpr char kTestConfigHome[] = "/nonexistent/kot-test-config";

// The environment kot runs with in tests, as NAME=VALUE strings: PATH, HOME, LANG and the
// sanitizer options of this process, KOT_DRIVES empty (no drive), LC_ALL=C (Shift-JIS unless -u),
// KOT_LOCALEDIR the build tree's catalogs, XDG_CONFIG_HOME=kTestConfigHome, KOT_HISTFILE empty
// (no history file) and no ZAVIZE, then env on top (an empty LC_ALL lets LANG decide; kUnset
// removes a variable).
std::vector<std::string> kot_environment(const Environment& env = {});

// How the standard descriptors of a run differ from the pipes run_kot reads.
struct StandardDescriptors {
  int closed = -1;          // this one of 0, 1 and 2 is closed when kot starts
  std::string output_file;  // standard output goes to this file (its out stays empty)
};

// Runs kot with args (not counting argument 0) in kot_environment(env). Killed after 20 s.
RunResult run_kot(const std::vector<std::string>& args, const std::string& stdin_text = "",
                  const Environment& env = {}, const StandardDescriptors& descriptors = {});

std::string read_file(const std::string& path);

// What command, run by the shell, writes to its standard output; empty when it cannot be started.
std::string command_output(const std::string& command);

// The path of a file of the real dictionary made by another tool (honmon, gai16h, edict.txt),
// kept in shared/realdata beside the repository or beside the folder of its worktrees; empty
// when it is not there, and the test that wants it skips.
std::string real_data_file(const std::string& name);

// Shift-JIS bytes of the Japanese UTF-8 text, for comparing with kot's output (via iconv).
std::string sjis(const std::string& utf8);
// The UTF-8 text of Shift-JIS bytes, for showing what the program holds.
std::string utf8(const std::string& sjis);

// The UTF-8 full-width form of the digits of n, as the disc builder's text writer stores ASCII.
std::string full_width_number(int n);

}  // namespace testing_support
