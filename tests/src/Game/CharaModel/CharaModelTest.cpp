// A custom golfer's look turned into paths and assembled on a model node: the file-name rules, the
// mends of a damaged look, the order of the reads and the buffer form's count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Lib/HiG/HiMem.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/ModelNode.h"
#include "Game/CharaModel/CharaModel.h"
#include "ModelDrawEnv.h"
#include "fixtures/ShapeData.h"
#include "fixtures/Tim2File.h"
#include "qmk/qmkBase/qmkDebug.h"
#include "LogTail.h"
#include "ScratchHome.h"

namespace {

// Filling with 0xFF sets every 16-bit choice to 0xFFFF, which the loaders and path builders treat
// as nothing chosen, so a test sets just the slots it is about. Sex, build and voice are written
// afterwards because they must hold real values; the range is left unchecked so that a test can
// also build a damaged look.
CharaLook Bare(int sex, int build) {
  CharaLook look;
  std::memset(&look, 0xFF, sizeof look);
  look.sex = static_cast<std::uint16_t>(sex);
  look.build = static_cast<std::uint16_t>(build);
  look.voice = 0;
  return look;
}

// Returning a std::string lets EXPECT_EQ compare the characters, not two pointers, and takes the
// path out of the local buffer before that goes.
std::string Texture(const CharaLook& look, int slot) {
  char out[kCharaPathSize];
  CharaModel_TexturePath(look, slot, out);
  return out;
}

// A choice counts through the folders of its slot and the last number is the place within the
// folder. A man's shirts show it: 79 is the tenth in folder 07 (009), 80 opens folder 08 (000) and
// 89 is the fifth in folder 09 (004). Folders differ in size, so a plain division by ten would not
// give these paths.
TEST(CharaModelPath, TexturePathsFollowEachSlotsTable) {
  struct Case {
    int sex, slot, choice;
    const char* path;
  } cases[] = {
      {0, CHARA_TEX_SHIRT, 0, "man/texture/00_00_00_00/000/shirt.tm2"},
      {0, CHARA_TEX_SHIRT, 79, "man/texture/00_00_00_07/009/shirt.tm2"},
      {0, CHARA_TEX_SHIRT, 80, "man/texture/00_00_00_08/000/shirt.tm2"},
      {0, CHARA_TEX_SHIRT, 89, "man/texture/00_00_00_09/004/shirt.tm2"},
      {0, CHARA_TEX_SHIRTARM, 85, "man/texture/00_00_00_09/000/shirtarm.tm2"},
      {1, CHARA_TEX_SHIRT, 20, "woman/texture/01_00_00_03/000/shirt.tm2"},
      {1, CHARA_TEX_SHIRT, 89, "woman/texture/01_00_00_16/004/shirt.tm2"},
      {1, CHARA_TEX_SHIRTINNER, 24, "woman/texture/01_00_00_16/004/shirtinner.tm2"},
      {0, CHARA_TEX_SHIRTINNER, 20, "man/texture/00_00_00_09/000/shirtinner.tm2"},
      {1, CHARA_TEX_TROUSERS, 0, "woman/texture/01_00_01_00/000/trousers.tm2"},
      {1, CHARA_TEX_TROUSERS, 25, "woman/texture/JeansCuff/000/trousers.tm2"},
      {0, CHARA_TEX_TROUSERS, 34, "man/texture/leatherpants/004/trousers.tm2"},
      {0, CHARA_TEX_FACE, 0, "man/texture/00_00_02_00/000/face.tm2"},
      {1, CHARA_TEX_FACE, 0, "woman/texture/01_00_02_00/000/face.tm2"},
      {1, CHARA_TEX_FACE, 17, "woman/texture/01_00_02_05/003/face.tm2"},
      {0, CHARA_TEX_HAIR, 14, "man/texture/00_00_03_30/002/hair.tm2"},
      {1, CHARA_TEX_HAIR, 9, "woman/texture/01_00_03_26/000/hair.tm2"},
      {1, CHARA_TEX_HAIRSKIN, 3, "woman/texture/01_00_03_30/000/hairskin.tm2"},
      {0, CHARA_TEX_HAND, 2, "man/texture/00_00_04_00/002/hand.tm2"},
      {0, CHARA_TEX_EYE, 1, "man/texture/00_00_06_00/001/eye.tm2"},
      {0, CHARA_TEX_HAT, 54, "man/texture/sunbiser/009/hat.tm2"},
      {1, CHARA_TEX_ARM, 4, "woman/texture/races/000/arm.tm2"},
      {0, CHARA_TEX_LEG, 0, "man/texture/ninja/000/leg.tm2"},
      {1, CHARA_TEX_LEG, 15, "woman/texture/ninja/000/leg.tm2"},
      {1, CHARA_TEX_LEG, 6, "woman/texture/01_00_01_07/000/leg.tm2"},
      {0, CHARA_TEX_SHOES, 9, "man/texture/Shoes/009/shoes.tm2"},
      {1, CHARA_TEX_TOOTH, 0, "woman/texture/tooth/000/tooth.tm2"},
      {0, CHARA_TEX_RIP, 0, "man/texture/rip/000/rip.tm2"},
      {0, CHARA_TEX_KAO, 2, "man/texture/00_00_07_01/000/kao.tm2"},
      {1, CHARA_TEX_PONY, 2, "woman/texture/01_00_03_12/002/pony.tm2"},
      {1, CHARA_TEX_TWIN, 0, "woman/texture/01_00_03_26/000/twin.tm2"},
      {1, CHARA_TEX_SKIRT, 9, "woman/texture/skirt/009/skirt.tm2"},
  };
  for (const Case& c : cases) {
    // One slot is set in an otherwise empty look, so the path can depend on nothing but sex, slot
    // and choice.
    CharaLook look = Bare(c.sex, 0);
    look.texture[c.slot] = static_cast<std::uint16_t>(c.choice);
    EXPECT_EQ(Texture(look, c.slot), c.path) << c.sex << " " << c.slot << " " << c.choice;
  }
  // The sizes of the tables by sex.
  const int sizes[kCharaTextureSlots][2] = {
      {90, 90}, {90, 90}, {25, 25}, {35, 35}, {18, 18}, {15, 15}, {6, 6}, {3, 3}, {2, 2}, {55, 55},
      {7, 7},   {12, 27}, {10, 10}, {1, 1},   {1, 1},   {18, 18}, {0, 3}, {0, 3}, {0, 10}};
  // Each row is a slot, with the man's count first. A zero means that sex has no such texture at
  // all; a valid choice runs from 0 to the count less one.
  for (int slot = 0; slot < kCharaTextureSlots; ++slot)
    for (int sex = 0; sex < 2; ++sex)
      EXPECT_EQ(CharaModel_TextureChoices(sex, slot), sizes[slot][sex]) << slot;
}

TEST(CharaModelPath, MeshCoreAndAnimationPaths) {
  char out[kCharaPathSize];
  CharaLook man = Bare(0, 1);
  // The file name is made of sex, build, part and choice: man 0, build 1, part 7, choice 3 gives
  // 00_01_07_03.
  man.part[7] = 3;
  ASSERT_TRUE(CharaModel_MeshPath(man, 7, out));
  EXPECT_STREQ(out, "man/lagefat/face/00_01_07_03.gom");
  EXPECT_STREQ(CharaModel_MeshPartName(7), "face");
  // Part 2 was left absent by Bare, so there is no path to build and the call must return false.
  EXPECT_FALSE(CharaModel_MeshPath(man, 2, out));
  CharaLook woman = Bare(1, 0);
  woman.part[3] = 2;
  ASSERT_TRUE(CharaModel_MeshPath(woman, 3, out));
  EXPECT_STREQ(out, "woman/small/head/01_00_03_02.gom");
  const char* cores[] = {"charaedit/man/lage/core/core.gom", "charaedit/man/lagefat/core/core.gom",
                         "charaedit/woman/small/core/core.gom", "charaedit/woman/medium/core/core.gom"};
  const char* anims[] = {
      "charaedit/man/anime/lage/ca00_00_00.anm", "charaedit/man/anime/lagefat/ca00_00_00.anm",
      "charaedit/woman/anime/small/ca00_00_00.anm", "charaedit/woman/anime/medium/ca00_00_00.anm"};
  // The index packs both keys: i / 2 is the sex and i % 2 the build, so i = 2 is sex 1, build 0,
  // the small woman. Both arrays must stay in this order.
  for (int i = 0; i < 4; ++i) {
    CharaModel_CorePath(i / 2, i % 2, out);
    EXPECT_STREQ(out, cores[i]);
    CharaModel_AnimPath(i / 2, i % 2, out);
    EXPECT_STREQ(out, anims[i]);
  }
}

// A look from a damaged save: each mend is one log line, and what is left builds only paths
// within the tables.
TEST(CharaLookRead, DamagedWordsAreMendedWithOneLogLineEach) {
  // The scratch home has to be declared before the log tail, whose path is built from
  // XDG_DATA_HOME; a null from getenv cannot be made into a std::string.
  ScratchHome home;
  LogTail log(std::string(std::getenv("XDG_DATA_HOME")) + "/QUELLMARK/Pelmo21t/log.txt");
  // Both sex 7 and build 9 are out of range and fall back to 0. The look then counts as a man's,
  // which is what makes the pony and skirt below invalid.
  CharaLook raw = Bare(7, 9);
  raw.texture[CHARA_TEX_SHIRT] = 90;  // one past the table
  raw.texture[CHARA_TEX_HAT] = 54;    // the last of its table: kept
  raw.texture[CHARA_TEX_PONY] = 0;    // a man's
  raw.texture[CHARA_TEX_SKIRT] = 1;   // a man's
  // An absent slot is valid for either sex and must not add a log line.
  raw.texture[CHARA_TEX_TWIN] = kCharaAbsent;
  raw.part[0] = 4;
  const CharaLook look = CharaLook_Read(reinterpret_cast<const std::uint8_t*>(&raw));
  EXPECT_EQ(look.sex, 0);
  EXPECT_EQ(look.build, 0);
  EXPECT_EQ(look.texture[CHARA_TEX_SHIRT], kCharaAbsent);
  EXPECT_EQ(look.texture[CHARA_TEX_HAT], 54);
  EXPECT_EQ(look.texture[CHARA_TEX_PONY], kCharaAbsent);
  EXPECT_EQ(look.texture[CHARA_TEX_SKIRT], kCharaAbsent);
  EXPECT_EQ(look.part[0], 4);
  const std::vector<std::string> lines = log.Take();
  // The five are sex, build, shirt, pony and skirt. The hat, the part and the absent twin pass
  // silently.
  ASSERT_EQ(lines.size(), 5u);
  // rfind with start position 0 can match only at the front, so this tests that the line begins
  // with the prefix.
  for (const std::string& line : lines) EXPECT_EQ(line.rfind("chara look: ", 0), 0u) << line;

  // A woman keeps her pony; a good look is read without a line.
  CharaLook woman = Bare(1, 1);
  woman.texture[CHARA_TEX_PONY] = 2;
  EXPECT_EQ(CharaLook_Read(reinterpret_cast<const std::uint8_t*>(&woman)).texture[CHARA_TEX_PONY], 2);
  EXPECT_TRUE(log.Take().empty());
}

// Red is in the high byte here, as the drawn frame is searched, while the texels passed to Plain
// carry it in their low byte: 0x800000FF draws as this colour.
constexpr std::uint32_t kRed = 0xFF0000;

fixtures::Bytes Plain(std::uint32_t texel) {
  fixtures::Tim2Picture p = fixtures::Tim2Direct32(8, 8);
  fixtures::Bytes texels(4 * 8 * 8);
  // An 8 by 8 picture is 64 texels of 4 bytes, 256 in all. Copying with memcpy avoids writing
  // 32-bit values through a byte pointer.
  for (int i = 0; i < 64; ++i) std::memcpy(&texels[4 * i], &texel, 4);
  p.data = {texels};
  return fixtures::Tim2File(p);
}

// A textured square about the origin, shifted along x; its texture is found by name.
fixtures::Bytes Square(const std::string& texture, float x) {
  fixtures::ShapeDesc s;
  s.name = "shape_square";
  s.flags = 0;
  fixtures::ShapeGroupDesc strip;
  strip.prim = 0x14;
  strip.count = 4;
  // Three floats a vertex, zigzagging so that each run of three vertices makes a triangle. The
  // square is 10 wide: x = 8 covers 3 to 13 and x = -8 covers -13 to -3, so two such squares do
  // not overlap.
  strip.positions = {x - 5, -5, 0, x + 5, -5, 0, x - 5, 5, 0, x + 5, 5, 0};
  strip.st = {0, 0, 1, 0, 0, 1, 1, 1};
  s.geometries = {{texture, {strip}}};
  return fixtures::MakeEditorShapeModel({s}, {texture}).image.Build();
}

class CharaModelLoad : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(env.Start()) << env.Failure(); }
  // Clears and draws a fresh frame before counting, so pixels of a model removed earlier cannot be
  // counted again. The centroid itself is not used.
  int Count(std::uint32_t rgb) {
    env.Clear(0);
    env.DrawFrame();
    float x, y;
    int n = 0;
    env.Centroid(rgb, 0x30, &x, &y, &n);
    return n;
  }
  support::ModelDrawEnv env;
};

// Nothing but missing files: the messages tell the order of the reads, textures in slot order, the
// core, then the parts in part order.
TEST_F(CharaModelLoad, TexturesAreRegisteredBeforeTheCoreAndTheParts) {
  CharaLook look = Bare(0, 0);
  // The slots and parts are set out of order on purpose: the order expected below can then come
  // only from the loader.
  look.texture[CHARA_TEX_SHOES] = 1;
  look.texture[CHARA_TEX_SHIRT] = 0;
  look.part[6] = 0;
  look.part[1] = 2;
  auto* node = env.Adopt(GAME_NEW CModelNode);
  for (bool buffer : {false, true}) {
    // Without this the second pass would also collect the messages of the first.
    env.ClearErrors();
    std::vector<std::uint8_t> space(64);
    if (buffer)
      CharaModel_LoadToBuffer(look, node, space.data(), 64);
    else
      CharaModel_Load(look, node);
    std::vector<std::string> got;
    for (const std::string& e : env.Errors())
      if (e.find("charaedit/") != std::string::npos) {
        // Keeps the message from the path to its end and strips the trailing newline, so the path
        // has to be the last thing in the message.
        std::string path = e.substr(e.find("charaedit/"));
        path.erase(path.find_last_not_of('\n') + 1);
        got.push_back(path);
      }
    const std::vector<std::string> want = {
        "charaedit/man/texture/00_00_00_00/000/shirt.tm2", "charaedit/man/texture/Shoes/001/shoes.tm2",
        "charaedit/man/lage/core/core.gom", "charaedit/man/lage/body02/00_00_01_02.gom",
        "charaedit/man/lage/eye/00_00_06_00.gom"};
    EXPECT_EQ(got, want) << buffer;
  }
  env.RemoveModel(node);
}

TEST_F(CharaModelLoad, AnAllAbsentLookLoadsTheCoreAlone) {
  // Eight bytes behind the model, so that the count shows the rounding.
  fixtures::Bytes core = Square("skin.tm2", 0);
  core.resize(core.size() + 8, 0);
  env.WriteFile("charaedit/woman/medium/core/core.gom", core);
  // The buffer form reads the model from memory: its textures are found in the working folder.
  env.WriteFile("charaedit/woman/medium/core/skin.tm2", Plain(0x800000FFu));
  env.WriteFile("skin.tm2", Plain(0x800000FFu));
  const CharaLook look = Bare(1, 1);
  auto* node = env.Adopt(GAME_NEW CModelNode);
  CharaModel_Load(look, node);
  EXPECT_GT(Count(kRed), 50);
  // The first model must be gone before the second load, or its red pixels would satisfy the
  // second count too.
  env.RemoveModel(node);

  node = env.Adopt(GAME_NEW CModelNode);
  auto* space = static_cast<std::uint8_t*>(HiMemAlloc(4096, __FILE__, __LINE__));
  const std::uint32_t used = CharaModel_LoadToBuffer(look, node, space, 4096);
  // The count is the file size rounded up to 16: 1000 bytes would give 1015 / 16 = 63, times 16 =
  // 1008, while 1008 stays 1008.
  EXPECT_EQ(used, (core.size() + 15) / 16 * 16);
  EXPECT_GT(Count(kRed), 50);
  // The errors are not cleared between the two loads, so a message from either form fails the
  // test.
  for (const std::string& e : env.Errors()) ADD_FAILURE() << e;
  // The node was loaded through this buffer, so it is taken out before the memory is freed.
  env.RemoveModel(node);
  HiMemFree(space);
}

// The core, a part that does not fit and a part after it: the oversized part is told and counted,
// the later one gets no room, and the result is above the buffer.
TEST_F(CharaModelLoad, AnOversizedPartIsToldAndCounted) {
  const fixtures::Bytes core = Square("skin.tm2", -8), head = Square("skin.tm2", 8);
  env.WriteFile("charaedit/man/lage/core/core.gom", core);
  env.WriteFile("skin.tm2", Plain(0x800000FFu));
  // The same bytes serve as part 3 and part 4, so both add the same rounded size to the count.
  env.WriteFile("charaedit/man/lage/head/00_00_03_01.gom", head);
  env.WriteFile("charaedit/man/lage/hand_l/00_00_04_00.gom", head);
  CharaLook look = Bare(0, 0);
  look.part[3] = 1;
  look.part[4] = 0;
  const std::uint32_t coreRounded = static_cast<std::uint32_t>((core.size() + 15) / 16 * 16);
  const std::uint32_t headRounded = static_cast<std::uint32_t>((head.size() + 15) / 16 * 16);
  // Sixteen bytes short of core and head together. With both rounded to 1008 the buffer is 2000:
  // the core leaves 992, the head does not fit, and the result is still 1008 + 2 * 1008 = 3024. A
  // caller can tell the overflow by a result above the size it passed.
  const std::uint32_t size = coreRounded + headRounded - 16;
  auto* space = static_cast<std::uint8_t*>(HiMemAlloc(size, __FILE__, __LINE__));
  auto* node = env.Adopt(GAME_NEW CModelNode);
  env.ClearErrors();
  EXPECT_EQ(CharaModel_LoadToBuffer(look, node, space, size), coreRounded + 2 * headRounded);
  int tooSmall = 0;
  // Each message saying that the storage is too small adds one. Two are expected, one for the head
  // and one for the hand after it.
  for (const std::string& e : env.Errors())
    tooSmall += e.find("格納メモリサイズが足りません") != std::string::npos;
  EXPECT_EQ(tooSmall, 2);
  EXPECT_GT(Count(kRed), 50);  // the core stands
  env.RemoveModel(node);
  HiMemFree(space);
}

}  // namespace
