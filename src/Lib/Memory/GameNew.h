#pragma once
// The game's allocation operators: every object of the game names its source file and line and is
// placed in the main heap (GAME_NEW). Plain new and delete of everything else use the C runtime;
// operator delete sends blocks of the arena back to the main heap.
#include <cstddef>

// Main heap, alignment 16, current tag and allocation-site override. Before InitMemory the block
// comes from the C runtime instead (operator delete tells the two apart).
void* operator new(std::size_t size, const char* file, int line);
void* operator new[](std::size_t size, const char* file, int line);
// Used only when a constructor throws during such a new.
void operator delete(void* p, const char* file, int line) noexcept;
void operator delete[](void* p, const char* file, int line) noexcept;

#define GAME_NEW new (__FILE__, __LINE__)
