// The players' faces and names on the head-to-head result screens.
#include "Game/Result/ResultFaces.h"

#include <cstdio>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Sprite/Texture.h"

namespace {

// Finds the face picture and the shown name for a player's golfer. Ids from 0 up to
// SAVE_CUSTOM_FIRST_ID use fixed names, while custom golfers are looked up in the save data, so
// g_pGameState must be set for them. ResultFace_Load gets its file and texture names from
// ResultFace_Names.
constexpr const char* kFaceFolder = "inpane/face/tm2/";

}  // namespace

void ResultFace_Names(const CPlayerState& player, char* file, std::size_t fileSize, char* name,
                      std::size_t nameSize) {
  const int id = player.m_sCharaId;
  if (id >= 0 && id < SAVE_CUSTOM_FIRST_ID) {
    // Only the low byte picks the costume, counted from 1: id 4 with variant 0 gives
    // face_05_01.tm2.
    const int costume = (player.m_sVariant & 0xFF) + 1;
    std::snprintf(file, fileSize, "%sface_%02d_%02d.tm2", kFaceFolder, id + 1, costume);
    std::snprintf(name, nameSize, "ResultFace_%02d_%02d", id + 1, costume);
    return;
  }
  // The look's first word names the custom golfer's face picture.
  const std::uint8_t* look = g_pGameState->m_SaveData.GetCustomLook(id);
  // The word is low byte first: bytes 0x39, 0x05 make 1337, hence e37.tm2. Without a look it is
  // e00.tm2.
  const int face = look ? (look[0] | look[1] << 8) % 100 : 0;
  std::snprintf(file, fileSize, "%se%02d.tm2", kFaceFolder, face);
  std::snprintf(name, nameSize, "ResultFace_e%02d", face);
}

TexRecord* ResultFace_Load(const CPlayerState& player) {
  char file[64], name[64];
  ResultFace_Names(player, file, sizeof file, name, sizeof name);
  // The faces lie in the mounted archives, not in the screen's pack.
  CPackDir* previous = g_FileDevice.m_pCurPack;
  g_FileDevice.m_pCurPack = nullptr;
  TexRecord* face = Texture_Load(file, name);
  g_FileDevice.m_pCurPack = previous;
  return face;
}

void ResultFace_GolferName(int id, char* out, std::size_t size) {
  if (id >= SAVE_CUSTOM_FIRST_ID) {
    const CustomCharacter* c = g_pGameState->m_SaveData.GetCustomSlotOfId(id);
    // Bounds the read in case the stored name fills its array without a terminator.
    const std::size_t n = c ? strnlen(c->m_szName, sizeof c->m_szName - 1) : 0;
    std::snprintf(out, size, "%.*s", static_cast<int>(n), c ? c->m_szName : "");
    return;
  }
  const char* name = MasterData::GetCharacterName(id);
  std::snprintf(out, size, "%s", name ? name : "");
}
