// The course loader's builders of an edited hole: its models and its course description, in memory.
#include <cfloat>
#include <cstdio>
#include <cstring>

#include "CourseEdit/hep/hep.h"
#include "Game/Course/CourseEditSeam.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/collision/HoleEditCollision.h"
#include "HoleEdit/geom/EditGroundHeight.h"
#include "HoleEdit/geom/HoleEditMakeGeom.h"
#include "HoleEdit/scene/HoleEdit.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "Lib/Memory/GameNew.h"

namespace {

// Turns a hole record of the edit course set into what a round loads: BuildHoleModels makes the
// terrain, water, water animation and collision images, BuildHoleHep a CHep with objects, tee,
// shot points, resources, light and weather. Both check the slot first and attach a temporary work
// grid to the record while they read its geometry. RegisterBuilders hands both to the course
// loader through two forwarding functions. Objects and their model files meet by number, this base
// plus the kind, so kind 3 is 203 in both lists.
constexpr std::int32_t kObjectModelBase = 200;

// Sky folders and variants by the course's sky.
const int kSkyFolder[4] = {6, 5, 2, 4};

// The current (course, hole) of the holder for the time of a build.
class CurrentHole {
 public:
  // The old selection is copied in the initialiser list, before the body overwrites it, so the
  // destructor can put it back on every return path.
  CurrentHole(EditCourseSet& set, int course, int hole)
      : m_Set(set), m_nCourse(set.m_nCourse), m_nHole(set.m_nHole) {
    set.m_nCourse = course;
    set.m_nHole = hole;
  }
  ~CurrentHole() {
    m_Set.m_nCourse = m_nCourse;
    m_Set.m_nHole = m_nHole;
  }
  CurrentHole(const CurrentHole&) = delete;
  CurrentHole& operator=(const CurrentHole&) = delete;

 private:
  EditCourseSet& m_Set;
  std::int32_t m_nCourse, m_nHole;
};

// A work grid expanded from the record and attached for the time of a build.
class ExpandedGrid {
 public:
  explicit ExpandedGrid(HoleEditData& hole) : m_Hole(hole), m_pGrid(NewWorkGrid()) {
    hole.Expand(m_pGrid);
    hole.AttachWork(m_pGrid);
  }
  ~ExpandedGrid() {
    // Detached before the grid is deleted, so the record is not left attached to freed cells.
    m_Hole.Detach();
    DeleteWorkGrid(m_pGrid);
  }
  ExpandedGrid(const ExpandedGrid&) = delete;
  ExpandedGrid& operator=(const ExpandedGrid&) = delete;

 private:
  HoleEditData& m_Hole;
  WorkCell* m_pGrid;
};

// The tests run left to right: the set and the course range are checked before m_pCourse is
// indexed, and an empty course slot fails as well.
bool ValidSlot(const EditCourseSet* set, int course, int hole) {
  return set && course >= 0 && course < 2 && set->m_pCourse[course] && hole >= 0 && hole < EDIT_COURSE_HOLES;
}

HepColor Colour(int r, int g, int b, int a = 255) {
  HepColor c;
  c.r = static_cast<uint8_t>(r);
  c.g = static_cast<uint8_t>(g);
  c.b = static_cast<uint8_t>(b);
  c.a = static_cast<uint8_t>(a);
  return c;
}

// One weather's environment: colour1 and distance1 fill fog 0, colour2 and distance2 fog 1, and
// six holds one grey for each ambient colour.
struct WeatherRow {
  int colour1[4];
  float distance1;
  int colour2[4];
  float distance2;
  int six[6];  // grey levels
};

const WeatherRow kWeather[4] = {
    {{255, 217, 136, 255}, 19100, {255, 255, 255, 255}, 11300, {255, 75, 128, 128, 75, 65}},
    {{140, 140, 140, 255}, 4000, {160, 160, 160, 255}, 3500, {160, 56, 120, 69, 75, 48}},
    {{130, 130, 130, 255}, 600, {130, 130, 130, 255}, 600, {128, 52, 100, 75, 60, 100}},
    {{180, 170, 170, 255}, 3000, {155, 155, 155, 255}, 800, {133, 48, 90, 80, 50, 90}},
};

// Appends at the tail, so entries keep the order of the calls; a name longer than the entry's
// buffer is cut to fit.
void AddGpl(CLinkList& list, std::uint16_t id, const char* name) {
  auto* entry = new HepGplEntry;
  entry->m_nId = id;
  std::snprintf(entry->m_szName, sizeof entry->m_szName, "%s", name);
  list.InsertAfter(list.GetTail(), entry);
}

// A point not placed yet is marked by FLT_MAX in x alone; the other components are not looked at.
bool Unset(const Vector4& v) { return v.x == FLT_MAX; }

}  // namespace

bool HoleEdit::BuildHoleModels(void** terrain, void** water, void** waterAnime, void** collision,
                               std::uint32_t sizes[3], int course, int hole) {
  if (terrain) *terrain = nullptr;
  if (water) *water = nullptr;
  if (waterAnime) *waterAnime = nullptr;
  if (collision) *collision = nullptr;
  for (int i = 0; i < 3; ++i) sizes[i] = 0;
  EditCourseSet* set = EditCourseSet::Get();
  if (!ValidSlot(set, course, hole)) return false;
  // Declared before the grid, so on return the grid is detached and freed first and the earlier
  // selection comes back last.
  CurrentHole current(*set, course, hole);
  HoleEditData& record = set->m_pCourse[course]->m_aHole[hole];
  ExpandedGrid grid(record);
  record.AnalyseRegions();
  const Vector4 sun = SunDirection();
  HoleEditMakeGeom builder;
  const ModelImage t = builder.Build(record, true, set->m_pCourse[course]->m_nSky, &sun);
  // The outputs are filled only below this point, so a failed terrain build returns with the null
  // pointers and zero sizes set at the top.
  if (!t.m_pData) return false;
  const ModelImage w = builder.BuildWater(record, true);
  ModelImage a;
  // The animation belongs to the water: a hole without a water image gets none, and that is still
  // a success.
  if (w.m_pData) a = builder.BuildUvAnime();
  *terrain = t.m_pData;
  sizes[0] = t.m_uSize;
  *water = w.m_pData;
  sizes[1] = w.m_uSize;
  *waterAnime = a.m_pData;
  sizes[2] = a.m_uSize;
  // Collision is optional for the caller and is built last because it reads the finished terrain
  // and water images.
  if (collision) {
    HoleEditCollision built;
    *collision = built.Build(t.m_pData, t.m_uSize, w.m_pData, w.m_uSize, record);
  }
  return true;
}

CHep* HoleEdit::BuildHoleHep(int course, int hole) {
  EditCourseSet* set = EditCourseSet::Get();
  if (!ValidSlot(set, course, hole)) return nullptr;
  set->m_nCourse = course;
  set->m_nHole = hole;
  HoleEditData& record = set->m_pCourse[course]->m_aHole[hole];
  auto* hep = new CHep;
  std::snprintf(hep->m_szFormat, sizeof hep->m_szFormat, "HEP");
  std::snprintf(hep->m_szVersion, sizeof hep->m_szVersion, "1.0");
  bool used[26] = {};
  // Clamps the stored count to 0..HOLE_MAX_OBJECTS, so a bad record cannot run the loop past
  // m_Object.
  const std::int32_t objects = record.m_nObjectCount < 0                  ? 0
                               : record.m_nObjectCount > HOLE_MAX_OBJECTS ? HOLE_MAX_OBJECTS
                                                                          : record.m_nObjectCount;
  for (std::int32_t i = 0; i < objects; ++i) {
    const HoleEditObject& o = record.m_Object[i];
    if (o.m_nKind < 0 || o.m_nKind >= 26) continue;
    auto* object = new HepObject;
    object->m_nResKind = 0;
    object->m_nResId = static_cast<uint16_t>(kObjectModelBase + o.m_nKind);
    object->m_vPos = o.m_vPos;
    object->m_vRot = o.m_vRot;
    object->m_vScale = o.m_vScale;
    hep->m_ObjectList.InsertAfter(hep->m_ObjectList.GetTail(), object);
    // Remembers the kind so that its model file is listed once below, however many objects share
    // it.
    used[o.m_nKind] = true;
  }
  {
    ExpandedGrid grid(record);
    auto ground = [&](Vector4 p) {
      // Replaces the stored height with the ground's at that x and z, which needs the work grid
      // attached around this block.
      p.y = GetEditGroundHeight(record, p, false, nullptr, true);
      p.w = 1.0f;
      return p;
    };
    if (!Unset(record.m_vTee)) hep->m_vTee[0] = ground(record.m_vTee);
    int n = 0;
    for (const Vector4& target : record.m_vTarget) {
      // The first unset target ends the list, so the points stay contiguous and the pin follows
      // the last one: two targets take 0 and 1, the pin 2.
      if (Unset(target)) break;
      hep->m_vShotPoint[0][n++] = ground(target);
    }
    if (!Unset(record.m_vPin)) hep->m_vShotPoint[0][n++] = ground(record.m_vPin);
    // Counts 1 however many points row 0 received, and 0 when there are neither targets nor a pin.
    hep->m_nShotPointCount = n > 0 ? 1 : 0;
  }
  char path[128];
  for (int kind = 0; kind < 26; ++kind) {
    if (!used[kind]) continue;
    const char* name = HoleEditResource::GetObjectName(kind);
    std::snprintf(path, sizeof path, "he/object/%s/%s.gom", name, name);
    AddGpl(hep->m_Resource[HEP_RES_OBSTACLE][HEP_RES_GPL],
           static_cast<std::uint16_t>(kObjectModelBase + kind), path);
  }
  const std::int32_t sky = set->m_pCourse[course]->m_nSky;
  // A sky outside 0..3 falls back to the first folder; sky 2, for example, gives
  // "he/sky/02/a/sky.gom".
  std::snprintf(path, sizeof path, "he/sky/%02d/%c/sky.gom", kSkyFolder[sky >= 0 && sky < 4 ? sky : 0], 'a');
  AddGpl(hep->m_Resource[HEP_RES_SKY][HEP_RES_GPL], 0, path);
  {
    ExpandedGrid grid(record);
    record.BuildOBAreas(*hep);
  }
  const Vector4 sun = SunDirection();
  hep->m_Light.m_vDir = sun;
  // Places the light 1000 units from the origin along the sun's direction.
  hep->m_Light.m_vPos = {sun.x * 1000.0f, sun.y * 1000.0f, sun.z * 1000.0f, 1.0f};
  hep->m_Light.m_Color = Colour(165, 165, 165);
  for (int w = 0; w < 4; ++w) {
    const WeatherRow& row = kWeather[w];
    HepWeatherEnv& env = hep->m_Weather[w];
    env.m_Fog[0].m_Color = Colour(row.colour1[0], row.colour1[1], row.colour1[2], row.colour1[3]);
    env.m_Fog[0].m_fEnd = row.distance1;
    env.m_Fog[1].m_Color = Colour(row.colour2[0], row.colour2[1], row.colour2[2], row.colour2[3]);
    env.m_Fog[1].m_fEnd = row.distance2;
    // Each grey goes to red, green and blue alike with alpha left at 255, so 75 becomes (75, 75,
    // 75, 255).
    for (int k = 0; k < 6; ++k) env.m_Ambient[k].m_Color = Colour(row.six[k], row.six[k], row.six[k]);
  }
  return hep;
}

namespace {

CHep* BuildHepEntry(int slot, int hole) { return HoleEdit::BuildHoleHep(slot, hole); }

bool BuildModelsEntry(void** terrain, void** water, void** waterAnime, void** collision,
                      std::uint32_t imageSizes[3], int slot, int hole) {
  return HoleEdit::BuildHoleModels(terrain, water, waterAnime, collision, imageSizes, slot, hole);
}

// Has static storage, so the address passed on by RegisterBuilders stays valid while the program
// runs.
const CourseEditBuilders kBuilders = {BuildHepEntry, BuildModelsEntry};

}  // namespace

void HoleEdit::RegisterBuilders() { SetCourseEditBuilders(&kBuilders); }
