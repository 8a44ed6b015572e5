#pragma once
// Stand-in for the texture table's record until the texture table is in place: only the upload-list
// state that the GS memory manager drives.
#include <cstdint>

struct TexRecord {
  std::uint8_t queued = 0;    // 1 while linked in the GS memory manager's upload list
  TexRecord* next = nullptr;  // next record in that list
};

std::uint8_t TexRecord_IsQueued(const TexRecord* record);
void TexRecord_SetQueued(TexRecord* record, std::uint8_t queued);
TexRecord* TexRecord_GetNext(const TexRecord* record);
void TexRecord_SetNext(TexRecord* record, TexRecord* next);
