#pragma once
// The flag and pole on the cup: placed at the course's pin, turned and animated by the hole's wind,
// and a collision target of the ball while shown.

#include <cstdint>

#include "Lib/Scene/ModelNode.h"
#include "Lib/File/PackDir.h"
#include "qmk/Thread/PriorityList.h"

// The pin must live in the low arena (GAME_NEW): its flag model is read by 32-bit address.
class CPin : public CPriorityNode {
 public:
  CPin();
  ~CPin() override;
  // Per frame: position, turn and flag animation from the course and the current hole's wind.
  void Update() override;

  // The flag model by name, and its lower pole from the same name ending in "_poul_under.gom".
  bool LoadPole(const char* name);
  void SetRotation(float angle, bool force);
  void SetPosition(const Vector4& point, bool force);
  // Animation 0 below wind 1, 1 below 4, 2 below 7, else 3, from the flag animation pack.
  void LoadFlagAnim(float windSpeed, bool force);
  void SetVisible(std::uint8_t visible);
  // The pack of flag animations the round holds; made the current memory pack while the flag loads.
  void SetFlagAnimPack(CPackDir* pack) { m_pAnimPack = pack; }

  CModelNode m_Flag;  // flag cloth and upper pole
  std::int16_t m_sAnim;
  float m_fYaw;
  Vector4 m_vPosition;
  Vector4 m_vBoxMin;  // the flag's world bounding box
  Vector4 m_vBoxMax;
  Matrix4 m_amMatrix[4];
  CModelNode* m_pPole;  // lower pole

 private:
  CPackDir* m_pAnimPack;
};
