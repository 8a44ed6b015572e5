#pragma once
// The menu's top page: four entries leading to the manual, the equipment, the settings and the quit
// question; back or the menu button close the whole menu with the frame.
#include "Game/PlayMenu/PlayMenuCore.h"

class CPlayMenuMain : public CPlayMenuCore {
 public:
  CPlayMenuMain();
  ~CPlayMenuMain() override;
  void Load() override;
  void OpenTick() override;
  void BeginClose() override;
  void Refresh() override;
};

// The text of top-page entry i (0-3) in game mode `mode`.
const char* PlayMenuMainEntry(int i, int mode);
