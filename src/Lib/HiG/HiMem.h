#pragma once
// Working records of the plug-ins: 16-byte aligned, cleared blocks of the main heap.
#include <cstdint>

void* HiMemAlloc(std::uint32_t size, const char* file, int line);
// Returns a block of HiMemAlloc; null is ignored.
void HiMemFree(void* block);
