#pragma once
// The equipment page: the current player's four items with icons and names, the selected item's
// mastery gauge, the load against the golfer's capacity, gauge value, driver distance and shot
// icons. In training the items can be changed here, with icons from the item archive.
#include <cstdint>

#include "Game/Inpane/ColorFader.h"
#include "Game/PlayMenu/PlayMenuCore.h"

struct CPlayerState;

class CPlayMenuItem : public CPlayMenuCore {
 public:
  static constexpr int kSlots = 4;

  CPlayMenuItem();
  ~CPlayMenuItem() override;
  void Load() override;
  void Open() override;
  void Close() override;
  void DrawHook() override;
  void Prepare() override;
  void OpenTick() override;
  void BeginClose() override;
  void Refresh() override;

  void LoadIcons();
  void LoadIconFromArchive(int slot);
  void UpdateStatus();
  void ShowShotIcons();
  void DrawInfo();
  // Lays `text` out on number strip `poly` from quad `first`; returns the next free quad.
  int DrawNumber(int poly, float x, float y, const char* text, int first, int align, float scale);

  CColorFader m_Pulse;
  float m_fRamp = 0.0f;
  std::uint8_t* m_pArchive = nullptr;
  std::uint32_t m_nArchiveSize = 0;
  TexRecord* m_apIcon[16] = {};
  // Training: the icon sprites hold textures of their own (taken over from the slots by DrawHook).
  bool m_bIconsOwned = false;
  std::uint8_t m_abChanged[kSlots] = {};
  std::int32_t m_anShown[kSlots] = {};
  std::uint32_t m_nStatusColor = 0xD9D9D9FFu;
  std::int32_t m_nStatus = 0;
};

// 0 valid, 1 over capacity, 2 club set not allowed; the colour the names take with it.
int PlayMenuItem_Status(const CPlayerState& player);
std::uint32_t PlayMenuItem_StatusColor(int status);
// The next item of `slot` from `id` (left or right); `other` is the other accessory slot's item.
// The club set and ball searches stop at an owned item, or after one pass back at `id`.
int PlayMenuItem_Next(int slot, int id, bool right, int other);
// The driver distance as shown: "%3dy" (yards) or "%3dm" (metres).
void PlayMenuItem_Distance(float metres, int unit, char* out, int size);
// Colour of gauge segment i for n levels, mastery m and a fill ramp 0-1.
std::uint32_t PlayMenuItem_SegmentColor(int i, int n, int m, float ramp);
