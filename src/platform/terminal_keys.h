// The keys of a terminal: the escape sequences that cursor and function keys send become the
// system's key codes (cursor keys 0x1C..0x1F, other keys an extended key: 0 and a PC scan code).
#pragma once

// A key event: 0..255 for a key byte, kExtendedKey + scan code for an extended key.
constexpr int kExtendedKey = 0x100;

// Scan codes of the extended keys that have one.
constexpr int kScanHome = 0x47;
constexpr int kScanPageUp = 0x49;
constexpr int kScanEnd = 0x4F;
constexpr int kScanPageDown = 0x51;
constexpr int kScanInsert = 0x52;
constexpr int kScanDelete = 0x53;
constexpr int kScanF1 = 0x3B;       // F1..F10 are 0x3B..0x44
constexpr int kScanBackTab = 0x0F;  // Shift-Tab
// No key: the screen is to be drawn again (after the job was stopped and went on, or the window
// changed its size). It comes as an extended key so that every reader of keys passes it on.
constexpr int kScanScreenChange = 0xFE;

// The longest wait for the rest of a sequence after ESC: a lone ESC is told apart by silence.
constexpr int kEscapeWaitMs = 100;

// Reads one raw byte, waiting at most timeout_ms (-1: without limit). Returns 0..255, or
// kNoByte when nothing came in time, or kEndOfInput.
using RawByteReader = int (*)(int timeout_ms);
constexpr int kNoByte = -1;
constexpr int kEndOfInput = -2;
constexpr int kScreenChange = -3;  // not a byte: the screen is to be drawn again

// Called after an ESC byte has been read: reads what follows with read_byte and returns the key:
// a cursor key code, kExtendedKey + scan code, 0x1B for a lone ESC, or -1 for a complete
// sequence that names no key (it is dropped). When the byte after ESC begins no sequence (or a
// sequence stops after its first byte), 0x1B is returned and *unread receives that byte, which
// the caller reads next; otherwise *unread is -1.
int decode_escape_sequence(RawByteReader read_byte, int* unread);
