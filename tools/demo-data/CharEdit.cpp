// The golfer editor's data set: its pack with the list's glyph font, the club and its shadow, and the
// golfer files below "charaedit/" (its text font is the shared "CharFont" of CharFont.cpp).
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "CharEditFiles.h"
#include "DataSets.h"
#include "Game/CharaModel/CharaModel.h"
#include "MainMenu/CharEdit/CharEditSelection.h"
#include "fixtures/CharEditPack.h"
#include "fixtures/GolferModel.h"
#include "fixtures/GolferMotion.h"
#include "fixtures/ShapeData.h"

namespace demo {

namespace {

// Every choice name of the rows of clothes and build, both sexes, for the list's glyph font.
std::vector<std::string> ChoiceNames() {
  std::vector<std::string> names;
  CharEditSelection sel;
  for (int sex = 0; sex < 2; ++sex)
    for (int row = CHAREDIT_ROW_BODY; row <= CHAREDIT_ROW_SHOES; ++row)
      for (int c = CharEdit_GetChoiceMin(sex, row); c <= CharEdit_GetChoiceMax(sex, row); ++c) {
        CharEdit_InitSelection(&sel);
        sel.sex = sex;
        sel.choices[sex][row] = c;
        names.emplace_back(CharEdit_GetChoiceName(sel, row));
      }
  return names;
}

// Adds the mesh parts of the look of sel to paths.
void AddMeshPaths(const CharEditSelection& sel, std::set<std::string>* paths) {
  CharaLook look;
  CharEdit_BuildLook(sel, &look);
  char rel[kCharaPathSize];
  for (int part = 0; part < kCharaMeshParts; ++part)
    if (CharaModel_MeshPath(look, part, rel)) paths->insert(std::string(CharaModel_RootDir()) + rel);
}

// The mesh parts the editor's looks can ask for: for each sex and build, every body, hair and hat,
// and every top over every bottom with their variants (the only rows the parts depend on).
std::set<std::string> MeshPaths() {
  std::set<std::string> paths;
  CharEditSelection sel;
  for (int sex = 0; sex < 2; ++sex)
    for (int build = 0; build < 2; ++build) {
      CharEdit_InitSelection(&sel);
      sel.sex = sex;
      int* choice = sel.choices[sex];
      int* variant = sel.variants[sex];
      for (int complexion = 0; complexion < 3; ++complexion)
        for (int v = 0; v < 3; ++v) {
          choice[CHAREDIT_ROW_BODY] = 3 * build + complexion;
          variant[CHAREDIT_ROW_BODY] = v;
          AddMeshPaths(sel, &paths);
        }
      choice[CHAREDIT_ROW_BODY] = 3 * build;
      variant[CHAREDIT_ROW_BODY] = 0;
      for (int hair = 0; hair <= CharEdit_GetChoiceMax(sex, CHAREDIT_ROW_HAIR); ++hair)
        for (int hat = -1; hat <= CharEdit_GetChoiceMax(sex, CHAREDIT_ROW_HAT); ++hat) {
          choice[CHAREDIT_ROW_HAIR] = hair;
          choice[CHAREDIT_ROW_HAT] = hat;
          AddMeshPaths(sel, &paths);
        }
      for (int top = 0; top <= CharEdit_GetChoiceMax(sex, CHAREDIT_ROW_TOP); ++top)
        for (int bottom = 0; bottom <= CharEdit_GetChoiceMax(sex, CHAREDIT_ROW_BOTTOM); ++bottom)
          for (int tv = 0; tv < 2; ++tv)
            for (int uv = 0; uv < 5; ++uv) {
              choice[CHAREDIT_ROW_TOP] = top;
              choice[CHAREDIT_ROW_BOTTOM] = bottom;
              variant[CHAREDIT_ROW_TOP] = tv;
              variant[CHAREDIT_ROW_BOTTOM] = uv;
              AddMeshPaths(sel, &paths);
            }
    }
  return paths;
}

}  // namespace

void AddCharEdit(DemoFolder& folder) {
  folder.Archive("DIMG0/MENU0").File("menu/CharEdit.lza", fixtures::CharEditPackLza(ChoiceNames()));
  folder.File("data/charaedit/club/club.gom", fixtures::GolferClubModel(0));
  folder.File("data/charaedit/club/shadow.gom", fixtures::GolferClubModel(3));
  for (const auto& [path, data] : CharEditGolferFiles()) folder.File(path, data);
  // The golfer select stands a custom golfer in the animation of character 14 + 2 x sex + build.
  const fixtures::GolferFigure figure = fixtures::HumanGolfer();
  const fixtures::Bytes motion = fixtures::GolferMotionFile(figure, fixtures::GolferMotion(4, 0));
  for (int n = 14; n <= 17; ++n) {
    char path[64];
    std::snprintf(path, sizeof path, "chara/c%02d/anm/c%02d_102_0.anm", n, n);
    folder.Archive("DIMG0/CHARA").File(path, motion);
  }
}

std::vector<std::pair<std::string, fixtures::Bytes>> CharEditGolferFiles() {
  std::vector<std::pair<std::string, fixtures::Bytes>> files;
  const fixtures::GolferFigure figure = fixtures::HumanGolfer();
  const fixtures::Bytes core = fixtures::GolferModelFile(figure, "shirt.tm2");
  const fixtures::Bytes motion = fixtures::GolferMotionFile(figure, fixtures::GolferMotion(4, 0));
  char path[kCharaPathSize], rel[kCharaPathSize];
  for (int sex = 0; sex < 2; ++sex) {
    for (int build = 0; build < 2; ++build) {
      CharaModel_CorePath(sex, build, path);
      files.emplace_back(path, core);
      CharaModel_AnimPath(sex, build, path);
      files.emplace_back(path, motion);
    }
    CharaLook look;
    std::memset(&look, 0xFF, sizeof look);
    look.sex = static_cast<std::uint16_t>(sex);
    look.build = 0;
    for (int slot = 0; slot < kCharaTextureSlots; ++slot)
      for (int c = 0; c < CharaModel_TextureChoices(sex, slot); ++c) {
        look.texture[slot] = static_cast<std::uint16_t>(c);
        if (!CharaModel_TexturePath(look, slot, rel)) continue;
        files.emplace_back(std::string(CharaModel_RootDir()) + rel,
                           fixtures::GolferTexture(slot == CHARA_TEX_SHIRT ? c % 4 : 0));
        look.texture[slot] = kCharaAbsent;
      }
  }
  // A mesh part is a speck inside the chest, where nothing shows it: the golfer stays whole with its
  // core and every part the preview asks for is read.
  fixtures::ShapeDesc speck;
  speck.name = "shape_part";
  speck.flags = 0;
  fixtures::ShapeGroupDesc strip;
  strip.prim = 0x14;
  strip.count = 4;
  strip.positions = {-0.01f, 1.19f, 0, 0.01f, 1.19f, 0, -0.01f, 1.21f, 0, 0.01f, 1.21f, 0};
  strip.st = {0, 0, 1, 0, 0, 1, 1, 1};
  speck.geometries = {{"shirt.tm2", {strip}}};
  const fixtures::Bytes mesh = fixtures::MakeEditorShapeModel({speck}, {"shirt.tm2"}).image.Build();
  for (const std::string& path : MeshPaths()) files.emplace_back(path, mesh);
  return files;
}

}  // namespace demo
