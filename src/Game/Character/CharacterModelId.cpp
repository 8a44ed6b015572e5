#include "Game/Character/CharacterModelId.h"

#include <cstdint>

#include "Game/GameData/GameState.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

constexpr int kFirstCustomId = 13;
constexpr int kLastCustomId = 16;

// A look word is read as two bytes, low first; a value a save file should not hold reads as 0.
int LookWord(const std::uint8_t* look, int index, const char* what, int characterId) {
  const int value = look[2 * index] | (look[2 * index + 1] << 8);
  if (value == 0 || value == 1) return value;
  DebugPrintf("GetCharacterModelId: character %d has %s %d; read as 0\n", characterId, what, value);
  return 0;
}

}  // namespace

int GetCharacterModelId(int characterId) {
  if (characterId < kFirstCustomId || characterId > kLastCustomId) return characterId;
  const std::uint8_t* look = g_pGameState ? g_pGameState->m_SaveData.GetCustomLook(characterId) : nullptr;
  if (!look) return kFirstCustomId;
  const int body = LookWord(look, 0, "body", characterId);
  const int gender = LookWord(look, 1, "gender", characterId);
  return kFirstCustomId + 2 * body + gender;
}

int GetCharacterFileNo(int characterId) { return GetCharacterModelId(characterId) + 1; }
