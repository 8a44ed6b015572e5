#pragma once
// Shift-JIS helpers of the font: lead bytes, conversion to JIS X 0208 codes and line counting.
#include <cstdint>

// True for a first byte 0x81-0x9F or 0xE0-0xFC.
bool IsSjisLeadByte(const char* p);
// Codes below 256 unchanged; double-byte Shift-JIS codes as JIS X 0208 codes.
std::uint16_t SjisToJis(std::uint16_t code);
// Counts the characters up to the first newline into *count: each character weighs 1 and a space 1
// (mode 0), 1 and 0 (mode 1), or 2 and 1 (mode 2). Returns the text after that line.
const char* Sjis_CountLine(const char* text, int* count, int mode);
// Reads one character (a pair for a lead byte) as a JIS code; *next is moved past it. A lead byte
// at the end of the text yields 0.
std::uint16_t SjisNextCode(const char* text, const char** next);
