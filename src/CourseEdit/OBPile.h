#pragma once
// The piles that stand along an out-of-bounds polygon: one COBPile per polygon, one pile per point.
#include "Lib/Scene/ModelNode.h"
#include "Lib/Utillty/LinkList.h"

// One pile: its model (a clone of the OB pile model), its position and a second vector.
class COBPileNode : public CLinkNode {
 public:
  COBPileNode();
  ~COBPileNode() override;

  CModelNodeEx* m_pModel;
  Vector4 m_vPos;
  Vector4 m_vSecond;
};

class COBPile : public CLinkList, public CLinkNode {
 public:
  COBPile();
  ~COBPile() override;

  // A pile at the position, its model cloned from the pile model (a clone base; none when it did not
  // load): scale 1, no rotation, the position as translation; shown only when flagged, and only then
  // drawn by the base. Appended to this polygon's piles.
  COBPileNode* PlacePile(CModelNode* base, const Vector4& position, bool flagged);
  // Moves a pile's model to a position again (its matrix rebuilt and applied to its shapes).
  static void MovePile(COBPileNode* pile, const Vector4& position);
  // Deletes every pile with its model.
  void DeletePiles();

  Vector4 m_vUnset;
};
