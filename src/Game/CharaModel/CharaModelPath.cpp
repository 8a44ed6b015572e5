// The file-name rules of a custom golfer's parts and textures, and the reading of its look record.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Game/CharaModel/CharaModel.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

using Table = std::vector<std::string>;

const char* const kTextureRoot[2] = {"man/texture/", "woman/texture/"};
const char* const kSexFolder[2] = {"man", "woman"};
// Indexed by sex * 2 + build, so men take the first two folders and women the last two: a woman of
// build 1 gets 2 + 1 = 3, "medium".
const char* const kBuildFolder[4] = {"lage", "lagefat", "small", "medium"};
const char* const kPartFolder[kCharaMeshParts] = {"body01", "body02", "face", "head",
                                                  "hand_l", "hand_r", "eye",  "face"};
// Indexed by the same slot number as Tables::slot; the name becomes the last element of the
// texture path, so the two orders must agree.
const char* const kTextureFile[kCharaTextureSlots] = {
    "shirt", "shirtarm", "shirtinner", "trousers", "face", "hair", "hairskin", "hand", "eye",  "hat",
    "arm",   "leg",      "shoes",      "tooth",    "rip",  "kao",  "pony",     "twin", "skirt"};

// Runs of variant folders: each group folder "<prefix>GG" followed by its variants 000 on.
void Groups(Table& t, const std::string& prefix, std::initializer_list<int> groups, int variants) {
  char entry[64];
  for (int g : groups)
    for (int v = 0; v < variants; ++v) {
      std::snprintf(entry, sizeof entry, "%s%02d/%03d", prefix.c_str(), g, v);
      t.emplace_back(entry);
    }
}
void Named(Table& t, const char* folder, int variants) {
  char entry[64];
  for (int v = 0; v < variants; ++v) {
    std::snprintf(entry, sizeof entry, "%s/%03d", folder, v);
    t.emplace_back(entry);
  }
}
std::string SexPrefix(int sex, const char* rest) {
  char p[32];
  std::snprintf(p, sizeof p, "%02d%s", sex, rest);
  return p;
}

// The face and kao tables share their groups: two, four, two, four, two and four variants.
Table FaceLike(int sex, const char* rest) {
  Table t;
  const std::string p = SexPrefix(sex, rest);
  // Even groups have two variants and odd ones four, 18 entries in all: choices 0-1 are group 00,
  // 2-5 group 01, 6-7 group 02.
  for (int g = 0; g < 6; ++g) Groups(t, p, {g}, g % 2 ? 4 : 2);
  return t;
}
Table Arms() {
  Table t;
  Named(t, "ninja", 1);
  Named(t, "race", 3);
  Named(t, "races", 3);
  return t;
}

// The folder lists by slot and sex. A look stores a texture as its position in the list, so the
// order of the calls below fixes what a stored number means: add new entries at the end of a list,
// or later choices shift to other folders.
struct Tables {
  Table slot[kCharaTextureSlots][2];
  Tables() {
    Groups(slot[CHARA_TEX_SHIRT][0], "00_00_00_", {0, 1, 2, 3, 4, 5, 6, 7}, 10);
    // Choices 0-79 come from the eight groups above, these add 80-89: choice 83 is
    // "00_00_00_08/003".
    Groups(slot[CHARA_TEX_SHIRT][0], "00_00_00_", {8, 9}, 5);
    Groups(slot[CHARA_TEX_SHIRT][1], "01_00_00_", {0, 1, 3, 4, 7, 8, 10, 11}, 10);
    Groups(slot[CHARA_TEX_SHIRT][1], "01_00_00_", {14, 16}, 5);
    // Sleeves take the shirt lists entry for entry, so one choice number names the same folder in
    // both slots. The copy has to follow the last shirt entry.
    for (int s = 0; s < 2; ++s) slot[CHARA_TEX_SHIRTARM][s] = slot[CHARA_TEX_SHIRT][s];
    // The inner shirt uses some of the shirt folders but counts from 0: a man's choice 0 here is
    // "00_00_00_06/000", which is choice 60 among his shirts.
    Groups(slot[CHARA_TEX_SHIRTINNER][0], "00_00_00_", {6, 7}, 10);
    Groups(slot[CHARA_TEX_SHIRTINNER][0], "00_00_00_", {9}, 5);
    Groups(slot[CHARA_TEX_SHIRTINNER][1], "01_00_00_", {10, 11}, 10);
    Groups(slot[CHARA_TEX_SHIRTINNER][1], "01_00_00_", {16}, 5);
    for (int s = 0; s < 2; ++s) {
      Table& trousers = slot[CHARA_TEX_TROUSERS][s];
      Groups(trousers, SexPrefix(s, "_00_01_"), {0, 1}, 10);
      Groups(trousers, SexPrefix(s, "_00_01_"), {2}, 5);
      Named(trousers, "JeansCuff", 5);
      Named(trousers, "leatherpants", 5);
      slot[CHARA_TEX_FACE][s] = FaceLike(s, "_00_02_");
      slot[CHARA_TEX_KAO][s] = FaceLike(s, "_00_07_");
      Groups(slot[CHARA_TEX_HAIRSKIN][s], SexPrefix(s, "_00_03_"), {0, 30}, 3);
      Groups(slot[CHARA_TEX_HAND][s], SexPrefix(s, "_00_04_"), {0}, 3);
      Groups(slot[CHARA_TEX_EYE][s], SexPrefix(s, "_00_06_"), {0}, 2);
      Table& hat = slot[CHARA_TEX_HAT][s];
      Named(hat, "cap", 30);
      Named(hat, "cowboy", 5);
      Named(hat, "hat01", 5);
      Named(hat, "hat02", 5);
      Named(hat, "sunbiser", 10);
      slot[CHARA_TEX_ARM][s] = Arms();
      Named(slot[CHARA_TEX_SHOES][s], "Shoes", 10);
      Named(slot[CHARA_TEX_TOOTH][s], "tooth", 1);
      Named(slot[CHARA_TEX_RIP][s], "rip", 1);
    }
    Groups(slot[CHARA_TEX_HAIR][0], "00_00_03_", {0, 6, 12, 24, 30}, 3);
    Groups(slot[CHARA_TEX_HAIR][1], "01_00_03_", {0, 6, 12, 26, 32}, 3);
    Table& manLeg = slot[CHARA_TEX_LEG][0];
    manLeg = Arms();
    Named(manLeg, "socks", 5);
    Groups(slot[CHARA_TEX_LEG][1], "01_00_01_", {6}, 6);
    Groups(slot[CHARA_TEX_LEG][1], "01_00_01_", {7}, 9);
    // The woman's own 15 entries come first, then the man's 12, so her choice 15 is "ninja/000".
    // The man's list must be complete, socks included, before it is copied.
    slot[CHARA_TEX_LEG][1].insert(slot[CHARA_TEX_LEG][1].end(), manLeg.begin(), manLeg.end());
    // Pony, twin and skirt are a woman's only.
    Groups(slot[CHARA_TEX_PONY][1], "01_00_03_", {12}, 3);
    // These are the folders of her hair choices 9-11; the slot's file name makes the path differ.
    // A man's list stays empty, which makes CharaModel_TextureChoices return 0.
    Groups(slot[CHARA_TEX_TWIN][1], "01_00_03_", {26}, 3);
    Named(slot[CHARA_TEX_SKIRT][1], "skirt", 10);
  }
};

const Tables& TheTables() {
  static const Tables tables;
  return tables;
}

// Any value but 1 counts as 0, so the folder indexes stay in range even for a look that did not
// pass through CharaLook_Read.
int Sex(const CharaLook& look) { return look.sex == 1 ? 1 : 0; }
int Build(const CharaLook& look) { return look.build == 1 ? 1 : 0; }

}  // namespace

int CharaModel_TextureChoices(int sex, int slot) {
  if (sex < 0 || sex > 1 || slot < 0 || slot >= kCharaTextureSlots) return 0;
  return static_cast<int>(TheTables().slot[slot][sex].size());
}

CharaLook CharaLook_Read(const std::uint8_t* raw) {
  CharaLook look;
  // raw must hold at least sizeof look bytes but needs no alignment, as the record is copied
  // bytewise.
  std::memcpy(&look, raw, sizeof look);
  // Sex is settled before the textures because it selects the lists their choices are checked
  // against.
  if (look.sex > 1) {
    AppLog("chara look: sex %u read as 0\n", look.sex);
    look.sex = 0;
  }
  if (look.build > 1) {
    AppLog("chara look: build %u read as 0\n", look.build);
    look.build = 0;
  }
  for (int t = 0; t < kCharaTextureSlots; ++t) {
    std::uint16_t& choice = look.texture[t];
    if (choice == kCharaAbsent) continue;
    const int n = CharaModel_TextureChoices(look.sex, t);
    if (n == 0) {
      AppLog("chara look: a man has no %s texture; choice %u ignored\n", kTextureFile[t], choice);
      choice = kCharaAbsent;
    } else if (choice >= n) {
      AppLog("chara look: %s choice %u is outside its %d choices; read as absent\n", kTextureFile[t], choice,
             n);
      choice = kCharaAbsent;
    }
  }
  return look;
}

const char* CharaModel_RootDir() { return "charaedit/"; }

bool CharaModel_TexturePath(const CharaLook& look, int slot, char* out) {
  // A false return leaves an empty string in out.
  out[0] = 0;
  if (slot < 0 || slot >= kCharaTextureSlots || look.texture[slot] == kCharaAbsent) return false;
  const int sex = Sex(look);
  const Table& table = TheTables().slot[slot][sex];
  const std::size_t choice = look.texture[slot];
  if (choice >= table.size()) return false;
  // A man's shirt choice 83 gives "man/texture/00_00_00_08/003/shirt.tm2".
  std::snprintf(out, kCharaPathSize, "%s%s/%s.tm2", kTextureRoot[sex], table[choice].c_str(),
                kTextureFile[slot]);
  return true;
}

bool CharaModel_MeshPath(const CharaLook& look, int part, char* out) {
  out[0] = 0;
  if (part < 0 || part >= kCharaMeshParts || look.part[part] == kCharaAbsent) return false;
  // A woman of build 1 with choice 7 for part 4 gives "woman/medium/hand_l/01_01_04_07.gom".
  const int sex = Sex(look), build = Build(look);
  // The choice is a signed word in the file name.
  std::snprintf(out, kCharaPathSize, "%s/%s/%s/%02d_%02d_%02d_%02d.gom", kSexFolder[sex],
                kBuildFolder[sex * 2 + build], kPartFolder[part], sex, build, part,
                static_cast<std::int16_t>(look.part[part]));
  return true;
}

const char* CharaModel_MeshPartName(int part) {
  return (part >= 0 && part < kCharaMeshParts) ? kPartFolder[part] : "";
}

void CharaModel_CorePath(int sex, int build, char* out) {
  sex = sex == 1 ? 1 : 0;
  build = build == 1 ? 1 : 0;
  std::snprintf(out, kCharaPathSize, "%s%s/%s/core/core.gom", CharaModel_RootDir(), kSexFolder[sex],
                kBuildFolder[sex * 2 + build]);
}

void CharaModel_AnimPath(int sex, int build, char* out) {
  sex = sex == 1 ? 1 : 0;
  build = build == 1 ? 1 : 0;
  // The build folder sits below "anime" here: sex 0 and build 1 give
  // "charaedit/man/anime/lagefat/ca00_00_00.anm".
  std::snprintf(out, kCharaPathSize, "%s%s/anime/%s/ca00_00_00.anm", CharaModel_RootDir(), kSexFolder[sex],
                kBuildFolder[sex * 2 + build]);
}
