// The model object reaches the plug-ins of each kind only through the operations their registry row
// carries: a registered operation is the one called, and a kind without operations (or without a
// row at all) answers as a plug-in with nothing loaded.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Addr32.h"
#include "GuardedLowImage.h"
#include "Lib/Utillty/HiError.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiGPlugOps.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiG/PlugObj.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/Memory/GameNew.h"
#include "PacketTestEnv.h"
#include "fixtures/ModelImage.h"

namespace {

// What the fake operations were asked, and the blank work record every fake plug sets up with.
std::vector<std::string> g_calls;
// SetUp allocates this block and TearDown frees it. It comes from HiMemAlloc because a plug keeps
// its work pointer as a 32-bit address.
void* g_blank = nullptr;
int g_node = 0, g_record = 0;  // stand-ins for a hierarchy node and a base-matrix record

// One function serves all kinds. It lends the shared blank record on init and merely drops the
// address at the end, since the fixture owns the memory; other codes succeed without doing
// anything.
int FakePlug(HiGPlugBlock* plug, int code) {
  if (code == HIG_PROCESS_INIT) plug->work = addr32::ToAddr(g_blank);
  if (code == HIG_PROCESS_END) plug->work = 0;
  return HIG_OK;
}

// Each kind's operations answer with values no empty plug-in gives.
template <int N>
int Length(HiGPlugBlock*) {
  // The number is a template argument, so each length becomes a plain function that fits the
  // operation pointer, and a different N per kind shows up a call sent to the wrong kind.
  return N;
}
// The empty initialiser leaves the other operations null, so only what a kind sets can be called.
HiGPlugOps TrackOps(int (*length)(HiGPlugBlock*)) {
  HiGPlugOps ops{};
  ops.length = length;
  return ops;
}
HiGPlugOps AnimeOps() {
  HiGPlugOps ops = TrackOps(Length<11>);
  ops.anime.setTarget = [](HiGPlugBlock*, void* record) {
    // The trailing question mark makes a wrong target pointer fail the comparison of the call log.
    g_calls.push_back(record == &g_node ? "anime target" : "anime target ?");
    return 0;
  };
  return ops;
}
HiGPlugOps MorphOps() {
  HiGPlugOps ops = TrackOps(Length<12>);
  // push_back returns nothing, so the comma expression logs the call and then yields the 0 the
  // operation has to return.
  ops.morph.rebind = [](HiGPlugBlock*) { return g_calls.push_back("morph rebind"), 0; };
  ops.morph.reset = [](HiGPlugBlock*) { return g_calls.push_back("morph reset"), 0; };
  return ops;
}
// The three lengths and counts differ (15, 16 and 3), so mixing up two camera operations gives a
// wrong answer.
HiGPlugOps CameraOps() {
  HiGPlugOps ops{};
  ops.length = Length<15>;
  ops.camera.lengthAll = Length<16>;
  ops.camera.count = Length<3>;
  ops.camera.findByName = [](HiGPlugBlock*, const char* name) {
    return std::strcmp(name, "cam") == 0 ? 2 : -1;
  };
  ops.camera.params = [](HiGPlugBlock*, float* a, float* b, float* c, float* d) {
    *a = 1, *b = 2, *c = 3, *d = 4;
    return 0;
  };
  return ops;
}
HiGPlugOps HrchyOps() {
  HiGPlugOps ops{};
  ops.hrchy.findNode = [](HiGPlugBlock*, const char*) { return reinterpret_cast<HiPHrchyNode*>(&g_node); };
  ops.hrchy.findRecord = [](HiGPlugBlock*, const char*) {
    return reinterpret_cast<HiPBaseMatrixRecord*>(&g_record);
  };
  ops.hrchy.bounds = [](HiGPlugBlock*, Vector4* out, bool) {
    out[0] = {-1, -2, -3, 1};
    out[1] = {1, 2, 3, 1};
  };
  ops.hrchy.nodeWorldBox = [](HiGPlugBlock*, const char* name, bool, Vector4*) {
    // Matches the name exactly as the caller gave it, without a prefix.
    return std::strcmp(name, "a") == 0;
  };
  return ops;
}
HiGPlugOps ShapeOps() {
  HiGPlugOps ops{};
  ops.shape.flags = [](HiGPlugBlock*) { return 1u; };
  ops.shape.colourWords = [](HiGPlugBlock*) { return 1; };
  ops.shape.shapeCount = Length<5>;
  ops.shape.shape = [](HiGPlugBlock*, int i) -> void* { return i == 0 ? &g_record : nullptr; };
  ops.shape.flags2 = [](HiGPlugBlock*) { return 1u; };
  ops.shape.minPriority = [](HiGPlugBlock*) { return 7; };
  ops.shape.showShape = [](HiGPlugBlock*, const char* name, bool on) {
    // Logs the name as it arrives, which shows the prefix the object puts before it: FindShape
    // with "a" is logged as shape_a.
    g_calls.push_back(std::string(on ? "show " : "hide ") + name);
    return true;
  };
  return ops;
}
HiGPlugOps Tim2Ops() {
  HiGPlugOps ops{};
  ops.tim2.entryCount = [](HiGPlugBlock*) { return 2; };
  // The names equal those of the textures Load adds beforehand, so the look-up by name succeeds.
  ops.tim2.entryName = [](HiGPlugBlock*, int i) { return i == 0 ? "tex0.tm2" : "tex1.tm2"; };
  return ops;
}

// These live as long as the program because the registry rows hold pointers to them, not copies.
const HiGPlugOps kAnime = AnimeOps(), kMorph = MorphOps(), kUvAnime = TrackOps(Length<13>),
                 kShowAnime = TrackOps(Length<14>), kCamera = CameraOps(), kHrchy = HrchyOps(),
                 kShape = ShapeOps(), kTim2 = Tim2Ops();

// Ties the entry name in the model image to the plug kind and the fake operations registered for
// it.
struct KindRow {
  const char* entry;
  std::uint8_t kind;
  const HiGPlugOps* ops;
};
const KindRow kKinds[] = {
    {"Tim2", HIG_KIND_TIM2, &kTim2},          {"Shape", HIG_KIND_SHAPE, &kShape},
    {"Hrchy", HIG_KIND_HRCHY, &kHrchy},       {"Anime", HIG_KIND_ANIME, &kAnime},
    {"Camera", HIG_KIND_CAMERA, &kCamera},    {"Morph", HIG_KIND_MORPH, &kMorph},
    {"UvAnime", HIG_KIND_UVANIME, &kUvAnime}, {"ShowAnime", HIG_KIND_SHOWANIME, &kShowAnime},
};

// How the registry is set up for one run.
enum class Rows { WithOps, WithoutOps, None };

// WithoutOps keeps a row for each kind, so its plug function still runs, but with null operations;
// None gives an empty table, so not even the plug function is found.
std::vector<HiGPlugTableEntry> Table(Rows rows) {
  std::vector<HiGPlugTableEntry> table;
  if (rows == Rows::None) return table;
  for (const KindRow& k : kKinds)
    table.push_back(
        {HiGTypeWord0(k.kind), HiGTypeWord1(1), FakePlug, rows == Rows::WithOps ? k.ops : nullptr});
  return table;
}

// One answer of the model object: what a registered operation gives, and what nothing loaded gives.
struct Answer {
  const char* what;
  std::function<long(CPlugObj&)> ask;
  long registered;
  long nothing;
};
// Turns a pointer into a long so that it can share the result fields with the numbers. Expected
// and actual values go through the same cast and stay comparable.
long Ptr(const void* p) { return static_cast<long>(reinterpret_cast<std::uintptr_t>(p)); }

const std::vector<Answer>& Answers() {
  static const std::vector<Answer> answers = {
      {"animation length", [](CPlugObj& o) { return long{o.GetAnimeMaxFrame()}; }, 11, 0},
      {"morph length", [](CPlugObj& o) { return long{o.GetMorphMaxFrame()}; }, 12, 0},
      {"uv length", [](CPlugObj& o) { return long{o.GetUvAnimeMaxFrame()}; }, 13, 0},
      {"show length", [](CPlugObj& o) { return long{o.GetShowAnimeMaxFrame()}; }, 14, 0},
      {"camera length", [](CPlugObj& o) { return long{o.GetCameraMaxFrame()}; }, 15, 0},
      {"camera length of all", [](CPlugObj& o) { return long{o.GetCameraMaxFrameAll()}; }, 16, 0},
      {"camera count", [](CPlugObj& o) { return long{o.GetCameraCount()}; }, 3, 0},
      {"camera index", [](CPlugObj& o) { return long{o.GetCameraIndex("cam")}; }, 2, -1},
      {"camera params",
       [](CPlugObj& o) {
         // The starting values sum to -4 and a refusal gives -100, so the 0 expected with nothing
         // loaded means the call succeeds and overwrites the values.
         float a = -1, b = -1, c = -1, d = -1;
         return o.GetCameraParams(&a, &b, &c, &d) ? long(a + b + c + d) : -100;
       },
       10, 0},
      {"hierarchy node", [](CPlugObj& o) { return Ptr(o.FindHrchyNode("hrchy_a")); }, Ptr(&g_node), 0},
      {"hierarchy record", [](CPlugObj& o) { return Ptr(o.FindHrchyMatrix("hrchy_a")); }, Ptr(&g_record), 0},
      {"hierarchy bounds",
       [](CPlugObj& o) {
         Vector4 lo{}, hi{};
         o.GetHrchyBounds(&lo, &hi);
         // An empty model is expected to give an inverted box, with its low x above its high x,
         // which is reported as -1. The fake bounds run from -2 to 2 in y, giving 4.
         return lo.x > hi.x ? -1L : long(hi.y - lo.y);
       },
       4, -1},
      {"node box",
       [](CPlugObj& o) {
         Vector4 box[2];
         return long{o.GetHrchyNodeBox(box, "a", false)};
       },
       1, 0},
      {"texture count", [](CPlugObj& o) { return long{o.GetTextureCount()}; }, 2, 0},
      {"texture name",
       [](CPlugObj& o) {
         const char* n = o.GetTextureName(1);
         // A missing name becomes -1, which cannot be mistaken for a length; "tex1.tm2" has 8
         // characters.
         return n ? long(std::strlen(n)) : -1L;
       },
       8, -1},
      {"shape count", [](CPlugObj& o) { return long{o.GetShapeCount()}; }, 5, 0},
      {"shape flags 2", [](CPlugObj& o) { return long{o.HasShapeFlags2()}; }, 1, 0},
      {"min priority", [](CPlugObj& o) { return long{o.GetMinPriority()}; }, 7, 0x7FFFFFFF},
      {"shape", [](CPlugObj& o) { return Ptr(o.GetShape(0)); }, Ptr(&g_record), 0},
  };
  return answers;
}

class PlugObjOpsTest : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    g_calls.clear();
    g_blank = HiMemAlloc(256, __FILE__, __LINE__);
    std::memset(g_blank, 0, 256);
    // Replaces the error callback with one that does nothing and keeps the old one for TearDown to
    // put back.
    previous_ = HiSetErrorCallback([](const char*) {});
  }
  void TearDown() override {
    // The object goes first, because it is attached to the image and its plugs point at the blank
    // record; only then may those two be released.
    object_.reset();
    image_.reset();
    HiMemFree(g_blank);
    HiSetErrorCallback(previous_);
    // The registry was given rows that belong to this fixture, so the regular plug-ins are
    // registered again before the fixture and its table disappear.
    HiP_RegisterPlugins();
    PacketTestEnv::TearDown();
  }
  // A model with one plug of every kind the model object asks about, set up under `rows`.
  CPlugObj& Load(Rows rows) {
    // The rows are stored in a member, not a local, so that they outlive this call. The table must
    // be set before Attach, where the plugs of the model are set up.
    table_ = Table(rows);
    HiGSetPlugTable(table_.data(), static_cast<int>(table_.size()));
    fixtures::ModelImageBuilder image;
    for (const KindRow& k : kKinds) image.AddEntry(k.entry, image.AddPlug(k.kind));
    image_ = std::make_unique<GuardedLowImage>(image.Build());
    object_.reset(GAME_NEW CPlugObj);
    // The texture names resolve to textures the object holds already, so no file is read.
    static std::uint8_t texture[16];
    object_->AddTexture(texture, "tex0.tm2", false, sizeof texture);
    object_->AddTexture(texture, "tex1.tm2", false, sizeof texture);
    object_->Attach(image_->data(), "model", false, 1, image_->size());
    return *object_;
  }

  HiErrorCallback previous_ = nullptr;
  std::vector<HiGPlugTableEntry> table_;
  std::unique_ptr<GuardedLowImage> image_;
  std::unique_ptr<CPlugObj> object_;
};

}  // namespace

TEST_F(PlugObjOpsTest, TheRegisteredOperationOfEachKindIsTheOneCalled) {
  CPlugObj& obj = Load(Rows::WithOps);
  // None of these questions may reach an operation that logs, since the log compared below has to
  // hold just the four calls that follow.
  for (const Answer& a : Answers()) EXPECT_EQ(a.ask(obj), a.registered) << a.what;

  obj.SetAnimeTarget(&g_node);
  obj.RebindMorphs();
  obj.ResetVertices();  // the morphs are reset with the shapes
  obj.FindShape("a", false);
  // The order is part of the check: it is the order of the calls above, with one entry for each.
  const std::vector<std::string> calls = {"anime target", "morph rebind", "morph reset", "hide shape_a"};
  EXPECT_EQ(g_calls, calls);
}

TEST_F(PlugObjOpsTest, KindsWithoutOperationsAnswerAsNothingLoaded) {
  for (Rows rows : {Rows::WithoutOps, Rows::None}) {
    SCOPED_TRACE(rows == Rows::None ? "no rows" : "rows without operations");
    CPlugObj& obj = Load(rows);
    EXPECT_NE(obj.GetCameraPlug(), nullptr);  // the plugs exist all the same
    // The lowest priority is then 0x7FFFFFFF, the largest 32-bit signed value, so that a real
    // priority never loses to it in a minimum.
    for (const Answer& a : Answers()) EXPECT_EQ(a.ask(obj), a.nothing) << a.what;

    // Calls that only act do nothing, and no texture or copy is touched.
    obj.SetAnimeTarget(&g_node);
    obj.RebindMorphs();
    obj.ResetVertices();
    obj.FindShape("a", true);
    obj.SetShapeDepthTest(2);
    obj.ApplyMatrixToShapes();
    EXPECT_TRUE(g_calls.empty());
    // The next Load replaces the table and the image while an old object would still refer to
    // them, so the object is destroyed first.
    object_.reset();
  }
}
