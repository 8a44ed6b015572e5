#pragma once
// The golfer's inverse-kinematics solvers. Both work on fixed arrays of 128 bones (no allocation per
// frame): the bones' current matrices in model space, the upper- and lower-body corrections the solve
// writes, the base locals captured from the model and their inverses, and one joint angle each.
// CCharaIKSolver serves the human golfers, CCharaIKChainSolver model 12's machine.
#include <cstdint>

#include "CharaIK/CharaIKTables.h"
#include "qmk/console/VuMath.h"

class CCharaIK;
class CHeightMap;
struct HiPBaseMatrixRecord;

constexpr int kCharaIKBones = 128;

class CCharaIKSolverBase {
 public:
  CCharaIKSolverBase(CCharaIK* ik, int modelId);
  virtual ~CCharaIKSolverBase() = default;
  CCharaIKSolverBase(const CCharaIKSolverBase&) = delete;
  CCharaIKSolverBase& operator=(const CCharaIKSolverBase&) = delete;

  virtual void Solve() = 0;

  // Finds every bone of the model's list, builds the pairs and chains, captures the rest locals and
  // composes the skeleton. A pair naming a missing bone is reported; the binding then stops there.
  bool Bind();
  bool IsBound() const { return m_bBound != 0; }
  // The base locals again from the model's current bone matrices.
  void RecaptureRest();
  void ResetHeadTurn();
  void SetHeightMap(const CHeightMap* map) { m_pHeightMap = map; }
  void SetOffsets(float sole, float toe);

  CCharaIK* m_pIK;
  Matrix4 m_aWorld[kCharaIKBones];
  Matrix4 m_aUpper[kCharaIKBones];
  Matrix4 m_aLower[kCharaIKBones];
  Matrix4 m_aBase[kCharaIKBones];
  Matrix4 m_aBaseInv[kCharaIKBones];
  float m_afAngle[kCharaIKBones];
  HiPBaseMatrixRecord* m_apBone[kCharaIKBones];
  Vector4 m_vTorsoTarget{0, 0, 0, 1};
  Vector4 m_vGripTarget{0, 0, 0, 1};
  std::int32_t m_nRootBone = charaik::kRootBone;
  std::int32_t m_nIterations = 6;
  std::uint8_t m_bFailed = 0;
  Vector4 m_vSoleOffset{0, 0, 0, 1};
  Vector4 m_vToeOffset{0, 0, 0, 1};
  std::int32_t m_nModelId;
  std::uint8_t m_bHold = 0;
  std::int32_t m_nMode = 7;

 protected:
  // The model's world matrix for this solve and its inverse.
  void BeginSolve();
  void Compose(int bone);
  void ComposeAll();
  // Positions `top` down to `bottom` of a chain, each from the bone after it (`top` from its parent).
  void ComposeChain(const std::int16_t* chain, int bottom, int top);
  void ComposeWholeChain(const std::int16_t* chain);
  void ComposeChainList();
  void ClearCorrections();
  // Mode 8: the base locals become the animated ones.
  void FollowMotion();
  // Brings the grip target to the torso target's height (turning `pivot`), then shifts the body in z.
  void BodyTurn(int pivot, float threshold, float firstGain, bool negate);
  // The ground height under a model-space point, back in model space (y FLT_MAX without ground).
  Vector4 GroundBelow(const Vector4& modelPoint) const;
  // Cyclic-coordinate descent: the bone at chain[effector] toward target, turning the k bones after it
  // about their y axes (x axes with `aboutX`).
  void Descend(const std::int16_t* chain, int effector, int k, const Vector4& target, float threshold,
               float firstGain, bool aboutX, bool negate);
  void CheckLimits(const charaik::JointLimit* limits, int count);
  void WriteBack();

  int ChainLength(const std::int16_t* chain) const;

  const CHeightMap* m_pHeightMap = nullptr;
  Matrix4 m_mModel;
  Matrix4 m_mModelInv;
  Matrix4 m_mRootRest;
  std::int16_t m_anParent[kCharaIKBones];
  charaik::BonePair m_aPairs[kCharaIKBones];
  std::int32_t m_nPairs = 0;
  static constexpr int kMaxChains = 64;
  charaik::Chain m_aChains[kMaxChains];
  std::int32_t m_nChains = 0;
  std::uint8_t m_bBound = 0;

 private:
  void BuildPairs();
  void BuildChains();
  void CaptureBase(int child);
};

class CCharaIKSolver : public CCharaIKSolverBase {
 public:
  using CCharaIKSolverBase::CCharaIKSolverBase;
  void Solve() override;

 private:
  void HoldStep();
  void ShoulderStep();
  void LegStep(int side);
  void FootStep(int side);
  void ClothStep();
};

class CCharaIKChainSolver : public CCharaIKSolverBase {
 public:
  using CCharaIKSolverBase::CCharaIKSolverBase;
  void Solve() override;

 private:
  void LegStep(int side);
  void FootStep(int side);
};
