// Trees from the hep's objects, out-of-bounds piles along its OB polygons, and placing both.
#include <cfloat>

#include "Game/Course/Course.h"
#include "Game/Course/CourseRound.h"
#include "Game/Course/CourseTreeBuilder.h"
#include "Lib/Memory/GameNew.h"

namespace {

// Creates, counts, places and removes a course's trees and out-of-bounds piles. TreeSetup gathers
// the packs, round nodes and collision that both ways of making trees hand to the shared builder.
// The tree list, the tree count and the number of kinds in use describe the same trees and are
// updated together. Piles are kept as one list per OB polygon, in the hep's order, so PlaceObjects
// can walk points and piles side by side.
void MoveProgress(void* course, int count) {
  // Guards the division. The share is cut to a whole number: with 12 objects each call adds 3, so
  // 36 in total.
  if (count > 0)
    static_cast<Course*>(course)->m_nLoadProgress += static_cast<int>(40.0f / static_cast<float>(count));
}

}  // namespace

CourseTreeSetup Course::TreeSetup() {
  ICourseRound* round = GetCourseRound();
  CourseTreeSetup setup;
  setup.objects = &m_Archive[SLOT_OBJECTS].dir;
  setup.archivePerObstacle = !m_bEdit;
  setup.treeAnime = &m_Archive[SLOT_TREE_ANIME].dir;
  // Without a round these three stay null, and the builder skips the matching steps.
  if (round) {
    setup.parent = round->GetCameraNode(0);
    setup.light = round->GetLightNode(4);
    setup.fog = round->GetFogNode(0);
  }
  setup.collision = m_pTreeCollision;
  setup.onObject = MoveProgress;
  setup.context = this;
  return setup;
}

void Course::CreateTree() {
  if (!m_pHep) return;
  m_nTreeCount += CourseTrees_Build(TreeSetup(), *m_pHep, m_ObjectList, m_TreeList);
  CountObstacleKindsInUse();
}

CCourseModelHolder* Course::CreateTreeObject(CCourseObjectNode* obstacle, HepObject* object) {
  CCourseModelHolder* tree = CourseTrees_MakeTree(TreeSetup(), obstacle, object, m_TreeList);
  if (!tree) return nullptr;
  ++m_nTreeCount;
  CountObstacleKindsInUse();
  return tree;
}

// Counts kinds, not trees: with three kinds and trees of the first, first and third, the result is
// 2. The inner loop stops at a kind's first tree.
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

// Unlinks before counting, so a kind whose last tree goes is no longer counted, and deletes only
// after that.
void Course::DeleteTree(CCourseModelHolder* tree) {
  m_TreeList.Remove(tree);
  --m_nTreeCount;
  CountObstacleKindsInUse();
  delete tree;
}

// Takes the head afresh each time, since DeleteTree frees the node and its next pointer with it.
void Course::DeleteAllTrees() {
  while (CLinkNode* n = m_TreeList.GetHead()) DeleteTree(static_cast<CCourseModelHolder*>(n));
  m_nTreeCount = 0;
}

void Course::BuildOBPiles() {
  if (!m_pHep || !m_pCourseModel) return;
  CLinkList& polygons = m_pHep->m_OBList;
  m_nOBPileCount = polygons.GetCount();
  if (m_nOBPileCount == 0) return;
  // One entry per polygon, not per point; PlaceObjects relies on this matching the order of
  // m_OBList.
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
        // Parts are numbered by visible piles only, so hidden ones leave no gaps.
        if (pile->m_pModel->m_bVisible)
          m_pOBPileCollision->MakeTreePart(part++, collision, pile->m_pModel->GetMatrix());
      }
    }
  }
  m_pOBPileCollision->SetUserValue(12);
  m_pOBPileCollision->LoadFromMemory(307200);
}

// Also deletes the hep's OB polygons, so BuildOBPiles finds none until that list is filled again.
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
      // An x of FLT_MAX ends this polygon's walk; its remaining piles keep their present position.
      if (position.x == FLT_MAX) break;
      COBPile::MovePile(static_cast<COBPileNode*>(pile), position);
    }
  }
}
