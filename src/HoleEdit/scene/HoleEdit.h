#pragma once
// Scene 7, the hole editor: builds the editor's world (cameras, lights, fog, sky, resources, model
// manager, operation queue, view control, menu pages), runs the pages until the player leaves, then
// starts a test play of the current hole as a round or returns to the main menu. The same scene
// registers the builders through which the course loader plays an edited hole.
#include <cstdint>

#include "HoleEdit/camera/HoleEditCamera.h"
#include "HoleEdit/menu/HoleEditDraw.h"
#include "Lib/Form/Form.h"
#include "Lib/Scene/StateNodes.h"
#include "qmk/Thread/PriorityList.h"

class CCamera;
class CCameraNode;
class CFogNode;
class CGameState;
class CHep;
class CLightNode;
class CMenuText;
class HoleEditModelMgr;
class HoleEditOperation;
class HoleEditResource;
class HoleEditSky;
class ScreenFade;
class HoleEditCardNode;
class HoleEditGridOverlay;

class HoleEdit : public CForm, public HoleEditViewWorld {
 public:
  static constexpr int kLights = 12;

  HoleEdit();
  ~HoleEdit() override;

  static HoleEdit* GetInstance();

  int Init(CForm* previous) override;
  void Update() override;
  void Term(CForm* next) override;

  CLightNode* GetLightSet(int n) const;
  CFogNode* GetFog(int n) const;
  // Remembers and queues the voice while voices are on; -1 replays the remembered one.
  void PlayVoice(std::int32_t id);

  // The sun's direction from the ground up (both angles 45 degrees).
  static Vector4 SunDirection();
  // The round record of a test play of (course, hole) by controller.
  static void SetupTestPlay(CGameState& state, std::int32_t course, std::int32_t hole,
                            std::int32_t controller);
  // The course loader's builders of an edited hole.
  static bool BuildHoleModels(void** terrain, void** water, void** waterAnime, void** collision,
                              std::uint32_t sizes[3], int course, int hole);
  static CHep* BuildHoleHep(int course, int hole);
  // Registers both builders with the course loader (when the scenes are created).
  static void RegisterBuilders();

  // The view's reads.
  bool ModelsShown() const override;
  Vector4 TerrainCentre() const override;
  float GroundHeight(const Vector4& point, bool water, bool* inside) const override;
  const CPad* Pad() const override;

  std::int32_t m_nController = 0;
  std::uint8_t m_bExit = 0;
  std::int32_t m_bTestPlay = 0;
  std::int32_t m_nLeaveCount = 0;
  std::int32_t m_nVoice = -1;
  std::int32_t m_nObjectKind = 0;
  std::int32_t m_nState = 0;  // 0 running, 1 leaving
  bool m_bStartFailed = false;

  CCamera* m_pCamera3d = nullptr;
  CCamera* m_pCamera2d = nullptr;
  HoleEditViewCtrl* m_pView = nullptr;
  HoleEditResource* m_pResource = nullptr;
  HoleEditModelMgr* m_pModels = nullptr;
  HoleEditSky* m_pSky = nullptr;
  HoleEditOperation* m_pQueue = nullptr;
  CCameraNode* m_pLayer[2] = {};
  CLightNode* m_pLight[kLights] = {};
  CFogNode* m_pFog[2] = {};
  CScreenRectNode m_Clear;
  HoleEditCardNode* m_pCard = nullptr;
  ScreenFade* m_pFade = nullptr;
  CMenuText* m_pFont = nullptr;
  HoleEditDrawNode m_Draw;
  // The two rectangle overlays the pages borrow.
  HoleEditGridOverlay* m_pGrid[2] = {};
  CPriorityList m_List;
  Vector4 m_vSun{0, 0, 0, 1};

 private:
  void Leave();
  void Publish();
  // A marker of the resources in the per-frame list (the resources destroy it).
  bool IsCursor(const CPriorityNode* node) const;
};

// Makes the scene for the game system's scene table.
CForm* MakeHoleEdit();
