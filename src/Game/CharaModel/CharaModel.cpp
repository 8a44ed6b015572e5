// The assembly of a custom golfer: textures first, so that the core's and the parts' texture names
// take them, then the body core, then the mesh parts.
#include "Game/CharaModel/CharaModel.h"

#include <cstdio>

#include "Lib/Scene/ModelNode.h"

namespace {

void RegisterTextures(const CharaLook& look, CModelNode* node) {
  char rel[kCharaPathSize], path[kCharaPathSize];
  for (int t = 0; t < kCharaTextureSlots; ++t) {
    if (!CharaModel_TexturePath(look, t, rel)) continue;
    std::snprintf(path, sizeof path, "%s%s", CharaModel_RootDir(), rel);
    node->LoadTexture(path);
  }
}

// The root in front of a part's path; false when the part is absent.
bool PartPath(const CharaLook& look, int part, char* path) {
  char rel[kCharaPathSize];
  if (!CharaModel_MeshPath(look, part, rel)) return false;
  std::snprintf(path, kCharaPathSize, "%s%s", CharaModel_RootDir(), rel);
  return true;
}

std::uint64_t Round16(std::uint32_t n) { return (std::uint64_t{n} + 15u) & ~std::uint64_t{15}; }

}  // namespace

void CharaModel_Load(const CharaLook& look, CModelNode* node) {
  if (node == nullptr) return;
  RegisterTextures(look, node);
  char path[kCharaPathSize];
  CharaModel_CorePath(look.sex, look.build, path);
  node->ReloadFromFile(path, "core", 1);
  for (int part = 0; part < kCharaMeshParts; ++part)
    if (PartPath(look, part, path)) node->ReloadFromFile(path, CharaModel_MeshPartName(part), 0);
}

std::uint32_t CharaModel_LoadToBuffer(const CharaLook& look, CModelNode* node, std::uint8_t* buffer,
                                      std::uint32_t size) {
  if (node == nullptr) return 0;
  RegisterTextures(look, node);
  std::uint32_t used = 0;
  // Once a file did not fit the offset lies past the buffer: the later files get no space.
  auto read = [&](const char* path, const char* name, std::uint8_t textures) {
    const std::uint32_t at = used < size ? used : size;
    const std::uint32_t read =
        node->LoadIntoBuffer(path, buffer ? buffer + at : nullptr, size - at, name, textures);
    const std::uint64_t next = used + Round16(read);
    used = next > 0xFFFFFFF0u ? 0xFFFFFFF0u : static_cast<std::uint32_t>(next);
  };
  char path[kCharaPathSize];
  CharaModel_CorePath(look.sex, look.build, path);
  read(path, "core", 1);
  for (int part = 0; part < kCharaMeshParts; ++part)
    if (PartPath(look, part, path)) read(path, CharaModel_MeshPartName(part), 0);
  return used;
}
