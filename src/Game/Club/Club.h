#pragma once
// The current player's club set: four models (wood, iron, wedge, putter), the one of the selected
// club's kind shown on the golfer's hand.

#include <cstdint>

#include "Game/Club/ClubHolder.h"
#include "Lib/Scene/ModelNode.h"
#include "qmk/Thread/PriorityList.h"

class CClub : public CPriorityNode {
 public:
  enum { KIND_WOOD, KIND_IRON, KIND_WEDGE, KIND_PUTTER, KIND_COUNT };

  // setItem: the club set's item id; world: the world camera node the current model hangs under;
  // light: the round's light node 1; holder: the golfer (may be null until one is created).
  CClub(int setItem, CSceneNode* world, CSceneNode* light, IClubHolder* holder);
  ~CClub() override;
  // Per frame: follows the round's club.
  void Update() override;

  // Loads the club set's pack and its four models; false (one log line) when the pack is missing
  // or damaged, the models then stay empty.
  bool Load();
  // The four models from the current memory pack, or from loose files under "item/club/".
  bool LoadFiles(bool fromPack);
  // 0 wood (clubs 0-2), 1 iron (3-10), 2 wedge (11-12), 3 putter (13), -1 for any other number.
  static int GetClubKind(int club);
  // Shows the model of the round's club kind on the golfer's hand; true when the model changed.
  bool Select(bool force);
  void Detach();
  void DetachAll();
  void ReleaseAnims();
  void SetVisible(std::uint8_t visible);
  std::uint8_t IsVisible() const;
  void SetHolder(IClubHolder* holder) { m_pHolder = holder; }

  int m_nSetItem;
  int m_nKind;
  int m_nClub;
  CModelNode* m_pCurrent;
  CModelNode* m_apModel[KIND_COUNT];
  float m_afExtent[KIND_COUNT];

 private:
  void MakeCurrent(int kind);

  CSceneNode* m_pWorld;
  CSceneNode* m_pLight;
  IClubHolder* m_pHolder;
};
