#pragma once
// The club house: scene 2. A small 3D scene (the club house, its sky and an animated camera) under
// four layers for the screens, the resident panels, the archive loader, and the screen switch by
// menu id; ids without a screen leave for another scene after a fade to black.
#include <cstdint>

#include "Lib/File/PackDir.h"
#include "Lib/Form/Form.h"
#include "Lib/Scene/Camera.h"
#include "Menu/Main/MenuSprite.h"

class CMenuScreen;
class CMenuGuide;
class CCharState;
class CMenuFrame;
class MenuWarning;
class CStarScoreCard;
class CSceneNode;
class CCameraNode;
class CDepthStateNode;
class CScreenRectNode;
class CModelNode;
class CLightNode;
class CFogNode;
class CLensFlareNode;
class CPrimitiveNode;
struct TexRecord;
class CGameState;

// The common menu pack, viewed for the scene's lifetime.
extern CPackDir MenuCommonPack;

class CMainMenu : public CForm {
 public:
  static constexpr int kFadeFrames = 70;

  CMainMenu();
  ~CMainMenu() override;
  int Init(CForm* previous) override;
  void Update() override;
  // The screen switch, after the vertical wait.
  void Draw() override;
  void Term(CForm* next) override;

  static CMainMenu* GetInstance();
  CSceneNode* GetLayer(int i) const { return (i >= 0 && i < 4) ? m_apLayer[i] : nullptr; }
  CCamera* GetCamera(int i) { return (i >= 0 && i < 2) ? &m_aCamera[i] : nullptr; }
  CLightNode* GetLight(int i) const { return (i >= 0 && i < 2) ? m_apLight[i] : nullptr; }
  void SetModelsVisible(int flag);
  void LeaveTo(std::int32_t scene);
  // The factory: fills the id's empty slot with its screen (run with the id's archive current).
  static void CreateScreen(std::int32_t id);
  void LoadScreenSync(std::int32_t id);
  void ReleaseScreens(const std::int32_t* ids, int count);
  static void DeleteAllScreens();
  void PlayStream(std::int32_t n);
  void StopStream();

  CMenuScreen* CurrentScreen() const { return m_pCurrent; }
  CMenuFrame* Frame() const { return m_pFrame; }
  MenuWarning* Warning() const { return m_pWarning; }
  std::int32_t AppliedId() const { return m_nApplied; }
  std::int32_t NextScene() const { return m_nNextScene; }
  std::int32_t FadeCounter() const { return m_nFade; }
  const std::int32_t* RecentIds() const { return m_pRecent; }
  CLensFlareNode* LensFlare() const { return m_pLensFlare; }

 private:
  void BuildLayers();
  void LoadClubHouse();
  void ChooseFirstScreen();
  void CreateNoise();
  void Leave();
  void UpdateRing();

  std::uint8_t* m_pCommonImage = nullptr;
  std::int32_t m_nNextScene = -1;
  std::int32_t m_nApplied = 0;
  CMenuScreen* m_pCurrent = nullptr;
  CMenuGuide* m_pGuide = nullptr;
  CCharState* m_pCharState = nullptr;
  CMenuFrame* m_pFrame = nullptr;
  MenuWarning* m_pWarning = nullptr;
  CStarScoreCard* m_pStarCard = nullptr;
  CCamera m_aCamera[2];
  CSceneNode* m_apLayer[4] = {};
  CCameraNode* m_apCameraNode[2] = {};
  CDepthStateNode* m_apDepth[4] = {};
  CScreenRectNode* m_pScreenRect = nullptr;
  CModelNode* m_apModel[2] = {};
  CLightNode* m_apLight[2] = {};
  CFogNode* m_apFog[2] = {};
  CLensFlareNode* m_pLensFlare = nullptr;
  TexRecord* m_pNoiseTexture = nullptr;
  CPrimitiveNode* m_pNoise = nullptr;
  CMenuSprite* m_pFadeSprite = nullptr;
  std::int32_t m_nFade = 0;
  std::int32_t* m_pRecent = nullptr;
  std::int32_t m_nRing = 0;
  std::int32_t m_nLastStream = -1;
  bool m_bModelsAttached = false;
};

// The scene a round (menu id 27) starts with: 3, or the story episode (4) first in a tournament,
// whose episode and field it then sets up.
std::int32_t MenuRoundScene(CGameState& state);
// The ring of the three recent menu ids: a new id replaces the oldest; the replaced id, or -1 when
// the id was in the ring already.
std::int32_t MenuRing_Push(std::int32_t* recent, std::int32_t* index, std::int32_t id);

// The survival round's set-up before the versus introduction; day is the month's day read as BCD
// (the generator is stirred that many times).
void MenuSetupSurvival(int bcdDay);
// The day of the month of the real-time clock as the BCD byte the clock gives (25 -> 0x25).
int MenuClockDayBcd();

// Makes scene 2 for the game system.
CForm* MakeMainMenu();
