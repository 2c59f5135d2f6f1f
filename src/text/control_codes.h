// The units of body text: where characters and gaiji codes begin, and every control code with
// the argument bytes that follow it and what it does. The decoder and the full-text scan both
// read body text by this table.
#pragma once

#include <cstdint>

constexpr uint16_t kFirstCharacter = 0x2121;
constexpr uint16_t kFirstGaiji = 0xA121;
constexpr uint16_t kEndUnit = 0xFFFF;  // also what a read past the data gives
constexpr uint16_t kTextEnd = 0x1F03;
constexpr uint16_t kHalfWidthOn = 0x1F04;
constexpr uint16_t kHalfWidthOff = 0x1F05;
constexpr uint16_t kIndentation = 0x1F09;
constexpr uint16_t kLineEnd = 0x1F0A;
constexpr uint16_t kHeadingStart = 0x1F41;
constexpr uint16_t kUnrecordedHeading = 0x0201;  // a heading start's argument for none
constexpr uint8_t kRunMark = 0x1E;               // each pair of a skipped run begins with it

enum class ControlAction {
  end,
  ignore,
  half_width_on,
  half_width_off,
  indent,
  line_end,
  emphasis_on,
  emphasis_off,
  skip_run,
  heading,
  reference_start,
  candidate_start,
  reference_end,
  candidate_end,
};

// argument_bytes: the bytes after the code that belong to it (an indentation's level, a
// heading's argument, a position end's target, other codes' ignored values).
struct ControlCode {
  uint16_t code;
  uint8_t argument_bytes;
  ControlAction action;
};

inline constexpr ControlCode kControlCodes[] = {
    {0x0000, 0, ControlAction::end},
    {0x1F02, 0, ControlAction::ignore},
    {0x1F03, 0, ControlAction::end},
    {0x1F04, 0, ControlAction::half_width_on},
    {0x1F05, 0, ControlAction::half_width_off},
    {0x1F06, 0, ControlAction::ignore},
    {0x1F07, 0, ControlAction::ignore},
    {0x1F09, 2, ControlAction::indent},
    {0x1F0A, 0, ControlAction::line_end},
    {0x1F0E, 0, ControlAction::ignore},
    {0x1F0F, 0, ControlAction::ignore},
    {0x1F10, 0, ControlAction::ignore},
    {0x1F11, 0, ControlAction::ignore},
    {0x1F12, 0, ControlAction::emphasis_on},
    {0x1F13, 0, ControlAction::emphasis_off},
    {0x1F14, 0, ControlAction::skip_run},
    {0x1F15, 0, ControlAction::ignore},
    {0x1F16, 0, ControlAction::ignore},
    {0x1F17, 0, ControlAction::ignore},
    {0x1F1A, 0, ControlAction::ignore},
    {0x1F1B, 0, ControlAction::ignore},
    {0x1F32, 0, ControlAction::ignore},
    {0x1F33, 0, ControlAction::ignore},
    {0x1F41, 2, ControlAction::heading},
    {0x1F42, 0, ControlAction::reference_start},
    {0x1F43, 0, ControlAction::candidate_start},
    {0x1F44, 10, ControlAction::ignore},
    {0x1F45, 2, ControlAction::ignore},
    {0x1F46, 0, ControlAction::ignore},
    {0x1F47, 0, ControlAction::ignore},
    {0x1F48, 10, ControlAction::ignore},
    {0x1F52, 6, ControlAction::ignore},
    {0x1F53, 8, ControlAction::ignore},
    {0x1F61, 0, ControlAction::emphasis_off},
    {0x1F62, 6, ControlAction::reference_end},
    {0x1F63, 6, ControlAction::candidate_end},
    {0x1F64, 6, ControlAction::ignore},
    {0x1F65, 0, ControlAction::ignore},
    {0x1F66, 6, ControlAction::ignore},
    {0x1F67, 0, ControlAction::skip_run},
    {0x1F68, 0, ControlAction::ignore},
    {0x1FE0, 2, ControlAction::emphasis_on},
    {0x1FE1, 0, ControlAction::emphasis_off},
    {0x1FE2, 2, ControlAction::ignore},
    {0x1FE3, 0, ControlAction::ignore},
    {0x1FFE, 0, ControlAction::ignore},
    {0x1FFF, 0, ControlAction::ignore},
};

// Every code but 0x0000 is 0x1Fxx: those are found by their low byte.
struct ControlCodesByLowByte {
  const ControlCode* code[256] = {};
};

constexpr ControlCodesByLowByte make_control_codes_by_low_byte() {
  ControlCodesByLowByte table;
  for (const ControlCode& rule : kControlCodes) {
    if ((rule.code >> 8) == 0x1F) table.code[rule.code & 0xFF] = &rule;
  }
  return table;
}

inline constexpr ControlCodesByLowByte kControlCodesByLowByte = make_control_codes_by_low_byte();

// The entry of a control code, or null for a unit that is no control code this reader knows.
inline const ControlCode* find_control_code(uint16_t code) {
  if ((code >> 8) == 0x1F) return kControlCodesByLowByte.code[code & 0xFF];
  return code == 0x0000 ? &kControlCodes[0] : nullptr;
}
