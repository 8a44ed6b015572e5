// Fuzz target: a golfer's model image and one motion entry of its motion pack, as the round hands
// them to the golfer: the model loaded, the solver created and bound, the motion unpacked through
// SetMotion, and the action states, the stance and both solver modes run over flat ground.
// Input: a 32-bit little-endian model size, the model image, then the motion entry (SLZ data).
#include <cstdint>
#include <cstring>
#include <vector>

#include "CharaIK/CharaIK.h"
#include "Game/Character/Character.h"
#include "Lib/Collision/Map/HeightMap.h"
#include "Lib/File/PackDir.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/SceneNode.h"
#include "Lib/Utillty/HiError.h"
#include "fixtures/PackDir.h"

namespace {

void Quiet(const char*) {}

// Flat ground at 0 over +-4 m.
CHeightMap& FlatGround() {
  static std::vector<std::uint16_t> grid(82 * 82, 0);
  static CHeightMap map;
  map.m_min = Vector4{-4, 0, -4, 1};
  map.m_max = Vector4{4, 8, 4, 1};
  map.m_cellSize = 0.1f;
  map.m_width = map.m_depth = 82;
  map.m_base = 0.0f;
  map.m_shift = 12;
  map.m_grid = grid.data();
  map.m_inImage = 1;
  return map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CSceneNode* const parent = [] {
    if (!GetMainHeap()) InitMemory();
    HiSetErrorCallback(Quiet);
    HiP_RegisterPlugins();
    return GAME_NEW CSceneNode;
  }();
  if (size < 4 || size > (1u << 20)) return 0;
  std::uint32_t modelSize;
  std::memcpy(&modelSize, data, 4);
  if (modelSize > size - 4) return 0;
  // The model lives in a heap block, as in the round's golfer model buffer.
  auto* model = static_cast<std::uint8_t*>(MemAlloc(modelSize ? modelSize : 1, __FILE__, __LINE__, 64));
  if (modelSize) std::memcpy(model, data + 4, modelSize);
  const fixtures::Bytes entry(data + 4 + modelSize, data + size);
  fixtures::PackDirBuilder builder;
  builder.File("c01_001_0.anl", entry);
  builder.File("c01_005_0.anl", entry);
  const fixtures::Bytes packImage = builder.BuildPack();
  auto* pack = static_cast<std::uint8_t*>(MemAlloc(packImage.size(), __FILE__, __LINE__, 16));
  std::memcpy(pack, packImage.data(), packImage.size());
  CPackDir dir;
  const bool attached = dir.Attach(pack, static_cast<std::uint32_t>(packImage.size()));
  CCharacter::SetMotionPack(attached ? &dir : nullptr);

  auto* golfer = GAME_NEW CCharacter;
  golfer->m_Model.Attach(model, nullptr, false, 0, modelSize);
  golfer->ResetAnimation();
  parent->AddChild(golfer);
  golfer->SetModelId(0);
  golfer->SetHeightMap(&FlatGround());
  golfer->Init();
  golfer->UpdatePose();
  golfer->CCharaIK::SetGrip(Vector4{-0.95f, 0, 0, 1}, 1);
  golfer->m_nClubKind = 1;
  for (int state : {5, 5, 3, 6, 7, 4, 8, 11, 0}) {
    golfer->m_nAction = state;
    if (state == 6) golfer->SetMotion(1, 0);
    golfer->TaskUpdate();
  }
  for (int mode : {7, 8}) {
    golfer->SetMode(mode);
    golfer->SetHold(mode == 8);
    golfer->CapturePose();
    golfer->CCharaIK::Update(Vector4{0, 0, 0, 1}, 0.5f);
  }
  golfer->Detach();
  delete golfer;
  CCharacter::SetMotionPack(nullptr);
  MemFree(pack);
  MemFree(model);
  return 0;
}
