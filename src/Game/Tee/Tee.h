#pragma once
// The tee peg: placed at the course's tee, it flies off spinning at impact and lies where it lands.

#include "Lib/Scene/ModelNode.h"
#include "qmk/Thread/PriorityList.h"

// The tee must live in the low arena (GAME_NEW): its model is read by 32-bit address.
class CTee : public CPriorityNode {
 public:
  enum { STATE_PLACE, STATE_FLYING, STATE_RESTING };

  CTee();
  // Per frame: placement, flight and landing, then the model's matrix.
  void Update() override;
  // Sends the tee off along the shot direction (degrees) with a random sideways speed (slot 7).
  void Launch(float directionDeg);
  // Puts the tee back on the course's tee at the next update.
  void Reset();

  CModelNodeEx m_Model;  // "tee.gom", loaded by the round
  int m_nState;
  float m_afVelocity[3];
  float m_fSpinAngle;
  Vector4 m_vSpinAxis;
  Vector4 m_vPosition;
};
