#pragma once
// A custom golfer's look and its model: the 60-byte look record of a custom slot, the file-name rules
// that turn each of its choices into a path below "charaedit/", and the assembly of the golfer from a
// body core, up to eight mesh parts and up to nineteen texture overrides.
#include <cstdint>

class CModelNode;

constexpr std::uint16_t kCharaAbsent = 65535;
constexpr int kCharaMeshParts = 8;
constexpr int kCharaTextureSlots = 19;
constexpr int kCharaPathSize = 256;

// The look record of a custom slot, word for word as the save block holds it.
struct CharaLook {
  std::uint16_t sex;    // 0 man, 1 woman
  std::uint16_t build;  // 0 or 1
  std::uint16_t voice;  // the editor's; the assembly does not read it
  std::uint16_t part[kCharaMeshParts];
  std::uint16_t texture[kCharaTextureSlots];
};
static_assert(sizeof(CharaLook) == 60);

enum CharaTextureSlot {
  CHARA_TEX_SHIRT,
  CHARA_TEX_SHIRTARM,
  CHARA_TEX_SHIRTINNER,
  CHARA_TEX_TROUSERS,
  CHARA_TEX_FACE,
  CHARA_TEX_HAIR,
  CHARA_TEX_HAIRSKIN,
  CHARA_TEX_HAND,
  CHARA_TEX_EYE,
  CHARA_TEX_HAT,
  CHARA_TEX_ARM,
  CHARA_TEX_LEG,
  CHARA_TEX_SHOES,
  CHARA_TEX_TOOTH,
  CHARA_TEX_RIP,
  CHARA_TEX_KAO,
  CHARA_TEX_PONY,
  CHARA_TEX_TWIN,
  CHARA_TEX_SKIRT,
};

// A look as the save block holds it (60 bytes), made one the assembly can use: a choice outside its
// table reads as absent, a sex or build other than 0 or 1 as 0, and a man's pony, twin and skirt as
// absent; each mend is told in one log line.
CharaLook CharaLook_Read(const std::uint8_t* raw);
// The number of choices of a texture slot for a sex (0: the slot does not exist for that sex).
int CharaModel_TextureChoices(int sex, int slot);

// "charaedit/", the folder every path below is relative to.
const char* CharaModel_RootDir();
// The path of one texture slot below the root; false (and an empty path) when the slot is absent or
// its choice lies outside the slot's table. out holds kCharaPathSize characters.
bool CharaModel_TexturePath(const CharaLook& look, int slot, char* out);
// The path of one mesh part below the root; false when the part is absent.
bool CharaModel_MeshPath(const CharaLook& look, int part, char* out);
// The folder of a mesh part, which is also the name the part is read under.
const char* CharaModel_MeshPartName(int part);
// The body core and the standing animation of a sex and build, with the root in front.
void CharaModel_CorePath(int sex, int build, char* out);
void CharaModel_AnimPath(int sex, int build, char* out);

// Builds the golfer on the node: the textures are registered first, then the core and the parts
// are read.
void CharaModel_Load(const CharaLook& look, CModelNode* node);
// As CharaModel_Load, the core and the parts read into the buffer one after the other, each at a
// multiple of 16; the bytes used (the sizes rounded up to 16, summed). A result above size means a
// part did not fit: it and every part after it were left out.
std::uint32_t CharaModel_LoadToBuffer(const CharaLook& look, CModelNode* node, std::uint8_t* buffer,
                                      std::uint32_t size);
