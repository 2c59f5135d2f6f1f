// Composes body text: big-endian 16-bit units of JIS X 0208 characters, gaiji codes and control
// codes 0x1Fxx with their argument bytes (BCD numbers, positions), and lays several texts out one
// after another in a body area so that index records can point at each of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text_position.h"
#include "disc_builder/disc_builder.h"

namespace disc_builder {

// The n bytes of value as BCD, two decimal digits a byte, high nibble first (the lowest 2n digits).
Bytes bcd_bytes(uint32_t value, int n);

// The 6-byte position argument: the sector as 8 BCD digits, then the offset as 4.
Bytes position_bytes(TextPosition position);

// The JIS X 0208 codes of a text. UTF-8 input goes through code page 932; ASCII is taken as its
// full-width form (space as the ideographic space). Characters without a code become 0x222E.
std::vector<uint16_t> jis_codes_from_utf8(std::string_view utf8);

// The Shift-JIS (code page 932) bytes of a UTF-8 text, the geta mark for what it lacks; for
// index keys, which are given as typed.
std::string sjis_from_utf8(const std::string& utf8);
// The same for Shift-JIS input (one-byte ASCII taken as full width, as above).
std::vector<uint16_t> jis_codes_from_sjis(std::string_view sjis);

class TextWriter {
 public:
  // Characters of a UTF-8 or a Shift-JIS text.
  TextWriter& text(std::string_view utf8);
  TextWriter& sjis_text(std::string_view sjis);
  // An entry's heading: heading start (argument 0x0100), the text, emphasis off, line end.
  TextWriter& heading(std::string_view utf8);
  TextWriter& line_end() { return unit(0x1F0A); }
  // Emphasis on (0x1F12), the text, emphasis off (0x1F13).
  TextWriter& emphasis(std::string_view utf8);
  TextWriter& half_width(bool on) { return unit(on ? 0x1F04 : 0x1F05); }
  // Indentation code with its 2-byte BCD argument: n - 1 two-column steps.
  TextWriter& indent(uint32_t n);
  TextWriter& gaiji(uint16_t code) { return unit(code); }
  // A menu candidate: start, the label, end with the target position.
  TextWriter& candidate(std::string_view utf8, TextPosition target);
  // A reference: start, the label, end with the target position.
  TextWriter& reference(std::string_view utf8, TextPosition target);
  // End of text (0x1F03).
  TextWriter& end() { return unit(0x1F03); }

  // Raw pieces for control codes and damaged texts.
  TextWriter& unit(uint16_t value);
  TextWriter& byte(uint8_t value);
  TextWriter& bytes(const Bytes& more);
  TextWriter& bcd(uint32_t value, int n) { return bytes(bcd_bytes(value, n)); }
  TextWriter& position(TextPosition target) { return bytes(position_bytes(target)); }

  const Bytes& data() const { return bytes_; }

 private:
  TextWriter& codes(const std::vector<uint16_t>& jis);
  Bytes bytes_;
};

// A body area that begins at dictionary sector first: texts are appended one after another, and
// each text's position is returned. Take first from Dictionary::next_sector() and add data() as
// the next area (the body text identifier is 0x00):
//   BodyArea body(dictionary.next_sector());
//   TextPosition entry = body.add(TextWriter().heading("...").text("...").line_end());
//   dictionary.add_indexed_area(0x00, body.data());
class BodyArea {
 public:
  explicit BodyArea(uint32_t first) : first_(first) {}
  TextPosition add(const Bytes& text);
  TextPosition add(const TextWriter& writer) { return add(writer.data()); }
  // Pads with zero bytes to the start of the next sector (nothing when already at one).
  void next_sector();
  // The area's bytes (not padded; Dictionary::add_area pads them).
  const Bytes& data() const { return bytes_; }

 private:
  uint32_t first_;
  Bytes bytes_;
};

}  // namespace disc_builder
