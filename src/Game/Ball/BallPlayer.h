#pragma once
// What the ball reads of the game state: the current player's items and masteries, the hole's
// weather and wind, the course and game mode.
#include "Game/GameData/GameState.h"

// The player whose shot is played; null without a game state.
CPlayerState* Ball_CurrentPlayer();
// Mastery of an item for the current player (0 without a game state).
int Ball_ItemMastery(int item);
// Mastery of the current player's equipped item in a slot (0 club set, 1 ball).
int Ball_EquippedMastery(int slot);
// The current hole's conditions; null without a game state.
HoleInfo* Ball_HoleInfo();
int Ball_CourseId();
int Ball_GameMode();
int Ball_ClubKind();
