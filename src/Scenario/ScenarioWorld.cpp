// Loading and animating the stage of an episode.
#include "Scenario/ScenarioWorld.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "CourseEdit/hep/TextFile.h"
#include "CourseEdit/hep/hep.h"
#include "Game/Course/CourseFiles.h"
#include "Game/Course/CourseTreeBuilder.h"
#include "Game/GameData/GameState.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/HiP/HiPlugHrchy.h"
#include "Lib/Memory/AllocID.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/ModelNode.h"
#include "Scenario/ScenarioForm.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

// Loads an episode's stage and animates it. Load reads the stage description, builds the course,
// models, sky and cloud from copies of pack entries, adds the trees and reads the named positions
// from the course model. Update shows a common frame number on the course, sky and models and lets
// the wind drive the cloud and trees; Release undoes it all. CurrentPack makes a pack the file
// device's current one for the length of a scope and puts the former one back on leaving it.
class CurrentPack {
 public:
  explicit CurrentPack(CPackDir* pack) : m_previous(g_FileDevice.m_pCurPack) {
    g_FileDevice.m_pCurPack = pack;
  }
  ~CurrentPack() { g_FileDevice.m_pCurPack = m_previous; }
  CurrentPack(const CurrentPack&) = delete;
  CurrentPack& operator=(const CurrentPack&) = delete;

 private:
  CPackDir* m_previous;
};

// An SLZ-packed archive (block 0 unpacked), or a plain archive image when packed is false.
bool OpenPack(CourseArchive& archive, const char* path, bool packed = true) {
  // Cleared for the read, so that a pack left current by a caller plays no part in finding this
  // path.
  CurrentPack none(nullptr);
  std::size_t size = 0;
  std::unique_ptr<std::uint8_t[]> data = ReadWholeFile(path, &size);
  if (!data) {
    AppLog("scenario: \"%s\" is missing\n", path);
    return false;
  }
  if (packed ? !archive.Unpack(data.get(), size) : !archive.Adopt(data.get(), size)) {
    AppLog("scenario: \"%s\" is damaged\n", path);
    return false;
  }
  return true;
}

// A copy of a pack entry in the game heap, which the model then owns.
void* CopyEntry(CourseArchive& archive, const char* name, std::uint32_t* size) {
  *size = 0;
  if (!archive.dir.IsValid()) return nullptr;
  archive.dir.SetDir("/");
  // GetFoundSize speaks of the latest lookup, so it must be asked before another entry is looked
  // up.
  const void* data = archive.dir.GetData(name);
  if (!data) return nullptr;
  *size = archive.dir.GetFoundSize();
  // An empty entry still gets one byte, so null always means a missing entry. The caller must hand
  // the copy to a model or free it.
  void* copy = MemAlloc(*size ? *size : 1, __FILE__, __LINE__, 64);
  std::memcpy(copy, data, *size);
  return copy;
}

// Sets the frame directly instead of letting the model's own counter run, which keeps the stage's
// parts in step.
void ShowFrame(CModelNode* model, float frame) {
  if (!model) return;
  model->m_Frame.m_fCurrent = frame;
  model->ApplyFrame();
}

}  // namespace

CScenarioWorld::CScenarioWorld() {
  m_Depth[0].SetZTest(1);
  m_Depth[0].SetPriority(3);
  m_Depth[1].SetZTest(2);
  m_Depth[1].SetPriority(4);
}

CScenarioWorld::~CScenarioWorld() { Release(); }

Vector4 CScenarioWorld::RotationFromQuaternion(float x, float y, float z, float w) {
  float s = 2.0f * (z * x - w * y);
  // Rounding can push the sine just past 1, which would make the square root below take a negative
  // number.
  if (s > 1.0f) s = 1.0f;
  if (s < -1.0f) s = -1.0f;
  const float c = std::sqrt(1.0f - s * s);
  // The angles are negated. The quaternion (0, 0.5, 0, 0.866) gives s = -0.866 and c = 0.5, so y
  // is about 1.047, or 60 degrees, with x and z at 0.
  Vector4 r{0.0f, -std::atan2(s, c), 0.0f, 0.0f};
  // At a sine of exactly 1 or -1, c is 0 and cannot be divided by. The x and z turns then share
  // one axis, so z is fixed at 0 and x takes the whole turn.
  if (s != 1.0f && s != -1.0f) {
    r.x = -std::atan2(2.0f * (w * x + z * y) / c, (1.0f - 2.0f * x * x - 2.0f * y * y) / c);
    r.z = -std::atan2(2.0f * (x * y + w * z) / c, (1.0f - 2.0f * y * y - 2.0f * z * z) / c);
  } else {
    r.x = -std::atan2(-(2.0f * z * y - 2.0f * w * x), 1.0f - 2.0f * x * x - 2.0f * z * z);
    r.z = 0.0f;
  }
  return r;
}

// Models take light 2 and fog 0, the sky and cloud light 3 and fog 1. Release has to undo both
// attachments and the parent link before the model is deleted.
void CScenarioWorld::Place(CModelNode* model, int light, int fog, CSceneNode* parent) {
  model->ComputeBounds(true);
  if (g_pScenarioForm) {
    model->SetAttachA(g_pScenarioForm->GetLight(light));
    model->SetAttachB(g_pScenarioForm->GetFog(fog));
  }
  if (parent) parent->AddChild(model);
}

// The result tells only whether the models loaded; a missing sky, cloud or tree pack does not make
// it false.
bool CScenarioWorld::Load(const char* stageName) {
  const std::int32_t tag = SetAllocID(ID_SCENARIO_FORM);
  std::snprintf(m_szHepDir, sizeof m_szHepDir, "%s", stageName);
  char* slash = std::strrchr(m_szHepDir, '/');
  // Either kind of slash may part the folder from the file, and the later one wins:
  // "a/b/stage07_a.hep" splits into "a/b/" and "stage07_a.hep".
  if (char* back = std::strrchr(m_szHepDir, '\\'); back && (!slash || back > slash)) slash = back;
  std::snprintf(m_szHepFile, sizeof m_szHepFile, "%s",
                slash ? stageName + (slash - m_szHepDir) + 1 : stageName);
  if (slash) slash[1] = '\0';
  m_nStage = 0;
  // "stage07_a.hep" gives 7. A name of another form leaves the stage number at 0.
  std::sscanf(m_szHepFile, "stage%d_a.hep", &m_nStage);
  m_nLayout = 0;
  if (CSceneNode* layer = g_pScenarioForm ? g_pScenarioForm->GetLayer(1) : nullptr) {
    layer->AddChild(&m_Depth[0]);
    layer->AddChild(&m_Depth[1]);
  }
  bool ok = false;
  m_pHep = GAME_NEW CHep;
  if (!m_pHep->Load(stageName)) {
    AppLog("scenario: the stage \"%s\" is missing\n", stageName);
  } else {
    char path[128];
    const int s = m_nStage;
    std::snprintf(path, sizeof path, "scenario/stage2/%02d/%c/stage%02d_%c.lza", s, 'a', s, 'a');
    const bool pack = OpenPack(m_Pack, path);
    std::snprintf(path, sizeof path, "scenario/stage2/%02d/%c/stage%02d_%c_tm2.lza", s, 'a', s, 'a');
    const bool textures = pack && OpenPack(m_TexPack, path);
    if (textures) {
      ok = LoadModels();
      LoadSkyAndCloud();
    }
    // The texture pack is needed only while models load, so it is freed here on success and
    // failure alike. The trees bring packs of their own and are tried even if the models failed.
    m_TexPack.Free();
    LoadTrees();
  }
  m_nFrame = 0;
  m_nFrameStep = 1;
  // Has to follow LoadModels, because the positions are nodes of the course model.
  FillPositions();
  SetAllocID(tag);
  return ok;
}

bool CScenarioWorld::LoadModels() {
  auto* first = static_cast<HepGplEntry*>(m_pHep->m_Resource[HEP_RES_COURSE][HEP_RES_GPL].GetHead());
  CPackDir& pack = m_Pack.dir;
  pack.SetDir("/");
  const char* listName = first ? AfterLastSlash(first->m_szName) : "";
  const char* listData = first ? static_cast<const char*>(pack.GetData(listName)) : nullptr;
  if (!listData) {
    AppLog("scenario: the stage pack holds no model list \"%s\"\n", listName);
    return false;
  }
  const std::uint32_t listSize = pack.GetFoundSize();
  // A terminated copy of the list, bounded by the entry's size, for the searches below that ask
  // whether a model has an animation.
  const std::string listText(listData, listSize);
  CSceneNode* layer = g_pScenarioForm ? g_pScenarioForm->GetLayer(1) : nullptr;
  CTextFile text;
  text.SetBuffer(listName, listData, listSize);
  char line[CHep::kLineSize];
  CModelNode* last = nullptr;
  // The list ends at its first empty line; anything after that is not read.
  while (text.ReadLine(line, sizeof line) && line[0] != '\0') {
    const CourseListKind kind = Course_ClassifyListLine(line);
    // The stage has no placed objects.
    if (kind == COURSE_LIST_IGNORED || kind == COURSE_LIST_PLACED) continue;
    std::uint32_t size = 0;
    // From here on each case must either give the image to a model or free it.
    void* image = CopyEntry(m_Pack, line, &size);
    if (!image) {
      AppLog("scenario: the stage pack lists \"%s\", which it does not hold\n", line);
      continue;
    }
    // The models' textures are looked up in the texture pack while this is in scope; the image
    // itself was already copied out of the stage pack.
    CurrentPack current(&m_TexPack.dir);
    switch (kind) {
      case COURSE_LIST_COURSE_MODEL:
        // Only the first course model counts; a further one is freed unused.
        if (!m_pCourse) {
          m_pCourse = GAME_NEW CModelNode;
          m_pCourse->SetPlugState(1);
          m_pCourse->LoadFromPack(image, 1, size);
          if (listText.find("course.anm") == std::string::npos) m_pCourse->SetPlugFlag2(0);
          Place(m_pCourse, 2, 0, layer);
        } else {
          MemFree(image);
        }
        break;
      case COURSE_LIST_COURSE_ANIME:
        // An animation listed before its course model has nothing to go to and is dropped.
        if (m_pCourse)
          m_pCourse->LoadWithTextureList(image, 1, size);
        else
          MemFree(image);
        break;
      case COURSE_LIST_MODEL: {
        if (m_nModelCount >= kMaxModels) {
          MemFree(image);
          break;
        }
        auto* model = GAME_NEW CModelNode;
        model->SetPlugState(1);
        model->LoadFromPack(image, 1, size);
        if (!Course_ListHasAnimation(listText.c_str(), line)) model->SetPlugFlag2(0);
        Place(model, 2, 0, layer);
        m_pModel[m_nModelCount++] = model;
        // An overhead model is entered in both lists, but m_pModel is the one Release deletes
        // from, so m_pOverhead must not free it.
        if (std::strstr(line, "OverHead") && m_nOverheadCount < kMaxOverhead)
          m_pOverhead[m_nOverheadCount++] = model;
        last = model;
        break;
      }
      case COURSE_LIST_ANIME:
        // An animation belongs to the model loaded before it, so the order of the list matters.
        if (last)
          last->LoadWithTextureList(image, 1, size);
        else
          MemFree(image);
        break;
      default:
        MemFree(image);
        break;
    }
  }
  if (m_pCourse) m_pCourse->SetMode(7);
  return true;
}

void CScenarioWorld::LoadSkyAndCloud() {
  std::uint32_t skySize = 0, cloudSize = 0, animeSize = 0;
  void* sky = CopyEntry(m_Pack, "sky.gom", &skySize);
  void* cloud = CopyEntry(m_Pack, "cloud.gom", &cloudSize);
  // Set after both copies are made. The sky and the cloud are independent: either may be missing
  // without affecting the other.
  CurrentPack current(&m_TexPack.dir);
  if (sky) {
    m_pSky = GAME_NEW CModelNode;
    m_pSky->SetPlugState(1);
    m_pSky->LoadFromPack(sky, 1, skySize);
    Place(m_pSky, 3, 1, &m_Depth[0]);
    m_pSky->SetMode(2);
    m_pSky->SetShapeAttrA(2);
    m_pSky->SetShapeAttrB(0);
  }
  if (cloud) {
    m_pCloud = GAME_NEW CModelNodeEx;
    m_pCloud->LoadFromPack(cloud, 1, cloudSize);
    Place(m_pCloud, 3, 1, &m_Depth[0]);
    m_pCloud->SetMode(3);
    m_pCloud->SetShapeAttrA(2);
    m_pCloud->SetShapeAttrB(0);
    if (void* anime = CopyEntry(m_Pack, "cloud.anm", &animeSize))
      m_pCloud->LoadWithTextureList(anime, 1, animeSize);
  }
}

void CScenarioWorld::LoadTrees() {
  char path[128];
  std::snprintf(path, sizeof path, "scenario/stage2/%02d/%c/stage%02d_%c_obj.ala", m_nStage, 'a', m_nStage,
                'a');
  // The conditions run in order and stop at the first failure: the object pack is a plain image,
  // the animation pack is unpacked, and trees are built only if the stage yields at least one
  // obstacle.
  if (OpenPack(m_ObjectPack, path, false) && OpenPack(m_TreeAnimePack, kCourseTreeAnimePack) &&
      CourseTrees_MakeObstacles(*m_pHep, {m_ppObstacles, m_nObstacleCount, m_ObjectList}) > 0) {
    // The stage's trees stand on layer 1 without collision: nothing hits them.
    CourseTreeSetup setup;
    setup.objects = &m_ObjectPack.dir;
    setup.treeAnime = &m_TreeAnimePack.dir;
    if (g_pScenarioForm) {
      setup.parent = g_pScenarioForm->GetLayer(1);
      setup.light = g_pScenarioForm->GetLight(4);
      setup.fog = g_pScenarioForm->GetFog(0);
    }
    m_nTreeCount = CourseTrees_Build(setup, *m_pHep, m_ObjectList, m_TreeList);
  }
  m_ObjectPack.Free();
  m_TreeAnimePack.Free();
}

// Models are taken off their light, fog and layer before the obstacles are released. Lists that
// were never filled pass through with a count of 0.
void CScenarioWorld::ReleaseTrees() {
  m_TreeList.DeleteAll();
  m_nTreeCount = 0;
  for (int i = 0; i < m_nObstacleCount; ++i) {
    if (CModelNode* model = m_ppObstacles[i] ? m_ppObstacles[i]->m_pModel : nullptr) {
      model->SetAttachA(nullptr);
      model->SetAttachB(nullptr);
      model->Detach();
    }
  }
  CourseTrees_ReleaseObstacles({m_ppObstacles, m_nObstacleCount, m_ObjectList});
}

void CScenarioWorld::FillPositions() {
  // Cleared first, so a position the course does not name keeps w = 0, while a found one gets w =
  // 1.
  for (int i = 0; i < kPositions; ++i) {
    m_vPosition[i] = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    m_vRotation[i] = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
  }
  if (!m_pCourse) return;
  for (int i = 0; i < kPositions; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Position%02d", i);
    const HiPHrchyNode* node = m_pCourse->FindNode(name);
    if (!node) continue;
    m_vPosition[i] = Vector4{node->translation[0], node->translation[1], node->translation[2], 1.0f};
    m_vRotation[i] =
        RotationFromQuaternion(node->rotation[0], node->rotation[1], node->rotation[2], node->rotation[3]);
  }
}

void CScenarioWorld::SetEnvironment(int n) {
  // Records 0 to 3 exist; any other number, or a call before the stage description is loaded,
  // leaves the lights and fog as they were.
  if (!m_pHep || n < 0 || n > 3 || !g_pScenarioForm) return;
  // The weather values read records 2 and 3 exchanged; the stage names its records directly.
  const CourseWeatherValues v = Course_WeatherValues(*m_pHep, n == 2 ? 3 : n == 3 ? 2 : n);
  if (CLightNode* light = g_pScenarioForm->GetLight(1)) {
    light->m_Light[0].vector = v.light1.position;
    light->m_Light[0].direction = v.light1.direction;
    light->m_Light[0].direction.w = 1.0f;
    light->m_vAmbient = v.light1.colour;
    light->m_Light[0].colour = v.light1.colour2;
  }
  // Lights 2 to 4 take one colour each, as ambient light; only light 1 has a position and
  // direction set here.
  const std::pair<int, const Vector4*> single[] = {{2, &v.light2}, {3, &v.light3}, {4, &v.light4}};
  for (const auto& [i, colour] : single) {
    if (CLightNode* light = g_pScenarioForm->GetLight(i)) light->m_vAmbient = *colour;
  }
  CLightNode::ForgetCurrent();
  for (int i = 0; i < 2; ++i) {
    CFogNode* fog = g_pScenarioForm->GetFog(i);
    if (!fog) continue;
    fog->m_r = v.fog[i].r;
    fog->m_g = v.fog[i].g;
    fog->m_b = v.fog[i].b;
    fog->m_fNear = v.fog[i].start;
    fog->m_fFar = v.fog[i].far;
  }
}

void CScenarioWorld::Update() {
  const float frame = static_cast<float>(m_nFrame);
  ShowFrame(m_pCourse, frame);
  ShowFrame(m_pSky, frame);
  for (int i = 0; i < m_nModelCount; ++i) ShowFrame(m_pModel[i], frame);
  // Without a current hole the wind is 0, which stops the cloud and holds the trees.
  const HoleInfo* hole = g_pGameState ? g_pGameState->GetCurrentHoleInfo() : nullptr;
  const float windSpeed = hole ? static_cast<float>(hole->m_ucWindSpeed) : 0.0f;
  // Turns radians into degrees with the sign reversed: a direction of 1.5708 becomes -90.
  m_fCloudDir = (hole ? hole->m_fWindDir : 0.0f) * -57.29578f;
  m_fCloudSpeed = windSpeed;
  if (m_pCloud) {
    m_pCloud->m_vRotationDeg = {0.0f, m_fCloudDir, 0.0f, 0.0f};
    // The same angle again in radians, since the matrix below is built from m_vRotation and not
    // from the degrees.
    m_pCloud->m_vRotation = {0.0f, m_fCloudDir * 0.017453292f, 0.0f, 0.0f};
    Matrix4 m;
    MatUnit(m);
    m.m[0][0] = m_pCloud->m_vScale.x;
    m.m[1][1] = m_pCloud->m_vScale.y;
    m.m[2][2] = m_pCloud->m_vScale.z;
    MatRotXYZ(m, m, m_pCloud->m_vRotation);
    MatTranslate(m, m, m_pCloud->m_vTranslation);
    *m_pCloud->GetMatrix() = m;
    m_pCloud->m_Frame.m_fSpeed = windSpeed * 0.1f;
    m_pCloud->m_Frame.m_nState = CFrameCounter::kPlaying;
    // The cloud's frame comes from m_fCloudFrame each time; at wind 5 it moves on by 0.5 per
    // update.
    m_pCloud->m_Frame.m_fCurrent = m_fCloudFrame;
    m_pCloud->ApplyFrame();
  }
  m_fCloudFrame += windSpeed * 0.1f;
  // Wind 5 adds 0.575 per update, so from a phase of 0 the sway frame steps on updates 2, 4, 6 and
  // 7. The phase moves on by 0.15 even without wind.
  m_fSwayPhase += windSpeed * 0.85f * 0.1f + 0.15f;
  // One step at most per update; the remainder is kept so that the average pace stays right.
  if (m_fSwayPhase >= 1.0f) {
    ++m_nSwayFrame;
    m_fSwayPhase -= 1.0f;
  }
  // Without wind the trees stand still on their frame; with it they show the sway frame.
  for (int i = 0; i < m_nObstacleCount; ++i) {
    CModelNode* model = m_ppObstacles[i] ? m_ppObstacles[i]->m_pModel : nullptr;
    if (!model) continue;
    // The speed comes from a whole number, so comparing with 0 is exact.
    if (windSpeed == 0.0f)
      model->m_Frame.m_nState = CFrameCounter::kHeld;
    else
      ShowFrame(model, static_cast<float>(m_nSwayFrame));
  }
  // Advanced last, so the first update after Load shows frame 0.
  m_nFrame += m_nFrameStep;
}

// May run more than once, as the destructor calls it too: pointers are set to null and counts to 0
// as things go.
void CScenarioWorld::Release() {
  // Unhooks the model from light, fog and parent first, so that none of them is left tied to a
  // deleted node.
  auto drop = [](CModelNode*& model) {
    if (!model) return;
    model->SetAttachA(nullptr);
    model->SetAttachB(nullptr);
    model->Detach();
    delete model;
    model = nullptr;
  };
  ReleaseTrees();
  drop(m_pCourse);
  for (int i = 0; i < m_nModelCount; ++i) drop(m_pModel[i]);
  m_nModelCount = m_nOverheadCount = 0;
  CModelNode* sky = m_pSky;
  drop(sky);
  m_pSky = nullptr;
  // Passed through a local because drop takes a base class pointer by reference; the member is
  // then cleared by hand.
  CModelNode* cloud = m_pCloud;
  drop(cloud);
  m_pCloud = nullptr;
  // The depth nodes are members of this object, so they are only taken off the layer, after the
  // sky and cloud beneath them have gone.
  m_Depth[0].Detach();
  m_Depth[1].Detach();
  delete m_pHep;
  m_pHep = nullptr;
  m_Pack.Free();
  m_TexPack.Free();
  m_ObjectPack.Free();
  m_TreeAnimePack.Free();
}
