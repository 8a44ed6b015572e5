// Loading a hole: description, packs, model list, sky and cloud, obstacles, intro camera, edit course.
#include <cfloat>
#include <cstdio>
#include <cstring>

#include "CourseEdit/hep/TextFile.h"
#include "Game/Course/Course.h"
#include "Game/Course/CourseEditSeam.h"
#include "Game/Course/CourseFiles.h"
#include "Game/Course/CourseRound.h"
#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/File/Slz.h"
#include "Lib/Memory/AllocID.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Utillty/HiError.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// The pack current while a step resolves names, cleared when the step ends.
class CurrentPack {
 public:
  // Scopes must not be nested: the destructor sets null instead of putting back an earlier pack,
  // so an inner scope would leave the rest of the outer one without a pack.
  explicit CurrentPack(CPackDir* pack) { g_FileDevice.m_pCurPack = pack; }
  ~CurrentPack() { g_FileDevice.m_pCurPack = nullptr; }
  CurrentPack(const CurrentPack&) = delete;
  CurrentPack& operator=(const CurrentPack&) = delete;
};

// Restores the allocation tag on every way out of the load.
class AllocTag {
 public:
  // SetAllocID hands back the tag it replaces, which the destructor sets again.
  explicit AllocTag(std::int32_t id) : m_previous(SetAllocID(id)) {}
  ~AllocTag() { SetAllocID(m_previous); }
  AllocTag(const AllocTag&) = delete;
  AllocTag& operator=(const AllocTag&) = delete;

 private:
  std::int32_t m_previous;
};

}  // namespace

// Fills one archive slot from a file. The slot is emptied before the read, so a missing file
// leaves it free instead of holding older data. Both failures are logged here, so callers just
// return false.
bool Course::OpenArchive(int slot, const char* path, bool packed) {
  CourseArchive& archive = m_Archive[slot];
  archive.Free();
  // Archives come from the disk archives or the host folder, never from another memory pack.
  CPackDir* previous = g_FileDevice.m_pCurPack;
  g_FileDevice.m_pCurPack = nullptr;
  std::size_t size = 0;
  std::unique_ptr<std::uint8_t[]> data = ReadWholeFile(path, &size);
  g_FileDevice.m_pCurPack = previous;
  if (!data) {
    AppLog("course: \"%s\" is missing\n", path);
    return false;
  }
  // Packed files (.lza) go through Unpack, while the .ala files are taken as they are.
  if (!(packed ? archive.Unpack(data.get(), size) : archive.Adopt(data.get(), size))) {
    AppLog("course: \"%s\" is damaged\n", path);
    return false;
  }
  return true;
}

// Copies a named entry out of a slot's pack into a heap block of its own. The caller must pass the
// block on to a model or free it with MemFree. On failure the result is null and the size 0.
void* Course::CopyEntry(int slot, const char* name, std::uint32_t* size) {
  *size = 0;
  CPackDir& dir = m_Archive[slot].dir;
  if (!dir.IsValid()) return nullptr;
  dir.SetDir("/");
  const void* data = dir.GetData(name);
  if (!data) return nullptr;
  *size = dir.GetFoundSize();
  // An empty entry still gets a one-byte block, so a null result keeps meaning that the entry was
  // not found.
  void* copy = MemAlloc(*size ? *size : 1, __FILE__, __LINE__, 64);
  std::memcpy(copy, data, *size);
  return copy;
}

// Call this after the model's image is loaded, since the bounds come from its hierarchy. A
// negative light or fog index skips that attachment; without a round neither is attached, but the
// model still joins its parent.
void Course::SetupModel(CModelNode* model, int light, int fog, CSceneNode* parent) {
  // The culling sphere from the loaded hierarchy's boxes.
  model->ComputeBounds(true);
  ICourseRound* round = GetCourseRound();
  if (round) {
    if (light >= 0) model->SetAttachA(round->GetLightNode(light));
    if (fog >= 0) model->SetAttachB(round->GetFogNode(fog));
  }
  if (parent) parent->AddChild(model);
}

// Loads the hole in dependency order: first the description and models, by the stock or the edit
// path, then the piles, course data, cup caps and walls that are built from them. A failed step
// returns false at once and leaves what was already loaded in the members.
bool Course::Load() {
  AllocTag tag(ID_GAME_COURSE);
  m_nLoadProgress = 0;
  LoadOBPileModel();

  // Course ids above 6 are edit courses. For them m_nLayout is not a layout letter but the edit
  // slot passed to the builders.
  m_bEdit = m_nCourse > 6 ? 1 : 0;
  CourseFileNames files;
  Course_MakeFileNames(m_nCourse, m_nHole, m_nLayout, &files);
  std::snprintf(m_szHepFolder, sizeof m_szHepFolder, "%s", files.hep);
  char* slash = std::strrchr(m_szHepFolder, '/');
  // The later of the two separator kinds counts, so a path that mixes them is still split right
  // before the file name.
  if (char* back = std::strrchr(m_szHepFolder, '\\'); back && (!slash || back > slash)) slash = back;
  m_pHepFileName = files.hep + (slash ? slash - m_szHepFolder + 1 : 0);
  if (slash) slash[1] = '\0';

  // The sky and cloud are later hung under m_pDepthNode[0], so this link is what brings them under
  // the round's camera node.
  if (ICourseRound* round = GetCourseRound()) {
    if (CSceneNode* world = round->GetCameraNode(0)) {
      world->AddChild(m_pDepthNode[0]);
      world->AddChild(m_pDepthNode[1]);
    }
  }

  bool ok;
  if (!m_bEdit) {
    m_pHep = GAME_NEW CHep;
    if (!m_pHep->Load(files.hep)) {
      AppLog("course: \"%s\" is missing\n", files.hep);
      return false;
    }
    ok = LoadStock();
  } else {
    ok = LoadEdit();
  }
  if (!ok) return false;

  BuildOBPiles();
  m_CourseData.Build(m_pHep, m_pCourseModel, !m_bEdit);
  SetupCupCaps();
  m_nFrame = 0;
  m_nFrameStep = 1;
  m_fCloudFrame = 0.0f;
  // This comes after m_CourseData.Build, so the tee rays cast there meet the collision as it was
  // before the cup heights are changed.
  if (!m_bEdit) PatchCupHeights();
  m_Walls.Build(m_pCourseModel, m_nCourse, m_nHole);
  return true;
}

// Runs the steps of a stock course. The texture archive has to stay open through both the model
// list and the sky, because both resolve texture names in it; the placed archive is needed for the
// model list alone.
bool Course::LoadStock() {
  CourseFileNames files;
  Course_MakeFileNames(m_nCourse, m_nHole, m_nLayout, &files);
  if (!OpenArchive(SLOT_COURSE, files.pack, true) || !OpenArchive(SLOT_TEXTURES, files.textures, true) ||
      !OpenArchive(SLOT_PLACED, files.placed, false)) {
    return false;
  }
  LoadIntroCamera();
  if (!LoadModelList()) return false;
  m_Archive[SLOT_PLACED].Free();
  // The result is held back so that the texture archive is freed on failure as well.
  const bool sky = LoadSkyAndCloud();
  m_Archive[SLOT_TEXTURES].Free();
  if (!sky) return false;
  return LoadTreesAndObstacles();
}

// A missing main pack or pile file does not fail the load: the node then stays without a model and
// Load goes on.
void Course::LoadOBPileModel() {
  m_pOBPileModel = GAME_NEW CModelNode;
  m_pOBPileModel->SetPlugFlag2(0);
  m_pOBPileModel->SetCloneMode(1);
  ICourseRound* round = GetCourseRound();
  CPackDir* main = round ? round->GetMainPack() : nullptr;
  // main is null whenever round is, so past this return round can be used without another test.
  if (!main) return;
  CurrentPack current(main);
  std::size_t size = 0;
  std::unique_ptr<std::uint8_t[]> bytes = ReadWholeFile("OBPile.gom", &size);
  if (!bytes) {
    AppLog("course: the main pack holds no \"OBPile.gom\"\n");
    return;
  }
  ModelNode_LoadCopy(m_pOBPileModel, std::vector<std::uint8_t>(bytes.get(), bytes.get() + size));
  // The name has no folder because the main pack is still current here and the collision is looked
  // up in it.
  m_pOBPileModel->CCollisionNode::Load("", "obpile.col");
  // The pile model is the clone base: in the scene it draws every standing pile cloned from it.
  SetupModel(m_pOBPileModel, 2, 0, round->GetCameraNode(0));
}

// Course_IntroCameraName gives a name for course 6 alone, so on other courses camera 12 is left
// untouched.
void Course::LoadIntroCamera() {
  const char* name = Course_IntroCameraName(m_nCourse, m_nHole, m_nLayout);
  ICourseRound* round = GetCourseRound();
  CCamera* camera = round && name ? round->GetGameCamera(12) : nullptr;
  if (!camera) return;
  CurrentPack current(&m_Archive[SLOT_COURSE].dir);
  // The camera belongs to the round, so the plug it held is released and its state reset before
  // the new one is loaded from the course pack.
  camera->ReleasePlug();
  camera->Reset();
  camera->SetPlugMode(0);
  camera->LoadPlug(name);
  camera->SetPlugValue(0);
}

// Loads the course model and everything the pack's model list names. The description gives the
// list's name, and each line is then handled by its kind. A missing list, ground collision or
// listed image fails the load; a placed object that does not load is just logged.
bool Course::LoadModelList() {
  CourseFileNames files;
  Course_MakeFileNames(m_nCourse, m_nHole, m_nLayout, &files);
  auto* first = static_cast<HepGplEntry*>(m_pHep->m_Resource[HEP_RES_COURSE][HEP_RES_GPL].GetHead());
  if (!first) {
    AppLog("course: \"%s\" names no course model list\n", files.hep);
    return false;
  }
  const char* listName = AfterLastSlash(first->m_szName);
  CPackDir& pack = m_Archive[SLOT_COURSE].dir;
  pack.SetDir("/");
  const char* listData = static_cast<const char*>(pack.GetData(listName));
  if (!listData) {
    AppLog("course: \"%s\" holds no model list \"%s\"\n", files.pack, listName);
    return false;
  }
  const std::uint32_t listSize = pack.GetFoundSize();
  // The whole list as one text, for the look-ups of animation names.
  std::string listText(listData, listSize);

  ICourseRound* round = GetCourseRound();
  CSceneNode* world = round ? round->GetCameraNode(0) : nullptr;
  m_pCourseModel = GAME_NEW CModelNode;
  m_pCourseModel->SetPlugState(1);
  if (!m_pCourseModel->CCollisionNode::Load("", files.collision)) {
    // Without its ground the hole cannot be played.
    CFile probe;
    // The probe just picks the message: if the file opens, the failure must lie in its contents.
    AppLog("course: \"%s\" %s\n", files.collision, probe.Open(files.collision) ? "is damaged" : "is missing");
    return false;
  }

  {
    CurrentPack current(&pack);
    // This needs m_pCollision, so it has to follow the collision load above.
    m_Attach.Create(m_pCourseModel->m_pCollision, "", listData, listSize);
  }

  CTextFile text;
  text.SetBuffer(listName, listData, listSize);
  char line[CHep::kLineSize];
  CModelNode* last = nullptr;
  // An empty line ends the list just as the end of the text does; lines after it are not read.
  while (text.ReadLine(line, sizeof line) && line[0] != '\0') {
    const CourseListKind kind = Course_ClassifyListLine(line);
    if (kind != COURSE_LIST_IGNORED && kind != COURSE_LIST_PLACED) {
      std::uint32_t size = 0;
      // The 1 passed to the load calls below hands this block over to the model, so a branch that
      // loads nothing has to free it itself.
      void* image = CopyEntry(SLOT_COURSE, line, &size);
      if (!image) {
        AppLog("course: \"%s\" lists \"%s\", which the pack does not hold\n", files.pack, line);
        return false;
      }
      // The image is already copied out of the course pack, so the texture archive can be current
      // while the model resolves its texture names.
      CurrentPack current(&m_Archive[SLOT_TEXTURES].dir);
      switch (kind) {
        case COURSE_LIST_COURSE_MODEL:
          m_pCourseModel->LoadFromPack(image, 1, size);
          // A model whose animation is not in the list gets plug flag 2 cleared. The whole list is
          // searched because the animation line comes after the model line.
          if (listText.find("course.anm") == std::string::npos) m_pCourseModel->SetPlugFlag2(0);
          SetupModel(m_pCourseModel, 2, 0, world);
          break;
        case COURSE_LIST_COURSE_ANIME:
          m_pCourseModel->LoadWithTextureList(image, 1, size);
          break;
        case COURSE_LIST_MODEL: {
          if (m_nModelCount >= kMaxModels) {
            MemFree(image);
            AppLog("course: \"%s\" lists more than %d models; \"%s\" is left out\n", files.pack, kMaxModels,
                   line);
            break;
          }
          auto* model = GAME_NEW CModelNode;
          model->SetPlugState(1);
          model->LoadFromPack(image, 1, size);
          if (!Course_ListHasAnimation(listText.c_str(), line)) model->SetPlugFlag2(0);
          SetupModel(model, 2, 0, world);
          m_pModels[m_nModelCount++] = model;
          // Overhead models are also kept in m_pModels; those beyond kMaxOverhead are still loaded
          // and drawn as ordinary models.
          if (std::strstr(line, "OverHead") && m_nOverheadCount < kMaxOverhead) {
            m_pOverheadModels[m_nOverheadCount++] = model;
          }
          last = model;
          break;
        }
        case COURSE_LIST_ANIME:
          // An animation belongs to the model loaded before it, so one that comes before any model
          // is dropped.
          if (!last) {
            MemFree(image);
            break;
          }
          last->LoadWithTextureList(image, 1, size);
          // Replaces light 2, which SetupModel attached when the model was loaded, with light 1.
          if (last->HasShapeFlags2() && round) last->SetAttachA(round->GetLightNode(1));
          break;
        default:
          MemFree(image);
          break;
      }
    } else if (kind == COURSE_LIST_PLACED) {
      auto* object = GAME_NEW CPlacedObject;
      bool placed;
      {
        // Loading a placed object takes three steps, each in its own pack scope: its path from the
        // placed archive, its own archive from there by id, and its model from that unpacked
        // archive.
        CurrentPack current(&m_Archive[SLOT_PLACED].dir);
        placed = object->LoadPath(line);
      }
      if (placed) {
        char archiveName[32];
        CPlacedObject::ArchiveName(archiveName, sizeof archiveName, object->m_nId);
        CourseArchive temporary;
        {
          CurrentPack current(&m_Archive[SLOT_PLACED].dir);
          std::size_t size = 0;
          std::unique_ptr<std::uint8_t[]> data = ReadWholeFile(archiveName, &size);
          if (data) temporary.Unpack(data.get(), size);
        }
        if (temporary.IsLoaded()) {
          CurrentPack current(&temporary.dir);
          placed = object->LoadModel();
        } else {
          placed = false;
        }
        if (!placed) AppLog("course: placed object \"%s\" did not load\n", line);
      }
      // Objects that failed to load are appended too, so the list holds one entry for each placed
      // line read.
      m_PlacedObjects.Append(object);
      if (world) world->AddChild(&object->m_Model);
    }
    // Each line adds 3, ignored ones included, so 15 lines take the progress from 0 to 45. Shorter
    // lists are brought up to 45 after the loop.
    if (m_nLoadProgress < 45) m_nLoadProgress += 3;
  }
  m_pCourseModel->SetMode(7);
  // The parts of the overhead models carry the overhead flag of the part record.
  if (CCollisionComponent* c = m_pCourseModel->m_pCollision) {
    for (int p = 0; p < c->m_partCount; ++p) {
      if (c->m_parts[p].m_name && std::strstr(c->m_parts[p].m_name, "OverHead"))
        c->m_parts[p].m_reserved100 = 1;
    }
  }
  m_nLoadProgress = 45;
  return true;
}

// Neither model is required: a missing sky is logged, a missing cloud or cloud animation passes
// silently, and the result is true in each case.
bool Course::LoadSkyAndCloud() {
  ICourseRound* round = GetCourseRound();
  (void)round;
  std::uint32_t skySize = 0, cloudSize = 0, animeSize = 0;
  void* sky = CopyEntry(SLOT_COURSE, "sky.gom", &skySize);
  void* cloud = CopyEntry(SLOT_COURSE, "cloud.gom", &cloudSize);
  // CopyEntry reads the course slot directly and ignores the current pack, so "cloud.anm" can
  // still be fetched while the texture archive is current.
  CurrentPack current(&m_Archive[SLOT_TEXTURES].dir);
  if (sky) {
    m_pSky = GAME_NEW CModelNode;
    m_pSky->SetPlugState(1);
    m_pSky->LoadFromPack(sky, 1, skySize);
    SetupModel(m_pSky, 3, 1, m_pDepthNode[0]);
    m_pSky->SetMode(2);
    m_pSky->SetShapeAttrA(2);
    m_pSky->SetShapeAttrB(0);
    m_pSky->m_Model.SetMicro(16);
    m_pSky->SetPlugFlag2(0);
  } else {
    AppLog("course: the course pack holds no \"sky.gom\"\n");
  }
  if (cloud) {
    m_pCloud = GAME_NEW CModelNodeEx;
    m_pCloud->LoadFromPack(cloud, 1, cloudSize);
    SetupModel(m_pCloud, 3, 1, m_pDepthNode[0]);
    m_pCloud->SetMode(3);
    m_pCloud->SetShapeAttrA(2);
    m_pCloud->SetShapeAttrB(0);
    if (void* anime = CopyEntry(SLOT_COURSE, "cloud.anm", &animeSize))
      m_pCloud->LoadWithTextureList(anime, 1, animeSize);
  }
  return true;
}

// A node per obstacle kind of the description, in its order; the game course moves the load progress
// on with each. Returns the number of kinds.
int Course::MakeObstacleNodes(bool progress) {
  // The lambda captures nothing, so the unary plus below can turn it into a plain function
  // pointer; the course reaches it as the first argument.
  auto moveProgress = [](void* course, int count) {
    auto* c = static_cast<Course*>(course);
    // The step is cut to a whole number: a count of 4 gives 2.5, cut to 2, so four calls move 45
    // to 53. Above 10 the step is 0, and the caller's final 55 makes up the rest.
    if (c->m_nLoadProgress < 55) c->m_nLoadProgress += static_cast<int>(10.0f / static_cast<float>(count));
  };
  return CourseTrees_MakeObstacles(*m_pHep, {m_ppObstacles, m_nObstacleCount, m_ObjectList},
                                   progress ? +moveProgress : nullptr, this);
}

// Opens the object and tree animation archives just for building the obstacle nodes and the trees,
// and frees both after CreateTree. A description without obstacle kinds gets no tree.
bool Course::LoadTreesAndObstacles() {
  CourseFileNames files;
  Course_MakeFileNames(m_nCourse, m_nHole, m_nLayout, &files);
  if (!OpenArchive(SLOT_OBJECTS, files.objects, false) ||
      !OpenArchive(SLOT_TREE_ANIME, kCourseTreeAnimePack, true)) {
    return false;
  }
  const int kinds = MakeObstacleNodes(true);
  m_nLoadProgress = 55;
  if (kinds > 0) CreateTree();
  m_Archive[SLOT_OBJECTS].Free();
  m_Archive[SLOT_TREE_ANIME].Free();
  return true;
}

// Counterpart of LoadStock for a course made in the hole editor. The builders supply the
// description, collision and model images in memory, while textures, objects and tree animations
// come from fixed archives. No cloud or placed objects are loaded.
bool Course::LoadEdit() {
  const CourseEditBuilders* builders = GetCourseEditBuilders();
  if (!builders || !builders->buildHoleHep || !builders->buildHoleModels) {
    AppLog("course: the edit course cannot be built without the hole editor\n");
    return false;
  }
  m_pHep = builders->buildHoleHep(m_nLayout, m_nHole);
  if (!m_pHep) {
    AppLog("course: edit slot %d hole %d has no description\n", m_nLayout, m_nHole);
    return false;
  }
  if (!OpenArchive(SLOT_TEXTURES, kCourseEditTextures, true)) return false;
  void* collision = nullptr;
  // The three images go straight into members because the course keeps owning them; the collision
  // is a local that is handed on below.
  if (!builders->buildHoleModels(&m_pEditImage[0], &m_pEditImage[1], &m_pEditImage[2], &collision,
                                 m_nEditImageSize, m_nLayout, m_nHole)) {
    AppLog("course: edit slot %d hole %d did not build\n", m_nLayout, m_nHole);
    return false;
  }
  ICourseRound* round = GetCourseRound();
  CSceneNode* world = round ? round->GetCameraNode(0) : nullptr;
  {
    CurrentPack current(&m_Archive[SLOT_TEXTURES].dir);
    m_pCourseModel = GAME_NEW CModelNode;
    m_pCourseModel->SetPlugState(1);
    // The 1 gives the collision block to the model, in contrast to the images, which are loaded
    // with 0.
    m_pCourseModel->Create(collision, 1);
    // The images stay the course's (freed by Release); the models read them in place.
    if (m_pEditImage[0]) m_pCourseModel->LoadFromPack(m_pEditImage[0], 0, m_nEditImageSize[0]);
    SetupModel(m_pCourseModel, 2, 0, world);
    if (m_pEditImage[1]) {
      auto* water = GAME_NEW CModelNode;
      water->LoadFromPack(m_pEditImage[1], 0, m_nEditImageSize[1]);
      if (m_pEditImage[2]) water->LoadWithTextureList(m_pEditImage[2], 0, m_nEditImageSize[2]);
      SetupModel(water, 2, 0, world);
      m_pModels[m_nModelCount++] = water;
    }
    m_pCourseModel->SetMode(7);
  }
  // The scope above has to end first, since the current pack points into this archive.
  m_Archive[SLOT_TEXTURES].Free();
  m_nLoadProgress = 45;
  // The edit sky is named by the description instead of being a fixed entry of a course pack;
  // without such an entry the hole has no sky.
  auto* sky = static_cast<HepGplEntry*>(m_pHep->m_Resource[HEP_RES_SKY][HEP_RES_GPL].GetHead());
  if (sky) {
    m_pSky = GAME_NEW CModelNode;
    m_pSky->LoadByName(sky->m_szName);
    SetupModel(m_pSky, 3, 1, m_pDepthNode[0]);
    m_pSky->SetMode(2);
    m_pSky->SetShapeAttrA(2);
    m_pSky->SetShapeAttrB(0);
  }
  if (!OpenArchive(SLOT_OBJECTS, kCourseEditObjects, true) ||
      !OpenArchive(SLOT_TREE_ANIME, kCourseTreeAnimePack, true)) {
    return false;
  }
  // No progress callback is passed here, so the progress jumps from 45 to 55 in one step.
  if (MakeObstacleNodes(false) > 0) CreateTree();
  m_nLoadProgress = 55;
  m_Archive[SLOT_OBJECTS].Free();
  m_Archive[SLOT_TREE_ANIME].Free();
  return true;
}

// Sets the ground height at the three cups to the top of their caps. The first loop measures each
// cap from its collision part's box, and the second writes those heights into all parts that have
// a height map, not just the caps' own.
void Course::PatchCupHeights() {
  if (!m_pCourseModel || !m_pCourseModel->m_pCollision) return;
  CCollisionComponent& c = *m_pCourseModel->m_pCollision;
  struct Cap {
    bool found;
    Vector4 centre, tolerance;
    float top;
  } caps[3] = {};
  for (int i = 0; i < 3; ++i) {
    char upper[16], lower[16];
    std::snprintf(upper, sizeof upper, "CupCap%02d", i);
    std::snprintf(lower, sizeof lower, "cupcap%02d", i);
    const CCollisionPart* part = nullptr;
    // All parts are searched for the capitalised name before the lower-case one is tried, so the
    // capitalised part wins if both exist.
    for (const char* name : {upper, lower}) {
      for (int p = 0; p < c.m_partCount && !part; ++p) {
        if (c.m_parts[p].m_name && std::strcmp(c.m_parts[p].m_name, name) == 0) part = &c.m_parts[p];
      }
      if (part) break;
    }
    if (!part) {
      // A missing cap is reported and keeps found false, so the second loop passes over it while
      // the other cups are still set.
      HiErrorPrintf("CupCapが存在しません");
      continue;
    }
    const CBox& box = part->m_local;
    caps[i].found = true;
    // A box from x 10 to 12 and z 4 to 6 with its top at 1.5 gives the centre (11, 1.5, 5) and the
    // tolerance (1, 0, 1), half the box's width each way.
    caps[i].centre = {(box.m_min.x + box.m_max.x) * 0.5f, box.m_max.y, (box.m_min.z + box.m_max.z) * 0.5f,
                      1.0f};
    caps[i].tolerance = {(box.m_max.x - box.m_min.x) * 0.5f, 0.0f, (box.m_max.z - box.m_min.z) * 0.5f, 1.0f};
    caps[i].top = box.m_max.y;
  }
  for (int p = 0; p < c.m_partCount; ++p) {
    if (!c.m_parts[p].m_hasHeightMap) continue;
    for (const Cap& cap : caps) {
      if (cap.found) c.m_parts[p].m_heightMap.SetHeight(cap.centre, cap.tolerance, cap.top);
    }
  }
}
