// The golfer sizes by model id.
#include "Game/Camera/GolferSize.h"

#include "Game/Character/CharacterModelId.h"
#include "Game/GameData/GameState.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Looks up a golfer's size by model id, directly or through the current player's character id. The
// position in the table is the model id, so a new model's size belongs at the end.
constexpr float kGolferSize[] = {1.0909091f, 1.1212121f,  1.1515151f, 1.1515151f,  1.230303f,   1.1636363f,
                                 1.2f,       0.95757574f, 1.0181818f, 1.0787879f,  1.0f,        1.0909091f,
                                 1.030303f,  1.1515151f,  1.1515151f, 0.95757574f, 0.95757574f, 1.0f,
                                 1.0f,       1.0f,        1.0f};
// Counted from the table, so the range check in GetGolferSize follows when entries are added.
constexpr int kModels = static_cast<int>(sizeof kGolferSize / sizeof kGolferSize[0]);

}  // namespace

float GetGolferSize(int modelId) {
  if (modelId >= 0 && modelId < kModels) return kGolferSize[modelId];
  // A character id a save should not hold.
  DebugPrintf("GetGolferSize: model %d has no size; read as 1.0\n", modelId);
  return 1.0f;
}

float GetCurrentGolferSize() {
  if (!g_pGameState) return 1.0f;
  return GetGolferSize(GetCharacterModelId(g_pGameState->m_Round.GetCurrentPlayer().m_sCharaId));
}
