// Collision attachments on model files in a scratch folder: which list lines load models, which
// models are kept, which node a moving part follows, the velocity a hit reports after each update,
// and the component after the attachments are released.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "CollisionTestUtil.h"
#include "FileDeviceScope.h"
#include "Lib/Collision/CollisionAttach.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiG/PlugObj.h"
#include "Lib/HiP/HiPBaseMatrix.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/HiError.h"
#include "HiErrorLog.h"
#include "fixtures/AttachModel.h"

namespace {

// A static ground square 0..10 at y = 0 and squares 2..4 in x and z at y = 5 of the given names and
// moving flags; each square's boxes reach far enough for its moves.
fixtures::ColFile Course(const std::vector<std::pair<std::string, bool>>& squares) {
  fixtures::ColFile file;
  file.attrs = {fixtures::ColAttr{}};
  fixtures::ColPart ground;
  ground.name = "Ground";
  ground.vertices = {{0, 0, 0}, {0, 0, 10}, {10, 0, 0}, {10, 0, 10}};
  ground.indices = {0, 1, 2, 2, 1, 3};
  file.parts.push_back(ground);
  for (const auto& [name, moving] : squares) {
    fixtures::ColPart square;
    square.name = name;
    square.vertices = {{2, 5, 2}, {2, 5, 4}, {4, 5, 2}, {4, 5, 4}};
    square.indices = {0, 1, 2, 2, 1, 3};
    square.moving = moving ? 1 : 0;
    square.localBox = fixtures::ColBox{{-40, -1, -40}, {40, 20, 40}};
    file.parts.push_back(square);
  }
  return file;
}

struct Component {
  std::vector<std::uint8_t> bytes;
  AlignedImage image;
  CCollisionComponent component;
  explicit Component(const fixtures::ColFile& file)
      : bytes(fixtures::BuildCollisionFile(file)), image(bytes) {
    EXPECT_TRUE(component.Parse(image.Data(), image.Size()));
  }
  CCollisionPart& Part(int i) { return component.m_parts[i]; }
};

class CollisionAttach : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    HiPlugCache_ClearAll();
    HiPlugCache_Select(0);
    SetHiPlugCacheMode(0);
    HiPlug_SetMotionAtLoad(1);
    HiP_RegisterPlugins();
    std::filesystem::create_directories(files_.Folder() / "anim");
  }
  void TearDown() override {
    HiPlugCache_ClearAll();
  }
  // Writes "anim/NAME.gom" and "anim/NAME.anm" of a node that moves from `from` to `to` over 10 frames.
  void WriteModel(const std::string& name, const std::string& node, std::array<float, 3> from,
                  std::array<float, 3> to) {
    const fixtures::AttachModelImages images = fixtures::MakeAttachModel(node, from, to, 10);
    Write("anim/" + name + ".gom", images.model);
    Write("anim/" + name + ".anm", images.anime);
  }
  void Write(const std::string& path, const fixtures::Bytes& bytes) {
    std::ofstream out(files_.Folder() / path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static int Logged(const std::string& part) { return HiErrorLog::Count(part); }
  static void Create(CCollisionAttach& attach, CCollisionComponent& component, const std::string& list,
                     const char* folder = "anim/") {
    attach.Create(&component, folder, list.data(), static_cast<std::uint32_t>(list.size()));
  }
  // The x, y, z of the part's current and previous matrices' translations.
  static std::array<float, 3> Current(const CCollisionPart& part) {
    return {part.m_current->m[3][0], part.m_current->m[3][1], part.m_current->m[3][2]};
  }
  static std::array<float, 3> Previous(const CCollisionPart& part) {
    return {part.m_previous->m[3][0], part.m_previous->m[3][1], part.m_previous->m[3][2]};
  }
  // A swept sphere straight down through the square's place at x, z = 3 plus the offset.
  static PreparedResult Drop(CCollisionComponent& component, float dx, float dz) {
    Vector4 s = V(3 + dx, 10, 3 + dz), e = V(3 + dx, 1, 3 + dz), centre = s;
    float radius = 0.5f;
    PreparedResult r;
    component.TestSegment(CSphere{&centre, &radius}, CSegmentPtrs{&s, &e}, r);
    return r;
  }

  support::FileDeviceScope files_;
  HiErrorLog log_;  // the error channel's texts while the test runs
};

// Lines that begin with "pld" are skipped, whatever else they say; carriage returns are ignored.
TEST_F(CollisionAttach, PldLinesAreSkipped) {
  WriteModel("blade", "Blade", {0, 0, 0}, {10, 0, 0});
  WriteModel("pldblade", "Blade", {0, 0, 0}, {0, 0, 10});
  Component c(Course({{"Blade", true}}));
  auto* attach = GAME_NEW CCollisionAttach;
  Create(*attach, c.component, fixtures::AttachList({"blade.anm\r", "pldblade.anm", "notes.txt"}));
  EXPECT_EQ(attach->m_modelCount, 1);
  EXPECT_EQ(attach->m_attachedCount, 1);
  attach->Update(5);
  EXPECT_EQ(Current(c.Part(1)), (std::array<float, 3>{5, 0, 0}));
  // Without the "pld", the same file is an entry: it comes later and wins.
  Create(*attach, c.component, fixtures::AttachList({"blade.anm", "pldblade.anm", "Xpldblade.anm"}));
  EXPECT_EQ(attach->m_modelCount, 1);  // "Xpldblade" cannot be read and is dropped
  WriteModel("Xpldblade", "Blade", {0, 0, 0}, {0, 10, 0});
  Create(*attach, c.component, fixtures::AttachList({"blade.anm", "pldblade.anm", "Xpldblade.anm"}));
  EXPECT_EQ(attach->m_modelCount, 2);
  attach->Update(5);
  EXPECT_EQ(Current(c.Part(1)), (std::array<float, 3>{0, 5, 0}));
  EXPECT_EQ(Logged("衝突判定用"), 0);
  delete attach;
}

// Without ".anm" lines there are no models, and each moving part (only those) is named once; a
// component without moving parts gives no message at all.
TEST_F(CollisionAttach, NoEntriesReportEachMovingPart) {
  Component c(Course({{"Blade", true}, {"Deck", false}, {"Door", true}}));
  CCollisionAttach attach;
  Create(attach, c.component, fixtures::AttachList({"blade.gom", "readme"}));
  EXPECT_EQ(attach.m_modelCount, 0);
  EXPECT_EQ(attach.m_attachedCount, 0);
  EXPECT_EQ(HiErrorLog::Lines().size(), 2u);
  EXPECT_EQ(Logged("[Blade]衝突判定用のアニメーションデータを発見できませんでした"), 1);
  EXPECT_EQ(Logged("[Door]衝突判定用のアニメーションデータを発見できませんでした"), 1);
  EXPECT_EQ(c.Part(1).m_current, nullptr);

  Component still(Course({{"Deck", false}}));
  HiErrorLog::Lines().clear();
  Create(attach, still.component, fixtures::AttachList({"blade.gom"}));
  EXPECT_TRUE(HiErrorLog::Lines().empty());
}

// A node found in two models: the later one in the list gives the matrix. A model that carries no
// moving part's node is not kept; parts without a node stay static and are named.
TEST_F(CollisionAttach, LaterModelWinsAndUnusedModelsAreDropped) {
  WriteModel("one", "Blade", {0, 0, 0}, {10, 0, 0});
  WriteModel("two", "Blade", {0, 0, 0}, {0, 0, 10});
  WriteModel("other", "Flag", {0, 0, 0}, {0, 10, 0});
  Component c(Course({{"Blade", true}, {"Door", true}}));
  CCollisionAttach attach;
  Create(attach, c.component, fixtures::AttachList({"one.anm", "other.anm", "two.anm"}));
  EXPECT_EQ(attach.m_modelCount, 2);
  EXPECT_EQ(attach.m_attachedCount, 1);
  EXPECT_EQ(Logged("[Door]衝突判定用"), 1);
  EXPECT_EQ(Logged("[Blade]衝突判定用"), 0);
  EXPECT_EQ(c.Part(1).m_current, &attach.m_models[1].FindHrchyMatrix("Blade")->world);
  EXPECT_EQ(c.Part(1).m_previous, &attach.m_ownMatrices[0]);
  EXPECT_EQ(c.Part(2).m_current, nullptr);
  attach.Update(4);
  EXPECT_EQ(Current(c.Part(1)), (std::array<float, 3>{0, 0, 4}));
}

// Each update keeps the pose before it: a hit reports how far the surface moved since, and nothing
// after the same frame twice.
TEST_F(CollisionAttach, UpdateKeepsThePreviousPoseForTheVelocity) {
  WriteModel("blade", "Blade", {0, 0, 0}, {10, 0, 0});
  Component c(Course({{"Blade", true}}));
  CCollisionAttach attach;
  Create(attach, c.component, fixtures::AttachList({"blade.anm"}));
  ASSERT_EQ(attach.m_attachedCount, 1);
  EXPECT_EQ(Previous(c.Part(1)), (std::array<float, 3>{0, 0, 0}));  // unit when created
  attach.Update(2);
  attach.Update(4);
  EXPECT_EQ(Previous(c.Part(1)), (std::array<float, 3>{2, 0, 0}));
  EXPECT_EQ(Current(c.Part(1)), (std::array<float, 3>{4, 0, 0}));
  // Over the frame the square moved from x + 2 to x + 4: a drop at x + 3 meets it halfway.
  PreparedResult moving = Drop(c.component, 3, 0);
  ASSERT_EQ(moving.m_part, &c.Part(1));
  EXPECT_NEAR(moving.m_velocity.x, 2.0f, 1e-5f);

  attach.Update(4);
  EXPECT_EQ(Previous(c.Part(1)), Current(c.Part(1)));
  PreparedResult still = Drop(c.component, 4, 0);
  ASSERT_EQ(still.m_part, &c.Part(1));
  EXPECT_FLOAT_EQ(still.m_position.y, 5.5f);
  EXPECT_EQ(still.m_velocity.x, 0.0f);
  EXPECT_EQ(still.m_velocity.y, 0.0f);
  EXPECT_EQ(still.m_velocity.z, 0.0f);
}

// After the release the moving parts hold no matrices: a query tests them where they lie, and the
// sanitizer build sees no freed memory read.
TEST_F(CollisionAttach, ReleaseLetsThePartsGo) {
  WriteModel("blade", "Blade", {0, 0, 0}, {10, 0, 0});
  Component c(Course({{"Blade", true}}));
  {
    CCollisionAttach attach;
    Create(attach, c.component, fixtures::AttachList({"blade.anm"}));
    attach.Update(6);
    attach.Update(6);
    ASSERT_EQ(Drop(c.component, 6, 0).m_part, &c.Part(1));
    attach.Release();
    EXPECT_EQ(attach.m_component, nullptr);
    EXPECT_EQ(attach.m_models, nullptr);
    EXPECT_EQ(attach.m_modelCount, 0);
    EXPECT_EQ(attach.m_attachedCount, 0);
    EXPECT_EQ(c.Part(1).m_current, nullptr);
    EXPECT_EQ(c.Part(1).m_previous, nullptr);
    const PreparedResult r = Drop(c.component, 0, 0);
    EXPECT_EQ(r.m_part, &c.Part(1));  // the square where the file put it
    EXPECT_EQ(r.m_velocity.x, 0.0f);
    // The destructor's release finds nothing left to do.
    Create(attach, c.component, fixtures::AttachList({"blade.anm"}));
  }
  EXPECT_EQ(c.Part(1).m_current, nullptr);
  EXPECT_EQ(Drop(c.component, 6, 0).m_part, nullptr);
}

// A missing or empty list is reported and changes nothing; without a component nothing happens.
TEST_F(CollisionAttach, MissingListAndComponent) {
  Component c(Course({{"Blade", true}}));
  CCollisionAttach attach;
  attach.Create(&c.component, "anim/", nullptr, 0);
  attach.Create(&c.component, "anim/", "blade.anm\n", 0);
  EXPECT_EQ(Logged("CCollisionAttach::Create .lst 読み込み失敗"), 2);
  EXPECT_EQ(attach.m_component, nullptr);
  HiErrorLog::Lines().clear();
  attach.Create(nullptr, "anim/", "blade.anm\n", 10);
  EXPECT_TRUE(HiErrorLog::Lines().empty());
}

// Lines and joined paths of more than 255 characters are skipped with one line each; the list's
// other entries still load.
TEST_F(CollisionAttach, OverLongLinesAreSkipped) {
  WriteModel("blade", "Blade", {0, 0, 0}, {10, 0, 0});
  Component c(Course({{"Blade", true}}));
  CCollisionAttach attach;
  const std::string longLine = std::string(300, 'a') + ".anm";
  Create(attach, c.component, fixtures::AttachList({longLine, "blade.anm", std::string(255, 'b')}));
  EXPECT_EQ(attach.m_modelCount, 1);
  EXPECT_EQ(attach.m_attachedCount, 1);
  EXPECT_EQ(Logged("line 1 of the list is longer than 255 characters; skipped"), 1);
  EXPECT_EQ(Logged("longer than"), 1);

  HiErrorLog::Lines().clear();
  const std::string folder = "anim/" + std::string(250, '/');
  Create(attach, c.component, fixtures::AttachList({"blade.anm"}), folder.c_str());
  EXPECT_EQ(Logged("is longer than 255 characters; skipped"), 1);
  EXPECT_EQ(attach.m_modelCount, 0);
  EXPECT_EQ(Logged("[Blade]衝突判定用"), 1);
}

}  // namespace
