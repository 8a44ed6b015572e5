// The round's scene: the nodes and objects it makes when the round starts, and their release at the
// end of the round, at the end of a hole and when the round's objects leave the picture.
#include "Game/Ball/Ball.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Camera/GameCameraMgr.h"
#include "Game/Club/Club.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/RoundCourse.h"
#include "Game/GameMain/CupMarker.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/LoadingScreen.h"
#include "Game/GameMain/RoundSeams.h"
#include "Game/Sound/RoundSoundServices.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/GameMain/GameMainEffects.h"
#include "Game/GameMain/GameMainInpaneRound.h"
#include "Game/GameMain/GameMainPlayMenu.h"
#include "Game/PlayMenu/PlayMenuMgr.h"
#include "Game/Result/ResultMgr.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "Game/Overlay/DrawNodeVec.h"
#include "Game/Overlay/ScreenFade.h"
#include "Game/Overlay/TerrainGrid.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Pin/Pin.h"
#include "Game/Tee/Tee.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Form/TaskList.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/PlugNode.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Scene/StateNodes.h"
#include "Lib/Sprite/LensFlareNode.h"

namespace {

// Takes the pointer by reference, so the member itself becomes null. Deleting null does nothing,
// which lets the release methods below run on objects that were never made or are already gone.
template <class T>
void DeleteAndClear(T*& object) {
  delete object;
  object = nullptr;
}

// A model of the common pack, read with that pack as the file device's current memory pack.
void LoadFromPack(CModelNode& model, CPackDir* pack, const char* name) {
  CPackDir* previous = g_FileDevice.m_pCurPack;
  g_FileDevice.m_pCurPack = pack;
  model.LoadByName(name);
  // Put back at once, or later loads by name would go on reading from this pack.
  g_FileDevice.m_pCurPack = previous;
}

}  // namespace

// Builds the round's scene. The camera nodes come first because later objects hang from them: the
// alpha test nodes from node 0, the HUD camera, blend state and screen rectangle from node 1.
void CGameMain::CreateScene() {
  // SetAllocID returns the tag in use before, which the last line restores. In between, the tag
  // changes with each group of objects, so their memory is booked under the right owner.
  const std::int32_t tag = SetAllocID(ID_GAME_MAIN);
  for (CCameraNode*& node : m_pCameraNodes) {
    node = GAME_NEW CCameraNode;
    node->SetPriority(-1);
    CScene::GetInstance()->Add(node);
  }
  // The course and the game cameras find the round's nodes and main pack from here on; the first
  // camera selected below takes the world pass from it.
  SetCourseRound(this);
  SetCameraRound(this);
  CreateCameraMgr();
  for (int i = 0; i < 2; ++i) {
    m_pAlphaTestNodes[i] = GAME_NEW CAlphaTestNode;
    m_pAlphaTestNodes[i]->Set(1, 5, 80, 3);
    // The two nodes share their settings and differ only in priority, 161 and 159.
    m_pAlphaTestNodes[i]->SetPriority(i == 0 ? 161 : 159);
    m_pCameraNodes[0]->AddChild(m_pAlphaTestNodes[i]);
  }
  m_pHudCamera = GAME_NEW CCamera;
  m_pHudCamera->m_vEye = Vector4{0.0f, 0.0f, 5.0f, 1.0f};
  m_pHudCamera->m_Projection.m_fNear = 0.1f;
  m_pHudCamera->m_Projection.m_fFar = 60000.0f;
  m_pHudCamera->Update();
  m_pHudCamera->SetCameraNode(m_pCameraNodes[1]);
  m_pBlendNode = GAME_NEW CBlendStateNode;
  m_pBlendNode->m_nBlend = 0;
  m_pBlendNode->SetPriority(-1);
  m_pCameraNodes[1]->AddChild(m_pBlendNode);
  m_pScreenRect = GAME_NEW CScreenRectNode;
  m_pScreenRect->SetZ(0);
  m_pScreenRect->SetPriority(-1);
  m_pCameraNodes[1]->AddChild(m_pScreenRect);

  // The lights, fog, shadow node and lens flare are only made here; unlike the nodes above, they
  // are not attached to a camera node yet.
  for (CLightNode*& node : m_pLightNodes) node = GAME_NEW CLightNode;
  for (CFogNode*& node : m_pFogNodes) node = GAME_NEW CFogNode;
  m_pShadowNode = GAME_NEW CPlugNode;
  m_pLensFlare = GAME_NEW CLensFlareNode(1);
  m_pLensFlare->SetTexture(kLensFlareTexture);

  m_pTee = GAME_NEW CTee;
  LoadFromPack(m_pTee->m_Model, m_pPackDir[PACK_COMMON], "tee.gom");
  m_pTee->m_Model.SetMode(3);
  m_pCupMarker = GAME_NEW CCupMarker;
  LoadFromPack(m_pCupMarker->m_Model, m_pPackDir[PACK_COMMON], "cap.gom");
  m_pCupMarker->m_Model.SetMode(3);
  m_pCupMarker->m_Model.SetPriority(181);
  m_pFade = GAME_NEW ScreenFade;

  // The effect manager: its slots are filled by the load list (ids 32-36).
  SetAllocID(ID_GAME_EFFECT);
  m_pEffectMgr = GAME_NEW CEffectMgr;
  GameMain_RegisterEffects(this);
  SetAllocID(ID_GAME_INPANE);
  m_pDrawNodeVec = GAME_NEW DrawNodeVec;
  m_pGridA = GAME_NEW TerrainGridA;
  // The task list links the object but does not own it: ReleasePlayObjects has to unlink it before
  // deleting it.
  g_TaskList.Insert(m_pGridA, 8);
  m_pGridB = GAME_NEW TerrainGridB;
  g_TaskList.Insert(m_pGridB, 8);
  m_pInpaneMgr = GAME_NEW CInpaneMgr;
  // Its own priority (0): it is stepped before the panes (4).
  g_TaskList.Insert(m_pInpaneMgr, -1);
  m_pShotInputMgr = GAME_NEW CShotInputMgr;
  m_pPlayMenuMgr = GAME_NEW CPlayMenuMgr;
  GameMain_RegisterPlayMenu(this);
  GameMain_RegisterInpane(this);

  SetAllocID(ID_GAME_MAIN);
  m_pCharaModelBuf = static_cast<std::uint8_t*>(MemAlloc(kCharaModelBufSize, __FILE__, __LINE__, 64));
  {
    // From the top of the heap, out of the way of the hole's data.
    const std::int32_t mode = SetHeapAllocMode(1);
    m_pLoadingScreen = GAME_NEW CLoadingScreen;
    m_pLoadingScreen->Load();
    // Start runs only when the text changes to 1, and the text is set first so that Start works
    // with the new value.
    if (m_pLoadingScreen->m_nText != 1) {
      m_pLoadingScreen->m_nText = 1;
      m_pLoadingScreen->Start();
    }
    m_pLoadingScreen->SetPriority(25000);
    // The previous heap mode must return here, or the allocations that follow would also come from
    // the top of the heap.
    SetHeapAllocMode(mode);
  }
  SetAllocID(ID_GAME_SOUND);
  if (IRoundSound* sound = GetRoundSound()) sound->Setup();
  SetAllocID(tag);
}

// Links the manager into the task list and selects the address camera at once, so SetCameraRound
// must have been called before.
void CGameMain::CreateCameraMgr() {
  m_pCameraMgr = GAME_NEW GameCameraMgr;
  g_TaskList.Insert(m_pCameraMgr, 1);
  m_pCameraMgr->SetCamera(CAMERA_ADDRESS);
}

CCamera* CGameMain::GetGameCamera(int id) { return m_pCameraMgr ? m_pCameraMgr->GetCamera(id) : nullptr; }

// Copies the active camera's matrix. Without a manager or an active camera it returns false and
// leaves the caller's matrix as it was, so the result has to be checked.
bool CGameMain::GetCameraToWorld(Matrix4* matrix) {
  const CCamera* camera = m_pCameraMgr ? m_pCameraMgr->m_pCamera : nullptr;
  if (!camera) return false;
  *matrix = camera->m_mCameraToWorld;
  return true;
}

// Without an active golfer the answer is 0, the same as an impact on frame 0.
float CGameMain::GetImpactFrame() { return m_pChara ? m_pChara->GetImpactFrame(-1) : 0.0f; }

void CGameMain::BallState(CBall& ball) {
  if (IRoundSound* sound = GetRoundSound()) sound->BallState(ball);
}

void CGameMain::TrackApproach(float distance) { GameSe_TrackApproach(distance); }

// Frees one player's golfer. m_pChara is a second pointer to one of these golfers, so it is
// cleared first when it matches; otherwise it would point at freed memory.
void CGameMain::DeleteChara(int player) {
  CCharacter*& chara = m_pCharas[player];
  if (!chara) return;
  if (m_pChara == chara) m_pChara = nullptr;
  // A golfer's plug-ins were cached in its player's context.
  HiPlugCache_Select(player);
  // The cache mode is 1 only around the delete and goes back to 0 right after it, so other plug-in
  // releases are not affected.
  SetHiPlugCacheMode(1);
  DeleteAndClear(chara);
  SetHiPlugCacheMode(0);
}

// Frees one player's clubs. The shadow node may still hold one of their models, so that link is
// removed while the model exists. The active pointer m_pClub is cleared for the same reason as in
// DeleteChara.
void CGameMain::DeleteClub(int player) {
  CClub*& club = m_pClubs[player];
  if (!club) return;
  if (m_pShadowClubModel && m_pShadowNode) {
    for (CModelNode* model : club->m_apModel)
      if (model == m_pShadowClubModel) {
        m_pShadowNode->m_Model.RemoveShadowObject(&model->m_Model);
        m_pShadowClubModel = nullptr;
      }
  }
  if (m_pClub == club) m_pClub = nullptr;
  club->DetachAll();
  DeleteAndClear(club);
}

// Empties the shadow node but keeps the object, so it may be called without deleting the node. The
// club pointer is cleared along with the list that used it.
void CGameMain::ReleaseShadowNode() {
  if (!m_pShadowNode) return;
  m_pShadowNode->Detach();
  m_pShadowNode->m_Model.ClearShadowObjects();
  m_pShadowNode->m_Model.ClearCasters();
  m_pShadowNode->m_Model.ClearSecondList();
  m_pShadowNode->m_Model.ReleaseShadow();
  m_pShadowNode->m_Model.ReleaseTextures();
  m_pShadowClubModel = nullptr;
}

// Tears down what the round plays with. The shadow node goes first because its lists point into
// models owned by the golfers, clubs and course. The checks for null let it run on a partly built
// scene.
void CGameMain::ReleasePlayObjects() {
  ReleaseShadowNode();
  DeleteAndClear(m_pShadowNode);
  m_SwdData.Free();
  for (int p = 0; p < kPlayers; ++p) DeleteChara(p);
  m_pChara = nullptr;
  for (CBall*& ball : m_pBalls) DeleteAndClear(ball);
  m_pBall = nullptr;
  for (int p = 0; p < kPlayers; ++p) DeleteClub(p);
  m_pClub = nullptr;
  if (m_pCourse) {
    // Withdrawn before the release, so that nothing can fetch a course that is being taken apart.
    SetRoundCourse(nullptr);
    m_pCourse->Release();
    DeleteAndClear(m_pCourse);
  }
  DeleteAndClear(m_pTee);
  DeleteAndClear(m_pPin);
  DeleteAndClear(m_pCupMarker);
  // A linked object must leave the task list before it is deleted, or the list would still reach
  // freed memory. The grids and the pane and menu managers follow the same order.
  if (m_pCameraMgr) CPriorityList::Unlink(m_pCameraMgr);
  DeleteAndClear(m_pCameraMgr);
  DeleteAndClear(m_pHudCamera);
  DeleteAndClear(m_pBlendNode);
  DeleteAndClear(m_pScreenRect);
  // The effects are deleted while their manager still exists.
  if (m_pEffectMgr) m_pEffectMgr->DeleteAll();
  DeleteAndClear(m_pEffectMgr);
  DeleteAndClear(m_pDrawNodeVec);
  DeleteAndClear(m_pFade);
  if (m_pGridA) CPriorityList::Unlink(m_pGridA);
  DeleteAndClear(m_pGridA);
  if (m_pGridB) CPriorityList::Unlink(m_pGridB);
  DeleteAndClear(m_pGridB);
  for (CFogNode*& node : m_pFogNodes) DeleteAndClear(node);
  if (m_pInpaneMgr) CPriorityList::Unlink(m_pInpaneMgr);
  DeleteAndClear(m_pInpaneMgr);
  DeleteAndClear(m_pShotInputMgr);
  DeleteAndClear(m_pResultMgr);
  if (m_pPlayMenuMgr) CPriorityList::Unlink(m_pPlayMenuMgr);
  DeleteAndClear(m_pPlayMenuMgr);
  // The play menu and pane code was given this object in CreateScene; null takes that pointer
  // back.
  GameMain_RegisterPlayMenu(nullptr);
  GameMain_RegisterInpane(nullptr);
  FreePrefetch();
  if (IRoundSound* sound = GetRoundSound()) {
    // Bank 1 is deliberately passed over and stays loaded.
    for (int bank = 0; bank <= 13; ++bank)
      if (bank != 1) sound->ReleaseBank(bank);
    sound->StopMusic();
  }
}

// Frees only what belongs to one hole. The course and pin go, while the balls, tee, cup marker,
// cameras and managers stay for the next hole.
void CGameMain::ReleaseHoleObjects() {
  if (g_pGameState->m_Round.m_ucPlayerCount > 1) {
    // Only one golfer is resident at a time; with one player it stays for the next hole.
    for (int p = 0; p < kPlayers; ++p) DeleteChara(p);
    m_pChara = nullptr;
    if (m_pEffectMgr) m_pEffectMgr->ClearBallEffects();
    for (int p = 0; p < kPlayers; ++p) DeleteClub(p);
    m_pClub = nullptr;
    if (m_pEffectMgr) m_pEffectMgr->ClearClubEffect();
  }
  // The shadow's caster lists link the course's models: unlink them before the course goes.
  if (m_pShadowNode) {
    // Does less than ReleaseShadowNode: the node stays attached and keeps its textures.
    m_pShadowNode->m_Model.ClearShadowObjects();
    m_pShadowNode->m_Model.ClearCasters();
    m_pShadowNode->m_Model.ClearSecondList();
    m_pShadowNode->m_Model.ReleaseShadow();
    m_pShadowClubModel = nullptr;
  }
  if (m_pCourse) {
    SetRoundCourse(nullptr);
    m_pCourse->Release();
    DeleteAndClear(m_pCourse);
  }
  DeleteAndClear(m_pPin);
  m_SwdData.Free();
  if (IRoundSound* sound = GetRoundSound()) {
    // These four banks are released, while bank 3 is only stopped and remains loaded.
    for (int bank : {4, 5, 10, 11}) sound->ReleaseBank(bank);
    sound->StopBank(3);
  }
  FreePrefetch();
  if (IRoundSound* sound = GetRoundSound()) sound->StopMusic();
}

// Takes the hole's objects out of the picture without deleting the golfers, balls or clubs, so
// their pointers stay valid.
void CGameMain::ResetHoleObjects(bool all) {
  if (m_pShadowNode) {
    m_pShadowNode->m_Model.ClearShadowObjects();
    m_pShadowClubModel = nullptr;
    m_pShadowNode->Detach();
  }
  // With all set and one player, the golfer, ball and club are left alone. With all set and two
  // players, golfers are hidden and ball and club animations released. Without all, the balls keep
  // their animations whatever the player count.
  if (!(all && g_pGameState->m_Round.m_ucPlayerCount <= 1)) {
    for (CCharacter* chara : m_pCharas) {
      if (!chara) continue;
      chara->SetShown(0);
    }
    if (all)
      for (CBall* ball : m_pBalls)
        if (ball) ball->ReleaseAnims();
    for (CClub* club : m_pClubs)
      if (club) club->ReleaseAnims();
  }
  if (m_pEffectMgr) {
    m_pEffectMgr->StopBallEffects();
    m_pEffectMgr->StopClubEffect();
  }
  // Only the models go; the course object itself remains until ReleaseHoleObjects or
  // ReleasePlayObjects.
  if (m_pCourse) m_pCourse->ReleaseModels();
  if (m_pPin) {
    m_pPin->SetVisible(0);
    m_pPin->m_Flag.Detach();
  }
  if (m_pTee) m_pTee->m_Model.Detach();
  if (m_pCupMarker) m_pCupMarker->m_Model.Detach();
  if (m_pLensFlare) m_pLensFlare->Detach();
}

// The widest way to clear the picture while keeping the objects: it adds the alpha test nodes and
// the course effects to what ResetHoleObjects takes out.
void CGameMain::DetachRoundObjects() {
  for (CAlphaTestNode* node : m_pAlphaTestNodes)
    if (node) node->Detach();
  ResetHoleObjects(true);
  if (m_pEffectMgr) m_pEffectMgr->StopCourseEffects();
}
