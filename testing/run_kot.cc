/*
 * Starts the kot binary in a child process joined by pipes, feeds and drains it in one poll loop,
 * and turns its end into a RunResult. The environment strings are built before the fork; the child
 * then rearranges its descriptors and hands them to execve. The other helpers turn files, command
 * output, digits and Shift-JIS text into strings for tests to compare. A file or command that
 * cannot be opened gives an empty string, a missing converter the unchanged text.
 */
#include "run_kot.h"

#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testing_support {

namespace {

// The monotonic clock keeps a deadline right when the system time is changed.
double now_seconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

}  // namespace

std::vector<std::string> kot_environment(const Environment& env) {
  std::vector<std::string> env_strings;
  // Variables outside this list are not inherited, and one that is unset here is left out, not
  // passed as empty.
  for (const char* name : {"PATH", "HOME", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LANG"}) {
    if (const char* value = getenv(name)) env_strings.push_back(std::string(name) + "=" + value);
  }
  // The C locale: kot speaks Shift-JIS, as the tests expect, unless a test sets a locale.
  // The catalogs of the build tree, for the tests that choose a language. The typed lines'
  // history stays in memory unless a test names a file: never the user's own.
  Environment full_env = {{"KOT_DRIVES", ""},
                          {"LC_ALL", "C"},
                          {"KOT_LOCALEDIR", KOT_LOCALE_BUILD_DIR},
                          {"XDG_CONFIG_HOME", kTestConfigHome},
                          {"KOT_HISTFILE", ""}};
  // The caller's entries go last: each setting below replaces an earlier one of the same name, so
  // they override the defaults.
  for (const auto& kv : env) full_env.push_back(kv);
  for (const auto& [name, value] : full_env) {
    for (size_t i = 0; i < env_strings.size(); ++i) {
      // The "=" keeps LANG from matching LANGUAGE=. Stepping i back makes the loop look at the
      // string that moved into the gap; at i = 0 it wraps and ++i returns it to 0.
      if (env_strings[i].rfind(name + "=", 0) == 0) env_strings.erase(env_strings.begin() + i--);
    }
    if (value != kUnset) env_strings.push_back(name + "=" + value);
  }
  return env_strings;
}

RunResult run_kot(const std::vector<std::string>& args, const std::string& stdin_text, const Environment& env,
                  const StandardDescriptors& descriptors) {
  RunResult result;
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return result;

  std::vector<std::string> env_strings = kot_environment(env);

  pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // Were kot to inherit in_pipe[1], it would hold its own standard input open and wait for an
    // end-of-file that cannot come.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
    if (!descriptors.output_file.empty()) {
      int out = open(descriptors.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0) _exit(127);
      dup2(out, 1);
      close(out);
    }
    // Done after the redirections, since an earlier closed number could be handed out again by
    // open or filled by dup2.
    if (descriptors.closed >= 0) close(descriptors.closed);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(KOT_BINARY));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(KOT_BINARY, argv.data(), envp.data());
    // _exit skips the exit handlers and stdio buffers copied from the test process; 127 is also
    // the shell's status for a command not found.
    _exit(127);
  }
  // A write end kept open here would hide the end-of-file of kot's output, and the loop would run
  // to its deadline.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // If kot ends without reading all its input, write then fails instead of killing the test
  // process.
  signal(SIGPIPE, SIG_IGN);

  size_t written = 0;
  int in_fd = in_pipe[1];
  if (stdin_text.empty()) {
    close(in_fd);
    in_fd = -1;
  } else {
    // A blocking write of a long text could stall while kot itself is stalled on a full output
    // pipe.
    fcntl(in_fd, F_SETFL, O_NONBLOCK);
  }
  int out_fd = out_pipe[0], err_fd = err_pipe[0];
  double deadline = now_seconds() + 20;
  bool timed_out = false;
  // The loop ends when both outputs reach end-of-file; input not yet taken does not prolong it.
  while (out_fd >= 0 || err_fd >= 0) {
    pollfd fds[3];
    int n = 0;
    if (out_fd >= 0) fds[n++] = {out_fd, POLLIN, 0};
    if (err_fd >= 0) fds[n++] = {err_fd, POLLIN, 0};
    if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
    // The 200 ms limit lets the deadline be checked even while kot is silent.
    int ready = poll(fds, n, 200);
    if (now_seconds() > deadline) {
      timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    if (ready <= 0) continue;
    for (int i = 0; i < n; ++i) {
      // A hang-up or error also sets revents, so a closed pipe reaches the read or write below and
      // is retired there.
      if (!fds[i].revents) continue;
      if (fds[i].fd == in_fd) {
        // A pipe may take part of the text: if 65536 of 100000 bytes go first, the next write
        // offers the remaining 34464.
        ssize_t w = write(in_fd, stdin_text.data() + written, stdin_text.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        if (w < 0 || written == stdin_text.size()) {
          close(in_fd);
          in_fd = -1;
        }
        continue;
      }
      char buffer[4096];
      ssize_t r = read(fds[i].fd, buffer, sizeof buffer);
      std::string& target = fds[i].fd == out_fd ? result.out : result.err;
      if (r > 0) {
        target.append(buffer, static_cast<size_t>(r));
      } else {
        close(fds[i].fd);
        (fds[i].fd == out_fd ? out_fd : err_fd) = -1;
      }
    }
  }
  // Closing the input before waitpid matters: a kot still reading would otherwise wait for
  // end-of-file while this process waits for kot.
  for (int fd : {in_fd, out_fd, err_fd}) {
    if (fd >= 0) close(fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Tested first, because the SIGKILL sent at the deadline would otherwise be reported as 128 + 9
  // = 137.
  if (timed_out)
    result.status = -1;
  else if (WIFEXITED(status))
    result.status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.status = 128 + WTERMSIG(status);
  return result;
}

std::string real_data_file(const std::string& name) {
  for (const char* up : {"/../shared/realdata/", "/../../shared/realdata/"}) {
    std::string path = std::string(KOT_SOURCE_DIR) + up + name;
    if (access(path.c_str(), R_OK) == 0) return path;
  }
  return "";
}

namespace {

std::string read_to_end(FILE* f) {
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  return out;
}

}  // namespace

std::string read_file(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return "";
  std::string out = read_to_end(f);
  fclose(f);
  return out;
}

// The command's exit status is dropped, so a failing command still returns what it printed.
std::string command_output(const std::string& command) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return "";
  std::string out = read_to_end(p);
  pclose(p);
  return out;
}

// Full-width 0 to 9 are EF BC 90 to EF BC 99 in UTF-8, so 42 gives EF BC 94 EF BC 92. A minus sign
// lands on EF BC 8D, its own full-width form.
std::string full_width_number(int n) {
  std::string out;
  for (char digit : std::to_string(n))
    out += std::string("\xef\xbc") + static_cast<char>(0x90 + (digit - '0'));
  return out;
}

namespace {

// Conversion ends at the first sequence iconv rejects, and the result is what was converted up to
// there.
std::string converted(const std::string& text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  std::string out(text.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  char* o = out.data();
  size_t out_left = out.size();
  iconv(cd, &in, &in_left, &o, &out_left);
  iconv_close(cd);
  // out_left counts the unused tail: a three-byte kana gets a 10-byte buffer, fills 2 as Shift-JIS
  // and leaves 8 to cut.
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

std::string sjis(const std::string& utf8) { return converted(utf8, "CP932", "UTF-8"); }

std::string utf8(const std::string& sjis) { return converted(sjis, "UTF-8", "CP932"); }

}  // namespace testing_support
