// Obstacle kinds and the trees cloned from them, for the in-game course and the story stage.
#include "Game/Course/CourseTreeBuilder.h"

#include <cstdio>
#include <cstring>

#include "CourseEdit/treeanime/TreeAnime.h"
#include "CourseEdit/treeanime/TreeSway.h"
#include "Game/Course/Course.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/File/Slz.h"
#include "Lib/Memory/GameNew.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// name without folder, with its extension replaced (or appended).
void WithExtension(char* out, std::size_t size, const char* name, const char* extension) {
  // "trees/pine.gom" with ".lza" gives "pine.lza"; an empty extension leaves the bare "pine".
  std::snprintf(out, size, "%s", AfterLastSlash(name));
  if (char* dot = std::strrchr(out, '.')) *dot = '\0';
  // strncat writes its terminator beyond the limit, hence the extra 1: with size 160 and 4
  // characters present, at most 155 are added.
  std::strncat(out, extension, size - std::strlen(out) - 1);
}

}  // namespace

int CourseTrees_MakeObstacles(CHep& hep, CourseObstacleRefs obstacles, void (*onNode)(void*, int),
                              void* context) {
  CLinkList& entries = hep.m_Resource[HEP_RES_OBSTACLE][HEP_RES_GPL];
  const int count = entries.GetCount();
  if (count == 0) return 0;
  // Overwrites the caller's array pointer, and the count below grows from its present value, so an
  // earlier set must be released first. With no resources the caller's fields stay untouched.
  obstacles.nodes = new CCourseObjectNode*[count]();
  for (CLinkNode* n = entries.GetHead(); n; n = n->next) {
    auto* entry = static_cast<HepGplEntry*>(n);
    auto* node = GAME_NEW CCourseObjectNode;
    // Only the name and key are set here; the model stays null until CourseTrees_MakeTree first
    // needs it. The name still belongs to the hep entry.
    node->Set(entry->m_szName, "", entry->m_nId);
    obstacles.list.InsertAfter(nullptr, node);
    obstacles.nodes[obstacles.count++] = node;
    if (onNode) onNode(context, count);
  }
  return count;
}

void CourseTrees_ReleaseObstacles(CourseObstacleRefs obstacles) {
  // The array is what deletes the nodes. The list links the same ones, so it is only reset below,
  // not deleted again. Tree holders point at these nodes through m_pObstacle.
  for (int i = 0; i < obstacles.count; ++i) delete obstacles.nodes[i];
  delete[] obstacles.nodes;
  obstacles.nodes = nullptr;
  obstacles.count = 0;
  obstacles.list.Init();
}

int CourseTrees_Build(const CourseTreeSetup& setup, CHep& hep, const CCourseObjectList& obstacles,
                      CLinkList& trees) {
  {
    // File names are looked up in the current pack, so the tree animation pack is current just for
    // this read, and null afterwards.
    g_FileDevice.m_pCurPack = setup.treeAnime;
    if (CTreeAnime::CreateRelevant("TreeAnimeApply.txt")) CTreeAnime::BuildIndex();
    g_FileDevice.m_pCurPack = nullptr;
  }
  CLinkList& objects = hep.m_ObjectList;
  const int count = objects.GetCount();
  if (setup.collision) setup.collision->LoadGeometry(count);
  int made = 0;
  int i = 0;
  // The index advances for every object, tree or not, to match the part count given to
  // LoadGeometry: if the first object is no tree and the second is, that tree gets part 1.
  for (CLinkNode* n = objects.GetHead(); n; n = n->next, ++i) {
    auto* object = static_cast<HepObject*>(n);
    if (object->m_nResKind == HEP_RES_GPL) {
      CCourseObjectNode* obstacle = obstacles.Find(object->m_nResId);
      CCourseModelHolder* tree = obstacle ? CourseTrees_MakeTree(setup, obstacle, object, trees) : nullptr;
      if (tree) {
        ++made;
        tree->m_Model.SetPriority(160);
        if (setup.light) tree->m_Model.SetAttachA(setup.light);
        // Replaces the matrix composed in CourseTrees_MakeTree, which leaves out a quaternion
        // rotation, and sets the box. It must come before MakeTreePart, which is given this
        // matrix.
        CCourseObject::SetMatrix(tree);
        tree->m_pName = AfterLastSlash(obstacle->m_pName);
        if (setup.collision) {
          CCollisionComponent* collision = obstacle->m_pModel ? obstacle->m_pModel->m_pCollision : nullptr;
          if (collision) {
            setup.collision->MakeTreePart(i, collision, tree->m_Model.GetMatrix());
          } else {
            DebugPrintf("衝突判定作成エラー  Course::CreateTree NotCollision \n");
          }
        }
      }
    }
    // Outside the tree test, so progress also moves for objects that made no tree.
    if (setup.onObject) setup.onObject(setup.context, count);
  }
  CTreeAnime::ReleaseIndex();
  CTreeAnime::Release();
  if (setup.collision) {
    setup.collision->SetUserValue(12);
    setup.collision->LoadFromMemory(307200);
  }
  return made;
}

CCourseModelHolder* CourseTrees_MakeTree(const CourseTreeSetup& setup, CCourseObjectNode* obstacle,
                                         HepObject* object, CLinkList& trees) {
  if (!obstacle->m_pModel) {
    // The pack pointer may refer to the directory inside this archive, so it has to outlive both
    // the model and the collision load below.
    CourseArchive temporary;
    CPackDir* pack = setup.objects;
    if (setup.archivePerObstacle) {
      char archiveName[160];
      WithExtension(archiveName, sizeof archiveName, obstacle->m_pName, ".lza");
      g_FileDevice.m_pCurPack = setup.objects;
      std::size_t size = 0;
      std::unique_ptr<std::uint8_t[]> data = ReadWholeFile(archiveName, &size);
      // Cleared before the result is checked, so the early return does not leave the object pack
      // current.
      g_FileDevice.m_pCurPack = nullptr;
      if (data) temporary.Unpack(data.get(), size);
      if (!temporary.IsLoaded()) {
        AppLog("course: obstacle archive \"%s\" is missing or damaged\n", archiveName);
        return nullptr;
      }
      pack = &temporary.dir;
    }
    g_FileDevice.m_pCurPack = pack;
    const bool loaded = obstacle->LoadModel(obstacle->m_pName, "", obstacle->m_nKey);
    char collisionName[160];
    WithExtension(collisionName, sizeof collisionName, obstacle->m_pName, ".col");
    // The result is not checked: a kind without collision still yields trees, and
    // CourseTrees_Build logs the missing part.
    obstacle->m_pModel->CCollisionNode::Load("", collisionName);
    g_FileDevice.m_pCurPack = nullptr;
    if (!loaded) {
      AppLog("course: obstacle model \"%s\" did not load\n", obstacle->m_pName);
      return nullptr;
    }
    // The obstacle model is the clone base: in the scene it draws every tree cloned from it.
    obstacle->m_pModel->SetPriority(160);
    if (setup.light) obstacle->m_pModel->SetAttachA(setup.light);
    if (setup.fog) obstacle->m_pModel->SetAttachB(setup.fog);
    if (setup.parent) setup.parent->AddChild(obstacle->m_pModel);
    char base[160];
    WithExtension(base, sizeof base, obstacle->m_pName, "");
    // The base name has no extension because the format adds one: "pine.gom" becomes "pine", then
    // "pine.anm".
    LoadTreeSway(obstacle->m_pModel, base, setup.treeAnime, "%s.anm", &obstacle->m_Anime);
    // Course::Update writes the sway frame into this model itself while there is wind.
    obstacle->m_pModel->m_Frame.m_nState = CFrameCounter::kHeld;
  }

  auto* tree = GAME_NEW CCourseModelHolder;
  tree->m_pObject = object;
  tree->m_Model.SetPlugFlag2(0);
  tree->m_Model.CopyFrom(obstacle->m_pModel);
  tree->m_Model.m_vScale = object->m_vScale;
  // ModelNodeEx_Compose works from angles only, so a quaternion object gets zero here and its real
  // rotation from CCourseObject::SetMatrix.
  tree->m_Model.m_vRotationDeg = object->m_nRotKind == 1 ? Vector4{0, 0, 0, 0} : object->m_vRot;
  tree->m_Model.m_vTranslation = object->m_vPos;
  ModelNodeEx_Compose(&tree->m_Model);
  tree->m_Model.SetPriority(160);
  tree->m_pObstacle = obstacle;
  // Linked in last, so the failing returns above leave the tree list unchanged.
  trees.InsertAfter(trees.GetTail(), tree);
  return tree;
}
