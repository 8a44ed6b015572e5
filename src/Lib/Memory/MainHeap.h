#pragma once
// The main heap of the game and its allocation functions. Allocations and frees of the main heap run
// under the heap's busy flag; the mode setters, the report and the queries do not.
#include "Lib/Memory/AllocID.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/Heap.h"

#include <cstddef>
#include <cstdint>

// Sets up the main heap in the arena and marks it present. Run once by the game thread first thing.
void InitMemory();
// The main heap; null before InitMemory.
CHeap* GetMainHeap();
// After the frame loop: static destructors that run later release nothing into the heap.
void MarkHeapAbsent();
bool IsHeapPresent();

// Main-heap block with the current tag. Exhaustion (or no main heap) reports and stops the program.
void* MemAlloc(std::size_t size, const char* file, int line, std::uint32_t alignment);
// Null pointer: a new block (alignment 16, current tag); else CHeap::Realloc. Stops like MemAlloc.
void* MemRealloc(void* pointer, std::size_t size, const char* file, int line);
void MemFree(void* pointer);

// While file is not null it replaces the caller's file, while line >= 1 the caller's line, in the
// game's operator new and new[]; (null, 0) ends the override. Returns the previous file.
const char* SetAllocSite(const char* file, int line);
// The main heap's allocation mode; returns the previous one, -1 without a main heap.
std::int32_t SetHeapAllocMode(std::int32_t mode);
// The main heap's report mode; returns 0, -1 without a main heap.
std::int32_t SetHeapReportMode(std::int32_t mode);
void PrintMemoryReport();
// Largest free block of the main heap; 0 without one.
std::uint32_t GetMaxFreeBlock();
// Whether MemAlloc(size, …, alignment) would be answered now instead of stopping the game.
bool MemCanAlloc(std::size_t size, std::uint32_t alignment);
// Used-block printer of the main heap: tag, source site, address and size.
void PrintBlockOwner(const HeapBlock* block);

// The heap's busy flag around every main-heap allocation and free.
void HeapLock();
void HeapUnlock();

// For the allocation operators: applies the allocation-site override to a caller's site.
void ApplyAllocSite(const char*& file, int& line);
// Prints the heap report and the operation's out-of-memory message, then stops the program.
[[noreturn]] void MainHeapExhausted(const char* message);
