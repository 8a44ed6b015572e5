#pragma once
// The request record of the club house's resident panels: screens write requests into it, each
// resident carries out its own once per frame, clears their flags and writes back the few values
// screens wait on (the frame bars' remaining frames, the warning answer, ...).
#include <cstdint>

class CMenuGuideState {
 public:
  static constexpr int kMaxEntries = 50;

  CMenuGuideState();
  virtual ~CMenuGuideState() = default;

  void SetMode(std::uint8_t request, std::int32_t mode, std::uint8_t direction);
  // Stored as floats; the frames go to both the third and the fourth value.
  void SetTiming(std::int16_t inStart, std::int16_t outStart, std::int16_t frames);
  void SetSlide(std::int16_t inStart, std::int16_t outStart, std::int16_t frames, std::uint8_t direction);
  // The index of the id in the list; an id already listed changes nothing.
  int AddEntry(std::int32_t id);
  void SetEnd(std::uint8_t request, std::int32_t mode, std::uint8_t direction);
  // A screen's row: clear-and-detach (or only clear), count 0, then the ids in order.
  void SetRow(const std::int32_t* ids, int count, bool detach = true);

  // Frame bars.
  std::uint8_t m_bFrameRequest = 0;
  std::int32_t m_nFrameMode = 0;
  std::uint8_t m_nFrameDirection = 0;
  std::int16_t m_nFrameRemaining = 0;
  float m_afFrameTiming[4] = {};
  // Guide bar.
  std::int16_t m_nEntryCount = 0;
  std::uint8_t m_bClearDetach = 0;
  std::uint8_t m_bClear = 0;
  std::uint8_t m_bListChanged = 0;
  std::uint8_t m_bFadeRequest = 0;
  float m_afFadeTiming[4] = {};  // in-start, out-start, remaining, duration
  std::uint8_t m_nFadeDirection = 0;
  std::uint8_t m_bGuideVisible = 1;
  // Character status panel.
  std::uint8_t m_bPanelRequest = 0;
  std::int32_t m_nPanelMode = 0;
  std::uint8_t m_bShowAll = 0;
  std::uint8_t m_nPanelDirection = 0;
  std::int16_t m_nShownChara = 0;
  std::int16_t m_nPreviousChara = 0;
  std::uint8_t m_bRefresh = 0;
  std::uint8_t m_bSettled = 0;
  std::uint8_t m_bHide = 0;
  std::uint8_t m_bEquipCursorSwitch = 0;
  std::uint8_t m_bResetComparison = 0;
  std::int16_t m_nShownPlayer = 0;
  std::int16_t m_anPreviewItem[4] = {};
  std::int16_t m_nPreviewChanged = 0;
  std::uint8_t m_bUnusedFlag = 0;
  std::int16_t m_anUnused[2] = {};
  std::int16_t m_nScreenFrame = -999;
  std::int16_t m_nEquipCursorRow = 0;
  // Warning box and star score card.
  std::uint8_t m_bWarningRequest = 0;
  std::int32_t m_nWarningKind = 0;
  std::uint8_t m_bWarningAnswer = 0;
  std::uint8_t m_bScoreCardRequest = 0;

  std::int32_t m_anEntry[kMaxEntries] = {};
};

// The scene's one record (null outside the main-menu scene).
extern CMenuGuideState* g_pMenuGuideState;

// The frame bars have come to rest: no request pending and no frames left (true without the record).
bool MenuGuide_BarsSettled();
// A screen leaving for the top menu: the bars close after `outStart` frames and the guide slides out.
void MenuGuide_BeginLeave(std::int16_t outStart);
// One frame of a screen opening or leaving under the bars: the guide follows the screen's frame, which
// counts on; true once `frames` frames have passed and the bars rest.
bool MenuGuide_StepFrame(std::int32_t& frame, int frames);
