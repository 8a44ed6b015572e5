#pragma once
// The settings page: music, sound effects, the distance unit, the unit on the green and the screen
// brightness, each applied the moment it changes.
#include <cstdint>

#include "Game/Inpane/ColorFader.h"
#include "Game/PlayMenu/PlayMenuCore.h"

struct SaveOptions;

class CPlayMenuSystem : public CPlayMenuCore {
 public:
  static constexpr int kRows = 5;

  CPlayMenuSystem();
  ~CPlayMenuSystem() override;
  void Load() override;
  void Prepare() override;
  void OpenTick() override;
  void BeginClose() override;
  void Refresh() override;

  CColorFader m_Pulse;
};

// Row `row` of the options changed by one left (right = false) or right press; brightness applies
// the display gamma.
void PlayMenuSystem_Change(SaveOptions& options, int row, bool right);
// The shown value of a row ("ＯＮ", a unit, a signed brightness in full-width digits).
void PlayMenuSystem_Value(const SaveOptions& options, int row, char* out, int size);
// The display gamma of a brightness value.
float PlayMenuSystem_Gamma(int brightness);
