/*
 * Converts text between Shift-JIS and UTF-8 by table lookup, and lets characters that Shift-JIS
 * lacks travel as user-defined codes. Going out, sjis_to_utf8 cuts the bytes into characters and
 * sjis_pair_to_utf8 asks the carried characters before the table; coming in, utf8_decode gives a
 * code that unicode_to_sjis looks up. The carrying variants take a geta mark from that lookup as a
 * miss and call carried_character_code, which appends to the one shared state. A character's
 * position there fixes its code, so entries stay in place until reset_sjis_utf8_state empties the
 * list.
 */
#include "platform/sjis_utf8.h"

#include <cstdio>
#include <cstring>

#include "platform/cp932_table.h"
#include "platform/message_catalog.h"

namespace {

struct SjisUtf8State {
  uint32_t carried[kCarriedCapacity] = {};  // the character of each user-defined code, in order
  // Entries below this count are in use; carried_character treats a code at or past it as carrying
  // nothing.
  int carried_count = 0;
  bool full_reported = false;  // the message that every code is taken is out
};

// constinit demands initialization at compile time, so the state is ready before any dynamic
// initializer runs.
constinit SjisUtf8State state{};

// Unicode characters that other Shift-JIS variants map differently from code page 932, taken to
// the code page 932 form so that a character typed in either form finds its Shift-JIS code.
struct UnicodeAlias {
  uint32_t from;
  uint32_t to;
};

// No target here is also a source, so the loop in unicode_to_sjis, which does not stop at a match,
// replaces a code at most once.
const UnicodeAlias kUnicodeAliases[] = {
    {0x301C, 0xFF5E},  // wave dash -> full-width tilde
    {0x2016, 0x2225},  // double vertical line -> parallel to
    {0x2212, 0xFF0D},  // minus sign -> full-width hyphen-minus
    {0x2014, 0x2015},  // em dash -> horizontal bar
    {0x00A2, 0xFFE0},  // cent sign
    {0x00A3, 0xFFE1},  // pound sign
    {0x00AC, 0xFFE2},  // not sign
    {0x00A6, 0xFFE4},  // broken bar
};

bool is_lead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// 0x7F is left out. Trail bytes overlap both ASCII letters and lead bytes, so a byte's role is
// known only by cutting the text from a character boundary.
bool is_trail(unsigned b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

size_t put_geta(char* out) {
  memcpy(out, kGetaUtf8, 3);
  return 3;
}

// Writes no NUL and does not check code: surrogates and values past U+10FFFF must be kept out by
// the callers. For example, U+3042 takes the three-byte form E3 81 82.
size_t encode_utf8(uint32_t code, char* out) {
  if (code < 0x80) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = static_cast<char>(0xC0 | (code >> 6));
    out[1] = static_cast<char>(0x80 | (code & 0x3F));
    return 2;
  }
  if (code < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (code >> 12));
    out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (code >> 18));
  out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (code & 0x3F));
  return 4;
}

// Closes the gap between the two lead ranges to give a row of kCp932ToUnicode: 0x81..0x9F become
// 0..30 and 0xE0..0xFC become 31..59. Any other byte would give a wrong row.
int lead_slot(unsigned lead) {
  return lead <= 0x9F ? static_cast<int>(lead - 0x81) : static_cast<int>(lead - 0xE0 + 31);
}

// The Shift-JIS code of a character from U+0080 up, or 0 when code page 932 has none.
uint16_t cp932_code(uint32_t code) {
  // Binary search for the first entry not below code, which needs kUnicodeToCp932 sorted by
  // unicode in ascending order. low may end at the count, hence the bounds test before the entry
  // is read.
  int low = 0, high = kUnicodeToCp932Count;
  while (low < high) {
    int middle = (low + high) / 2;
    if (kUnicodeToCp932[middle].unicode < code) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low < kUnicodeToCp932Count && kUnicodeToCp932[low].unicode == code ? kUnicodeToCp932[low].sjis : 0;
}

size_t put_unconvertible(const SjisToUtf8& converter, char* out) {
  if (!converter.replacement_character) return put_geta(out);
  memcpy(out, kReplacementUtf8, 3);
  return 3;
}

// One two-byte Shift-JIS character as UTF-8.
size_t convert_pair(const SjisToUtf8& converter, unsigned lead, unsigned trail, char* out) {
  size_t n = sjis_pair_to_utf8(lead, trail, out);
  return n > 0 ? n : put_unconvertible(converter, out);
}

// One single byte at or above 0x80 that is not a lead byte.
size_t convert_single(const SjisToUtf8& converter, unsigned b, char* out) {
  // The katakana run in the same order in both encodings, so an offset is enough: 0xB6 gives
  // 0xFF61 + 0x15 = U+FF76.
  if (b >= 0xA1 && b <= 0xDF) return encode_utf8(0xFF61 + (b - 0xA1), out);  // half-width katakana
  return put_unconvertible(converter, out);
}

}  // namespace

size_t sjis_to_utf8(SjisToUtf8& converter, const unsigned char* in, size_t n, char* out) {
  size_t written = 0;
  size_t i = 0;
  // The lead held from the last piece is settled first. With n of 0 it stays held.
  if (converter.held_lead >= 0 && n > 0) {
    unsigned lead = static_cast<unsigned>(converter.held_lead);
    converter.held_lead = -1;
    if (is_trail(in[0])) {
      written += convert_pair(converter, lead, in[0], out);
      i = 1;
    } else {
      // i stays 0 here, so the byte that failed as a trail is still converted in its own right by
      // the loop.
      written += put_unconvertible(converter, out);
    }
  }
  for (; i < n; ++i) {
    unsigned b = in[i];
    if (b < 0x80) {
      out[written++] = static_cast<char>(b);
    } else if (is_lead(b)) {
      if (i + 1 == n) {
        converter.held_lead = static_cast<int>(b);
      } else if (is_trail(in[i + 1])) {
        written += convert_pair(converter, b, in[i + 1], out + written);
        ++i;
      } else {
        // Only the lead is replaced; the next byte is looked at afresh, so a line feed or an
        // escape after a broken lead survives: 82 0A gives the mark and then 0A.
        written += put_unconvertible(converter, out + written);
      }
    } else {
      written += convert_single(converter, b, out + written);
    }
  }
  return written;
}

size_t sjis_character_length(const unsigned char* s, size_t n) {
  return (is_lead(s[0]) && n >= 2 && is_trail(s[1])) ? 2 : 1;
}

size_t sjis_to_utf8_finish(SjisToUtf8& converter, char* out) {
  if (converter.held_lead < 0) return 0;
  converter.held_lead = -1;
  return put_unconvertible(converter, out);
}

// Judges the lead byte alone. Leads such as 0xE0, 0xED or 0xF4 pass although some sequences they
// begin are invalid; utf8_decode checks the finished value for that.
int utf8_sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

int utf8_decode(const unsigned char* s, size_t n, uint32_t& code) {
  code = 0xFFFFFFFFu;
  int length = utf8_sequence_length(s[0]);
  if (length == 0) return 1;
  if (length == 1) {
    code = s[0];
    return 1;
  }
  // Drops the length marker bits of the lead: for length 3 the mask is 0x0F, so E3 81 82 starts at
  // 3, grows to 0xC1 and ends at 0x3042.
  uint32_t value = s[0] & (0xFF >> (length + 1));
  for (int k = 1; k < length; ++k) {
    // k is at least 1, so a caller's loop moves on, and the byte that broke the sequence is not
    // consumed but decoded next.
    if (static_cast<size_t>(k) >= n || (s[k] & 0xC0) != 0x80) return k;
    value = (value << 6) | (s[k] & 0x3F);
  }
  // The smallest value that needs each length; anything below it is an overlong form, as E0 80 80
  // would be.
  static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return length;
  code = value;
  return length;
}

int unicode_to_sjis(uint32_t code, char* out) {
  if (code < 0x80) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  for (const UnicodeAlias& alias : kUnicodeAliases) {
    if (alias.from == code) code = alias.to;
  }
  // Codes past U+FFFF, the 0xFFFFFFFF of a broken sequence among them, skip the search and end as
  // the geta mark.
  uint16_t known = code < 0x10000 ? cp932_code(code) : 0;
  if (known == 0) {
    memcpy(out, kGetaSjis, 2);
    return 2;
  }
  // A known code below 0x100 is a single byte, as half-width katakana have.
  if (known < 0x100) {
    out[0] = static_cast<char>(known);
    return 1;
  }
  out[0] = static_cast<char>(known >> 8);
  out[1] = static_cast<char>(known & 0xFF);
  return 2;
}

size_t sjis_pair_to_utf8(unsigned lead, unsigned trail, char* out) {
  if (uint32_t carried =
          carried_character(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)))
    return encode_utf8(carried, out);
  // Must come before the table is indexed, as it keeps the column within 0..0xBC. The lead is not
  // checked here, so the caller has to pass a real lead byte.
  if (!is_trail(trail)) return 0;
  uint16_t code = kCp932ToUnicode[lead_slot(lead)][trail - 0x40];
  return code == 0 ? 0 : encode_utf8(code, out);
}

namespace {

constexpr unsigned kFirstCarryingLead = 0xF0;
// 63 trails in 0x40..0x7E and 125 in 0x80..0xFC; ten lead bytes of these make up kCarriedCapacity.
constexpr int kTrailsPerLead = 188;

// The user-defined code of carried character number i.
void carrying_code(int i, char* out) {
  int trail = i % kTrailsPerLead;
  out[0] = static_cast<char>(kFirstCarryingLead + i / kTrailsPerLead);
  out[1] = static_cast<char>(trail < 63 ? 0x40 + trail : 0x80 + (trail - 63));
}

bool is_geta(const char* sjis, int n) { return n == 2 && memcmp(sjis, kGetaSjis, 2) == 0; }

}  // namespace

int carried_character_code(uint32_t code, char* out) {
  if (code < 0x80 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  // Looking for an earlier entry first gives a repeated character the same code and uses up no
  // second place.
  for (int i = 0; i < state.carried_count; ++i) {
    if (state.carried[i] == code) {
      carrying_code(i, out);
      return 2;
    }
  }
  if (state.carried_count == kCarriedCapacity) {
    if (!state.full_reported) {
      fputs(_("kot: no more room for characters that Shift-JIS lacks: further ones show as the geta mark, "
              "typed ones as their escapes\n"),
            stderr);
      state.full_reported = true;
    }
    return 0;
  }
  int i = state.carried_count++;
  state.carried[i] = code;
  carrying_code(i, out);
  return 2;
}

uint32_t carried_character(unsigned char lead, unsigned char trail) {
  if (lead < kFirstCarryingLead || !is_trail(trail)) return 0;
  int i = (lead - kFirstCarryingLead) * kTrailsPerLead + (trail < 0x80 ? trail - 0x40 : trail - 0x80 + 63);
  // Leads past 0xF9 give 1880 or more, which is never below carried_count, so this one test also
  // keeps the index inside the array.
  return i < state.carried_count ? state.carried[i] : 0;
}

namespace {

struct CodeRange {
  uint32_t first;
  uint32_t last;
};

// Characters that take no column of their own: combining marks and the zero-width ones.
const CodeRange kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x2064},
    {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

// Characters that take two columns (wide and full-width ones).
const CodeRange kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x18CFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004},
    {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Both ends of a range belong to it. The scan is linear, so the tables need no particular order.
bool in_ranges(uint32_t code, const CodeRange* ranges, int count) {
  for (int i = 0; i < count; ++i) {
    if (code >= ranges[i].first && code <= ranges[i].last) return true;
  }
  return false;
}

}  // namespace

int unicode_columns(uint32_t code) {
  if (in_ranges(code, kZeroWidth, sizeof kZeroWidth / sizeof kZeroWidth[0])) return 0;
  return in_ranges(code, kWide, sizeof kWide / sizeof kWide[0]) ? 2 : 1;
}

int sjis_pair_columns(unsigned char lead, unsigned char trail) {
  uint32_t code = carried_character(lead, trail);
  return code == 0 ? 2 : unicode_columns(code);
}

int unicode_to_sjis_carrying(uint32_t code, char* out) {
  int n = unicode_to_sjis(code, out);
  // The geta mark means "not found" unless the character is the geta mark itself, which must not
  // use up a user-defined code.
  if (!is_geta(out, n) || code == kGetaCode) return n;
  if (carried_character_code(code, out) == 2) return 2;
  memcpy(out, kGetaSjis, 2);
  return 2;
}

bool is_unicode_character(uint32_t code) { return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }

int unicode_escape(uint32_t code, char* out) {
  return snprintf(out, kUnicodeEscapeRoom, code > 0xFFFF ? "\\U%08X" : "\\u%04X",
                  static_cast<unsigned>(code));
}

int typed_character_text(uint32_t code, char* out) {
  int n = unicode_to_sjis(code, out);
  // Broken sequences and surrogates leave with the geta mark here, so that they never get an
  // escape.
  if (!is_geta(out, n) || code == kGetaCode || code < 0x80 || !is_unicode_character(code)) return n;
  if (carried_character_code(code, out) == 2) return 2;
  // The escape goes through a local buffer because snprintf adds a NUL: the long form needs 11
  // bytes while out has room for 10.
  char escape[kUnicodeEscapeRoom];
  int length = unicode_escape(code, escape);
  memcpy(out, escape, static_cast<size_t>(length));
  return length;
}

void drop_carried_characters(char* text) {
  unsigned char* s = reinterpret_cast<unsigned char*>(text);
  for (size_t i = 0; s[i] != 0; ++i) {
    // A lead right before the NUL is passed over alone, so the skip below cannot jump past the end
    // of the text.
    if (!is_lead(s[i]) || s[i + 1] == 0) continue;
    if (carried_character(s[i], s[i + 1]) != 0) memcpy(s + i, kGetaSjis, 2);
    // Skips the second byte, which could otherwise be taken for a lead and throw the cutting off.
    ++i;
  }
}

size_t utf8_to_sjis(const char* in, size_t n, char* out, size_t room, size_t* used) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(in);
  size_t i = 0;
  size_t written = 0;
  while (i < n) {
    uint32_t code;
    int taken = utf8_decode(s + i, n - i, code);
    char bytes[2];
    int length = unicode_to_sjis(code, bytes);
    // Stops before i moves, so *used points at the start of the character that did not fit and a
    // caller can go on from there. Unlike sjis_to_utf8, nothing is held between calls: a sequence
    // cut off at the end of in becomes the geta mark.
    if (written + static_cast<size_t>(length) > room) break;
    memcpy(out + written, bytes, static_cast<size_t>(length));
    written += static_cast<size_t>(length);
    i += static_cast<size_t>(taken);
  }
  if (used) *used = i;
  return written;
}

// User-defined codes already written into texts lose their characters, and the message about a
// full table may appear again.
void reset_sjis_utf8_state() { state = SjisUtf8State(); }
