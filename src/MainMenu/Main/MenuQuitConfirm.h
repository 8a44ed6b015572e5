#pragma once
// The quit confirmation (menu id 33, no archive): asks through the warning box whether to quit and
// goes to the exit (34) or back to the top menu (2).
#include <cstdint>

#include "MainMenu/Main/MenuScreen.h"

class CMenuQuitConfirm : public CMenuScreen {
 public:
  static constexpr int kWarningQuit = 5;

  void StartStep() override;
  void MainStep() override;
  void EndStep() override;
  void Draw() override;

  std::int32_t m_nNext = 0;
};
