/*
 * Keeps the one address range packets may name and turns 32-bit addresses into host pointers
 * within it. Before a range is registered, or after one is refused, its size is zero and every
 * lookup gives null.
 */
#include "qmk/console/PacketMemory.h"

#include <cstdarg>
#include <cstdio>

#include "Addr32.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

std::uint64_t g_Base;
std::uint64_t g_Size;

}  // namespace

bool ConsoleSetPacketMemory(const void* base, std::size_t size) {
  const auto b = reinterpret_cast<std::uintptr_t>(base);
  if (base == nullptr || size == 0 || !addr32::Fits(base) || b + size - 1 > 0xFFFFFFFFu) {
    g_Base = g_Size = 0;
    return false;
  }
  g_Base = b;
  g_Size = size;
  return true;
}

std::uint8_t* ConsoleResolveWritable(std::uint32_t address, std::size_t bytes) {
  const std::uint64_t a = address;
  // Subtracting instead of adding avoids overflow. With base 0x1000 and size 0x100, address 0x10F0
  // allows 0x10 bytes but not 0x11.
  if (g_Size == 0 || a < g_Base || a - g_Base > g_Size || bytes > g_Size - (a - g_Base)) return nullptr;
  return static_cast<std::uint8_t*>(addr32::FromAddr(address));
}

const std::uint8_t* ConsoleResolve(std::uint32_t address, std::size_t bytes) {
  return ConsoleResolveWritable(address, bytes);
}

void LogOnce(bool& once, const char* format, ...) {
  if (once) return;
  once = true;
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  AppLog("%s", line);
}
