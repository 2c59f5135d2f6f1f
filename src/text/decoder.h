// The body text decoder: 16-bit units (JIS characters, gaiji codes, control codes) read from a
// text position become display lines of Shift-JIS bytes with attribute markers 0x01..0x04, menu
// candidates and references.
#pragma once

#include <cstdint>

#include "base/text_position.h"
#include "text/reference_record.h"

constexpr int kCandidateCapacity = 128;

// The widest line the builder makes: w text bytes plus up to six marker, line-feed and NUL bytes
// must fit the 162-byte line buffer. Wider requests are cut to this; narrower than two bytes are
// raised to two so that a two-byte character always fits.
constexpr int kMaxLineWidth = 156;
constexpr int kMinLineWidth = 2;
constexpr int kLineBytesAboveWidth = 6;

// Marker bytes in a display line.
constexpr char kEmphasisOn = 0x01;
constexpr char kEmphasisOff = 0x02;
constexpr char kReferenceOn = 0x03;
constexpr char kReferenceOff = 0x04;

// Codes that next_text_code hands to the line builder besides characters.
constexpr int kCodeLineEnd = 0x0A;
constexpr int kCodeEmphasisOn = 0x01;
constexpr int kCodeEmphasisOff = 0x02;
constexpr int kCodeReferenceStart = 0x1F42;
constexpr int kCodeCandidateStart = 0x1F43;
constexpr int kCodeReferenceEnd = 0x1F62;
constexpr int kCodeCandidateEnd = 0x1F63;

// With gaiji marks on (texts read for programs, not for the screen), a gaiji comes as
// kCodeGaijiStart, the codes of its replacement (the mapped text or the placeholder) and
// kCodeGaijiEnd; the line builder is never given these.
constexpr int kCodeGaijiStart = 0x10000;
constexpr int kCodeGaijiEnd = 0x10001;

struct MenuCandidate {
  int16_t enclosing = -1;  // index of the candidate open when this one began, or -1
  int16_t start_column = 0;
  int16_t start_line = 0;
  int16_t end_column = 0;  // exclusive
  int16_t end_line = 0;
  TextPosition target;
};

// Resets the decoder state (separation, half-width mode, indentation, the end flag, attributes,
// given-back byte and code, gaiji text, candidates and references; the last position argument is
// kept) and positions the byte stream at the position's dictionary sector and offset.
// 0; -1 when the sector lies outside the dictionary, kReadFailed (disc_file.h) when it cannot be
// read (nothing more is printed than the source's complaint).
int open_text(TextPosition position);

// The next code of the text: a Shift-JIS character (below 256 for one byte, else high byte first),
// kCodeLineEnd, kCodeEmphasisOn/Off, or one of the four mark codes; -1 at the end of the text and
// on every call after it until the next open_text. A byte that cannot be read ends the text.
// Unknown control codes print their message to the standard output and come back as '?'.
int next_text_code();

// Whether the text opened last ended early because a sector of it could not be read (the source
// has said why), rather than at its end or the dictionary's.
bool text_read_failed();

// The next next_text_code returns code first (one code is kept; a second push replaces it).
void push_back_code(int code);

// Fills buffer (at least 162 bytes) with the next display line: at most w columns of text, w
// taken within kMinLineWidth..kMaxLineWidth (a byte is a column, but a character carried for one
// Shift-JIS lacks may take fewer columns than its two bytes; the bytes stay within
// kMaxLineWidth), the indentation at most w - 2, markers opened before the first character and
// closed at the end, then 0x0A and NUL. line_number is recorded in the candidates and references
// that begin or end on it. Returns buffer, or none (buffer unchanged) when the text has ended and
// nothing is left for a line. Every returned line consumes at least one code, so repeated calls
// always reach the end.
char* build_display_line(char* buffer, int w, int line_number);

// Drops the candidates and references still open (the last ones appended) after the text ended.
void drop_open_marks();

// The menu candidates recorded in the current text; candidate(k) outside 0..count-1 gives an
// empty record.
int candidate_count();
const MenuCandidate& candidate(int k);

// The references recorded in the current text (up to kReferenceCapacity; each finished one is
// also handed to the reference record), and the target of the last position argument.
int reference_count();
const TextReference& reference(int k);
TextPosition last_target();

// Gaiji marks on or off (off at start; open_text keeps the choice). last_gaiji_code is the code
// of the gaiji whose kCodeGaijiStart came last, with bit 7 of the low byte set in half-width mode.
void set_gaiji_marks(bool on);
uint16_t last_gaiji_code();

// The blanks that begin each line of the text at the current indentation level.
int text_indent();

// Test support: the whole decoder state back to its start values (last target included).
void reset_decoder_state();
