#include "tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace testing_support {

namespace {

double now_seconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

void pause_seconds(double seconds) {
  timespec ts;
  ts.tv_sec = static_cast<time_t>(seconds);
  ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
  nanosleep(&ts, nullptr);
}

struct TmuxResult {
  int status = -1;
  std::string out;
};

// Runs tmux with args and returns its exit status and standard output.
TmuxResult run_tmux(const std::vector<std::string>& args) {
  TmuxResult result;
  int out_pipe[2];
  if (pipe(out_pipe) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out_pipe[1], 1);
    close(out_pipe[0]);
    close(out_pipe[1]);
    int null_fd = open("/dev/null", 0);
    if (null_fd >= 0) dup2(null_fd, 0);
    std::vector<char*> argv;
    static char tmux_name[] = "tmux";
    argv.push_back(tmux_name);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp("tmux", argv.data());
    _exit(127);
  }
  close(out_pipe[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(out_pipe[0], buffer, sizeof buffer)) > 0)
    result.out.append(buffer, static_cast<size_t>(n));
  close(out_pipe[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

std::string shell_quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

// Every line of a capture with its trailing blanks removed, and no blank lines at the end.
std::string trim_screen(const std::string& screen) {
  std::string out;
  size_t start = 0;
  while (start < screen.size()) {
    size_t end = screen.find('\n', start);
    if (end == std::string::npos) end = screen.size();
    std::string line = screen.substr(start, end - start);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
    start = end + 1;
  }
  while (out.size() >= 2 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
  return out;
}

// The processes that pid started, as the kernel lists them.
std::vector<int> child_processes(int pid) {
  std::vector<int> children;
  if (pid <= 0) return children;
  std::string path = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
  FILE* f = fopen(path.c_str(), "r");
  if (!f) return children;
  int child = 0;
  while (fscanf(f, "%d", &child) == 1)
    if (child > 0) children.push_back(child);
  fclose(f);
  return children;
}

int session_counter = 0;

}  // namespace

TmuxSession::~TmuxSession() { kill(); }

bool TmuxSession::start(const std::vector<std::string>& args, const Environment& env, int width, int height) {
  return start_pane(args, env, width, height, false);
}

bool TmuxSession::start_in_shell(const std::vector<std::string>& args, const Environment& env, int width,
                                 int height) {
  return start_pane(args, env, width, height, true);
}

bool TmuxSession::start_pane(const std::vector<std::string>& args, const Environment& env, int width,
                             int height, bool in_shell) {
  kill();
  socket_ = "kot-test-" + std::to_string(getpid()) + "-" + std::to_string(++session_counter);
  folder_.emplace();
  std::string config_path = folder_->path() + "/tmux.conf";
  FILE* config = fopen(config_path.c_str(), "w");
  if (!config) return false;
  // The pane stays after kot ends so that its last screen and exit status can be read.
  fputs("set -g remain-on-exit on\nset -g status off\nset -g history-limit 0\n", config);
  fclose(config);

  Environment terminal_env = {{"LANG", "C.UTF-8"}, {"TERM", "tmux-256color"}};
  terminal_env.insert(terminal_env.end(), env.begin(), env.end());

  // The shell around kot writes its exit status to a file: tmux's own record of a dead pane's
  // status can come late or not at all.
  status_file_ = folder_->path() + "/status";
  std::string command = "env -i";
  for (const std::string& setting : kot_environment(terminal_env)) command += " " + shell_quote(setting);
  command += " " + shell_quote(KOT_BINARY);
  for (const auto& a : args) command += " " + shell_quote(a);
  command += "; " + status_command();

  std::string pane_command = command;
  if (in_shell) {
    // An interactive shell with job control of its own; kot is typed at its prompt.
    pane_command = "env -i";
    for (const std::string& setting : kot_environment(terminal_env))
      pane_command += " " + shell_quote(setting);
    pane_command += " PS1='$ ' bash --norc --noprofile -i";
  }
  TmuxResult result = run_tmux({"-u", "-L", socket_, "-f", config_path, "new-session", "-d", "-x",
                                std::to_string(width), "-y", std::to_string(height), pane_command});
  running_ = result.status == 0;
  if (running_ && in_shell) {
    if (!wait_for_text("$")) return false;
    type(command);
    send_keys({"Enter"});
  }
  return running_;
}

std::string TmuxSession::status_command() const {
  return "echo $? > " + shell_quote(status_file_ + ".part") + " && mv " +
         shell_quote(status_file_ + ".part") + " " + shell_quote(status_file_);
}

void TmuxSession::resume() {
  // The shell goes on to the status at the stop (128 + SIGTSTP) and may write it only after the
  // stop shows on the screen; it is awaited and removed, so that only kot's end writes it again.
  wait_until([&] { return access(status_file_.c_str(), F_OK) == 0; });
  unlink(status_file_.c_str());
  type("fg; " + status_command());
  send_keys({"Enter"});
}

void TmuxSession::resize(int width, int height) {
  run_tmux(
      {"-L", socket_, "resize-window", "-t", "0", "-x", std::to_string(width), "-y", std::to_string(height)});
}

bool TmuxSession::signal_kot(int signal_number) {
  // kot is the one child of the shell that runs it.
  std::vector<int> children = child_processes(pane_process());
  return !children.empty() && ::kill(children[0], signal_number) == 0;
}

void TmuxSession::send_keys(const std::vector<std::string>& keys) {
  for (const auto& key : keys) run_tmux({"-L", socket_, "send-keys", "-t", "0", key});
}

void TmuxSession::send_keys_at_once(const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"-L", socket_, "send-keys", "-t", "0"};
  args.insert(args.end(), keys.begin(), keys.end());
  run_tmux(args);
}

void TmuxSession::type(const std::string& text) {
  run_tmux({"-L", socket_, "send-keys", "-t", "0", "-l", text});
}

std::string TmuxSession::capture(bool with_escapes) {
  std::vector<std::string> args = {"-L", socket_, "capture-pane", "-p", "-t", "0"};
  if (with_escapes) args.push_back("-e");
  return trim_screen(run_tmux(args).out);
}

bool TmuxSession::wait_until(const std::function<bool()>& done, double timeout_seconds) {
  double deadline = now_seconds() + timeout_seconds;
  for (;;) {
    if (done()) return true;
    if (now_seconds() > deadline) return false;
    pause_seconds(0.05);
  }
}

bool TmuxSession::wait_for_text(const std::string& text, double timeout_seconds, bool with_escapes) {
  return wait_until([&] { return capture(with_escapes).find(text) != std::string::npos; }, timeout_seconds);
}

std::string TmuxSession::wait_for_quiet(double settle_seconds, double timeout_seconds) {
  double deadline = now_seconds() + timeout_seconds;
  std::string last = capture(true);
  double stable_since = now_seconds();
  while (now_seconds() < deadline) {
    pause_seconds(0.05);
    std::string now = capture(true);
    if (now != last) {
      last = now;
      stable_since = now_seconds();
    } else if (now_seconds() - stable_since >= settle_seconds) {
      break;
    }
  }
  return capture();
}

bool TmuxSession::cursor(int* column, int* row) {
  TmuxResult result =
      run_tmux({"-L", socket_, "display-message", "-p", "-t", "0", "#{cursor_x} #{cursor_y}"});
  return result.status == 0 && sscanf(result.out.c_str(), "%d %d", column, row) == 2;
}

int TmuxSession::wait_for_exit(double timeout_seconds) {
  int status = -1;
  wait_until(
      [&] {
        FILE* f = fopen(status_file_.c_str(), "r");
        if (!f) return false;
        if (fscanf(f, "%d", &status) != 1) status = -1;
        fclose(f);
        return true;
      },
      timeout_seconds);
  return status;
}

int TmuxSession::pane_process() {
  TmuxResult pane = run_tmux({"-L", socket_, "display-message", "-p", "-t", "0", "#{pane_pid}"});
  return pane.status == 0 ? atoi(pane.out.c_str()) : 0;
}

void TmuxSession::kill() {
  if (!running_) return;
  // Whatever still runs in the pane ends first, by SIGKILL: a kot left to the server's hang-up
  // can be caught at its exit by the sanitizers' leak check racing the SIGCONT that job control
  // sends an orphaned process group, and then spins on without a terminal long after the test.
  std::vector<int> pending = child_processes(pane_process());
  for (size_t i = 0; i < pending.size(); i++) {
    for (int grandchild : child_processes(pending[i])) pending.push_back(grandchild);
    ::kill(pending[i], SIGKILL);
  }
  run_tmux({"-L", socket_, "kill-server"});
  running_ = false;
}

std::vector<std::string> screen_rows(const std::string& screen, int height) {
  std::vector<std::string> rows;
  size_t start = 0;
  while (start < screen.size()) {
    size_t end = screen.find('\n', start);
    if (end == std::string::npos) end = screen.size();
    rows.push_back(screen.substr(start, end - start));
    start = end + 1;
  }
  if (rows.size() < static_cast<size_t>(height)) rows.resize(static_cast<size_t>(height));
  return rows;
}

std::vector<std::string> TmuxSession::wait_for_row(int r, const std::string& text) {
  std::vector<std::string> rows;
  wait_until([&] {
    rows = screen_rows(capture());
    return static_cast<size_t>(r) < rows.size() && rows[static_cast<size_t>(r)] == text;
  });
  return rows;
}

}  // namespace testing_support
