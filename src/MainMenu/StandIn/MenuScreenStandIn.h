#pragma once
// Stand-in for the club-house screens that are not built yet (those the top menu leads to): it
// says so in the log and goes back to the title, so the player is never left on an empty
// screen. Each screen replaces it in the factory as it lands.
#include <cstdint>

#include "MainMenu/Main/MenuScreen.h"

class CMenuScreenStandIn : public CMenuScreen {
 public:
  explicit CMenuScreenStandIn(std::int32_t id) : m_nId(id) {}
  void StartStep() override;
  void Draw() override;

  std::int32_t m_nId;
};

CMenuScreen* MenuNewStandInScreen(std::int32_t id);
