// Fuzz target: a course pack's model and its animation as the course hands them over: each entry
// copied out of the pack into a heap block of exactly its size, the model given to a model node with
// that size (LoadFromPack), the animation as its texture list (LoadWithTextureList), the node's box
// and sphere computed, two frames advanced, and the boundary walls traced over its box.
// Input: a 32-bit little-endian model size, the model image, then the animation image.
#include <cstdint>
#include <cstring>

#include "Game/Course/BoundaryWalls.h"
#include "Lib/File/PackDir.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Utillty/HiError.h"
#include "fixtures/PackDir.h"

namespace {

void Quiet(const char*) {}

// The course's copy of a pack entry: a heap block of exactly the entry's size.
void* CopyEntry(CPackDir& dir, const char* name, std::uint32_t* size) {
  *size = 0;
  const void* data = dir.GetData(name);
  if (!data) return nullptr;
  *size = dir.GetFoundSize();
  void* copy = MemAlloc(*size ? *size : 1, __FILE__, __LINE__, 64);
  std::memcpy(copy, data, *size);
  return copy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    if (!GetMainHeap()) InitMemory();
    HiSetErrorCallback(Quiet);
    HiP_RegisterPlugins();
    return Vu1PacketBufInit(65536, 8192, 65536, 1) == 0;
  }();
  if (!ready || size < 4 || size > (1u << 20)) return 0;
  std::uint32_t modelSize;
  std::memcpy(&modelSize, data, 4);
  if (modelSize > size - 4) return 0;
  fixtures::PackDirBuilder builder;
  builder.File("course.gom", fixtures::Bytes(data + 4, data + 4 + modelSize));
  builder.File("course.anm", fixtures::Bytes(data + 4 + modelSize, data + size));
  const fixtures::Bytes packImage = builder.BuildPack();
  auto* pack = static_cast<std::uint8_t*>(MemAlloc(packImage.size(), __FILE__, __LINE__, 64));
  std::memcpy(pack, packImage.data(), packImage.size());
  CPackDir dir;
  if (dir.Attach(pack, packImage.size())) {
    auto* node = GAME_NEW CModelNode;
    node->SetPlugState(1);
    std::uint32_t n = 0;
    if (void* model = CopyEntry(dir, "course.gom", &n)) node->LoadFromPack(model, 1, n);
    if (void* anime = CopyEntry(dir, "course.anm", &n)) node->LoadWithTextureList(anime, 1, n);
    node->ComputeBounds(true);
    for (int frame = 0; frame < 2; ++frame) {
      node->ApplyFrame();
      node->UpdateMotion();
    }
    CBoundaryWalls walls;
    walls.Build(node, 6, 9);
    delete node;
  }
  MemFree(pack);
  return 0;
}
