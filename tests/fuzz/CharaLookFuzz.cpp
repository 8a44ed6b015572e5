// Fuzz target: a custom golfer's look and a stock golfer's preview pack. The first 60 bytes are a
// look as the save holds it: read (and mended), turned into every path and assembled on a model node
// in both forms, the buffer form with a small buffer. The rest is the colour pack of golfer 0, read
// by the preview's load job as all four colour packs, swapped in with the standing animation and
// slid to another colour.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "Lib/File/FileDevice.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Utillty/HiError.h"
#include "MainMenu/Other/CharPreview.h"
#include "Game/CharaModel/CharaModel.h"

namespace {

void Quiet(const char*) {}

void Assemble(const std::uint8_t* data, std::size_t size) {
  std::uint8_t raw[sizeof(CharaLook)];
  std::memset(raw, 0xFF, sizeof raw);
  std::memcpy(raw, data, size < sizeof raw ? size : sizeof raw);
  const CharaLook look = CharaLook_Read(raw);
  char out[kCharaPathSize];
  for (int t = 0; t < kCharaTextureSlots; ++t) CharaModel_TexturePath(look, t, out);
  for (int m = 0; m < kCharaMeshParts; ++m) CharaModel_MeshPath(look, m, out);
  CharaModel_CorePath(look.sex, look.build, out);
  CharaModel_AnimPath(look.sex, look.build, out);
  auto* node = GAME_NEW CModelNode;
  CharaModel_Load(look, node);
  delete node;
  node = GAME_NEW CModelNode;
  auto* buffer = static_cast<std::uint8_t*>(HiMemAlloc(256, __FILE__, __LINE__));
  CharaModel_LoadToBuffer(look, node, buffer, 256);
  delete node;
  HiMemFree(buffer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    fuzz::UseScratchHome();
    if (!GetMainHeap()) InitMemory();
    HiSetErrorCallback(Quiet);
    HiP_RegisterPlugins();
    g_FileDevice.SetDefaultFlags(16);
    g_FileDevice.m_bHostMode = 1;
    // The preview reads its files by relative path, as from the data folder.
    std::filesystem::create_directories(fuzz::ScratchFolder() + "/menu/model/chara_tm2");
    std::filesystem::create_directories(fuzz::ScratchFolder() + "/chara/c01/anm");
    return chdir(fuzz::ScratchFolder().c_str()) == 0;
  }();
  (void)ready;
  if (size > (1u << 20)) return 0;
  Assemble(data, size);
  if (size <= sizeof(CharaLook)) return 0;

  const std::uint8_t* pack = data + sizeof(CharaLook);
  const std::size_t packSize = size - sizeof(CharaLook);
  for (int v = 0; v < 4; ++v)
    fuzz::WriteScratchFile("menu/model/chara_tm2/c1_" + std::to_string(v) + ".lza", pack, packSize);
  // The animation is the pack's own bytes: any image is to be refused or used within its size.
  fuzz::WriteScratchFile("chara/c01/anm/c01_102_0.anm", pack, packSize);
  CharPreview_Create();
  CharPreview_Update(0, 0, true);
  // Without the loader the job is run here, as the loader would once per turn.
  CharPreview_LoadJob();
  for (int frame = 0; frame < 16; ++frame) CharPreview_Update(0, frame == 0 ? 0 : 3, true);
  CharPreview_Destroy();
  return 0;
}
