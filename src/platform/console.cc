#include "platform/console.h"

#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/file_io.h"
#include "platform/signals.h"
#include "platform/sjis_utf8.h"
#include "platform/terminal_control.h"
#include "platform/terminal_mode.h"
#include "platform/utf8_stream.h"

namespace {

constexpr int kKeyQueueCapacity = kTypedCharacterRoom + 2;
constexpr int kInterruptStatus = 130;  // as a shell reports a program ended by Ctrl-C
constexpr int kCtrlZ = 0x1A;

struct ConsoleState {
  KeySource key_source = nullptr;
  ConsoleSink console_sink = nullptr;
  int pending_scan = -1;                  // the scan code read_key owes after returning 0
  int key_queue[kKeyQueueCapacity] = {};  // decoded key bytes waiting (a trail byte)
  int key_queue_count = 0;
  int unread_byte = -1;                         // a raw byte read ahead, to be read again
  SjisToUtf8 console_converter;                 // put_console_byte with utf8
  char line_pending[kTypedCharacterRoom] = {};  // a converted character that did not fit the last line read
  int line_pending_count = 0;
  bool keys_ended = false;             // the keyboard's input has ended; keys read as ESC from now on
  bool utf8 = false;                   // the terminal speaks UTF-8 (init_console)
  int text_fd = 1;                     // where the program's text goes (init_console)
  const char* input_prompt = nullptr;  // set_input_prompt, for the next line read only
};

constinit ConsoleState console{};
char stdout_buffer[512];  // lives for the whole run, whatever stream is stdout

// Ctrl-C wherever a key is read: the terminal is restored by the exit hook.
[[noreturn]] void interrupt_program() {
  write_text_at_end();
  fflush(stdout);
  restore_terminal();
  exit(kInterruptStatus);
}

// Ctrl-C during a plain line read: the terminal has echoed ^C; the line ends after it so that
// the shell's prompt does not follow on the same row.
void end_if_interrupted() {
  if (!interrupt_pending()) return;
  fputs("\n", stdout);
  interrupt_program();
}

// Waits for the keyboard terminal to have a byte. The wait for a key is the safe point for the
// signals: they are acted on first, and one that comes during the wait breaks it (the signals
// stay blocked between the look at the flags and the wait, so none slips in between). Returns
// what poll does, or kScreenChange when the screen is to be drawn again.
int wait_for_key_byte(pollfd* wait_for) {
  for (;;) {
    sigset_t mask;
    block_handled_signals(&mask);
    if (signal_pending()) {
      unblock_handled_signals(&mask);
      act_on_signals();
      if (take_screen_change()) return kScreenChange;
      continue;
    }
    int ready = ppoll(wait_for, 1, nullptr, &mask);
    unblock_handled_signals(&mask);
    if (ready < 0 && errno == EINTR) {
      end_if_interrupted();  // Ctrl-C while a line is typed in cooked mode
      continue;
    }
    return ready;
  }
}

// One raw byte from the keyboard terminal, in raw mode. A continue after a stop interrupts the
// wait, and raw mode is entered again here, outside the handler.
int terminal_byte(int timeout_ms) {
  if (console.unread_byte >= 0) {
    int b = console.unread_byte;
    console.unread_byte = -1;
    return b;
  }
  for (;;) {
    enter_raw_mode();
    pollfd wait_for = {terminal_fd(), POLLIN, 0};
    // The rest of a sequence is waited for briefly; a signal then waits for the next key.
    int ready = timeout_ms < 0 ? wait_for_key_byte(&wait_for) : poll(&wait_for, 1, timeout_ms);
    if (ready == kScreenChange) return kScreenChange;
    if (ready < 0 && errno == EINTR) return kNoByte;
    if (ready == 0) return kNoByte;
    if (ready < 0) return kEndOfInput;
    unsigned char b;
    ssize_t n = read(terminal_fd(), &b, 1);
    if (n == 1) return b;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return kEndOfInput;
  }
}

// One byte of a standard input that is not a terminal: as it comes, no waiting limit.
int piped_byte(int) {
  if (console.unread_byte >= 0) {
    int b = console.unread_byte;
    console.unread_byte = -1;
    return b;
  }
  for (;;) {
    end_if_interrupted();
    act_on_signals();
    wait_for_standard_input();
    int c = getc(stdin);
    if (c != EOF) return c;
    if (ferror(stdin) && errno == EINTR) {
      end_if_interrupted();
      act_on_signals();
      take_screen_change();  // a line read in cooked mode has nothing to draw again
      clearerr(stdin);
      continue;
    }
    return kEndOfInput;
  }
}

void unread_raw_byte(int b) { console.unread_byte = b; }

// The Shift-JIS of a typed UTF-8 character that began with lead, in sjis; returns its length (1
// or 2). The rest of the character comes from read_byte (waiting wait_ms for each byte); a byte
// that is no continuation goes to push_back, to be read again. A sequence that is broken or cut
// short gives the geta mark; a character that Shift-JIS lacks is carried (sjis_utf8.h), so that
// the map command can keep it.
int typed_sjis(int lead, RawByteReader read_byte, int wait_ms, void (*push_back)(int), char* sjis) {
  unsigned char bytes[4] = {static_cast<unsigned char>(lead)};
  int length = utf8_sequence_length(bytes[0]);
  int have = 1;
  while (have < length) {
    int b = read_byte(wait_ms);
    if (b < 0) break;
    if ((b & 0xC0) != 0x80) {
      push_back(b);
      break;
    }
    bytes[have++] = static_cast<unsigned char>(b);
  }
  uint32_t code = 0xFFFFFFFFu;
  if (length > 0 && have == length) utf8_decode(bytes, static_cast<size_t>(have), code);
  return typed_character_text(code, sjis);
}

// A typed character at a key read: its first Shift-JIS byte returned, the second queued.
int typed_character(int lead, RawByteReader read_byte) {
  char sjis[kTypedCharacterRoom];
  int n = typed_sjis(lead, read_byte, kEscapeWaitMs, unread_raw_byte, sjis);
  for (int i = 1; i < n; ++i)
    console.key_queue[console.key_queue_count++] = static_cast<unsigned char>(sjis[i]);
  return static_cast<unsigned char>(sjis[0]);
}

// The next key event: 0..255, or kExtendedKey + scan code.
int next_key_event() {
  if (console.key_queue_count > 0) {
    int key = console.key_queue[0];
    --console.key_queue_count;
    memmove(console.key_queue, console.key_queue + 1, sizeof(int) * console.key_queue_count);
    return key;
  }
  if (!keyboard_is_terminal()) {
    int b = piped_byte(-1);
    if (b == kEndOfInput) {
      console.keys_ended = true;
      return 0x1B;
    }
    if (b >= 0x80 && console.utf8) return typed_character(b, piped_byte);
    return b;
  }
  for (;;) {
    int b = terminal_byte(-1);
    if (b == kEndOfInput) {
      console.keys_ended = true;
      return 0x1B;
    }
    if (b == kScreenChange) return kExtendedKey + kScanScreenChange;
    if (b == 0x03) interrupt_program();
    if (b == kCtrlZ) {
      stop_now();  // raw mode reads the key itself; the next wait reports the screen to draw
      continue;
    }
    if (b == 0x7F) return 0x08;
    if (b == 0x1B) {
      int unread = -1;
      int key = decode_escape_sequence(terminal_byte, &unread);
      if (unread >= 0) console.unread_byte = unread;
      if (key < 0) continue;  // a sequence of a key the system has no use for
      return key;
    }
    if (b >= 0x80 && console.utf8) return typed_character(b, terminal_byte);
    return b;
  }
}

int source_key() {
  int key = console.key_source();
  return key < 0 ? 0x1B : key;
}

// A line read from a UTF-8 input, converted character by character into buffer.
char* read_converted_line(char* buffer, int size) {
  int room = size - 1;
  int n = 0;
  bool got_any = false;
  while (n < room) {
    if (console.line_pending_count > 0) {
      if (n + console.line_pending_count > room) break;
      memcpy(buffer + n, console.line_pending, static_cast<size_t>(console.line_pending_count));
      n += console.line_pending_count;
      console.line_pending_count = 0;
      got_any = true;
      continue;
    }
    int c = piped_byte(-1);
    if (c == kEndOfInput) break;
    got_any = true;
    if (c < 0x80) {
      buffer[n++] = static_cast<char>(c);
      if (c == '\n') break;
      continue;
    }
    // The rest of the character through the same reader and push-back as its first byte and
    // the keys, with their end-of-input and Ctrl-C checks.
    char sjis[kTypedCharacterRoom];
    int k = typed_sjis(c, piped_byte, -1, unread_raw_byte, sjis);
    if (n + k > room) {
      memcpy(console.line_pending, sjis, static_cast<size_t>(k));
      console.line_pending_count = k;
      break;
    }
    memcpy(buffer + n, sjis, static_cast<size_t>(k));
    n += k;
  }
  if (!got_any) return nullptr;
  buffer[n] = '\0';
  return buffer;
}

}  // namespace

bool is_terminal(int handle) { return isatty(handle) == 1; }

bool key_input_ended() { return console.keys_ended; }

int read_key() {
  if (console.pending_scan >= 0) {
    int scan = console.pending_scan;
    console.pending_scan = -1;
    return scan;
  }
  if (console.key_source) {
    int key = source_key();
    if (key == 0) console.pending_scan = source_key();
    return key;
  }
  int event = next_key_event();
  // Only the full-screen view has a use for back-tab; the line editor never saw it.
  while (event == kExtendedKey + kScanBackTab) event = next_key_event();
  if (event >= kExtendedKey) {
    console.pending_scan = event - kExtendedKey;
    return 0;
  }
  return event;
}

int read_display_key() {
  if (console.pending_scan >= 0) {
    int scan = console.pending_scan;
    console.pending_scan = -1;
    return kExtendedKey + scan;
  }
  if (console.key_source) {
    int key = source_key();
    return key == 0 ? kExtendedKey + source_key() : key;
  }
  return next_key_event();
}

void end_key_input() { restore_terminal(); }

void put_console_byte(int byte) {
  if (console.console_sink) {
    console.console_sink(byte);
    return;
  }
  fflush(stdout);
  unsigned char b = static_cast<unsigned char>(byte);
  if (!console.utf8) {
    write_all(console.text_fd, &b, 1);
    return;
  }
  char out[sjis_to_utf8_room(1)];
  size_t n = sjis_to_utf8(console.console_converter, &b, 1, out);
  write_all(console.text_fd, out, n);
}

namespace {

char* read_plain_line(char* buffer, int size) {
  if (console.utf8) return read_converted_line(buffer, size);
  if (console.unread_byte >= 0) {
    ungetc(console.unread_byte, stdin);
    console.unread_byte = -1;
  }
  for (;;) {
    if (!is_terminal(0)) wait_for_standard_input();  // a terminal's wait came before
    char* line = fgets(buffer, size, stdin);
    if (line || !ferror(stdin) || errno != EINTR) return line;
    end_if_interrupted();
    act_on_signals();
    take_screen_change();  // a line read in cooked mode has nothing to draw again
    clearerr(stdin);
  }
}

}  // namespace

bool standard_input_buffered() {
#ifdef __GLIBC__
  return stdin->_IO_read_ptr < stdin->_IO_read_end;
#else
  return false;
#endif
}

int wait_for_keyboard() {
  pollfd wait_for = {terminal_fd(), POLLIN, 0};
  int ready = wait_for_key_byte(&wait_for);
  if (ready == kScreenChange) return kScreenChange;
  return ready > 0 && (wait_for.revents & POLLIN) ? 0 : kEndOfInput;
}

void wait_for_standard_input() {
  if (standard_input_buffered()) return;
  pollfd wait_for = {0, POLLIN, 0};
  while (wait_for_key_byte(&wait_for) == kScreenChange) {
  }
}

char* read_input_line(char* buffer, int size) {
  if (size <= 0) return nullptr;
  if (is_terminal(0)) enter_cooked_mode();
  // Ctrl-C while the line is typed ends the run like Ctrl-C at a key read: through exit, so that
  // what the log and the output hold is written.
  begin_interruptible_read();
  // The wait for the line is the safe point for the signals, as the wait for a key is; the read
  // that follows does not block. (Standard input from a terminal is unbuffered, so nothing of a
  // line can wait in its buffer unseen.)
  if (is_terminal(0) && console.unread_byte < 0 && console.line_pending_count == 0) {
    pollfd wait_for = {0, POLLIN, 0};
    take_stop_ended();  // a stop before this line has nothing to do with its prompt
    while (wait_for_key_byte(&wait_for) == kScreenChange) {
      if (take_stop_ended() && console.input_prompt) {
        write_terminal_control(TerminalControl::erase_row);
        fputs(console.input_prompt, stdout);
        fflush(stdout);
      }
    }
  }
  console.input_prompt = nullptr;
  char* line = read_plain_line(buffer, size);
  end_interruptible_read();
  return line;
}

void set_input_prompt(const char* prompt) { console.input_prompt = prompt; }

void drop_rest_if_cut(const char* line, int size) {
  size_t length = strlen(line);
  if (length + 2 < static_cast<size_t>(size) || (length > 0 && line[length - 1] == '\n')) return;
  char rest[256];
  while (read_input_line(rest, sizeof rest)) {
    size_t n = strlen(rest);
    if (n > 0 && rest[n - 1] == '\n') break;
  }
}

FILE* open_log_stream(const char* path, const char* mode) {
  FILE* file = fopen(path, mode);
  if (!file) return nullptr;
  FILE* checked = open_output_file_stream(file, console.utf8);
  return checked ? checked : file;
}

void init_console(bool utf8, int text_fd) {
  console.utf8 = utf8;
  console.text_fd = text_fd;
  fflush(stdout);
  // The text goes through a stream that keeps the reason a write failed, converted on a UTF-8
  // terminal.
  if (FILE* out = open_output_descriptor_stream(text_fd, utf8)) stdout = out;
  if (utf8) {
    if (FILE* err = open_output_descriptor_stream(2, true)) {
      setvbuf(err, nullptr, _IONBF, 0);
      stderr = err;
    }
  }
  if (text_fd == 1) {
    setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer);
  } else {
    // The text shares standard error with the messages: by lines, so that the two keep their
    // order.
    setvbuf(stdout, nullptr, _IOLBF, 0);
  }
  if (is_terminal(0)) setvbuf(stdin, nullptr, _IONBF, 0);  // see read_input_line
  install_signal_handlers();
}

bool window_size(int* cols, int* rows) {
  winsize size = {};
  if (ioctl(1, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
  *cols = size.ws_col;
  *rows = size.ws_row;
  return true;
}

size_t typed_text_to_sjis(const char* in, size_t n, char* out, size_t room) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(in);
  size_t written = 0;
  for (size_t i = 0; i < n;) {
    uint32_t code;
    int taken = utf8_decode(s + i, n - i, code);
    char text[kTypedCharacterRoom];
    int length = typed_character_text(code, text);
    if (written + static_cast<size_t>(length) > room) break;
    memcpy(out + written, text, static_cast<size_t>(length));
    written += static_cast<size_t>(length);
    i += static_cast<size_t>(taken);
  }
  return written;
}

char* utf8_to_sjis_copy(const char* text) {
  size_t n = strlen(text);
  // A stray byte grows into the two bytes of the geta mark, so twice the length always fits.
  char* copy = static_cast<char*>(malloc(2 * n + 1));
  if (!copy) return nullptr;
  size_t length = utf8_to_sjis(text, n, copy, 2 * n, nullptr);
  copy[length] = '\0';
  return copy;
}

const char* typed_name_to_file_name(const char* name, char* buffer, size_t room) {
  if (!console.utf8) return name;
  size_t n = strlen(name);
  if (room == 0 || sjis_to_utf8_room(n) >= room) return "";
  SjisToUtf8 converter;
  size_t length = sjis_to_utf8(converter, reinterpret_cast<const unsigned char*>(name), n, buffer);
  length += sjis_to_utf8_finish(converter, buffer + length);
  buffer[length] = '\0';
  return buffer;
}

const char* outside_text_to_shown(const char* name, char* buffer, size_t room) {
  if (!console.utf8) return name;
  if (room == 0) return "";
  size_t length = utf8_to_sjis(name, strlen(name), buffer, room - 1, nullptr);
  buffer[length] = '\0';
  return buffer;
}

void set_key_source(KeySource source) { console.key_source = source; }
void set_console_sink(ConsoleSink sink) { console.console_sink = sink; }
void set_console_utf8(bool utf8) { console.utf8 = utf8; }

void reset_console_state() {
  console = ConsoleState();
  reset_terminal_mode_state();
}
