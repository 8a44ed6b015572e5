// The resources every page shares: the menu's texture pack, unpacked as the current pack while a
// page loads, and the one text item the pages print through; run-time pictures of primitive items.
#include <cstdio>

#include "Game/PlayMenu/PlayMenuCore.h"
#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/PackDir.h"
#include "Lib/File/Slz.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuText.h"

// Reads the menu's compressed pack once, keeps those bytes, and unpacks them into a temporary
// block whenever a load runs through WithCommonPack. During that load g_PackView is the file
// device's current pack; afterwards the previous pack is put back and the block is freed.
// LoadCommon has to come first, because without the kept bytes the current pack is left as it was.
std::uint8_t* PlayMenuCommonPack = nullptr;
CMenuText* PlayMenuText = nullptr;

namespace {

constexpr const char* kPackPath = "Inpane/PlayMenu.lza";
// Bytes really read, which can be fewer than the block holds; every unpack is bounded by it.
std::uint32_t g_nPackSize = 0;
// The directory view of the unpacked block while a page loads.
CPackDir g_PackView;

}  // namespace

// Clearing the pointer makes a second call do nothing and lets the next LoadCommon read the file
// again.
void PlayMenu_ReleaseCommonPack() {
  if (PlayMenuCommonPack) MemFree(PlayMenuCommonPack);
  PlayMenuCommonPack = nullptr;
  g_nPackSize = 0;
}

void CPlayMenuCore::LoadCommon() {
  // The first page reads the file and later ones share the pointer. If the file does not open, the
  // pointer stays null and the next call tries again.
  if (PlayMenuCommonPack) {
    m_pPack = PlayMenuCommonPack;
  } else {
    CFile file;
    if (file.Open(kPackPath, 0)) {
      const std::int32_t mode = SetHeapAllocMode(1);
      const std::uint32_t capacity = file.GetSize();
      auto* data = static_cast<std::uint8_t*>(MemAlloc(capacity != 0 ? capacity : 1, __FILE__, __LINE__, 16));
      const int got = file.ReadSync(data, -1);
      file.Close();
      SetHeapAllocMode(mode);
      PlayMenuCommonPack = data;
      // With a capacity of 1000, a result of -1 gives 0, 600 gives 600 and 1200 gives 1000.
      g_nPackSize = got < 0                                      ? 0
                    : static_cast<std::uint32_t>(got) < capacity ? static_cast<std::uint32_t>(got)
                                                                 : capacity;
    }
    m_pPack = PlayMenuCommonPack;
  }
  if (!PlayMenuText) {
    WithCommonPack([] {
      const std::int32_t mode = SetHeapAllocMode(0);
      PlayMenuText = new CMenuText;
      PlayMenuText->Load("", "PlayMenuFont", false);
      PlayMenuText->SetColor(CColor(0xD9D9D9FFu));
      PlayMenuText->SetDepth(3.1f);
      SetHeapAllocMode(mode);
    });
  }
}

// Returns the previous pack in every case; *unpacked is set only when the view has taken over,
// which tells DetachCommonPack whether there is a block to free.
CPackDir* CPlayMenuCore::AttachCommonPack(void** unpacked) {
  CPackDir* previous = g_FileDevice.m_pCurPack;
  *unpacked = nullptr;
  if (!PlayMenuCommonPack) return previous;
  const std::int32_t mode = SetHeapAllocMode(1);
  SlzData slz;
  slz.Attach(PlayMenuCommonPack, g_nPackSize);
  if (slz.IsValid()) {
    // The size comes from the file: a damaged one must not exhaust the heap.
    const std::uint32_t size = SlzData::GetHeapSize(PlayMenuCommonPack, g_nPackSize, 16);
    void* buffer = size != 0 ? MemAlloc(size, __FILE__, __LINE__, 16) : nullptr;
    if (buffer && SlzData::Decode(PlayMenuCommonPack, g_nPackSize, buffer, size, 0) &&
        g_PackView.Attach(buffer, size)) {
      g_FileDevice.m_pCurPack = &g_PackView;
      *unpacked = buffer;
    } else if (buffer) {
      // A block that failed to decode or attach is freed here, as the caller gets null and could
      // not free it.
      MemFree(buffer);
    }
  }
  SetHeapAllocMode(mode);
  return previous;
}

void CPlayMenuCore::DetachCommonPack(CPackDir* previous, void* unpacked) {
  g_FileDevice.m_pCurPack = previous;
  if (unpacked) {
    // The view points into the block, so it is cleared before the block goes.
    g_PackView.Clear();
    MemFree(unpacked);
  }
}

void CPlayMenuCore::LoadPolyTexture(CMenuPoly* polys, TexRecord** textures, const PolyLayoutEntry* table,
                                    int i, const char* name) {
  char file[64];
  std::snprintf(file, sizeof file, "%s.tm2", name);
  TexRecord* texture = Texture_Load(file, name);
  if (textures[i]) Texture_Release(textures[i]);
  textures[i] = texture;
  const PolyLayoutEntry& entry = table[i];
  polys[i].Setup(entry.count, static_cast<std::uint32_t>(entry.kind));
  // The priority is the depth in thousandths: 4.9 becomes 4900 and 5.0 becomes 5000.
  polys[i].SetPriority(static_cast<std::int32_t>(entry.depth * 1000.0f));
  polys[i].SetTexture(texture);
  polys[i].SetColorAll(entry.color);
}
