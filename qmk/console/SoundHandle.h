#pragma once
// The 32-bit words of sample-list records (which live in bank data, used in place) name a sound's
// text or its loaded sample by a handle from this table instead of by address. 0 is null.
#include <cstdint>

// The same pointer always gets the same handle.
std::uint32_t SoundHandleOf(const void* pointer);
// Null for 0 or a handle that was never given out.
void* SoundHandlePointer(std::uint32_t handle);
// Forgets a pointer (a sample being deleted); its handle then answers null.
void SoundHandleDrop(const void* pointer);
