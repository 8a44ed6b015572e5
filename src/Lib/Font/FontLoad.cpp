// Loading a font: the pack, the metrics (checked against their own size) and the glyph pages.
#include <cstdio>
#include <cstring>

#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/PackDir.h"
#include "Lib/File/Slz.h"
#include "Lib/Font/Font.h"
#include "Lib/HiG/TexResidency.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Size of an open file's contents as read; the buffer comes from alloc, null when it fails.
template <class Alloc>
void* ReadOpen(CFile& file, std::uint32_t* size, Alloc alloc) {
  const std::uint32_t capacity = file.GetSize();
  // An empty file still asks for 1 byte, so a null buffer means only that the allocation failed.
  // In that case *size is not written, so callers set it to 0 beforehand.
  void* buffer = alloc(capacity ? capacity : 1);
  if (!buffer) {
    file.Close();
    return nullptr;
  }
  // A negative result still returns the buffer, but with size 0.
  const int got = file.ReadSync(buffer, -1);
  file.Close();
  *size = got < 0                                      ? 0
          : static_cast<std::uint32_t>(got) < capacity ? static_cast<std::uint32_t>(got)
                                                       : capacity;
  return buffer;
}

}  // namespace

// All checks come before the first change, so a refused image leaves the current font as it was
// and still belongs to the caller. An accepted image must come from m_Heap, since a later call
// frees it there, and must stay in place because the header, page table and glyph pointers point
// into it.
bool CFont::SetMetrics(void* image, std::uint32_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(image);
  if (!image || size < sizeof(FfnHeader) || std::memcmp(bytes, "nsgf", 4) != 0) {
    AppLog("CFont: metrics without \"nsgf\" ignored\n");
    return false;
  }
  const auto* header = static_cast<const FfnHeader*>(image);
  int marked = 0;
  for (std::uint8_t lead : header->leadMap) marked += lead != 255;
  // A font keeps 16 page slots, and every marked high byte needs a block inside the image.
  const std::uint64_t blocksEnd = sizeof(FfnHeader) + std::uint64_t{header->blockCount} * kFfnBlockBytes;
  // Two blocks and three pages put the page table at 276 + 2 * 1024 = 2324 and the glyphs at 2324
  // + 2 * 3 + 2 = 2332. The 64-bit sum keeps a huge page count from wrapping past the size check.
  const std::uint64_t glyphsAt = blocksEnd + 2ull * header->pageCount + 2;
  if (header->pageCount > kFontMaxPages || marked > header->blockCount || glyphsAt > size) {
    AppLog("CFont: damaged metrics refused (%u pages, %d of %u blocks, %u bytes)\n", header->pageCount,
           marked, header->blockCount, size);
    return false;
  }
  const std::uint32_t glyphCount = static_cast<std::uint32_t>((size - glyphsAt) / sizeof(FfnGlyph));

  FreeCodeTables();
  int block = 0;
  for (int hi = 0; hi < 256; ++hi) {
    if (header->leadMap[hi] == 255) continue;
    // Marked high bytes take the blocks in order; the leadMap value itself is only compared with
    // 255. With just 0x21 and 0x24 marked, 0x21 reads block 0 and 0x24 reads block 1.
    const std::uint8_t* source = bytes + sizeof(FfnHeader) + std::size_t(block++) * kFfnBlockBytes;
    for (int lo = 0; lo < 256; ++lo) {
      FfnCodeEntry entry;
      std::memcpy(&entry, source + lo * sizeof entry, sizeof entry);
      if (entry.glyph == kFontNoGlyph) continue;
      // Glyph indices are signed; one outside the records is left out and the code draws glyph 0.
      if (static_cast<std::int16_t>(entry.glyph) < 0 || entry.glyph >= glyphCount) continue;
      // The table is made at the first usable entry, and zeroing it makes the skipped low bytes
      // read as glyph 0.
      if (!m_apCodeTables[hi]) {
        m_apCodeTables[hi] = static_cast<FfnCodeEntry*>(MemAlloc(kFfnBlockBytes, __FILE__, __LINE__, 16));
        std::memset(m_apCodeTables[hi], 0, kFfnBlockBytes);
      }
      m_apCodeTables[hi][lo] = entry;
    }
  }
  // Passing the image already in use must not free it.
  if (m_pMetrics && m_pMetrics != image) m_Heap.Free(m_pMetrics);
  m_pMetrics = image;
  m_pHeader = header;
  m_pPageLastCode = reinterpret_cast<const std::uint16_t*>(bytes + blocksEnd);
  m_pGlyphs = reinterpret_cast<const FfnGlyph*>(bytes + glyphsAt);
  m_nGlyphCount = glyphCount;
  m_fScaleX = m_fScaleY = 1.0f;
  m_Colour.SetBytes(255, 255, 255, 255);
  return true;
}

// Unpacks the .lza into a temporary image, reads the metrics and pages through it, then frees it.
// True means the pack itself could be used: missing or refused metrics do not change the result.
bool CFont::Load(const char* folder, const char* name, bool) {
  // Glyph pages always go into the shared texture table; no caller keeps them in the font heap.
  char path[FILE_PATH_MAX];
  std::snprintf(path, sizeof path, "%s%s.lza", folder, name);
  void* packed = nullptr;
  std::uint32_t packedSize = 0;
  CFile file;
  if (file.Open(path, 0)) {
    packed = ReadOpen(file, &packedSize, [](std::uint32_t n) { return MemAlloc(n, __FILE__, __LINE__, 16); });
  }
  void* image = nullptr;
  std::uint32_t imageSize = 0;
  CPackDir pack;
  if (packed) {
    SlzData slz;
    slz.Attach(packed, packedSize);
    imageSize = slz.IsValid() ? SlzData::GetHeapSize(packed, packedSize, 16) : 0;
    if (imageSize != 0) {
      const std::int32_t previous = SetHeapAllocMode(1);
      image = MemAlloc(imageSize, __FILE__, __LINE__, 16);
      SetHeapAllocMode(previous);
      // Attach runs only after a successful decode; a null image then stands for failure at either
      // step.
      if (!SlzData::Decode(packed, packedSize, image, imageSize, 0) || !pack.Attach(image, imageSize)) {
        MemFree(image);
        image = nullptr;
      }
    }
    MemFree(packed);
  }
  if (!image) {
    AppLog("CFont::Load: \"%s\" is missing or no font pack\n", path);
    if (m_pPageGlyphCount) m_Heap.Free(m_pPageGlyphCount);
    m_pPageGlyphCount = nullptr;
    for (CPrimitiveNode& sprites : m_aSprites) sprites.SetTexture(nullptr);
    return false;
  }

  // pack is a local attached to image, so the global pointer must be put back before image is
  // freed and this method returns.
  CPackDir* previousPack = g_FileDevice.m_pCurPack;
  g_FileDevice.m_pCurPack = &pack;
  std::snprintf(path, sizeof path, "%s.ffn", name);
  CFile metrics;
  if (metrics.Open(path, 0)) {
    std::uint32_t size = 0;
    void* data = ReadOpen(metrics, &size,
                          [this](std::uint32_t n) { return m_Heap.Alloc(n, __FILE__, __LINE__, -1, 16); });
    // The font takes over data only when SetMetrics accepts it.
    if (data && !SetMetrics(data, size)) m_Heap.Free(data);
  } else {
    AppLog("CFont::Load: \"%s\" is missing\n", path);
  }
  // The folder enters the texture names, so equal font names from different folders stay apart.
  int sum = 0;
  // For folder "a/" the sum is 97 + 47 = 144, so page 1 is read from name_01.tm2 but gets the
  // texture name name_145.
  for (const char* c = folder; *c != 0; ++c) sum += static_cast<signed char>(*c);
  const std::uint32_t pages = GetPageCount();
  for (std::uint32_t p = 0; p < pages; ++p) {
    char texture[64];
    std::snprintf(path, sizeof path, "%s_%02u.tm2", name, p);
    std::snprintf(texture, sizeof texture, "%s_%02d", name, static_cast<int>(p) + sum);
    if (m_apPages[p]) Texture_Release(m_apPages[p]);
    m_apPages[p] = Texture_Load(path, texture);
  }
  g_FileDevice.m_pCurPack = previousPack;
  MemFree(image);

  if (m_pPageGlyphCount) m_Heap.Free(m_pPageGlyphCount);
  m_pPageGlyphCount =
      static_cast<std::uint16_t*>(m_Heap.Alloc(2 * (pages ? pages : 1), __FILE__, __LINE__, -1, 16));
  if (m_pPageGlyphCount) std::memset(m_pPageGlyphCount, 0, 2 * (pages ? pages : 1));

  const int previousMode = g_GsMemoryMgr.SetMode(1);
  // All 16 slots are visited, so sprites beyond this font's pages do not keep a texture from an
  // earlier load.
  for (std::uint32_t p = 0; p < kFontMaxPages; ++p) {
    TexRecord* page = p < pages ? m_apPages[p] : nullptr;
    if (p < pages) {
      TexRecord_Place(page);
      m_aSprites[p].Setup(16, 6);
    }
    m_aSprites[p].SetTexture(page);
  }
  g_GsMemoryMgr.SetMode(previousMode);
  return true;
}
