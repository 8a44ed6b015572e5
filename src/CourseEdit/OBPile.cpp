// Out-of-bounds piles: placing, moving and deleting the pile models of one polygon.
#include "CourseEdit/OBPile.h"

#include <cfloat>

#include "Lib/Memory/GameNew.h"

namespace {
constexpr float kDegToRad = 0.017453292f;

// The mark of a pile out of its base's list: a clone there is drawn by the base whatever its own
// flags say, so a pile that does not stand leaves the list and, being in no scene, is not drawn.
CPlugObjCloneHook g_NotStanding;

void Compose(CModelNodeEx* node) {
  Matrix4 m;
  MatUnit(m);
  m.m[0][0] = node->m_vScale.x;
  m.m[1][1] = node->m_vScale.y;
  m.m[2][2] = node->m_vScale.z;
  node->m_vRotation = {node->m_vRotationDeg.x * kDegToRad, node->m_vRotationDeg.y * kDegToRad,
                       node->m_vRotationDeg.z * kDegToRad, 0.0f};
  MatRotXYZ(m, m, node->m_vRotation);
  MatTranslate(m, m, node->m_vTranslation);
  *node->GetMatrix() = m;
  node->ApplyMatrixToShapes();
}
}  // namespace

COBPileNode::COBPileNode()
    : m_pModel(nullptr),
      m_vPos{FLT_MAX, FLT_MAX, FLT_MAX, 1.0f},
      m_vSecond{FLT_MAX, FLT_MAX, FLT_MAX, 1.0f} {}

COBPileNode::~COBPileNode() { delete m_pModel; }

COBPile::COBPile() : m_vUnset{FLT_MAX, FLT_MAX, FLT_MAX, 1.0f} {}

COBPile::~COBPile() { DeletePiles(); }

COBPileNode* COBPile::PlacePile(CModelNode* base, const Vector4& position, bool flagged) {
  auto* pile = GAME_NEW COBPileNode;
  pile->m_vPos = position;
  pile->m_pModel = GAME_NEW CModelNodeEx;
  if (base && base->m_Model.GetShapeCount() > 0) pile->m_pModel->CopyFrom(base);
  pile->m_pModel->m_vScale = {1.0f, 1.0f, 1.0f, 1.0f};
  pile->m_pModel->m_vRotationDeg = {0.0f, 0.0f, 0.0f, 0.0f};
  pile->m_pModel->m_vTranslation = position;
  pile->m_pModel->m_vTranslation.w = 1.0f;
  Compose(pile->m_pModel);
  pile->m_pModel->SetShown(flagged ? 1 : 0);
  if (!flagged) pile->m_pModel->SetCloneHook(&g_NotStanding);
  InsertAfter(GetTail(), pile);
  return pile;
}

void COBPile::MovePile(COBPileNode* pile, const Vector4& position) {
  if (!pile || !pile->m_pModel) return;
  pile->m_pModel->m_vTranslation = position;
  pile->m_pModel->m_vTranslation.w = 1.0f;
  Compose(pile->m_pModel);
}

void COBPile::DeletePiles() {
  DeleteAll();
  Init();
}
