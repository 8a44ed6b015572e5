// The club set: kinds, loading from the set's pack and the selection on a kind change.
#include "Game/Club/Club.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "FileDeviceScope.h"
#include "LogTail.h"
#include "qmk/qmkBase/qmkDebug.h"
#include "Game/GameData/GameState.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Memory/MemoryArena.h"
#include "qmk/console/PacketMemory.h"
#include "fixtures/AnimeData.h"
#include "fixtures/PackDir.h"
#include "fixtures/ShapeData.h"
#include "fixtures/Slz.h"

namespace {

using fixtures::Bytes;
using fixtures::PackDirBuilder;

// Creates missing folders first, so tests can write to any path below the scratch folder. A failed
// ASSERT leaves only this helper, and the calling test carries on with its failure recorded.
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The heap is set up here if needed because the fixture's holder_ is built before SetUp runs, and
// its constructor already needs this allocation.
Matrix4* LowMatrix() {
  if (!GetMainHeap()) InitMemory();
  return static_cast<Matrix4*>(HiMemAlloc(sizeof(Matrix4), __FILE__, __LINE__));
}

// The golfer holding the club: one bone (in the low arena, as the model records are), and the
// grips it was handed.
class FakeHolder : public IClubHolder {
 public:
  // bone refers to heap memory that this object owns: it is allocated and set to the identity here
  // and freed in the destructor.
  FakeHolder() : bone(*LowMatrix()) { MatUnit(bone); }
  ~FakeHolder() override { HiMemFree(&bone); }
  // Returns the same bone whatever name is asked for and records the name, so a test can check
  // which bone the club wanted.
  const Matrix4* FindBone(const char* name) override {
    bones.push_back(name);
    return &bone;
  }
  // Keeps only the last grip but appends each kind, so the size of kinds counts how often a grip
  // was handed over.
  void SetGrip(const Vector4& g, int kind) override {
    grip = g;
    kinds.push_back(kind);
  }
  Matrix4& bone;
  Vector4 grip{};
  std::vector<std::string> bones;
  std::vector<int> kinds;
};

// A club model: one shape named after its kind, its node's box spanning x from lo to hi.
Bytes ClubModel(const std::string& kind, float lo, float hi) {
  fixtures::ShapeDesc s;
  s.name = "shape_" + kind;
  s.geometries = {{"", {fixtures::ShapeGroupDesc{4, 3, {lo, 0, 0, hi, 0, 0, 0, 0.05f, 0}, {}}}}};
  // The club's length and grip are checked against this box. The wood's, from -0.1 to 1.1, gives
  // an extent of 1.2.
  s.box = {lo, -0.05f, -0.05f, hi, 0.05f, 0.05f};
  return fixtures::MakeEditorShapeModel({s}).image.Build();
}
// The x extent of each kind's model.
const std::map<std::string, std::pair<float, float>> kBoxes = {
    {"wood", {-0.1f, 1.1f}}, {"iron", {-1.0f, 0.9f}}, {"wedge", {-0.2f, 0.8f}}, {"putter", {-0.85f, 0.85f}}};
// A swing of the club's node.
Bytes ClubMotion(const std::string& kind) {
  // The track targets the shape name that ClubModel builds for the same kind, so the two must stay
  // in step. The length of 8 is what GetAnimLength later reports.
  fixtures::AnimeTrackDesc swing{
      "track_" + kind, "shape_" + kind, 8, {0, 8}, {{2, 0x200, {0, 0, 0, 0, 1, 0}}}};
  return fixtures::MakeAnimeModel({{"shape_" + kind, ""}}, {swing}).image.Build();
}

// Gives each test a scratch folder for files and log, a fresh game state, and a world node, light
// node and holder. These are members, so they outlive a club declared inside a test.
class ClubTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    // The drawing context's packet memory, which the models' plug-ins build into at set-up.
    ASSERT_TRUE(ConsoleSetPacketMemory(GetMemoryArena(), kMemoryArenaSize));
    // Packet buffers are reserved only after the memory they come from has been set.
    ASSERT_EQ(Vu1PacketBufInit(65536, 8192, 65536, 1), 0);
    HiP_RegisterPlugins();
    // Cleared before and after each test, so that no cached plug-in data passes from one test's
    // models to the next.
    HiPlugCache_ClearAll();
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    // The application log goes to the scratch folder's per-user data folder.
    logPath_ = (device_.Folder().UseAsDataHome() / "QUELLMARK/Pelmo21t/log.txt").string();
    // Restarted only after the data folder has been redirected, so the log opens at logPath_.
    AppLogRestartForTest();
  }
  // Clubs local to a test are already destroyed when this runs, so the packet memory can be
  // withdrawn without pulling it from under their models.
  void TearDown() override {
    g_pGameState = nullptr;
    HiPlugCache_ClearAll();
    ConsoleSetPacketMemory(nullptr, 0);
  }
  // The set's pack "maingame/item/NNN_club.lza" with its four models (and animations).
  void WritePack(int code, bool withAnims) {
    PackDirBuilder tree;
    char name[32];
    for (const auto& [kind, box] : kBoxes) {
      std::snprintf(name, sizeof name, "%03d_%s.gom", code, kind.c_str());
      tree.File(name, ClubModel(kind, box.first, box.second));
    }
    // Only the wood and the putter get a motion file, matching what the set 30 test expects to be
    // animated.
    if (withAnims) {
      std::snprintf(name, sizeof name, "%03d_wood.anm", code);
      tree.File(name, ClubMotion("wood"));
      std::snprintf(name, sizeof name, "%03d_putter.anm", code);
      tree.File(name, ClubMotion("putter"));
    }
    std::snprintf(name, sizeof name, "maingame/item/%03d_club.lza", code);
    // The four models and any motions form one directory, packed as a chain with a single entry.
    WriteBytes(device_.Folder() / name, fixtures::SlzChain({tree.BuildPack()}, 1));
  }
  void SetClub(int club) { state_->m_Round.m_nClub = club; }

  support::FileDeviceScope device_;
  std::string logPath_;
  std::unique_ptr<CGameState> state_;
  CSceneNode world_, light_;
  FakeHolder holder_;
};

TEST(ClubKindTest, KindOfEachClubNumber) {
  // Covers both ends of each range: 0 to 2 are woods, 3 to 10 irons, 11 and 12 wedges and 13 the
  // putter. Numbers outside these give -1.
  const std::pair<int, int> cases[] = {{-1, -1}, {0, 0},  {2, 0},  {3, 1},   {10, 1},
                                       {11, 2},  {12, 2}, {13, 3}, {14, -1}, {200, -1}};
  for (const auto& [club, kind] : cases) EXPECT_EQ(CClub::GetClubKind(club), kind) << club;
}

TEST_F(ClubTest, LoadsTheFourModelsFromTheSetsPack) {
  // The pack does contain motions, so the missing animation checked below comes from the set
  // number, not from missing files.
  WritePack(1, true);
  CClub club(1, &world_, &light_, &holder_);
  ASSERT_TRUE(club.Load());
  const char* kinds[4] = {"wood", "iron", "wedge", "putter"};
  for (int i = 0; i < 4; ++i) {
    CModelNode* m = club.m_apModel[i];
    EXPECT_NE(m->FindNode((std::string("shape_") + kinds[i]).c_str()), nullptr) << kinds[i];
    EXPECT_EQ(m->m_Model.GetFailedPlugCount(), 0);
    EXPECT_EQ(m->GetMode(), 3);
    EXPECT_EQ(m->m_pAttachA, &light_);
    EXPECT_EQ(m->GetPriority(), 182);
    EXPECT_EQ(m->m_Model.GetFirstAnimePlug(), nullptr) << "only set 30 is animated";
  }
  // Each extent is the width of the model's box in x: 1.1 + 0.1, 0.9 + 1.0, 0.8 + 0.2 and 0.85 +
  // 0.85.
  EXPECT_FLOAT_EQ(club.m_afExtent[0], 1.2f);
  EXPECT_FLOAT_EQ(club.m_afExtent[1], 1.9f);
  EXPECT_FLOAT_EQ(club.m_afExtent[2], 1.0f);
  EXPECT_FLOAT_EQ(club.m_afExtent[3], 1.7f);
  // The wood is shown under the world camera node; the pack is no longer current.
  EXPECT_EQ(club.m_pCurrent, club.m_apModel[0]);
  EXPECT_EQ(club.m_pCurrent->GetParent(), &world_);
  // Four models are loaded, but only the current one hangs in the scene.
  EXPECT_EQ(world_.GetChildCount(), 1);
  EXPECT_EQ(g_FileDevice.m_pCurPack, nullptr);
}

TEST_F(ClubTest, SetThirtyAnimatesItsWoodAndPutter) {
  WritePack(30, true);
  CClub club(30, &world_, &light_, &holder_);
  ASSERT_TRUE(club.Load());
  EXPECT_NE(club.m_apModel[0]->m_Model.GetFirstAnimePlug(), nullptr);
  EXPECT_EQ(club.m_apModel[1]->m_Model.GetFirstAnimePlug(), nullptr);
  EXPECT_EQ(club.m_apModel[2]->m_Model.GetFirstAnimePlug(), nullptr);
  EXPECT_NE(club.m_apModel[3]->m_Model.GetFirstAnimePlug(), nullptr);
  EXPECT_EQ(club.m_apModel[0]->GetAnimLength(), 8u);
}

TEST_F(ClubTest, LooseFilesComeFromTheClubFolder) {
  WriteBytes(device_.Folder() / "item/club/001_iron.gom", ClubModel("iron", -1.0f, 0.9f));
  CClub club(1, &world_, &light_, &holder_);
  // A missing file makes the result false but does not undo the iron that was found. The other
  // nodes exist without shapes.
  EXPECT_FALSE(club.LoadFiles(false));  // only the iron is there
  EXPECT_EQ(club.m_apModel[1]->m_Model.GetShapeCount(), 1);
  EXPECT_EQ(club.m_apModel[0]->m_Model.GetShapeCount(), 0);
}

TEST_F(ClubTest, MissingOrDamagedPackIsRefused) {
  LogTail log(logPath_);
  CClub missing(1, &world_, &light_, &holder_);
  EXPECT_FALSE(missing.Load());
  std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "club set 1: \"maingame/item/001_club.lza\" is missing\n");
  // The four nodes exist even after a failed load, so they can be examined, but none becomes
  // current.
  for (CModelNode* m : missing.m_apModel) EXPECT_EQ(m->m_Model.GetShapeCount(), 0);
  EXPECT_EQ(missing.m_pCurrent, nullptr);

  // Not an SLZ chain; then a chain whose block is cut short.
  WriteBytes(device_.Folder() / "maingame/item/001_club.lza", Bytes(64, 0x41));
  CClub damaged(1, &world_, &light_, &holder_);
  EXPECT_FALSE(damaged.Load());
  lines = log.Take();
  // A single line again: Take hands over only what was logged since the previous call.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "club set 1: \"maingame/item/001_club.lza\" is damaged\n");
  Bytes chain = fixtures::SlzChain({PackDirBuilder().File("001_wood.gom", std::string("m")).BuildPack()}, 1);
  // Half of a well-formed chain gets past a check of its start alone, so this case exercises the
  // unpacking of the block.
  chain.resize(chain.size() / 2);
  WriteBytes(device_.Folder() / "maingame/item/001_club.lza", chain);
  CClub cut(1, &world_, &light_, &holder_);
  EXPECT_FALSE(cut.Load());
  // A failed load must not leave its pack as the current one, or later file lookups would go
  // through it.
  EXPECT_EQ(g_FileDevice.m_pCurPack, nullptr);
  // Selecting without models still works and hangs nothing that is not there.
  SetClub(4);
  // Selection succeeds because club 4 has a valid kind, whether or not there is a model to show.
  EXPECT_TRUE(cut.Select(false));
}

TEST_F(ClubTest, SelectionChangesTheModelOnlyOnAKindChange) {
  WritePack(1, false);
  CClub club(1, &world_, &light_, &holder_);
  ASSERT_TRUE(club.Load());

  SetClub(4);  // wood -> iron
  EXPECT_TRUE(club.Select(false));
  EXPECT_EQ(club.m_pCurrent, club.m_apModel[1]);
  EXPECT_EQ(club.m_apModel[0]->GetParent(), nullptr);
  EXPECT_EQ(club.m_apModel[1]->GetParent(), &world_);
  // The scene parent stays the world node while the placement comes from the holder's bone, so
  // both links must be made.
  EXPECT_EQ(club.m_apModel[1]->GetParentMatrix(), &holder_.bone);
  ASSERT_EQ(holder_.bones.size(), 1u);
  EXPECT_EQ(holder_.bones[0], "clublink");
  EXPECT_EQ(holder_.grip.x, -1.0f);  // |min.x| 1.0 beats max.x 0.9
  EXPECT_EQ(holder_.grip.w, 1.0f);
  EXPECT_EQ(holder_.kinds.back(), 1);

  SetClub(5);  // still an iron: nothing
  club.Update();
  EXPECT_EQ(holder_.kinds.size(), 1u);
  // Club 5 has the same kind as club 4, so Update returns without even recording the new number.
  EXPECT_EQ(club.m_nClub, 4);

  SetClub(10);
  club.Update();
  EXPECT_EQ(club.m_pCurrent, club.m_apModel[1]);
  SetClub(11);  // iron -> wedge
  club.Update();
  EXPECT_EQ(club.m_pCurrent, club.m_apModel[2]);
  EXPECT_EQ(club.m_apModel[1]->GetParent(), nullptr);
  // The wedge's box runs from -0.2 to 0.8, so the far end is now the positive one.
  EXPECT_EQ(holder_.grip.x, 0.8f);
  EXPECT_EQ(holder_.kinds.back(), 2);
  EXPECT_EQ(world_.GetChildCount(), 1);

  EXPECT_TRUE(club.Select(true));  // forced: the same model again
  // Three grips so far: the iron, the wedge and the forced wedge.
  EXPECT_EQ(holder_.kinds.size(), 3u);

  SetClub(14);  // no such club: the wedge stays
  // Forcing does not get past the validity check: club 14 has no kind, so the selection fails and
  // nothing changes.
  EXPECT_FALSE(club.Select(true));
  SetClub(-1);
  club.Update();
  EXPECT_EQ(club.m_pCurrent, club.m_apModel[2]);
  EXPECT_EQ(club.m_nKind, 2);

  SetClub(13);
  club.Update();
  EXPECT_EQ(club.m_pCurrent, club.m_apModel[3]);
  EXPECT_EQ(holder_.grip.x, 0.85f);  // equal magnitudes: max.x
}

TEST_F(ClubTest, VisibilityAndDetaching) {
  WritePack(1, false);
  CClub club(1, &world_, &light_, &holder_);
  ASSERT_TRUE(club.Load());
  SetClub(4);
  club.Update();
  // Visibility is applied to all four models, not just the current one, so a later change of kind
  // shows the same state.
  club.SetVisible(0);
  EXPECT_EQ(club.IsVisible(), 0);
  for (const CModelNode* m : club.m_apModel) EXPECT_EQ(m->m_bHidden, 1);
  club.SetVisible(1);
  EXPECT_EQ(club.IsVisible(), 1);
  for (const CModelNode* m : club.m_apModel) EXPECT_EQ(m->m_bHidden, 0);
  // Afterwards the current iron reads as hidden, while the wedge, which is not current, keeps its
  // visible flag.
  club.ReleaseAnims();
  EXPECT_EQ(club.IsVisible(), 0);  // the iron is hidden
  EXPECT_EQ(club.m_apModel[2]->m_bVisible, 1);
  // Cuts only the link to the holder's bone; the model stays in the scene until DetachAll takes it
  // out of the world node.
  club.Detach();
  EXPECT_EQ(club.m_pCurrent->GetParentMatrix(), nullptr);
  EXPECT_EQ(club.m_pCurrent->GetParent(), &world_);
  club.DetachAll();
  EXPECT_EQ(world_.GetChildCount(), 0);
}

}  // namespace
