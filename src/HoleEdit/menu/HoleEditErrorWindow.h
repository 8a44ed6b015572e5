#pragma once
// The window that tells why a hole cannot be played: one line per group of the validation's error
// bits (tee, pin, polygons, tee relief, trees by the tee), at most four; cross or circle closes it.
#include <cstdint>

class HoleEditMenuCore;

namespace HoleEditErrorWindow {

constexpr std::int32_t kMaxLines = 4;

// The message of an error bit (0-7, Shift-JIS); "" for others.
const char* Message(std::int32_t bit);
// The window's lines for the error bits, in order; their count (0-4).
std::int32_t Lines(std::uint32_t bits, const char* lines[kMaxLines]);
// The open window's input: true when cross or circle closes it (with its sound).
bool CloseInput();
// The window slid in by slide (0 out .. 10 in), drawn with the page's helpers.
void Draw(HoleEditMenuCore& page, std::uint32_t bits, std::int32_t slide);

}  // namespace HoleEditErrorWindow
