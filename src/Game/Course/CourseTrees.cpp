// Trees from the hep's objects, out-of-bounds piles along its OB polygons, and placing both.
#include <cfloat>
#include <cstdio>
#include <cstring>

#include "CourseEdit/treeanime/TreeAnime.h"
#include "CourseEdit/treeanime/TreeSway.h"
#include "Game/Course/Course.h"
#include "Game/Course/CourseRound.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/File/Slz.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/FogNode.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// name without folder, with its extension replaced (or appended).
void WithExtension(char* out, std::size_t size, const char* name, const char* extension) {
  std::snprintf(out, size, "%s", AfterLastSlash(name));
  if (char* dot = std::strrchr(out, '.')) *dot = '\0';
  std::strncat(out, extension, size - std::strlen(out) - 1);
}

}  // namespace

void Course::CreateTree() {
  {
    g_FileDevice.m_pCurPack = &m_Archive[SLOT_TREE_ANIME].dir;
    if (CTreeAnime::CreateRelevant("TreeAnimeApply.txt")) CTreeAnime::BuildIndex();
    g_FileDevice.m_pCurPack = nullptr;
  }
  CLinkList& objects = m_pHep->m_ObjectList;
  const int count = objects.GetCount();
  m_pTreeCollision->LoadGeometry(count);
  int i = 0;
  for (CLinkNode* n = objects.GetHead(); n; n = n->next, ++i) {
    auto* object = static_cast<HepObject*>(n);
    if (object->m_nResKind == HEP_RES_GPL) {
      CCourseObjectNode* obstacle = m_ObjectList.Find(object->m_nResId);
      CCourseModelHolder* tree = obstacle ? CreateTreeObject(obstacle, object) : nullptr;
      if (tree) {
        tree->m_Model.SetPriority(160);
        if (ICourseRound* round = GetCourseRound()) tree->m_Model.SetAttachA(round->GetLightNode(4));
        CCourseObject::SetMatrix(tree);
        tree->m_pName = AfterLastSlash(obstacle->m_pName);
        CCollisionComponent* collision = obstacle->m_pModel ? obstacle->m_pModel->m_pCollision : nullptr;
        if (collision) {
          m_pTreeCollision->MakeTreePart(i, collision, tree->m_Model.GetMatrix());
        } else {
          DebugPrintf("衝突判定作成エラー  Course::CreateTree NotCollision \n");
        }
      }
    }
    if (count > 0) m_nLoadProgress += static_cast<int>(40.0f / static_cast<float>(count));
  }
  CTreeAnime::ReleaseIndex();
  CTreeAnime::Release();
  m_pTreeCollision->SetUserValue(12);
  m_pTreeCollision->LoadFromMemory(307200);
}

CCourseModelHolder* Course::CreateTreeObject(CCourseObjectNode* obstacle, HepObject* object) {
  ICourseRound* round = GetCourseRound();
  if (!obstacle->m_pModel) {
    CourseArchive temporary;
    CPackDir* pack = &m_Archive[SLOT_OBJECTS].dir;
    if (!m_bEdit) {
      char archiveName[160];
      WithExtension(archiveName, sizeof archiveName, obstacle->m_pName, ".lza");
      g_FileDevice.m_pCurPack = &m_Archive[SLOT_OBJECTS].dir;
      std::size_t size = 0;
      std::unique_ptr<std::uint8_t[]> data = ReadWholeFile(archiveName, &size);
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
    obstacle->m_pModel->CCollisionNode::Load("", collisionName);
    g_FileDevice.m_pCurPack = nullptr;
    if (!loaded) {
      AppLog("course: obstacle model \"%s\" did not load\n", obstacle->m_pName);
      return nullptr;
    }
    // The obstacle model is the clone base: in the scene it draws every tree cloned from it.
    obstacle->m_pModel->SetPriority(160);
    if (round) {
      obstacle->m_pModel->SetAttachA(round->GetLightNode(4));
      obstacle->m_pModel->SetAttachB(round->GetFogNode(0));
      if (CSceneNode* world = round->GetCameraNode(0)) world->AddChild(obstacle->m_pModel);
    }
    char base[160];
    WithExtension(base, sizeof base, obstacle->m_pName, "");
    LoadTreeSway(obstacle->m_pModel, base, &m_Archive[SLOT_TREE_ANIME].dir, "%s.anm", &obstacle->m_Anime);
    obstacle->m_pModel->m_Frame.m_nState = CFrameCounter::kHeld;
  }

  auto* tree = GAME_NEW CCourseModelHolder;
  tree->m_pObject = object;
  tree->m_Model.SetPlugFlag2(0);
  tree->m_Model.CopyFrom(obstacle->m_pModel);
  tree->m_Model.m_vScale = object->m_vScale;
  tree->m_Model.m_vRotationDeg = object->m_nRotKind == 1 ? Vector4{0, 0, 0, 0} : object->m_vRot;
  tree->m_Model.m_vTranslation = object->m_vPos;
  ModelNodeEx_Compose(&tree->m_Model);
  tree->m_Model.SetPriority(160);
  tree->m_pObstacle = obstacle;
  m_TreeList.InsertAfter(m_TreeList.GetTail(), tree);
  ++m_nTreeCount;
  CountObstacleKindsInUse();
  return tree;
}

void Course::CountObstacleKindsInUse() {
  m_nObstacleKindsInUse = 0;
  for (int k = 0; k < m_nObstacleCount; ++k) {
    for (CLinkNode* n = m_TreeList.GetHead(); n; n = n->next) {
      if (static_cast<CCourseModelHolder*>(n)->m_pObstacle == m_ppObstacles[k]) {
        ++m_nObstacleKindsInUse;
        break;
      }
    }
  }
}

void Course::DeleteTree(CCourseModelHolder* tree) {
  m_TreeList.Remove(tree);
  --m_nTreeCount;
  CountObstacleKindsInUse();
  delete tree;
}

void Course::DeleteAllTrees() {
  while (CLinkNode* n = m_TreeList.GetHead()) DeleteTree(static_cast<CCourseModelHolder*>(n));
  m_nTreeCount = 0;
}

void Course::BuildOBPiles() {
  if (!m_pHep || !m_pCourseModel) return;
  CLinkList& polygons = m_pHep->m_OBList;
  m_nOBPileCount = polygons.GetCount();
  if (m_nOBPileCount == 0) return;
  m_pOBPiles = new COBPile[m_nOBPileCount];
  int flagged = 0;
  int g = 0;
  for (CLinkNode* p = polygons.GetHead(); p; p = p->next, ++g) {
    for (CLinkNode* q = static_cast<HepPolygon*>(p)->m_Points.GetHead(); q; q = q->next) {
      auto* point = static_cast<HepOBPoint*>(q);
      m_pOBPiles[g].PlacePile(m_pOBPileModel, point->m_vPos, point->m_nPile != 0);
      if (point->m_nPile != 0) ++flagged;
    }
  }
  CCollisionComponent* collision = m_pOBPileModel ? m_pOBPileModel->m_pCollision : nullptr;
  if (collision && flagged > 0) {
    m_pOBPileCollision->LoadGeometry(flagged);
    int part = 0;
    for (int i = 0; i < m_nOBPileCount; ++i) {
      for (CLinkNode* n = m_pOBPiles[i].GetHead(); n; n = n->next) {
        auto* pile = static_cast<COBPileNode*>(n);
        if (pile->m_pModel->m_bVisible)
          m_pOBPileCollision->MakeTreePart(part++, collision, pile->m_pModel->GetMatrix());
      }
    }
  }
  m_pOBPileCollision->SetUserValue(12);
  m_pOBPileCollision->LoadFromMemory(307200);
}

void Course::ReleaseOBPiles() {
  delete[] m_pOBPiles;
  m_pOBPiles = nullptr;
  m_nOBPileCount = 0;
  if (m_pHep) m_pHep->m_OBList.DeleteAll();
}

void Course::PlaceObjects() {
  for (CLinkNode* n = m_TreeList.GetHead(); n; n = n->next)
    CCourseObject::SetMatrix(static_cast<CCourseModelHolder*>(n));
  if (!m_pHep || !m_pOBPiles) return;
  int g = 0;
  for (CLinkNode* p = m_pHep->m_OBList.GetHead(); p && g < m_nOBPileCount; p = p->next, ++g) {
    CLinkNode* q = static_cast<HepPolygon*>(p)->m_Points.GetHead();
    CLinkNode* pile = m_pOBPiles[g].GetHead();
    for (; q && pile; q = q->next, pile = pile->next) {
      const Vector4& position = static_cast<HepOBPoint*>(q)->m_vPos;
      if (position.x == FLT_MAX) break;
      COBPile::MovePile(static_cast<COBPileNode*>(pile), position);
    }
  }
}
