/*
 * Encodes text as 16-bit JIS codes mixed with control units, and lays the results out in an area
 * addressed by sector and offset. UTF-8 is widened, converted to Shift-JIS and then mapped pair by
 * pair to JIS; Shift-JIS input joins at that last step. TextWriter methods append to one buffer
 * and return the writer, so a chain of calls reads in output order. BodyArea::add returns the kind
 * of position that candidate and reference take as their target.
 */
#include "disc_builder/body_text_writer.h"

#include <iconv.h>

#include <string>

namespace disc_builder {

namespace {

constexpr uint16_t kGeta = 0x222E;  // 〓, for characters without a JIS code
constexpr uint16_t kHeadingStart = 0x1F41;
constexpr uint16_t kHeadingArgument = 0x0100;
constexpr uint16_t kHeadingEnd = 0x1F61;

// ASCII as its full-width UTF-8 form, so that every character lands in JIS X 0208.
std::string widen_ascii(std::string_view utf8) {
  std::string out;
  for (unsigned char ch : utf8) {
    if (ch == ' ') {
      out += "\xe3\x80\x80";  // U+3000
    } else if (ch > 0x20 && ch < 0x7F) {
      // The full-width forms run parallel to ASCII from U+FF01: 'A' (0x41) becomes U+FF21, written
      // as EF BC A1.
      unsigned code = 0xFF01 + (ch - 0x21);
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      // Bytes of multi-byte characters pass through untouched; so do control characters, which
      // later become kGeta.
      out += static_cast<char>(ch);
    }
  }
  return out;
}

// Each lead byte covers two JIS rows, and a trail from 0x9F up selects the second. For 82 A0 the
// row starts at 0x23 and moves to 0x24, the cell is 0xA0 - 0x9F + 0x21 = 0x22, and the result is
// 0x2422.
uint16_t sjis_pair_to_jis(unsigned high, unsigned low) {
  // Leads jump from 0x9F to 0xE0; this closes the gap so that rows stay consecutive.
  if (high >= 0xE0) high -= 0x40;
  unsigned row = (high - 0x81) * 2 + 0x21;
  unsigned cell;
  if (low >= 0x9F) {
    ++row;
    cell = low - 0x9F + 0x21;
  } else {
    // Trails skip 0x7F, so those above it move down by one: 0x7E gives cell 0x5F and 0x80 gives
    // 0x60.
    cell = (low >= 0x80 ? low - 1 : low) - 0x40 + 0x21;
  }
  return static_cast<uint16_t>(row << 8 | cell);
}

bool is_lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool is_trail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

std::string sjis_from_utf8(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  // Twice the input is enough: a UTF-8 character has at least one byte and yields at most two, the
  // geta mark included.
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t in_left = utf8.size();
  char* o = out.data();
  size_t out_left = out.size();
  // iconv stops with in at the character it rejects and keeps the output so far, so the loop can
  // replace that character and go on. The mark, 81 AC, maps to kGeta in sjis_pair_to_jis.
  while (in_left > 0) {
    if (iconv(cd, &in, &in_left, &o, &out_left) != static_cast<size_t>(-1)) break;
    // A character CP932 lacks: skip its UTF-8 bytes and put the geta mark in its place.
    do {
      ++in;
      --in_left;
    } while (in_left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    if (out_left < 2) break;
    *o++ = static_cast<char>(0x81);
    *o++ = static_cast<char>(0xAC);
    out_left -= 2;
  }
  iconv_close(cd);
  out.resize(out.size() - out_left);
  return out;
}

// Packs two decimal digits into a byte, filling from the right: 1234 in 4 bytes is 00 00 12 34.
// Digits that do not fit are lost from the front, so 12345 in 2 bytes is 23 45.
Bytes bcd_bytes(uint32_t value, int n) {
  Bytes out(static_cast<size_t>(n), 0);
  for (int i = n - 1; i >= 0; --i) {
    unsigned low = value % 10;
    value /= 10;
    unsigned high = value % 10;
    value /= 10;
    out[static_cast<size_t>(i)] = static_cast<uint8_t>(high << 4 | low);
  }
  return out;
}

// Sector 25, offset 130 gives 00 00 00 25 01 30.
Bytes position_bytes(TextPosition position) {
  Bytes out = bcd_bytes(position.sector, 4);
  append(out, bcd_bytes(position.offset, 2));
  return out;
}

std::vector<uint16_t> jis_codes_from_sjis(std::string_view sjis) {
  std::vector<uint16_t> codes;
  size_t i = 0;
  while (i < sjis.size()) {
    unsigned char b = static_cast<unsigned char>(sjis[i]);
    // A lead byte without a valid trail becomes one kGeta and uses up one byte, so the byte after
    // it is read afresh.
    if (is_lead(b) && i + 1 < sjis.size() && is_trail(static_cast<unsigned char>(sjis[i + 1]))) {
      codes.push_back(sjis_pair_to_jis(b, static_cast<unsigned char>(sjis[i + 1])));
      i += 2;
      continue;
    }
    // Single-byte ASCII is widened by jis_codes_from_utf8 and returns here as a pair, so the
    // recursion goes one level deep. Other single bytes, half-width katakana among them, become
    // kGeta.
    if (b == ' ')
      codes.push_back(0x2121);
    else if (b > 0x20 && b < 0x7F)
      codes.push_back(jis_codes_from_utf8(std::string(1, static_cast<char>(b)))[0]);
    else
      codes.push_back(kGeta);
    ++i;
  }
  return codes;
}

std::vector<uint16_t> jis_codes_from_utf8(std::string_view utf8) {
  return jis_codes_from_sjis(sjis_from_utf8(widen_ascii(utf8)));
}

TextWriter& TextWriter::unit(uint16_t value) {
  append_be16(bytes_, value);
  return *this;
}

TextWriter& TextWriter::byte(uint8_t value) {
  bytes_.push_back(value);
  return *this;
}

TextWriter& TextWriter::bytes(const Bytes& more) {
  append(bytes_, more);
  return *this;
}

TextWriter& TextWriter::codes(const std::vector<uint16_t>& jis) {
  for (uint16_t code : jis) unit(code);
  return *this;
}

TextWriter& TextWriter::text(std::string_view utf8) { return codes(jis_codes_from_utf8(utf8)); }

TextWriter& TextWriter::sjis_text(std::string_view sjis) { return codes(jis_codes_from_sjis(sjis)); }

TextWriter& TextWriter::heading(std::string_view utf8) {
  return unit(kHeadingStart).unit(kHeadingArgument).text(utf8).unit(kHeadingEnd).line_end();
}

TextWriter& TextWriter::emphasis(std::string_view utf8) { return unit(0x1F12).text(utf8).unit(0x1F13); }

TextWriter& TextWriter::indent(uint32_t n) { return unit(0x1F09).bcd(n, 2); }

// The target follows the closing unit, after the text it belongs to; reference has the same layout
// with its own pair of units.
TextWriter& TextWriter::candidate(std::string_view utf8, TextPosition target) {
  return unit(0x1F43).text(utf8).unit(0x1F63).position(target);
}

TextWriter& TextWriter::reference(std::string_view utf8, TextPosition target) {
  return unit(0x1F42).text(utf8).unit(0x1F62).position(target);
}

// The position is taken before appending, so it marks the first byte of text: with 2 * kSector +
// 10 bytes held, that is sector first_ + 2, offset 10. Text may run across a sector border.
TextPosition BodyArea::add(const Bytes& text) {
  TextPosition at;
  at.sector = first_ + static_cast<uint32_t>(bytes_.size() / kSector);
  at.offset = static_cast<uint16_t>(bytes_.size() % kSector);
  append(bytes_, text);
  return at;
}

// Pads with zeros up to the border; an area already on one is left alone, so repeated calls add no
// empty sector.
void BodyArea::next_sector() {
  size_t rest = bytes_.size() % kSector;
  if (rest != 0) bytes_.resize(bytes_.size() + (kSector - rest), 0);
}

}  // namespace disc_builder
