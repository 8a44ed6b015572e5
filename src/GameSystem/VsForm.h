#pragma once
// Scene 6, the versus introduction: before a match the golfers of the first two player records slide
// in close up one after the other over a stormy background, strike a pose and call out their lines,
// a "VS" emblem zooms in between them and their names appear; a flash opens the scene and a white-out
// leads into the round.
#include <cstdint>

#include "Lib/Form/Form.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Scene/StateNodes.h"
#include "qmk/console/VuMath.h"

class CCamera;
class CCameraNode;
class CFogNode;
class CLightNode;
class CMenuText;
class CPrimitiveNode;
class CVsBack;
struct TexRecord;

class CVsModel : public CModelNodeEx {
 public:
  CVsModel();
};

class CVsForm : public CForm {
 public:
  enum : int {
    kStateFlash = 0,
    kStateFirst = 1,
    kStateEmblem = 2,
    kStateSecond = 3,
    kStateBoth = 4,
    kStateWhiteOut = 5,
    kStateLeave = 6,
  };

  void Update() override;
  void Draw() override;
  int Init(CForm* previous) override;
  void Term(CForm* next) override;

  // Sequencer bank 2 or 3 takes the golfer's menu voice bank.
  static void LoadVoiceBank(int bank, int character);
  static void ReleaseVoiceBank(int bank);
  // Pose variants by the game's random numbers; the second golfer takes the other variant when both
  // are the same golfer in the same variant.
  static void ChoosePoses(int character0, int character1, std::int32_t pose[2]);
  // Match play and survival open with the announcer's voice.
  static bool OpensWithVoice(int mode);
  static void HoldPose(CModelNode& model);
  static void AdvancePose(CModelNode& model);

  // One frame of the sequence (without drawing).
  void Step();
  // The flash's alpha on frame f of the opening flash and of the white-out.
  static int FlashAlpha(int f);
  static int WhiteOutAlpha(int f);
  // A golfer's slide across on frame f (1-40) of its entrance: golfer 0 from the left, 1 from the right.
  static float EntranceSlide(int golfer, int f);
  // The emblem's scale on frame f of its zoom (4 down to 1).
  static float EmblemScale(int f);

  CCameraNode* m_pLayer[2] = {};
  CCamera* m_pCamera[2] = {};
  CLightNode* m_pLight[2] = {};
  CFogNode* m_pFog[2] = {};
  std::int32_t m_nState = 0;
  std::int32_t m_nFrame = 0;
  std::int32_t m_nNames = 0;
  CDepthStateNode m_GolferDepth[2];
  CScreenRectNode m_GolferClear[2];
  COffsetNode m_GolferShift[2];
  COffsetNode m_GolferUnshift[2];
  CVsBack* m_pBack = nullptr;
  CVsModel* m_pModel[2] = {};
  Vector4 m_vSlide[2] = {};
  CMenuText* m_pFont = nullptr;
  CPrimitiveNode* m_pFlash = nullptr;
  CPrimitiveNode* m_pEmblem = nullptr;
  TexRecord* m_pEmblemTex = nullptr;
  std::int32_t m_nPose[2] = {};
  std::int32_t m_nCharacter[2] = {};
  std::int32_t m_nEntrance[2] = {};

 private:
  void LoadGolfer(int i);
  void PlaceGolfer(int i);
  void SetEmblemScale(float s);
  void SetFlashAlpha(int alpha);
  void Attach(CPrimitiveNode* node);
};

// The versus form while it is current.
extern CVsForm* g_pVsForm;
