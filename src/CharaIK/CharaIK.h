#pragma once
// The golfer's model node with inverse kinematics: after the motion has posed the skeleton it places
// the body at the ball, tilts it by part of the slope under the feet, and lets its solver turn the
// shoulders and shift the body so that the club reaches the ball, bend the legs so that both feet rest
// on the ground and, while a putt is held, keep the head turned to the ball.
#include <cstdint>

#include "CharaIK/CharaIKSolver.h"
#include "Lib/Scene/ModelNode.h"

class CCollisionComponent;
class CHeightMap;

class CCharaIK : public CModelNode {
 public:
  CCharaIK();
  ~CCharaIK() override;

  void SetModelId(int id) { m_nModelId = id; }
  int GetModelId() const { return m_nModelId; }
  // Creates the solver for the model id (replacing an old one), binds its bones and hands it the
  // height map and the model's sole and toe offsets.
  void Init();
  // Binds the current solver's bones again from the model's current pose.
  void BindSolver();
  // The ground the solve stands the golfer on; the round's leg records are such maps.
  void SetHeightMap(CHeightMap* map);
  void SetLegRecords(CHeightMap* records) { SetHeightMap(records); }
  // One ground query: reads a collision set into the height map over +-2 (model 12: +-2.5) around the
  // stance centre, cells of 0.2, with the instance scale; `fresh` starts the map anew, later queries
  // only write what they hit. Ground is read within `reach` above and below the centre. What blocks
  // (the blocker flag, or a set of placed instances, whose every hit blocks) is looked for from
  // `reach` above the centre up, so that the ground under the stance never blocks it.
  void BuildGroundMap(CCollisionComponent& set, const Vector4& centre, float scale, float reach, bool fresh,
                      bool blocker);
  // grip = (point + the kind's grip offset) x the hand scale, the solver's grip target; 1.0 without a
  // solver, else 0.
  float SetGrip(const Vector4& point, int kind);
  // Club-link bone and the feet from the posed model, before Update.
  void CapturePose();
  void Update(const Vector4& position, float facing);
  void SetMode(int mode);
  int GetMode() const;
  void SetHold(bool hold);
  bool GetHold() const;
  void SetTorsoTarget(const Vector4& point);
  void ResetHeadTurn();
  void RecaptureRest();
  bool IsTiltLimited() const;
  bool IsOutOfLimits() const { return IsTiltLimited(); }
  // World position of the club-link point; world position of the club-link bone.
  Vector4 GetClubLinkPosition();
  Vector4 GetClubLinkPoint();

  CCharaIKSolverBase* GetSolver() { return m_pSolver; }
  CHeightMap* GetHeightMap() { return m_pHeightMap; }

  Vector4 m_vGrip{0, 0, 0, 1};
  Vector4 m_vClubLink{0, 0, 0, 1};
  Vector4 m_vFootL{0, 0, 0, 1};
  Vector4 m_vFootR{0, 0, 0, 1};
  CHeightMap* m_pHeightMap = nullptr;
  CCharaIKSolverBase* m_pSolver = nullptr;
  std::int32_t m_nModelId = 0;
  std::uint8_t m_bTiltLimited = 0;
  HiPBaseMatrixRecord* m_pClubLinkBone = nullptr;
};
