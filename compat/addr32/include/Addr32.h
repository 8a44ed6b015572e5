#pragma once
// Console-address helpers. The game keeps addresses in 32-bit fields (DMA tags, packets, file images
// used in place); on a 64-bit host such memory lives in a region mapped in the low 2 GB so that a
// pointer into it is its own 32-bit address.
#include <cstddef>
#include <cstdint>

namespace addr32 {

// Maps `size` bytes of zeroed, read-write memory below 2 GB. Returns nullptr when no such range is free.
void* ReserveLowArena(std::size_t size);
// Returns a region obtained from ReserveLowArena.
void ReleaseLowArena(void* base, std::size_t size);

// True when the pointer fits a 32-bit field (null fits and stays 0).
inline bool Fits(const void* p) { return reinterpret_cast<std::uintptr_t>(p) <= 0xFFFFFFFFu; }

// Checked pointer -> 32-bit address. A pointer that does not fit is refused: ok is set false and 0 returned.
std::uint32_t ToAddr(const void* p, bool* ok = nullptr);
// 32-bit address -> pointer (0 stays null).
inline void* FromAddr(std::uint32_t a) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(a)); }

}  // namespace addr32
