// Runs the real kot binary in a terminal for end-to-end tests of what a user sees: a detached tmux
// session of its own server (80 x 24 unless asked otherwise, no status line), keys sent as a user
// types them, and the screen read back as text, with or without its attributes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "run_kot.h"
#include "temp_dir.h"

namespace testing_support {

// A captured screen cut into its rows, padded with empty rows to height.
std::vector<std::string> screen_rows(const std::string& screen, int height = 24);

class TmuxSession {
 public:
  TmuxSession() = default;
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;
  ~TmuxSession();

  // Starts kot with args (not counting argument 0) in a new session of width x height. The
  // environment is kot_environment (LC_ALL=C among it: kot speaks Shift-JIS unless -u) with LANG a
  // UTF-8 locale and TERM of tmux, then env on top. Returns false when tmux could not start it.
  bool start(const std::vector<std::string>& args, const Environment& env = {}, int width = 80,
             int height = 24);

  // The same in an interactive shell with job control (bash, prompt "$ "), where the command line
  // of kot is typed, so that Ctrl-Z stops kot and "fg" brings it back.
  bool start_in_shell(const std::vector<std::string>& args, const Environment& env = {}, int width = 80,
                      int height = 24);

  // In the shell of start_in_shell: brings a stopped kot back with fg (wait_for_exit then waits
  // for its end).
  void resume();

  // Changes the window's size, as a user dragging the terminal's edge (kot gets SIGWINCH).
  void resize(int width, int height);

  // Sends signal_number to the kot this session started; false when it cannot be found.
  bool signal_kot(int signal_number);

  // Sends keys by their tmux names, one after another: "Enter", "Escape", "Up", "PageDown",
  // "C-c", "Space", or a single character.
  void send_keys(const std::vector<std::string>& keys);
  // Sends keys by their tmux names in one go, the way a terminal passes keys typed quickly (an
  // escape and the key after it arrive together).
  void send_keys_at_once(const std::vector<std::string>& keys);
  // Types text literally (UTF-8 characters included).
  void type(const std::string& text);

  // The visible screen, one line per row with trailing blanks cut; with escapes, the attributes
  // (reverse video, colours) as escape sequences.
  std::string capture(bool with_escapes = false);

  // The one polling loop of the terminal tests: checks done (which reads the screen itself)
  // every 50 ms until it holds; false when it still does not after timeout_seconds.
  bool wait_until(const std::function<bool()>& done, double timeout_seconds = 10);
  // Waits until the screen (with its attributes as escapes when asked) holds text; false after
  // timeout_seconds.
  bool wait_for_text(const std::string& text, double timeout_seconds = 10, bool with_escapes = false);
  // Waits until screen row r (from 0) reads text exactly, up to 10 s; returns the rows either way.
  std::vector<std::string> wait_for_row(int r, const std::string& text);

  // Waits until the screen no longer changes for settle_seconds (the program waits for a key);
  // returns the screen.
  std::string wait_for_quiet(double settle_seconds = 0.3, double timeout_seconds = 10);

  // The cursor's column and row on the screen, both counted from 0; false when tmux cannot tell.
  bool cursor(int* column, int* row);

  // Waits for kot to end and returns its exit status (128 + the signal when a signal ended it);
  // -1 when it is still running after timeout_seconds.
  int wait_for_exit(double timeout_seconds = 10);

  // Ends the session and its server (also done on destruction).
  void kill();

 private:
  // The process of the pane (the shell around kot); 0 when tmux cannot tell.
  int pane_process();
  std::string status_command() const;
  bool start_pane(const std::vector<std::string>& args, const Environment& env, int width, int height,
                  bool in_shell);

  std::string socket_;
  std::optional<TempDir> folder_;  // the tmux configuration and kot's exit status, per start
  std::string status_file_;
  bool running_ = false;
};

}  // namespace testing_support
