#pragma once
// The texture table: TIM2 textures loaded, shared and released by a short name; and the records
// built outside it from TIM2 images in memory.
#include <cstdint>

#include "Lib/Texture/TexRecord.h"

// Destroys the current table (last record first) and makes a new one of `count` free records.
void Texture_CreateTable(int count);
int Texture_GetTableCount();
TexRecord* Texture_GetRecord(int index);

TexRecord* Texture_Find(const char* name);
TexRecord* Texture_FindFree();
// The record of that name with one more holder, or the file read into a free record; null when the
// table is full or the file cannot be read or is no TIM2 picture file.
TexRecord* Texture_Load(const char* path, const char* name);
// As Texture_Load for a file holding an SLZ chain whose block 0 is the TIM2 image.
TexRecord* Texture_LoadSlz(const char* path, const char* name);
// Fills the record from a TIM2 image of `size` bytes in game-heap memory; takes the image only on success.
TexRecord* Texture_CreateFromTim2(TexRecord* record, const char* name, void* image, std::uint32_t size);
// Drops one holder; the last frees the image and empties the record.
void Texture_Release(TexRecord* record);

// Destructor: the texture manager's copy, then the GS memory blocks. The image stays.
void TexRecord_FreeVram(TexRecord* record);
