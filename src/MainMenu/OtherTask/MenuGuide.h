#pragma once
// The guide bar: the centred row of button icons and their labels at the bottom of the club-house
// screens. Each frame it carries out the guide requests of the request record, fades, and lays the
// shown entries out.
#include <cstdint>

#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "qmk/Thread/PriorityList.h"

struct TexRecord;
class CMenuGuideState;

constexpr int kMenuGuideEntries = 46;
extern const MenuLayoutEntry MenuGuideLayout[kMenuGuideEntries];
extern const std::int16_t MenuGuideTrim[kMenuGuideEntries];

// The x of each shown entry's top-left corner for a row of ids (every id below 46); the row's total
// width (gaps included) through total when asked.
void MenuGuide_Layout(const std::int32_t* ids, int count, float* x, std::int16_t* total = nullptr);

class CMenuGuide : public CPriorityNode {
 public:
  static constexpr int kSlots = 50;

  // Loads the entries' pictures from the common menu pack.
  CMenuGuide();
  ~CMenuGuide() override;
  void Update() override;

  // The record it serves (the scene's by default).
  CMenuGuideState* m_pState = nullptr;
  CMenuSprite m_aSprite[kSlots];
  TexRecord* m_apTexture[kMenuGuideEntries] = {};
  std::int32_t m_anShown[kSlots] = {};
  std::int16_t m_nShownCount = 0;
  float m_fAlpha = 0.0f;
  float m_afTiming[4] = {};  // in-start, out-start, remaining, duration
};
