#pragma once
// The controls manual: with a game pad the pad's picture with its callouts sliding in from the
// sides, with the keyboard the keyboard's picture and a picture for the game mode. Back returns to
// the top page.
#include <cstdint>

#include "Game/PlayMenu/PlayMenuCore.h"

// One callout: label, side (0 left, 1 right), height, slide start and end in counter steps, and the
// three points of its leader line.
struct PlayMenuCallout {
  std::uint8_t label;
  std::uint8_t side;
  std::int16_t y;
  std::int8_t start, end;
  std::int16_t points[3][2];
};

class CPlayMenuManual : public CPlayMenuCore {
 public:
  static constexpr int kCallouts = 13;

  CPlayMenuManual();
  ~CPlayMenuManual() override;
  void Load() override;
  void Open() override;
  void Prepare() override;
  void OpeningStep() override;
  void OpenTick() override;
  void BeginClose() override;
  void ClosingStep() override;
  void Refresh() override;
  void DrawCallouts();

  std::int32_t m_nCounter = 0;
  // Kept with the page: the table's row stays as written.
  const char* m_pszModePicture = "Manual_Score";
};

// Taken at every Open: the active controller is a game pad.
extern bool PlayMenuManualPad;

// The callout table of game mode `mode`, ending with a record whose label is 255.
const PlayMenuCallout* PlayMenuManual_Callouts(int mode);
const char* PlayMenuManual_ModePicture(int mode);
// The shown picture's alpha at reveal counter `counter`.
int PlayMenuManual_Alpha(int counter);
// The caption of label id 0-16; empty for 17.
const char* PlayMenuManual_Caption(int label);
