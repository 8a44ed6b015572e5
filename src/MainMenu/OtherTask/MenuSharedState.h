#pragma once
// What one menu screen hands to the next (MenuSharedState, alive with the main-menu scene) and where
// the menu resumes after another scene (MenuReturnPoint, alive for the whole run).
#include <cstdint>

struct MenuSharedState {
  MenuSharedState();

  std::int32_t m_nCurrentPlayer = 0;
  std::int16_t m_nPlayerCount = 0;
  std::int16_t m_anPlayerSlot[4] = {};
  std::int16_t m_nTopItem = 0;
  std::int16_t m_anPlayerControl[4] = {};
  std::int16_t m_anColorVariant[4] = {};
  std::int16_t m_nSinglePlay = 0;
  std::int32_t m_nItemSelectSlot = 0;
  std::int32_t m_nItemSelectReturn = 0;
  std::uint8_t m_bBarsShown = 0;
  std::uint8_t m_bCharSelectFromItem = 0;
  std::int32_t m_nCharSelectFrameMode = 2;
  std::uint8_t m_bCharSelectRestore = 0;
  std::uint8_t m_bMultiSelectFromItem = 0;
  std::uint8_t m_bMultiSelectRestore = 0;
  std::int32_t m_anCharSelectCursor[3] = {};
  std::int32_t m_nMcReturnId = 0;
  std::int32_t m_nMcDataMask = 20;
  std::int32_t m_nMcExtra = 0;
  std::int32_t m_nCharDataCursor = 0;
  std::uint8_t m_bCharDataRestore = 0;
  std::int32_t m_nPlayerSelectVariant = 0;
  std::uint8_t m_nTeamSelectVariant = 0;
};

// Resume kinds of the return point.
enum MenuResumeKind : std::int32_t {
  MENU_RESUME_START = 0,
  MENU_RESUME_HOLE_EDIT = 1,
  MENU_RESUME_ROUND = 2,
  MENU_RESUME_MOVIE = 3,
  MENU_RESUME_STORY = 4,
};

struct MenuReturnPointRecord {
  std::int32_t m_nResumeKind = MENU_RESUME_START;
  std::int32_t m_nGameMode = -1;  // the round's game mode when the menu was left
  std::int32_t m_nCourse = -1;    // the chosen course, 7 = edit course
  std::uint8_t m_bReplayPending = 0;
  std::int32_t m_nReplayCursor = 0;
  std::int32_t m_nReplayPage = 0;
};

extern MenuSharedState* g_pMenuSharedState;
extern MenuReturnPointRecord MenuReturnPoint;

// The player select's stored value of a place's control value: 0 -> 4, 1 -> 7, others unchanged.
std::int32_t MenuPlayerKindFromSlot(std::int32_t control);

// The main-menu scene's first screen after another scene.
struct MenuFirstScreen {
  std::int32_t id;          // 39 memory card, 1 title, 2 top menu, 24 replay menu
  std::int32_t mcReturnId;  // for 39: where the memory-card screen goes afterwards
  std::int32_t mcMask;      // for 39: the data mask
  bool hideModels;          // the club house stays hidden
  bool resetCourse;         // the chosen course goes back to -1
};
// Decides by the return point and the save data's auto-save option.
MenuFirstScreen MenuChooseFirstScreen(const MenuReturnPointRecord& point, bool autoSave);

// Game modes the return point distinguishes.
constexpr std::int32_t kGameModeTournament = 6;
constexpr std::int32_t kGameModeSurvival = 8;
constexpr std::int32_t kGameModeTraining = 9;
constexpr std::int32_t kGameModeReplay = 10;
constexpr std::int32_t kEditCourse = 7;
