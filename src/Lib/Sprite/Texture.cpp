// The texture table: one array of records in the game heap, looked up by name, filled from TIM2
// files (plain or SLZ-packed) and emptied at the last release.
#include "Lib/Sprite/Texture.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "Lib/File/File.h"
#include "Lib/File/Slz.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Texture/Tim2.h"
#include "qmk/Graphic/GraphicManagerCalls.h"

namespace {

TexRecord* g_table = nullptr;
int g_count = 0;

// Opens the path (at most 255 characters) for reading with default flags.
bool OpenPath(CFile& file, const char* path) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%s", path);
  return file.Open(buffer, 0);
}

// Reads the open file whole into a new heap block; the bytes read through *size.
void* ReadWhole(CFile& file, std::uint32_t* size) {
  std::uint32_t capacity = file.GetSize();
  void* buffer = MemAlloc(capacity, __FILE__, __LINE__, 16);
  int got = file.ReadSync(buffer, -1);
  file.Close();
  *size = got < 0                                      ? 0
          : static_cast<std::uint32_t>(got) < capacity ? static_cast<std::uint32_t>(got)
                                                       : capacity;
  return buffer;
}

TexRecord* FillFromImage(TexRecord* record, const char* name, void* image, std::uint32_t size) {
  if (Texture_CreateFromTim2(record, name, image, size)) return record;
  MemFree(image);
  return nullptr;
}

}  // namespace

void Texture_CreateTable(int count) {
  if (g_table) {
    for (int i = g_count - 1; i >= 0; --i) {
      TexRecord_FreeVram(&g_table[i]);
      // Nothing can reach a record's image once the table is gone; left behind it would leak heap.
      if (g_table[i].inUse) MemFree(g_table[i].image);
    }
    MemFree(g_table);
    g_table = nullptr;
    g_count = 0;
  }
  if (count <= 0) return;
  g_table =
      static_cast<TexRecord*>(MemAlloc(sizeof(TexRecord) * count, __FILE__, __LINE__, alignof(TexRecord)));
  for (int i = 0; i < count; ++i) new (&g_table[i]) TexRecord{};
  g_count = count;
}

int Texture_GetTableCount() { return g_count; }
TexRecord* Texture_GetRecord(int index) { return index >= 0 && index < g_count ? &g_table[index] : nullptr; }

TexRecord* Texture_Find(const char* name) {
  for (int i = 0; i < g_count; ++i) {
    if (std::strcmp(g_table[i].name, name) == 0) return &g_table[i];
  }
  return nullptr;
}

TexRecord* Texture_FindFree() {
  for (int i = 0; i < g_count; ++i) {
    if (!g_table[i].inUse) return &g_table[i];
  }
  return nullptr;
}

TexRecord* Texture_Load(const char* path, const char* name) {
  if (TexRecord* found = Texture_Find(name)) {
    ++found->refCount;
    return found;
  }
  TexRecord* record = Texture_FindFree();
  if (!record) return nullptr;
  CFile file;
  if (!OpenPath(file, path)) return nullptr;
  std::uint32_t size = 0;
  void* image = ReadWhole(file, &size);
  return FillFromImage(record, name, image, size);
}

TexRecord* Texture_LoadSlz(const char* path, const char* name) {
  if (TexRecord* found = Texture_Find(name)) {
    ++found->refCount;
    return found;
  }
  TexRecord* record = Texture_FindFree();
  if (!record) return nullptr;
  CFile file;
  if (!OpenPath(file, path)) return nullptr;
  // The packed copy is short-lived: from the top of the heap, out of the way of the unpacked image.
  std::int32_t previous = SetHeapAllocMode(1);
  std::uint32_t packedSize = 0;
  void* packed = ReadWhole(file, &packedSize);
  void* image = nullptr;
  std::uint32_t size = 0;
  SlzData slz;
  slz.Attach(packed, packedSize);
  if (slz.IsValid()) {
    SetHeapAllocMode(0);
    // The size comes from the file: a damaged one must not stop the game on an exhausted heap.
    size = SlzData::GetHeapSize(packed, packedSize, 16);
    if (size == 0) {
      if (const std::uint32_t claimed = SlzData::GetSize(packed, packedSize, 0))
        std::printf("Texture_LoadSlz: %s unpacks to %u bytes, more than the heap holds\n", path, claimed);
    } else {
      image = MemAlloc(size, __FILE__, __LINE__, 16);
      if (!SlzData::Decode(packed, packedSize, image, size, 0)) {
        std::printf("Texture_LoadSlz: %s does not unpack\n", path);
        MemFree(image);
        image = nullptr;
      }
    }
  }
  MemFree(packed);
  SetHeapAllocMode(previous);
  if (!image) return nullptr;
  return FillFromImage(record, name, image, size);
}

TexRecord* Texture_CreateFromTim2(TexRecord* record, const char* name, void* image, std::uint32_t size) {
  if (Tim2CheckFileHeader(image, size) != 1) return nullptr;
  Tim2PictureHeader* picture = Tim2GetPictureHeader(image, 0);
  if (!picture) return nullptr;
  TexRecord_Init(record);
  record->refCount = 1;
  std::snprintf(record->name, sizeof record->name, "%s", name);
  record->inUse = 1;
  TexRecord_SetImage(record, Tim2GetImageData(picture, 0), picture->imageWidth, picture->imageHeight);
  record->clut = picture->clutType != 0 ? Tim2GetClutData(picture) : nullptr;
  record->image = image;
  record->imageSize = size;
  return record;
}

void Texture_Release(TexRecord* record) {
  // A free record has no holder to drop.
  if (!record || record->refCount == 0) return;
  if (record->refCount == 1) {
    TexRecord_FreeVram(record);
    MemFree(record->image);
    *record = TexRecord{};
    return;
  }
  --record->refCount;
}

void TexRecord_FreeVram(TexRecord* record) {
  if (record->tex0) {
    GsTexDesc desc = TexRecord_GetTexDesc(record);
    TextureRelease(&desc);
  }
  if (record->imageBlock) g_GsMemoryMgr.Free(record->imageBlock);
  record->imageBlock = nullptr;
  if (record->clutBlock) g_GsMemoryMgr.Free(record->clutBlock);
  record->clutBlock = nullptr;
  g_GsMemoryMgr.ForgetTexture(record);
}
