// The memory-card screen's panel items.
#include "MemoryCardEx/McPanel.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Lib/File/FileDevice.h"
#include "Lib/File/PackDir.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/File/Slz.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "qmk/qmkBase/qmkDebug.h"

// Loads the memory-card panel's sprites, message font and percent glyphs, and draws them from the
// view passed in on each call. This table supplies the texture names, places, depths and colours,
// and its order must match the panel item indices used in Draw. Load begins with Release and sets
// m_bTextures only at its end, so Draw leaves the sprites alone until all of them are ready. The
// message text does not depend on that flag and can appear without the panel.
const MenuLayoutEntry kMcPanelLayout[MC_PANEL_ITEMS] = {
    {"00_073_sitaji", 64, 160, 512, 128, 1.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"00_072_waku", 64, 160, 512, 128, 2.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"00_071_warning", 80, 168, 32, 32, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"00_077_warning", 224, 262, 64, 16, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"00_078_warning", 352, 262, 64, 16, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
    {"02_010_parts_c05", 224, 262, 64, 16, 2.5f, 0, 0, 0, 0, {200, 64, 64, 255}},
};

namespace {

const char kPanelPack[] = "menu/MemoryCard/mc.lza";
const char kGlyphTexture[] = "00_076_font";
const char kGlyphData[] = "00_076_font.dat";
constexpr float kPanelCentre = 160.0f + 64.0f;  // the ground's centre line
constexpr std::uint8_t kTextGrey = 166;

// Unpacks an SLZ pack read whole; null when missing or damaged.
std::unique_ptr<std::uint8_t[]> Unpack(const char* path, std::uint32_t* size) {
  std::size_t packedSize = 0;
  // The changed allocation mode covers only the packed file and is put back before the unpacked
  // image is allocated.
  const std::int32_t mode = SetHeapAllocMode(1);
  std::unique_ptr<std::uint8_t[]> packed = ReadWholeFile(path, &packedSize);
  SetHeapAllocMode(mode);
  *size = packed ? SlzData::GetSize(packed.get(), packedSize, 0) : 0;
  // A size of 0 covers both a missing file and an unreadable pack. When decoding fails, the size
  // stays set, so callers must test the pointer.
  if (*size == 0) return nullptr;
  std::unique_ptr<std::uint8_t[]> image(new std::uint8_t[*size]);
  if (!SlzData::Decode(packed.get(), packedSize, image.get(), *size, 0)) return nullptr;
  return image;
}

}  // namespace

CMcPanel::CMcPanel() = default;

CMcPanel::~CMcPanel() { Release(); }

// Brings the object back to its unloaded state from any point Load may have reached; the cleared
// pointers make repeated calls harmless.
void CMcPanel::Release() {
  m_pText.reset();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
  for (CMenuSprite& s : m_aSprite) s.ReleasePrim();
  // Comes before the free below, because SetFontData may have given this string the glyph table.
  m_Percent.Create(nullptr, 0, 65535);
  if (m_pGlyphData) MemFree(m_pGlyphData);
  m_pGlyphData = nullptr;
  m_bTextures = false;
}

bool CMcPanel::Load() {
  Release();
  // In the game heap, like every object of the game.
  m_pText.reset(GAME_NEW CMenuText);
  m_pText->Load("menu/font/", "mcfont", false);
  m_pText->GetColor() = CColor(kTextGrey, kTextGrey, kTextGrey, 255);
  m_pText->SetAlignH(1);
  m_pText->SetAlignV(1);

  std::uint32_t size = 0;
  const std::unique_ptr<std::uint8_t[]> image = Unpack(kPanelPack, &size);
  CPackDir pack;
  if (!image || !pack.Attach(image.get(), size)) {
    AppLog("memory card: \"%s\" is missing or damaged\n", kPanelPack);
    return false;
  }
  CPackDir* previous = g_FileDevice.m_pCurPack;
  // Loads by bare file name now go to this pack. It is a local object, so the previous pack must
  // be restored before any return, or the global would point at a dead one.
  g_FileDevice.m_pCurPack = &pack;
  bool all = true;
  char file[64];
  for (int i = 0; i < MC_PANEL_ITEMS; ++i) {
    std::snprintf(file, sizeof file, "%s.tm2", kMcPanelLayout[i].name);
    m_apTexture[i] = Texture_Load(file, kMcPanelLayout[i].name);
    all = all && m_apTexture[i];
  }
  std::snprintf(file, sizeof file, "%s.tm2", kGlyphTexture);
  // The glyph texture takes the slot after the panel items. It is not counted in the check below,
  // so its absence does not make Load fail.
  m_apTexture[MC_PANEL_ITEMS] = Texture_Load(file, kGlyphTexture);
  std::size_t glyphSize = 0;
  if (const std::unique_ptr<std::uint8_t[]> glyphs = ReadWholeFile(kGlyphData, &glyphSize)) {
    // Kept as long as the glyph string uses it: in the game heap.
    m_pGlyphData = static_cast<std::uint8_t*>(MemAlloc(glyphSize, __FILE__, __LINE__, 16));
    if (m_pGlyphData) std::memcpy(m_pGlyphData, glyphs.get(), glyphSize);
  }
  g_FileDevice.m_pCurPack = previous;
  if (!all) {
    AppLog("memory card: a panel texture of \"%s\" is missing\n", kPanelPack);
    return false;
  }
  for (int i = 0; i < MC_PANEL_ITEMS; ++i) {
    const MenuLayoutEntry& e = kMcPanelLayout[i];
    CMenuSprite& s = m_aSprite[i];
    MenuItem_SetDepth(&s, e.depth);
    s.Setup(m_apTexture[i], -1, -1, 65535);
    const float origin[2] = {0.0f, 0.0f}, size[2] = {s.GetWidth(), s.GetHeight()};
    s.SetTexRect(origin, size);
    s.SetPriority(0);
    s.SetColor(CColor(e.color[0], e.color[1], e.color[2], e.color[3]));
    s.SetPos(e.x, e.y);
  }
  m_Percent.Create(m_apTexture[MC_PANEL_ITEMS], 8, 65535);
  // A damaged table (short, or counting more entries than it holds) leaves the built-in one.
  if (CMenuFontOut::SpdImageFits(m_pGlyphData, glyphSize))
    m_Percent.SetFontData(m_pGlyphData);
  else
    AppLog("memory card: \"%s\" is no glyph table, the built-in one is used\n", kGlyphData);
  m_Percent.SetColor(CColor(255, 255, 255, 255));
  m_bTextures = true;
  return true;
}

void CMcPanel::Draw(const McPanelView& view) {
  if (m_bTextures && view.open > 0.0f) {
    for (int i = 0; i < MC_PANEL_ITEMS; ++i) {
      const MenuLayoutEntry& e = kMcPanelLayout[i];
      const bool plate = i == MC_PANEL_YES || i == MC_PANEL_NO || i == MC_PANEL_HIGHLIGHT;
      if (plate && !view.choice) continue;
      CMenuSprite& s = m_aSprite[i];
      float x = e.x;
      if (i == MC_PANEL_HIGHLIGHT) {
        // Cursor 1 puts the highlight on the yes plate, and any other value on the no plate.
        x = view.cursor == 1 ? kMcPanelLayout[MC_PANEL_YES].x : kMcPanelLayout[MC_PANEL_NO].x;
        s.SetAlpha8(static_cast<std::uint8_t>(view.highlightAlpha));
      }
      // Each corner moves from the panel's centre line toward its place as the panel opens.
      const float w = s.GetWidth(), h = s.GetHeight();
      const float centre = e.y + h / 2;
      s.SetPos(x, e.y);
      // Set after SetPos so that this height counts. The first term is 224 - 224 = 0, and a plate
      // centred at 270 lies 46 from the centre line: 23 when half open, 46 when fully open. The
      // vertices below shrink the height by the same factor.
      s.m_Matrix.m[3][1] = kPanelCentre - 224.0f + (centre - kPanelCentre) * view.open;
      for (int c = 0; c < 4; ++c)
        s.SetVertex(c, Vector4{c < 2 ? -w / 2 : w / 2, (c % 2 ? h / 2 : -h / 2) * view.open, 0.0f, 1.0f});
      s.Draw();
    }
  }
  if (view.open >= 0.5f && m_pText && view.message) {
    // The message goes in as an argument, so a percent sign in it is not read as a format.
    m_pText->PrintBox(kMcTextX, kMcTextY, kMcTextW, kMcTextH, 0.0f, 0.0f, "%s", view.message);
    m_pText->Draw();
  }
  // Like the message, the progress waits until the panel is half open, but it also needs the
  // textures.
  if (m_bTextures && view.open >= 0.5f && view.progress) {
    m_Percent.SetString(view.progress);
    m_Percent.SetPos(kMcPercentX, kMcPercentY, 1);
    m_Percent.Draw();
  }
}
