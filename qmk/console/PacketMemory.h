#pragma once
// The console memory that DMA tags, GIF and VIF packets may name. Packets carry 32-bit addresses;
// every address a walker follows is checked against this one registered range before it is read,
// so a damaged chain ends instead of reading outside the game's memory.
#include <cstddef>
#include <cstdint>

// Registers the range (the game heap's arena). A range whose end does not fit 32 bits is refused
// and the registration is cleared; returns whether it was taken.
bool ConsoleSetPacketMemory(const void* base, std::size_t size);
// The byte at `address` when [address, address + bytes) lies inside the registered range, else null.
const std::uint8_t* ConsoleResolve(std::uint32_t address, std::size_t bytes);
std::uint8_t* ConsoleResolveWritable(std::uint32_t address, std::size_t bytes);
// Copies a record out of console memory (packets need not keep the record's host alignment).
template <class T>
bool ConsoleRead(std::uint32_t address, T& out) {
  const std::uint8_t* p = ConsoleResolve(address, sizeof(T));
  if (p != nullptr) __builtin_memcpy(&out, p, sizeof(T));
  return p != nullptr;
}

// Writes one line to the application log the first time `once` is passed; later calls are silent.
void LogOnce(bool& once, const char* format, ...) __attribute__((format(printf, 2, 3)));
