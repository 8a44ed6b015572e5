// The hole editor's archives: page pictures and chips, object models, skies, the two default
// courses and the page font; and its greeting voice.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "DataSets.h"
#include "HoleEdit/menu/HoleEditErrorWindow.h"
#include "HoleEdit/menu/HoleEditMenuHoleSelect.h"
#include "HoleEdit/menu/HoleEditPageEdit.h"
#include "HoleEdit/menu/HoleEditNameGrid.h"
#include "HoleEdit/menu/HoleEditPageName.h"
#include "HoleEdit/menu/HoleEditTestPlay.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "fixtures/CourseHole.h"
#include "fixtures/EditCourse.h"
#include "fixtures/FontFile.h"
#include "fixtures/HoleEditPacks.h"
#include "fixtures/WaveFile.h"

namespace demo {

namespace {

// The kind with a picture tree of its own and the picture's crown colour, a pink apart from the
// markers' and the panes' colours.
constexpr int kPictureTreeKind = 1;
constexpr std::uint32_t kPictureTree = 0xE03CA0;

std::string CourseName(const fixtures::EditCourseImage& course) {
  const auto& bytes = course.Bytes();
  std::string name;
  for (std::size_t i = 0; i < 64 && bytes[i]; ++i) name.push_back(static_cast<char>(bytes[i]));
  return name;
}

// The editor's greeting (voice 37): a falling pair of notes.
fixtures::Bytes Greeting() {
  constexpr int kRate = 22050;
  std::vector<std::int16_t> samples(kRate / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hertz = i < samples.size() / 2 ? 523.25 : 392.0;
    samples[i] =
        static_cast<std::int16_t>(std::lround(32767 * 0.3 * std::sin(2 * 3.14159265358979 * hertz * t)));
  }
  return fixtures::WaveFile(1, kRate, 16).Samples(samples).Bytes();
}

// The name page's characters and message, the validation messages and the test-play question, for
// the page font.
void AddEditorTexts(std::vector<std::string>& texts) {
  for (int set = 0; set < HoleEditNameGrid::kSets; ++set)
    for (int cell = 0; cell < HoleEditNameGrid::kCells; ++cell)
      if (HoleEditNameGrid::Kind(set, cell) == HoleEditNameGrid::kCharacter)
        texts.emplace_back(HoleEditNameGrid::CellBytes(set, cell), 2);
  for (int line = 0; line < 2; ++line) texts.emplace_back(HoleEditPageName::MessageText(line));
  for (int bit = 0; bit < 8; ++bit) texts.emplace_back(HoleEditErrorWindow::Message(bit));
  texts.emplace_back(HoleEditTestPlay::QuestionText());
}

}  // namespace

void AddHoleEdit(DemoFolder& folder) {
  std::vector<std::string> pictures, materials, kinds;
  for (int i = 0; i < HoleEditResource::kMenuTextures; ++i)
    pictures.emplace_back(HoleEditResource::GetMenuTextureName(i));
  for (int m = 0; m < HoleEditResource::GetMaterialCount(); ++m)
    materials.emplace_back(HoleEditResource::GetMaterialName(m));
  for (int k = 0; k < HoleEditResource::GetObjectKindCount(); ++k)
    kinds.emplace_back(HoleEditResource::GetObjectName(k));
  // Course A opens with the laid-out hole on its first three holes; course B on its first.
  const fixtures::EditHole varied = fixtures::EditHole::Varied();
  fixtures::EditCourseImage a(0), b(1);
  a.Hole(0, varied).Hole(1, varied).Hole(2, varied);
  b.Sky(1).Hole(0, varied);
  // The second tree kind, which no default hole and no generated one uses, is a tree drawn with a
  // picture whose edges are see-through, so that the editor's placed tree and the round's show their
  // light and their edges.
  const fixtures::HoleEditOwnTrees own = {
      {kinds[kPictureTreeKind], fixtures::HoleEditPictureTree(kPictureTree)}};
  std::vector<std::string> texts = {CourseName(a), CourseName(b)};
  for (int q = 0; q < 5; ++q) texts.emplace_back(HoleEditMenuHoleSelect::QuestionText(q));
  texts.emplace_back(HoleEditPageEdit::PolygonMessageText());
  AddEditorTexts(texts);
  folder.Archive("DIMG0/HE")
      .File("he/menu.lza", fixtures::HoleEditMenuLza(pictures, materials))
      .File("he/object.lza", fixtures::HoleEditObjectLza(kinds, fixtures::HoleEditPlainTree(), own))
      .File("he/sky.lza", fixtures::HoleEditSkyLza())
      .File("he/course.lza", fixtures::HoleEditCourseLza(a.Bytes(), b.Bytes()))
      .File("he/SelectFont.lza",
            fixtures::TextFontPack("SelectFont", fixtures::JisCodeSet(texts), fixtures::TypefaceGlyphs()));
  // An edited hole in play: its chips, its object models and the four skies.
  fixtures::PackDirBuilder& maingame = folder.Archive("DIMG0/MAINGAME0");
  maingame.File("maingame/course/c08_h00_e/c08_h00_e_tm2.lza", fixtures::HoleEditPlayChipLza(materials));
  maingame.File("maingame/course/c08_h00_e/c08_h00_e_obj.lza",
                fixtures::HoleEditPlayObjectLza(kinds, fixtures::HoleEditPlainTree(), own));
  for (const char* sky : {"06", "05", "02", "04"})
    folder.Archive("DIMG0/HE").File(std::string("he/sky/") + sky + "/a/sky.gom", fixtures::CourseSkyModel());
  folder.File("VAG/03/037.wav", Greeting());
}

}  // namespace demo
