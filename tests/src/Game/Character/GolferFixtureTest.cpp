// The golfer fixture as the engine reads it: the model's rest pose is the figure's, every motion of
// the pack binds to the model's bones and returns to the address pose where it says, the packs hold
// what the golfer's file names promise, and the drawn figure shows its distinct colours.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "Lib/File/PackDir.h"
#include "Lib/File/Slz.h"
#include "Lib/HiG/HiBaseMatrixData.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/ModelNode.h"
#include "ModelDrawEnv.h"
#include "fixtures/GolferModel.h"
#include "fixtures/GolferMotion.h"

namespace {

using fixtures::GolferFigure;

// Loads generated golfers through the engine's own readers and compares the result with the figure
// they were generated from.
class GolferFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(env.Start()) << env.Failure(); }
  // On failure the last picture is saved for inspection, while the drawing environment still
  // exists.
  void TearDown() override {
    if (HasFailure()) env.SaveBmp(std::filesystem::temp_directory_path() / "golfer-fixture.bmp");
  }
  // Loader errors are added as test failures without stopping, so the node is still returned and
  // callers must check it for null.
  CModelNode* Load(const GolferFigure& figure) {
    env.WriteFile("c01.tm2", fixtures::GolferTexture(0));
    env.WriteFile("golfer.gom", fixtures::GolferModelFile(figure, "c01.tm2"));
    CModelNode* node = env.LoadModel("golfer.gom");
    for (const std::string& e : env.Errors()) ADD_FAILURE() << e;
    return node;
  }
  // Largest difference between the bones' matrices and the figure's at rest.
  float RestError(CModelNode* node, const GolferFigure& figure) {
    // The bone matrices are brought up to the current frame first; otherwise the comparison would
    // see the pose of an earlier frame.
    node->UpdateMotion();
    float worst = 0;
    for (int i = 0; i < static_cast<int>(figure.bones.size()); ++i) {
      const HiPBaseMatrixRecord* record = node->FindMatrix(figure.bones[i].name.c_str());
      // A missing bone fails the test but is left out of the maximum, so the returned error covers
      // only the bones that were found.
      if (record == nullptr) {
        ADD_FAILURE() << "no bone " << figure.bones[i].name;
        continue;
      }
      const std::array<float, 16> rest = figure.Rest(i);
      // Takes the worst of all 16 entries, so rotation and position errors share one limit.
      for (int k = 0; k < 16; ++k) worst = std::max(worst, std::fabs(record->world.Data()[k] - rest[k]));
    }
    return worst;
  }

  support::ModelDrawEnv env;
};

TEST_F(GolferFixture, TheModelsRestPoseIsTheFiguresForTheGolferAndTheMachine) {
  const GolferFigure golfer = fixtures::HumanGolfer();
  CModelNode* node = Load(golfer);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->m_Model.GetFailedPlugCount(), 0);
  for (const char* name : fixtures::kGolferBoneNames) EXPECT_NE(node->FindNode(name), nullptr) << name;
  EXPECT_LT(RestError(node, golfer), 1e-4f);

  const GolferFigure machine = fixtures::MachineGolfer();
  // The first golfer goes before the second is loaded, since Load writes both under the same file
  // names.
  env.RemoveModel(node);
  node = Load(machine);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(machine.bones.size(), fixtures::MachineBoneNames().size() - 2) << "all but the two end points";
  EXPECT_LT(RestError(node, machine), 1e-4f);

  // Another model's names replace the standard ones at their numbers; a lacked bone is gone.
  const GolferFigure renamed = fixtures::HumanGolfer({{23, "Bip01_8ef1"}}, {20});
  // Number 23 is the neck and 20 the eye, so neither standard name is found any more. The renamed
  // bone keeps the neck's place in the tree: the head still hangs from it.
  EXPECT_GE(renamed.Find("Bip01_8ef1"), 0);
  EXPECT_EQ(renamed.Find("Bip01_Neck"), -1);
  EXPECT_EQ(renamed.Find("eye"), -1);
  EXPECT_EQ(renamed.bones[renamed.Find("Bip01_Head")].parent, renamed.Find("Bip01_8ef1"));
}

TEST_F(GolferFixture, EveryMotionBindsAndTheSwingsMeetTheBallAtTheirImpactFrames) {
  const GolferFigure golfer = fixtures::HumanGolfer();
  CModelNode* node = Load(golfer);
  ASSERT_NE(node, nullptr);
  // The motions are loaded one after another onto the same node.
  for (const auto& [id, variant] : fixtures::GolferMotionEntries()) {
    SCOPED_TRACE(fixtures::GolferMotionName(1, 0, id, variant));
    const fixtures::GolferMotionDesc motion = fixtures::GolferMotion(id, variant);
    env.WriteFile("motion.anl", fixtures::GolferMotionFile(golfer, motion));
    ASSERT_TRUE(node->LoadWithTextures("motion.anl"));
    for (const std::string& e : env.Errors()) ADD_FAILURE() << e;
    EXPECT_EQ(node->GetAnimLength(), static_cast<std::uint32_t>(motion.length));
    node->SetFrameInt(0);
    EXPECT_LT(RestError(node, golfer), 1e-4f);
    // The second key must differ clearly from the rest pose. Without this check a motion that
    // bound to no bone would pass the rest comparisons.
    node->SetFrameInt(motion.keys[1].frame);
    EXPECT_GT(RestError(node, golfer), 0.05f) << "the motion moves";
    // Motions 0 to 3 are the swings, one for each club kind. Their impact frames count from 1 and
    // the node's frames from 0, hence the - 1.
    if (id <= 3) {
      const int hit = fixtures::kGolferImpactFrames[id] - 1;
      // The motion must run past the impact, or the frame set next would lie outside it.
      EXPECT_GT(motion.length, hit);
      node->SetFrameInt(hit);
      EXPECT_LT(RestError(node, golfer), 1e-4f);
    }
  }
}

TEST_F(GolferFixture, TheFilesOfAGolferByModelId) {
  // Model id 6 uses file number 7: one model pack, four texture packs and one motion pack.
  const auto files = fixtures::GolferFiles(6);
  ASSERT_EQ(files.size(), 6u);
  EXPECT_EQ(files[0].first, "maingame/chara/c07.lza");
  EXPECT_EQ(files[1].first, "maingame/chara/c07_tm2_0.lza");
  EXPECT_EQ(files[4].first, "maingame/chara/c07_tm2_3.lza");
  EXPECT_EQ(files[5].first, "maingame/chara/c07_anm_0.arl");

  // Each texture pack holds the texture the model names.
  const fixtures::Bytes& chain = files[2].second;
  // The unpacked size is read from the chain itself and sizes the buffer for decoding. The buffer
  // is declared before the directory attached to it, so it is destroyed after it.
  const std::uint32_t size = SlzData::GetSize(chain.data(), chain.size(), 0);
  std::unique_ptr<std::uint8_t[]> image(new std::uint8_t[size]);
  ASSERT_TRUE(SlzData::Decode(chain.data(), chain.size(), image.get(), size, 0));
  CPackDir textures;
  ASSERT_TRUE(textures.Attach(image.get(), size));
  EXPECT_NE(textures.GetData("c07.tm2"), nullptr);

  // The motion pack is a plain directory of SLZ-packed motions and the reaction cameras.
  CPackDir motions;
  // Attached without decoding, unlike the texture pack: here the entries are packed, not the
  // directory.
  ASSERT_TRUE(motions.Attach(files[5].second.data(), files[5].second.size()));
  for (const auto& [id, variant] : fixtures::GolferMotionEntries()) {
    const std::string name = fixtures::GolferMotionName(7, 0, id, variant);
    const void* entry = motions.GetData(name.c_str());
    ASSERT_NE(entry, nullptr) << name;
    // GetFoundSize takes no name and refers to the lookup just made, so it must follow GetData for
    // the same entry.
    EXPECT_GT(SlzData::GetSize(entry, motions.GetFoundSize(), 0), 0u) << name;
  }
  // The first argument is the file number, not the model id: 17 appears unchanged as c17.
  EXPECT_EQ(fixtures::GolferMotionName(17, 0, 2, 1), "c17_002_1.anl");
  for (const char* path :
       {"c07_009_0.cam", "c07_010_0.cam", "c07_100_0.cam", "c07_101_0.cam", "c07_102_0.cam", "c07_103_0.cam"})
    EXPECT_NE(motions.GetData(path), nullptr) << path;
  EXPECT_EQ(motions.GetData("c07_007_1.anl"), nullptr) << "the putter waits one way";
}

TEST_F(GolferFixture, TheDrawnGolferShowsShirtAboveTrousersAndTheGloveOnItsLeftHand) {
  CModelNode* node = Load(fixtures::HumanGolfer());
  ASSERT_NE(node, nullptr);
  // From the front: the golfer faces +z, its left side towards +x (the picture's right).
  env.Camera().m_vEye = Vector4{0, 1.0f, 3.5f, 1};
  env.Camera().m_vTarget = Vector4{0, 0.85f, 0.2f, 1};
  env.Clear(0);
  env.DrawFrame();
  float shirt[2], trousers[2], glove[2], shoes[2];
  int n = 0;
  // Each call finds the mean position and the pixel count of one colour. The count guards against
  // a centre computed from a few stray pixels; the glove's limit is far lower because a hand
  // covers little of the picture.
  ASSERT_TRUE(env.Centroid(fixtures::GolferCellColour(fixtures::kCellShirt), 0x10, &shirt[0], &shirt[1], &n));
  EXPECT_GT(n, 500);
  ASSERT_TRUE(env.Centroid(fixtures::GolferCellColour(fixtures::kCellTrousers), 0x10, &trousers[0],
                           &trousers[1], &n));
  EXPECT_GT(n, 500);
  ASSERT_TRUE(env.Centroid(fixtures::GolferCellColour(fixtures::kCellShoes), 0x08, &shoes[0], &shoes[1], &n));
  ASSERT_TRUE(env.Centroid(fixtures::GolferCellColour(fixtures::kCellGlove), 0x10, &glove[0], &glove[1], &n));
  EXPECT_GT(n, 20);
  // Picture y grows downwards, so a smaller value is higher up.
  EXPECT_LT(shirt[1], trousers[1]);
  EXPECT_LT(trousers[1], shoes[1]);
  // The camera looks along x = 0, so the shirt should be centred near column 320, the middle of
  // the picture.
  EXPECT_NEAR(shirt[0], 320.0f, 15.0f);
  EXPECT_GT(glove[0], 320.0f) << "the left hand is on the picture's right";
}

}  // namespace
