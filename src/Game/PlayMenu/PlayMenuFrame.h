#pragma once
// The decoration around every page of the in-play menu: dark bands at the top and bottom with two
// coloured lines, the title picture of the game mode and a centred row of guide icons whose list the
// pages cross-fade. It opens with the first page and closes after the last.
#include <cstdint>

#include "Game/PlayMenu/PlayMenuCore.h"

class CPlayMenuFrame : public CPlayMenuCore {
 public:
  enum GuideMode : std::int32_t { GUIDE_FADE_IN = 0, GUIDE_FADE_OUT = 1, GUIDE_CROSS = 4, GUIDE_SHOWN = 5 };
  static constexpr int kIcons = 13;
  static constexpr int kGuideMax = 8;

  CPlayMenuFrame();
  ~CPlayMenuFrame() override;

  void Load() override;
  void Open() override;
  void Prepare() override;
  void OpeningStep() override;
  void OpenTick() override { TickGuide(); }
  // The frame leaves the shared text item to the page.
  void Close() override { DetachAll(); }
  void BeginClose() override;
  void ClosingStep() override;
  void Refresh() override;

  void SetupColors();
  void SetGuideIcons(int count, const std::int32_t* list);
  void SetNextGuideIcons(int count, const std::int32_t* list);
  void SetGuideMode(int mode);
  void TickGuide();
  void DrawGuide();
  void DrawGuideIcons(float alpha);
  int GetGuideWidth() const;

  std::int32_t m_nGuideMode = GUIDE_FADE_IN;
  std::int32_t m_nGuideCounter = 0;
  bool m_bSwapped = false;
  TexRecord* m_apIcon[kIcons] = {};
  std::int32_t m_nShownCount = 0;
  std::int32_t m_anShown[kGuideMax];
  std::int32_t m_nPendingCount = 0;
  std::int32_t m_anPending[kGuideMax];
};

extern CPlayMenuFrame* PlayMenuFrameInstance;

// The mode's key of "Title_%s" and the title picture's width (24 pixels high); mode 11 shares 6's.
const char* PlayMenuModeName(int mode);
int PlayMenuTitleWidth(int mode);
// Width of guide icon id 0-12; 0 for any other id.
int PlayMenuGuideIconWidth(int id);
int PlayMenuGuideIconHeight(int id);
