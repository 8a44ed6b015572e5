// The main-menu scene: its nodes, the club house, the first screen, the per-frame steps and the
// screen switch.
#include "MainMenu/Main/MainMenu.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/MovieForm.h"
#include "GameSystem/VoiceQueue.h"
#include "HoleEdit/EditCourseSet.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Form/TaskList.h"
#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiG.h"
#include "Lib/Memory/AllocID.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Scene/StateNodes.h"
#include "Lib/Sprite/LensFlareNode.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/Main/MenuFactory.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Main/MenuScreen.h"
#include "MainMenu/Main/MenuSound.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "MainMenu/OtherTask/CharStatus.h"
#include "MainMenu/OtherTask/MenuFrame.h"
#include "MainMenu/OtherTask/MenuGuide.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MainMenu/OtherTask/MenuWarning.h"
#include "MainMenu/OtherTask/StarScoreCard.h"
#include "MemoryCardEx/MemoryCardEx.h"
#include "Lib/Thread/JobThread.h"
#include "qmk/qmkBase/DebugPrint.h"

// Runs the main-menu scene from Init to Term. A switch is requested by writing MenuCurrentId; Draw
// compares it with m_nApplied and either makes a screen from MenuScreenSlots current or, through
// LeaveTo, names the next scene and starts the fade. Update runs the task list and the club house
// until then, and during the fade only darkens the picture, while Draw calls Leave each frame
// until the scene can change. A ring of the last three new ids decides which screens are freed,
// and the loader thread fills slots through CreateScreen.
CPackDir MenuCommonPack;

namespace {

CMainMenu* g_pInstance = nullptr;

constexpr int kLayerPriority[4] = {100, 200, 300, 400};
constexpr int kDepthMethod[4] = {2, 1, 2, 1};
constexpr int kModelPriority[2] = {70, 50};
const char* const kModelName[2] = {"hause.gom", "sky.gom"};
constexpr char kClubHousePack[] = "model/club_house.lza";
constexpr char kCommonPack[] = "common.lza";
constexpr char kNoise[] = "menu/00_051_noize.tm2";

// Takes the pointer by reference so that it is null afterwards. Deleting null does nothing, so
// Term can use it on members that were never created.
template <class T>
void DeleteAndClear(T*& p) {
  delete p;
  p = nullptr;
}

CGameState* State() { return g_pGameState; }

// Without a game state the music counts as off.
bool MusicOn() { return State() && State()->m_SaveData.m_Options.m_ucMusic != 0; }

}  // namespace

CMainMenu::CMainMenu() { g_pInstance = this; }

CMainMenu::~CMainMenu() {
  // Only the registered instance clears the pointer, so destroying an older form cannot unregister
  // a newer one.
  if (g_pInstance == this) g_pInstance = nullptr;
}

CMainMenu* CMainMenu::GetInstance() { return g_pInstance; }

CForm* MakeMainMenu() { return GAME_NEW CMainMenu; }

// Also serves as the loader's screen maker. A filled slot is left alone, so asking twice for the
// same id neither replaces nor leaks the screen.
void CMainMenu::CreateScreen(std::int32_t id) {
  if (id < 0 || id >= MENU_ID_COUNT || MenuScreenSlots[id]) return;
  MenuScreenSlots[id] = MenuNewScreen(id);
}

// Builds the fixed node tree: four layers with a depth state each, and two cameras that each carry
// their own light and fog. It must run before LoadClubHouse and CreateNoise, which add their nodes
// to these layers.
void CMainMenu::BuildLayers() {
  for (int i = 0; i < 4; ++i) {
    m_apLayer[i] = GAME_NEW CSceneNode;
    m_apLayer[i]->SetPriority(kLayerPriority[i]);
    CScene::GetInstance()->Add(m_apLayer[i]);
    m_apDepth[i] = GAME_NEW CDepthStateNode;
    m_apDepth[i]->SetZTest(kDepthMethod[i]);
    m_apDepth[i]->SetPriority(-1000);
    m_apLayer[i]->AddChild(m_apDepth[i]);
  }
  for (int i = 0; i < 2; ++i) {
    m_apCameraNode[i] = GAME_NEW CCameraNode;
    m_apCameraNode[i]->SetPriority(-800);
    // Camera 0 goes to layer 0, where the club house models hang, and camera 1 to layer 2. Layers
    // 1 and 3 get no camera node.
    m_apLayer[i == 0 ? 0 : 2]->AddChild(m_apCameraNode[i]);
    m_apLight[i] = GAME_NEW CLightNode;
    m_apLight[i]->SetPriority(-1);
    m_apCameraNode[i]->AddChild(m_apLight[i]);
    m_apFog[i] = GAME_NEW CFogNode;
    m_apFog[i]->SetPriority(-1);
    m_apCameraNode[i]->AddChild(m_apFog[i]);
  }
  m_pScreenRect = GAME_NEW CScreenRectNode;
  m_pScreenRect->SetPriority(-900);
  m_apLayer[2]->AddChild(m_pScreenRect);

  CLightNode& light = *m_apLight[0];
  light.m_Light[0].colour = Vector4{0.6f, 0.6f, 0.6f, 1.0f};
  light.m_vAmbient = Vector4{0.2f, 0.2f, 0.2f, 1.0f};
  // The direction must have unit length: the root of 0.36 + 0.25 + 0.04 is about 0.806, which
  // gives roughly (0.74, 0.62, 0.25).
  const float len = std::sqrt(0.6f * 0.6f + 0.5f * 0.5f + 0.2f * 0.2f);
  light.m_Light[0].direction = Vector4{0.6f / len, 0.5f / len, 0.2f / len, 1.0f};

  m_aCamera[0].m_Projection.m_fNear = 5.0f;
  m_aCamera[0].m_Projection.m_fFar = 40000.0f;
  m_aCamera[0].m_Projection.m_fCenterX = 320.0f;
  m_aCamera[0].m_Projection.m_fCenterY = 240.0f;
  m_aCamera[1].m_Projection.m_fNear = 0.3f;
  m_aCamera[1].m_Projection.m_fFar = 600.0f;
  for (int i = 0; i < 2; ++i) {
    m_aCamera[i].Update();
    m_aCamera[i].SetCameraNode(m_apCameraNode[i]);
  }
}

// Loads the two models and the camera motion from an archive that is needed only during the call.
// If the archive fails, the model pointers stay unset and m_bModelsAttached is not raised, which
// is why loops over the models test each pointer.
void CMainMenu::LoadClubHouse() {
  char path[64];
  std::snprintf(path, sizeof path, "%s%s", MenuGetDataPath(), kClubHousePack);
  std::uint8_t* image = nullptr;
  const std::uint32_t size = MenuLoadArchive(path, &image);
  CPackDir pack;
  if (image && pack.Attach(image, size)) {
    // The loads by name below run with this pack as the current one. It is a local object, so the
    // pointer has to be cleared before the function returns.
    g_FileDevice.m_pCurPack = &pack;
    for (int i = 0; i < 2; ++i) {
      m_apModel[i] = GAME_NEW CModelNode;
      // A model that fails to load is only logged; its node still joins the layer.
      if (!m_apModel[i]->LoadByName(kModelName[i])) AppLog("menu: \"%s\" has no %s\n", path, kModelName[i]);
      if (i == 0) m_apModel[i]->SetMode(7);
      m_apModel[i]->SetPriority(kModelPriority[i]);
      m_apLayer[0]->AddChild(m_apModel[i]);
    }
    if (m_aCamera[0].LoadPlug("hause.cam")) m_aCamera[0].SetPlugValue(0);
    m_bModelsAttached = true;
  }
  g_FileDevice.m_pCurPack = nullptr;
  if (image) MemFree(image);
}

void CMainMenu::CreateNoise() {
  m_pNoiseTexture = Texture_Load(kNoise, "Mask");
  m_pNoise = GAME_NEW CPrimitiveNode;
  m_pNoise->Setup(1, 6);
  // Two opposite corners span 640 by 448 units around the origin. The texture coordinates span 80
  // by 56, so both axes have 8 units of position to one of texture and the pattern is not
  // stretched.
  const float xyz[2][3] = {{-320.0f, -224.0f, 0.0f}, {320.0f, 224.0f, 0.0f}};
  const float st[2][2] = {{0.0f, 0.0f}, {80.0f, 56.0f}};
  for (std::uint32_t i = 0; i < 2; ++i) {
    m_pNoise->SetXYZ(i, xyz[i]);
    m_pNoise->SetUV(i, st[i]);
  }
  m_pNoise->SetColorAll(0x80808040u);
  // If the texture is missing, the node is still added, without one.
  if (m_pNoiseTexture) m_pNoise->SetTexture(m_pNoiseTexture);
  m_pNoise->SetPriority(128);
  m_apLayer[1]->AddChild(m_pNoise);
}

// The order matters: layers before models, the shared state and the loader before the first
// screen, and the club house before ChooseFirstScreen, which may hide its models.
int CMainMenu::Init(CForm*) {
  AppLog("scene 2: the club house\n");
  // A course set still held by the game state is freed before the menu allocates anything.
  if (State() && State()->m_pEditCourseSet) {
    delete State()->m_pEditCourseSet;
    State()->m_pEditCourseSet = nullptr;
  }
  // Set before the allocations below so that they are made under the menu's id; Term sets it back
  // to -1 at its end.
  SetAllocID(ID_MAIN_MENU_FORM);
  Texture_CreateTable(1000);
  MenuLoadMessageSe();
  m_nLastStream = -1;
  m_pCurrent = nullptr;
  m_pRecent = GAME_NEW std::int32_t[3]{0, 0, 0};
  m_nRing = 0;
  m_nApplied = 0;
  // Equal to m_nApplied for now, so Draw has nothing to switch until ChooseFirstScreen writes the
  // first id.
  MenuCurrentId = 0;
  g_FileDevice.m_pCurPack = nullptr;
  g_GsMemoryMgr.SetSimpleAddressCalc(true);
  m_nNextScene = -1;

  BuildLayers();
  LoadClubHouse();

  for (std::uint8_t& b : MenuPadEnable) b = 1;
  g_pMenuSharedState = GAME_NEW MenuSharedState;
  g_pMenuGuideState = GAME_NEW CMenuGuideState;
  MenuLoader = GAME_NEW CMenuCoreThread;
  CMenuCoreThread::SetScreenMaker(&CMainMenu::CreateScreen);
  g_JobThread.SetJob(MenuLoader);
  McSetReturnIdReader(
      [] { return g_pMenuSharedState ? g_pMenuSharedState->m_nMcReturnId : std::int32_t{0}; });

  char path[64];
  std::snprintf(path, sizeof path, "%s%s", MenuGetDataPath(), kCommonPack);
  // Unlike the club house archive, this image stays in memory for the whole scene, with
  // MenuCommonPack attached to it. Term frees it.
  const std::uint32_t size = MenuLoadArchive(path, &m_pCommonImage);
  if (m_pCommonImage && !MenuCommonPack.Attach(m_pCommonImage, size))
    AppLog("menu: \"%s\" is no pack\n", path);

  // The residents built so far, created in their order and run each frame as warning box, status panel,
  // guide bar, frame bars.
  m_pFrame = GAME_NEW CMenuFrame;
  m_pGuide = GAME_NEW CMenuGuide;
  m_pCharState = GAME_NEW CCharState;
  m_pWarning = GAME_NEW MenuWarning;
  g_TaskList.Insert(m_pWarning, -1);
  m_pStarCard = GAME_NEW CStarScoreCard;
  g_TaskList.Insert(m_pStarCard, -1);
  g_TaskList.Insert(m_pCharState, -1);
  g_TaskList.Insert(m_pGuide, -1);
  g_TaskList.Insert(m_pFrame, -1);
  g_FileDevice.m_pCurPack = nullptr;

  ChooseFirstScreen();
  m_pLensFlare = GAME_NEW CLensFlareNode(0);
  CreateNoise();

  m_pFadeSprite = GAME_NEW CMenuSprite;
  // The sprite runs from -5 to 645 across and from -5 to 453 down, a margin of five units around a
  // 640 by 448 picture. It starts with alpha 0 and Update raises it.
  m_pFadeSprite->Setup(nullptr, 650.0f, 458.0f, 65535);
  m_pFadeSprite->SetPos(-5.0f, -5.0f);
  m_pFadeSprite->SetColor(CColor(0, 0, 0, 0));
  MenuItem_SetDepth(m_pFadeSprite, -1.0f);
  // The qualified name calls the scene node's own SetPriority rather than one found in the sprite
  // class.
  m_pFadeSprite->CSceneNode::SetPriority(2000);
  m_nFade = 0;

  // A resume flag left set would make MenuRoundScene skip the set-up of the next tournament.
  if (State()) State()->m_Round.m_ucResume = 0;
  g_HiG.SetBgColor(0, 0, 0, 0);
  return 0;
}

// Picks the opening screen from the return point that Leave recorded and the auto-save option,
// which counts as off without a game state. It writes to g_pMenuSharedState unchecked, so Init
// must have created it.
void CMainMenu::ChooseFirstScreen() {
  const bool autoSave = State() && State()->m_SaveData.m_Options.m_ucAutoSave != 0;
  const MenuFirstScreen first = MenuChooseFirstScreen(MenuReturnPoint, autoSave);
  if (first.resetCourse) MenuReturnPoint.m_nCourse = -1;
  if (first.id == MENU_MEMORY_CARD) {
    // The memory card screen's parameters are stored before LoadScreenSync constructs it.
    g_pMenuSharedState->m_nMcReturnId = first.mcReturnId;
    g_pMenuSharedState->m_nMcDataMask = first.mcMask;
    g_pMenuSharedState->m_nMcExtra = 0;
  }
  if (first.hideModels) SetModelsVisible(0);
  LoadScreenSync(first.id);
  if (first.id == MENU_TOP) g_pMenuSharedState->m_bBarsShown = 0;
}

// Creates a screen at once instead of through the loader thread, then requests it by setting
// MenuCurrentId. The memory card screen and ids without an archive name are created with no pack.
void CMainMenu::LoadScreenSync(std::int32_t id) {
  char name[CMenuCoreThread::kNameSize];
  if (id == MENU_MEMORY_CARD || !MenuGetArchiveName(id, name, sizeof name)) {
    CreateScreen(id);
  } else {
    std::uint8_t* image = nullptr;
    const std::uint32_t size = MenuLoadArchive(name, &image);
    CPackDir pack;
    // If the archive cannot be attached, the screen is still created, with no current pack.
    g_FileDevice.m_pCurPack = image && pack.Attach(image, size) ? &pack : nullptr;
    CreateScreen(id);
    g_FileDevice.m_pCurPack = nullptr;
    if (image) MemFree(image);
  }
  MenuCurrentId = id;
}

void CMainMenu::SetModelsVisible(int flag) {
  for (CModelNode* m : m_apModel) {
    if (!m) continue;
    // The two flags are opposites and have to be written together.
    m->m_bVisible = static_cast<std::uint8_t>(flag != 0);
    m->m_bHidden = static_cast<std::uint8_t>(flag == 0);
  }
}

// Passing -1 only clears the stored scene and leaves MenuCurrentId as it is; another value also
// starts the fade.
void CMainMenu::LeaveTo(std::int32_t scene) {
  m_nNextScene = scene;
  if (scene != -1) MenuCurrentId = MENU_FADE_OUT;
}

void CMainMenu::PlayStream(std::int32_t n) {
  // Asking for the stream already playing changes nothing, so the music runs on between screens
  // that share it.
  if (!MusicOn() || n == m_nLastStream || n == kMenuNoStream) return;
  VoiceQueueStop();
  VoiceQueuePush(n);
  m_nLastStream = n;
}

void CMainMenu::StopStream() {
  VoiceQueueStop();
  // Forgetting the number lets PlayStream start the same stream again later.
  m_nLastStream = -1;
}

void CMainMenu::ReleaseScreens(const std::int32_t* ids, int count) {
  for (int i = 0; i < count; ++i) {
    const std::int32_t id = ids[i];
    if (id < 0 || id >= MENU_ID_COUNT) continue;
    CMenuScreen*& slot = MenuScreenSlots[id];
    // The current screen is never freed here, since m_pCurrent and the task list still refer to
    // it.
    if (!slot || slot == m_pCurrent) continue;
    // Unlinked before deletion so that the task list keeps no pointer to a dead screen.
    CPriorityList::Unlink(slot);
    delete slot;
    slot = nullptr;
    if (MenuLoader) MenuLoader->Acknowledge(id);
  }
}

// Frees the current screen as well and does not notify the loader, so it suits only the teardown;
// the caller must clear m_pCurrent.
void CMainMenu::DeleteAllScreens() {
  for (CMenuScreen*& slot : MenuScreenSlots) {
    if (!slot) continue;
    CPriorityList::Unlink(slot);
    delete slot;
    slot = nullptr;
  }
}

void CMainMenu::Update() {
  if (MenuCurrentId == MENU_FADE_OUT) {
    // Alpha grows over 60 frames: frame 30 gives 127, and frame 60 gives 255, where it is held.
    m_pFadeSprite->SetAlpha8(static_cast<std::uint8_t>(std::min(m_nFade * 255 / 60, 255)));
    ++m_nFade;
    // The models are detached once, in the pass that first makes the picture fully black, so their
    // disappearance is not seen.
    if (m_nFade > 60 && m_bModelsAttached) {
      for (CModelNode* m : m_apModel)
        if (m) m->Detach();
      m_bModelsAttached = false;
    }
  } else {
    m_aCamera[0].UpdateFromPlug();
    for (CModelNode* m : m_apModel)
      if (m) m->UpdateMotion();
    // The task list is not called during the fade, so neither the screen nor the residents react
    // to input any more.
    g_TaskList.CallAll();
  }
  CScene::GetInstance()->Render();
  GsState_SetBlend(0);
  // Drawn after the scene is rendered, so the black lies over everything in it.
  m_pFadeSprite->Draw();
}

// Chooses the scene for a round and prepares the tournament. Other game modes and resumed rounds
// go straight to the game, with the round record untouched.
std::int32_t MenuRoundScene(CGameState& state) {
  CGameState* st = &state;
  CRoundState& round = st->m_Round;
  if (round.m_nGameMode != kGameModeTournament || round.m_ucResume) return SCENE_GAME_MAIN;
  const int t = round.m_ucTournament;
  const CPlayerState& golfer = st->m_aPlayer[0];
  // In tournaments 0 to 2, a golfer with id 13 or higher whose flag 22 is clear sees episode 22
  // first. The field is set up here already, before the scenario.
  if (t <= 2 && golfer.m_sCharaId >= 13 && golfer.GetCustomFlag(22) == 0) {
    round.SetEpisode(22);
    round.SetEpisodeResult(0);
    round.InitTournamentField(0);
    return SCENE_SCENARIO;
  }
  // Tournament 41 opens with episode 9, and its field is not initialised here.
  if (t == 41) {
    round.SetEpisode(9);
    round.SetEpisodeResult(0);
    round.m_usTournamentValue = 0;
    return SCENE_SCENARIO;
  }
  round.InitTournamentField(0);
  return SCENE_GAME_MAIN;
}

// Called by Draw each frame of the fade. It does nothing until the loader is idle and the fade has
// run its length, then records where the menu should resume and changes the scene.
void CMainMenu::Leave() {
  if ((MenuLoader && MenuLoader->Mode() != MENU_LOAD_IDLE) || m_nFade < kFadeFrames) return;
  const std::int32_t mode = State() ? State()->m_Round.m_nGameMode : -1;
  switch (m_nNextScene) {
    case SCENE_GAME_MAIN:
    case SCENE_VS:
      MenuReturnPoint.m_nResumeKind = MENU_RESUME_ROUND;
      MenuReturnPoint.m_nGameMode = mode;
      break;
    case SCENE_SCENARIO:
      MenuReturnPoint.m_nResumeKind = MENU_RESUME_STORY;
      MenuReturnPoint.m_nGameMode = mode;
      break;
    // For the hole editor and the movie the recorded game mode keeps its earlier value. Scenes not
    // listed leave the whole return point unchanged.
    case SCENE_HOLE_EDIT:
      MenuReturnPoint.m_nResumeKind = MENU_RESUME_HOLE_EDIT;
      break;
    case SCENE_MOVIE:
      MenuReturnPoint.m_nResumeKind = MENU_RESUME_MOVIE;
      break;
    default:
      break;
  }
  AppLog("menu: leaving for scene %d\n", m_nNextScene);
  ChangeScene(m_nNextScene);
  LeaveTo(-1);
}

// Records an id in the ring and returns the one it pushed out, or -1 if the id is already there.
// From {0, 0, 0} with index 0, pushing 5, 7 and 9 gives {9, 5, 7}, returning 0 each time; pushing
// 11 then returns 5. A repeated visit does not renew an id's place, so the oldest entry goes first
// even if it was used recently.
std::int32_t MenuRing_Push(std::int32_t* recent, std::int32_t* index, std::int32_t id) {
  for (int i = 0; i < 3; ++i)
    if (recent[i] == id) return -1;
  *index = (*index + 1) % 3;
  const std::int32_t replaced = recent[*index];
  recent[*index] = id;
  return replaced;
}

// Frees the screen whose id leaves the ring. Draw sets m_pCurrent beforehand, so the new screen is
// spared.
void CMainMenu::UpdateRing() {
  const std::int32_t replaced = MenuRing_Push(m_pRecent, &m_nRing, MenuCurrentId);
  if (replaced < 0) return;
  ReleaseScreens(&replaced, 1);
  // The resume screen is dropped whenever an id is pushed out, whether or not its own id is still
  // in the ring.
  CMenuScreen*& resume = MenuScreenSlots[MENU_RESUME];
  if (resume && resume != m_pCurrent) {
    CPriorityList::Unlink(resume);
    delete resume;
    resume = nullptr;
    if (MenuLoader) MenuLoader->Acknowledge(MENU_RESUME);
  }
}

void CMainMenu::Draw() {
  if (MenuCurrentId == m_nApplied) return;
  // Kept as a copy because LeaveTo overwrites MenuCurrentId inside the switch.
  const std::int32_t id = MenuCurrentId;
  // Id 41 would ask for a scene the game system does not have: the request is dropped.
  if (id == MENU_NO_SCENE) {
    AppLog("menu: id %d asks for no scene; ignored\n", id);
    // Restoring the applied id keeps the current screen running and stops the request from coming
    // back next frame.
    MenuCurrentId = m_nApplied;
    return;
  }
  if (m_pCurrent) {
    // The old screen only leaves the task list. It stays in its slot and can be shown again until
    // the ring drops it.
    CPriorityList::Unlink(m_pCurrent);
    m_pCurrent = nullptr;
  }
  if (id != MENU_FADE_OUT) AppLog("menu: id %d\n", id);
  switch (id) {
    case MENU_ROUND:
      LeaveTo(State() ? MenuRoundScene(*State()) : std::int32_t{SCENE_GAME_MAIN});
      break;
    case MENU_HOLE_EDIT:
      LeaveTo(SCENE_HOLE_EDIT);
      break;
    case MENU_QUIT:
      LeaveTo(SCENE_EXIT);
      break;
    case MENU_VERSUS:
      // The opponent, course and first hole are drawn before the scene is left, because the versus
      // scene starts from the round record.
      if (State() && State()->m_Round.m_nGameMode == kGameModeSurvival) MenuSetupSurvival(MenuClockDayBcd());
      LeaveTo(SCENE_VS);
      break;
    case MENU_MOVIE:
      if (auto* movie =
              static_cast<CMovieForm*>(g_pGameSystem ? g_pGameSystem->GetScene(SCENE_MOVIE) : nullptr))
        movie->m_nNextScene = SCENE_MAIN_MENU;
      LeaveTo(SCENE_MOVIE);
      break;
    case MENU_FADE_OUT:
      Leave();
      // Returns without updating m_nApplied, so the ids still differ and Leave is called again
      // next frame.
      return;
    default:
      // This screen is made on demand at the switch; an existing one is reused.
      if (id == MENU_QUIT_CONFIRM) CreateScreen(MENU_QUIT_CONFIRM);
      // If the slot is empty, no screen becomes current, but the id still counts as applied.
      if (id > 0 && id < MENU_ID_COUNT && MenuHasScreenClass(id) && MenuScreenSlots[id]) {
        m_pCurrent = MenuScreenSlots[id];
        m_pCurrent->Reset();
        PlayStream(MenuGetStream(id));
      }
      break;
  }
  // A case above has just started the fade. The ring and m_nApplied stay as they are, so the next
  // Draw reaches the fade-out case.
  if (MenuCurrentId == MENU_FADE_OUT) return;
  UpdateRing();
  if (m_pCurrent) g_TaskList.Insert(m_pCurrent, -1);
  m_nApplied = MenuCurrentId;
}

// Undoes Init. Nodes are detached before they are deleted, tasks are unlinked before they are
// freed, and the loader is drained before it goes.
void CMainMenu::Term(CForm*) {
  StopStream();
  CScene::GetInstance()->Clear();
  for (CSceneNode*& layer : m_apLayer) {
    if (layer) layer->DetachChildren();
  }
  g_TaskList.Clear();
  DeleteAllScreens();
  m_pCurrent = nullptr;
  for (CModelNode*& m : m_apModel) {
    if (m) m->Detach();
    DeleteAndClear(m);
  }
  for (int i = 0; i < 2; ++i) {
    DeleteAndClear(m_apLight[i]);
    DeleteAndClear(m_apFog[i]);
    m_aCamera[i].ReleasePlug();
    // The camera drops its pointer before the node it refers to is deleted.
    m_aCamera[i].SetCameraNode(nullptr);
    DeleteAndClear(m_apCameraNode[i]);
  }
  for (int i = 0; i < 4; ++i) {
    DeleteAndClear(m_apDepth[i]);
    DeleteAndClear(m_apLayer[i]);
  }
  DeleteAndClear(m_pScreenRect);
  DeleteAndClear(m_pLensFlare);
  // The reader looks into the shared state, so it is removed before that object is deleted.
  McSetReturnIdReader(nullptr);
  DeleteAndClear(g_pMenuSharedState);
  if (m_pGuide) CPriorityList::Unlink(m_pGuide);
  DeleteAndClear(m_pGuide);
  if (m_pCharState) CPriorityList::Unlink(m_pCharState);
  DeleteAndClear(m_pCharState);
  if (m_pWarning) CPriorityList::Unlink(m_pWarning);
  DeleteAndClear(m_pWarning);
  if (m_pStarCard) CPriorityList::Unlink(m_pStarCard);
  DeleteAndClear(m_pStarCard);
  if (m_pFrame) CPriorityList::Unlink(m_pFrame);
  DeleteAndClear(m_pFrame);
  // The pack is attached to the image freed next, so it is cleared first.
  MenuCommonPack.Clear();
  if (m_pCommonImage) MemFree(m_pCommonImage);
  m_pCommonImage = nullptr;
  DeleteAndClear(g_pMenuGuideState);
  DeleteAndClear(m_pFadeSprite);
  // The loader runs only while the game thread yields: every pass gives it its turn.
  if (MenuLoader) {
    // The loader may be in the middle of a screen, and it is deleted only once idle. If it is
    // still the job thread's job it runs through that thread, otherwise directly.
    while (MenuLoader->Mode() != MENU_LOAD_IDLE) {
      DebugPrintf("待ち\n");
      if (g_JobThread.GetJob() == MenuLoader)
        g_JobThread.RunOnce();
      else
        MenuLoader->Run();
    }
    if (g_JobThread.GetJob() == MenuLoader) g_JobThread.SetJob(nullptr);
    DeleteAndClear(MenuLoader);
  }
  CMenuCoreThread::SetScreenMaker(nullptr);
  g_FileDevice.m_pCurPack = nullptr;
  SetAllocID(ID_MAIN_MENU_FORM);
  DeleteAndClear(m_pNoise);
  if (m_pNoiseTexture) Texture_Release(m_pNoiseTexture);
  m_pNoiseTexture = nullptr;
  g_GsMemoryMgr.SetSimpleAddressCalc(false);
  g_GsMemoryMgr.FreeUnlocked(false);
  // Allocated as an array in Init, so it needs the array form of delete.
  delete[] m_pRecent;
  m_pRecent = nullptr;
  // A screen the loader finished while the scene waited for it goes too.
  DeleteAllScreens();
  MenuReleaseMessageSe();
  MenuReleaseSeBanks();
  m_bModelsAttached = false;
  MenuCurrentId = 0;
  m_nApplied = 0;
  SetAllocID(-1);
  // The small table replaces the menu's table of 1000 only after the menu's textures have been
  // released, and outside the menu's allocation id.
  Texture_CreateTable(256);
}

// Returns the local day of the month with one decimal digit per four bits: day 27 gives 2 * 16 + 7
// = 39, which is 0x27.
int MenuClockDayBcd() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (local.tm_mday / 10) * 16 + local.tm_mday % 10;
}

// Draws a survival round: course, first hole, variant and opponent. Player 1 keeps the golfer
// already chosen.
void MenuSetupSurvival(int bcdDay) {
  CGameState* st = State();
  if (!st) return;
  // Discards as many random numbers as the coded day, so the draws below depend on the date; day
  // 27 skips 39 numbers.
  for (int i = 0; i < bcdDay; ++i) std::rand();
  CRoundState& round = st->m_Round;
  round.m_ucHoleCount = 18;
  round.m_ucPlayerCount = 2;
  CPlayerState& p1 = st->m_aPlayer[0];
  CPlayerState& p2 = st->m_aPlayer[1];
  p2.m_sPad = -1;
  p2.m_sMinusOne = 0;
  round.m_ucCourse = static_cast<std::uint8_t>(MasterData::GetAvailableCourse(std::rand() % 2));
  // The sum of 0 to 9 and 0 to 8 covers holes 0 to 17 unevenly: 8 and 9 each come from nine of the
  // 90 pairs, 0 and 17 from only one.
  const int first = std::rand() % 10 + std::rand() % 9;
  // The round starts on the drawn hole: it is the hole played as well as the first of the round.
  round.m_ucHole = static_cast<std::uint8_t>(first);
  round.SetFirstHole(static_cast<std::uint8_t>(first));
  round.m_ucCourseVariant = static_cast<std::uint8_t>(std::rand() % 2);
  static const std::int16_t kRivals[3] = {0, 7, 8};
  p2.m_sCharaId = kRivals[std::rand() % 3];
  // Against the same character the opponent takes the next of four variants, so the two differ:
  // variant 3 gives (3 + 1) % 4 = 0. Otherwise the variant is drawn freely.
  p2.m_sVariant =
      static_cast<std::int16_t>(p2.m_sCharaId == p1.m_sCharaId ? (p1.m_sVariant + 1) % 4 : std::rand() % 4);
  // The turn order has to be set first, because the current player is read from its first entry.
  round.SetTurnOrder(-1);
  round.m_cCurPlayer = static_cast<std::int8_t>(round.m_aucTurnOrder[0]);
  round.ClearStrokeLog();
}
