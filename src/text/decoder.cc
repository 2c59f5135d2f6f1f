#include "text/decoder.h"

#include <cstdio>
#include <cstring>

#include "base/jis_conversion.h"
#include "base/settings.h"
#include "disc/disc_file.h"
#include "gaiji/gaiji_font.h"
#include "platform/message_catalog.h"
#include "platform/sjis_utf8.h"
#include "text/control_codes.h"

namespace {

constexpr int kNone = -1;
constexpr uint16_t kGaijiPlaceholder = 0x2132;  // JIS ＿
constexpr int kEmptyCandidateMark = 0x819E;     // ◇
constexpr int kPendingTextBytes = 256;

struct DecoderState {
  int separation = 0;
  bool half_width = false;
  int indent = 0;
  bool ended = false;
  // A byte failed to read: the stream is not asked again until the next open_text, so a damaged
  // or missing sector ends the text once instead of being retried sector after sector.
  bool stream_failed = false;
  bool read_failed = false;  // and it failed because the source could not read its sector
  int attributes = 0;        // bit 0 emphasis, bit 1 reference
  int pushed_byte = kNone;
  int pushed_code = kNone;
  // The gaiji replacement is copied: the text gaiji_text returns lives in a shared buffer.
  char pending_text[kPendingTextBytes] = {};
  int pending_position = kNone;  // next byte of pending_text, or none
  TextPosition last_target;
  bool gaiji_marks = false;
  bool gaiji_open = false;  // the replacement of a marked gaiji is being given out
  uint16_t gaiji_code = 0;
  MenuCandidate candidates[kCandidateCapacity];
  int candidate_count = 0;
  int open_candidate = kNone;
  TextReference references[kReferenceCapacity];
  int reference_count = 0;
  int open_reference = kNone;
};

constinit DecoderState state{};

constexpr int kEmphasisBit = 1;
constexpr int kReferenceBit = 2;

void reset_text_state() {
  TextPosition kept = state.last_target;
  bool marks = state.gaiji_marks;
  state = DecoderState();
  state.last_target = kept;
  state.gaiji_marks = marks;
}

int read_byte() {
  int b = kNone;
  if (state.pushed_byte != kNone) {
    b = state.pushed_byte;
    state.pushed_byte = kNone;
  } else if (!state.stream_failed) {
    b = next_stream_byte();
    if (b < 0) {
      state.stream_failed = true;
      state.read_failed = b == kReadFailed;
      return kNone;
    }
  } else {
    return kNone;
  }
  if (settings.debug) printf(_("DEBUG 0x%02x\n"), static_cast<unsigned>(b));
  return b;
}

uint16_t read_unit() {
  int high = read_byte();
  if (high < 0) return kEndUnit;
  int low = read_byte();
  if (low < 0) return kEndUnit;
  return static_cast<uint16_t>(high << 8 | low);
}

// Up to n bytes of two decimal digits each, high nibble first; nibbles above 9 count at their
// value, and clear *digits when it is given. Stops early at a byte that cannot be read.
uint32_t read_bcd(int n, bool* digits = nullptr) {
  uint32_t value = 0;
  for (int i = 0; i < n; ++i) {
    int b = read_byte();
    if (b < 0) break;
    if (digits && ((b >> 4) > 9 || (b & 0x0F) > 9)) *digits = false;
    value = value * 10 + static_cast<uint32_t>(b >> 4);
    value = value * 10 + static_cast<uint32_t>(b & 0x0F);
  }
  return value;
}

// The target of a reference or a menu candidate; one whose bytes are no decimal digits is no
// place at all, and the reference gets no target.
void read_position() {
  TextPosition position;
  bool digits = true;
  position.sector = read_bcd(4, &digits);
  position.offset = static_cast<uint16_t>(read_bcd(2, &digits));
  state.last_target = digits ? position : TextPosition{};
}

void discard_bytes(int n) {
  for (int i = 0; i < n; ++i) {
    if (read_byte() < 0) return;
  }
}

// Pairs of 0x1E and one value byte; the first other byte begins the next unit.
void skip_run() {
  int b = read_byte();
  while (b == kRunMark) {
    read_byte();
    b = read_byte();
  }
  if (b >= 0) state.pushed_byte = b;
}

// Codes whose action reads its own argument bytes; the others' are thrown away.
bool reads_own_arguments(ControlAction action) {
  return action == ControlAction::indent || action == ControlAction::heading ||
         action == ControlAction::reference_end || action == ControlAction::candidate_end;
}

// The next byte of a gaiji replacement as a code (a Shift-JIS pair as one code), or none when the
// replacement is used up.
int next_pending_code() {
  const unsigned char* text = reinterpret_cast<const unsigned char*>(state.pending_text);
  unsigned char b = text[state.pending_position];
  if (b == 0) {
    state.pending_position = kNone;
    return kNone;
  }
  ++state.pending_position;
  unsigned char after = text[state.pending_position];
  if (is_sjis_lead(b) && is_sjis_trail(after)) {
    ++state.pending_position;
    return b << 8 | after;
  }
  return b;
}

void start_pending_text(const char* text) {
  size_t length = strlen(text);
  if (length >= sizeof state.pending_text) length = sizeof state.pending_text - 1;
  memcpy(state.pending_text, text, length);
  state.pending_text[length] = '\0';
  state.pending_position = 0;
}

int character_code(uint16_t jis) {
  uint16_t code = jis_to_sjis_code(jis);
  if (state.half_width) code = to_half_width(code);
  return code;
}

// The placeholder or the mapped text becomes the pending text, to be given out between the marks.
int start_marked_gaiji(uint16_t code, const char* text) {
  char placeholder[3] = {};
  if (!text) {
    int c = character_code(kGaijiPlaceholder);
    if (c > 0xFF) {
      placeholder[0] = static_cast<char>(c >> 8);
      placeholder[1] = static_cast<char>(c & 0xFF);
    } else {
      placeholder[0] = static_cast<char>(c);
    }
    text = placeholder;
  }
  start_pending_text(text);
  state.gaiji_code = code;
  state.gaiji_open = true;
  return kCodeGaijiStart;
}

int end_text() {
  state.ended = true;
  return kNone;
}

}  // namespace

int open_text(TextPosition position) {
  reset_text_state();
  return open_byte_stream(position.sector, position.offset);
}

bool text_read_failed() { return state.read_failed; }

int next_text_code() {
  if (state.ended) return kNone;
  for (;;) {
    if (state.pushed_code != kNone) {
      int code = state.pushed_code;
      state.pushed_code = kNone;
      return code;
    }
    if (state.pending_position != kNone) {
      int code = next_pending_code();
      if (code != kNone) return code;
    }
    if (state.gaiji_open) {
      state.gaiji_open = false;
      return kCodeGaijiEnd;
    }
    uint16_t u = read_unit();
    if (u == kEndUnit) return end_text();
    if (u >= kFirstCharacter) {
      if (!settings.noseparate && state.separation == 3) return end_text();
      if (u >= kFirstGaiji) {
        if (state.half_width) u |= 0x0080;
        const char* text = gaiji_text(u);
        if (state.gaiji_marks) return start_marked_gaiji(u, text);
        if (text) {
          start_pending_text(text);
          continue;
        }
        u = kGaijiPlaceholder;
      }
      return character_code(u);
    }
    const ControlCode* rule = find_control_code(u);
    if (!rule) {
      printf(_("???????? Unkown Code 0x%04x ????????\n"), static_cast<unsigned>(u));
      return '?';
    }
    if (!reads_own_arguments(rule->action)) discard_bytes(rule->argument_bytes);
    switch (rule->action) {
      case ControlAction::end: return end_text();
      case ControlAction::ignore: break;
      case ControlAction::half_width_on: state.half_width = true; break;
      case ControlAction::half_width_off: state.half_width = false; break;
      case ControlAction::indent: {
        uint32_t n = read_bcd(2);
        state.indent = n > 1 ? static_cast<int>(2 * (n - 1)) : 0;
        break;
      }
      case ControlAction::line_end:
        if (state.separation < 2) ++state.separation;
        return kCodeLineEnd;
      case ControlAction::emphasis_on: return kCodeEmphasisOn;
      case ControlAction::emphasis_off: return kCodeEmphasisOff;
      case ControlAction::skip_run: skip_run(); break;
      case ControlAction::heading:
        if (read_unit() == kUnrecordedHeading) break;
        if (state.separation == 0 || state.separation == 2) ++state.separation;
        return kCodeEmphasisOn;
      case ControlAction::reference_start: return kCodeReferenceStart;
      case ControlAction::candidate_start: return kCodeCandidateStart;
      case ControlAction::reference_end: read_position(); return kCodeReferenceEnd;
      case ControlAction::candidate_end: read_position(); return kCodeCandidateEnd;
    }
  }
}

void push_back_code(int code) { state.pushed_code = code; }

namespace {

struct LineBuilder {
  char* buffer;
  int i;        // bytes written
  int written;  // attributes as last written into this line
  int line_number;
};

void put(LineBuilder& line, int byte) { line.buffer[line.i++] = static_cast<char>(byte); }

// Opens or closes the attributes that changed since the last character, then writes c.
void put_character(LineBuilder& line, int c) {
  int now = state.attributes;
  if ((line.written ^ now) & kEmphasisBit) put(line, now & kEmphasisBit ? kEmphasisOn : kEmphasisOff);
  if ((line.written ^ now) & kReferenceBit) put(line, now & kReferenceBit ? kReferenceOn : kReferenceOff);
  line.written = now;
  if (c > 0xFF) put(line, c >> 8);
  put(line, c & 0xFF);
}

void start_candidate(LineBuilder& line) {
  if (state.candidate_count >= kCandidateCapacity) return;
  MenuCandidate& record = state.candidates[state.candidate_count];
  record = MenuCandidate();
  record.enclosing = static_cast<int16_t>(state.open_candidate);
  record.start_column = static_cast<int16_t>(line.i);
  record.start_line = static_cast<int16_t>(line.line_number);
  state.open_candidate = state.candidate_count++;
}

void end_candidate(LineBuilder& line) {
  if (state.open_candidate == kNone) return;
  MenuCandidate& record = state.candidates[state.open_candidate];
  record.end_column = static_cast<int16_t>(line.i);
  record.end_line = static_cast<int16_t>(line.line_number);
  record.target = state.last_target;
  state.open_candidate = record.enclosing;
  if (record.start_column == line.i && record.start_line == line.line_number) {
    // Nothing between start and end: a mark gives the user something to choose.
    record.end_column = static_cast<int16_t>(line.i + 2);
    put_character(line, kEmptyCandidateMark);
  }
}

void start_reference(LineBuilder& line) {
  if (state.reference_count >= kReferenceCapacity) return;
  TextReference& record = state.references[state.reference_count];
  record = TextReference();
  record.start_column = static_cast<int16_t>(line.i);
  record.start_line = line.line_number;
  record.enclosing = static_cast<int16_t>(state.open_reference);
  state.open_reference = state.reference_count++;
  state.attributes |= kReferenceBit;
}

void end_reference(LineBuilder& line) {
  if (state.open_reference == kNone) return;
  TextReference& record = state.references[state.open_reference];
  state.open_reference = record.enclosing;
  record.end_line = line.line_number;
  record.end_column = static_cast<int16_t>(line.i);
  record.target = state.last_target;
  if (record.start_column == line.i && record.start_line == line.line_number) {
    put_character(line, '#');
    record.end_column = static_cast<int16_t>(line.i);  // the mark is the reference's text
    put(line, kReferenceOff);
    state.attributes &= ~kReferenceBit;
    line.written &= ~kReferenceBit;
  } else {
    state.attributes &= ~kReferenceBit;
  }
  keep_reference(record);
}

struct MarkRule {
  int code;
  void (*handle)(LineBuilder& line);
};

const MarkRule kMarkRules[] = {
    {kCodeCandidateStart, start_candidate},
    {kCodeCandidateEnd, end_candidate},
    {kCodeReferenceStart, start_reference},
    {kCodeReferenceEnd, end_reference},
};

bool apply_mark_code(LineBuilder& line, int c) {
  for (const MarkRule& rule : kMarkRules) {
    if (rule.code != c) continue;
    rule.handle(line);
    return true;
  }
  return false;
}

struct AttributeCode {
  int code;
  int set;    // bit set by the code
  int clear;  // bit cleared by the code
};

const AttributeCode kAttributeCodes[] = {
    {0x01, kEmphasisBit, 0},
    {0x02, 0, kEmphasisBit},
    {0x03, kReferenceBit, 0},
    {0x04, 0, kReferenceBit},
};

bool apply_attribute_code(int c) {
  for (const AttributeCode& entry : kAttributeCodes) {
    if (entry.code != c) continue;
    state.attributes = (state.attributes | entry.set) & ~entry.clear;
    return true;
  }
  return false;
}

}  // namespace

char* build_display_line(char* buffer, int w, int line_number) {
  if (w > kMaxLineWidth) w = kMaxLineWidth;
  if (w < kMinLineWidth) w = kMinLineWidth;
  LineBuilder line = {buffer, 0, 0, line_number};
  // A character carried for one Shift-JIS lacks has two bytes but may take one column on the
  // terminal: the line is measured in columns, its bytes held to the widest line.
  int narrower = 0;
  while (line.i - narrower < w) {
    int c = next_text_code();
    if (c == kNone) {
      if (line.i == 0) return nullptr;
      break;
    }
    if (c == kCodeLineEnd) break;
    // An indentation code may come in this very line, so the limit is taken afresh each time.
    int indent = state.indent < w - 2 ? state.indent : w - 2;
    while (line.i - narrower < indent && line.i < kMaxLineWidth) put(line, ' ');
    int d = c < 256 ? 1 : 2;
    int columns = d == 2 && c <= 0xFFFF ? sjis_pair_columns(c >> 8, c & 0xFF) : d;
    if (line.i - narrower + columns > w || line.i + d > kMaxLineWidth) {
      push_back_code(c);
      break;
    }
    if (apply_mark_code(line, c) || apply_attribute_code(c)) continue;
    put_character(line, c);
    narrower += d - columns;
  }
  if (line.written & kEmphasisBit) put(line, kEmphasisOff);
  if (line.written & kReferenceBit) put(line, kReferenceOff);
  put(line, '\n');
  put(line, '\0');
  return buffer;
}

void drop_open_marks() {
  while (state.open_candidate != kNone) {
    --state.candidate_count;
    state.open_candidate = state.candidates[state.open_candidate].enclosing;
  }
  while (state.open_reference != kNone) {
    --state.reference_count;
    state.open_reference = state.references[state.open_reference].enclosing;
  }
}

int candidate_count() { return state.candidate_count; }

const MenuCandidate& candidate(int k) {
  static const MenuCandidate empty;
  if (k < 0 || k >= state.candidate_count) return empty;
  return state.candidates[k];
}

int reference_count() { return state.reference_count; }

const TextReference& reference(int k) {
  static const TextReference empty;
  if (k < 0 || k >= state.reference_count) return empty;
  return state.references[k];
}

TextPosition last_target() { return state.last_target; }

void set_gaiji_marks(bool on) { state.gaiji_marks = on; }

uint16_t last_gaiji_code() { return state.gaiji_code; }

int text_indent() { return state.indent; }

void reset_decoder_state() { state = DecoderState(); }
