// The effects' data set: placeholder textures of the ball's trail, the fire ball's fire and its fire
// circle, the contact, shot and weather effects and the master ball (in DIMG0/EFFECT), and the fire ball's
// own pack (item 48, in DIMG1/ITEM).
#include <cstdio>

#include "DataSets.h"
#include "Game/GameData/MasterData.h"
#include "fixtures/BallPack.h"
#include "fixtures/EffectFiles.h"

namespace demo {

void AddEffects(DemoFolder& folder) {
  fixtures::PackDirBuilder& effect = folder.Archive("DIMG0/EFFECT");
  effect.File(fixtures::kBallLineTexturePath, fixtures::EffectTexture(0xC0D0FF80u));
  const std::uint32_t fire[4] = {0xFF602080u, 0xFF802080u, 0xFFA03080u, 0xFFC04080u};
  for (int k = 0; k < 4; ++k)
    effect.File(fixtures::EffectTexturePath("fire", k + 1), fixtures::EffectTexture(fire[k]));
  const std::uint32_t circle[3] = {0xFF400080u, 0xFF800080u, 0xFFC00080u};
  for (int k = 0; k < 3; ++k)
    effect.File(fixtures::EffectTexturePath("fire_circle", k + 1), fixtures::EffectTexture(circle[k]));
  for (const fixtures::EffectTextureFile& file : fixtures::ContactAndWeatherTextures())
    effect.File(file.path, fixtures::EffectTexture(file.rgba));
  for (const auto& [path, bytes] : fixtures::MasterBallFiles(0x8040C0FFu)) effect.File(path, bytes);

  fixtures::BallItemFiles ball;
  ball.code = MasterData::GetItemCode(kDemoFireBallItem);
  ball.nearTexel = 0x800060FFu;  // orange
  ball.farTexel = 0x800060FFu;
  char path[64];
  std::snprintf(path, sizeof path, "maingame/item/%03d_ball.lza", ball.code);
  folder.Archive("DIMG1/ITEM").File(path, fixtures::BallItemPack(ball));
}

}  // namespace demo
