// The hole editor's scene.
#include "HoleEdit/scene/HoleEdit.h"

#include <cmath>

#include "Game/GameData/GameState.h"
#include "Game/Overlay/ScreenFade.h"
#include "GameSystem/FrameHandshake.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/PadQuery.h"
#include "GameSystem/VoiceQueue.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/EditorParts.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/cursor/HoleEditCursor.h"
#include "HoleEdit/geom/EditGroundHeight.h"
#include "HoleEdit/menu/HoleEditMenuCore.h"
#include "HoleEdit/menu/HoleEditServices.h"
#include "HoleEdit/overlay/HoleEditGridOverlay.h"
#include "HoleEdit/overlay/HoleEditOverlayView.h"
#include "HoleEdit/queue/HoleEditModelMgr.h"
#include "HoleEdit/queue/HoleEditOperation.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "HoleEdit/scene/HoleEditSky.h"
#include "Lib/HiG/HiG.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Thread/JobThread.h"
#include "Lib/Utillty/PadManager.h"
#include "Menu/Main/MenuText.h"
#include "MemoryCardEx/MemoryCardEx.h"
#include "qmk/qmkBase/qmkDebug.h"

// The memory-card screen draws itself when it runs: the hole-select page asks for one run per frame,
// made while the 2D layer is drawn.
class HoleEditCardNode : public CSceneNode {
 public:
  void Draw() override {
    HoleEditServices& services = HoleEditGetServices();
    if (!services.cardRun) return;
    // Cleared before the card runs, so a request made during the run stays for the next draw.
    services.cardRun = 0;
    // The old value is put back afterwards, so a busy state set by someone else outlasts the run.
    const std::uint8_t busy = g_bBusy;
    g_bBusy = 1;
    m_Card.Update();
    g_bBusy = busy;
  }
  // Its address is handed out in the services, so it is valid only as long as this node.
  CMemoryCardEx m_Card;
};

namespace {

// Set in Init and cleared in Term. The hooks and the overlay view reach the scene only through it
// and do nothing or answer null without it.
HoleEdit* g_pInstance = nullptr;
constexpr int kSunLight = 2;

// The hooks test the part as well as the scene, because they are installed before the resource,
// the model manager and the queue are made.
void HookDetachTerrain() {
  if (g_pInstance && g_pInstance->m_pModels) g_pInstance->m_pModels->Detach();
}
void HookReattach() {
  if (g_pInstance && g_pInstance->m_pQueue) g_pInstance->m_pQueue->SetReattachPending();
}
void HookDetachObjects() {
  if (g_pInstance && g_pInstance->m_pResource) g_pInstance->m_pResource->DetachObjects();
}
CModelNode* HookObjectModel(int kind) {
  return g_pInstance && g_pInstance->m_pResource ? g_pInstance->m_pResource->GetObjectModel(kind) : nullptr;
}
HoleEditPlacedObject* HookMarker(int index) {
  return g_pInstance && g_pInstance->m_pResource ? g_pInstance->m_pResource->GetMarker(index) : nullptr;
}
const HoleEditPartHooks kHooks = {HookDetachTerrain, HookReattach, HookDetachObjects, HookObjectModel,
                                  HookMarker};

// The running scene as its overlays and markers see it.
class SceneOverlayView : public HoleEditOverlayView {
 public:
  const CCamera* ViewCamera() const override { return g_pInstance ? g_pInstance->m_pCamera3d : nullptr; }
  TexRecord* MenuTexture(std::int32_t index) const override {
    HoleEditResource* resource = g_pInstance ? g_pInstance->m_pResource : nullptr;
    return resource && index < HoleEditResource::kMenuTextures ? resource->GetTexture(index) : nullptr;
  }
  CLightNode* LightSet(std::int32_t n) const override {
    return g_pInstance ? g_pInstance->GetLightSet(n) : nullptr;
  }
  CFogNode* Fog(std::int32_t n) const override { return g_pInstance ? g_pInstance->GetFog(n) : nullptr; }
  CPriorityList* FrameList() const override { return g_pInstance ? &g_pInstance->m_List : nullptr; }
  CSceneNode* Layer3d() const override { return g_pInstance ? g_pInstance->m_pLayer[0] : nullptr; }
  HoleEditGridOverlay* GridOverlay(std::int32_t k) const override {
    return g_pInstance && k >= 0 && k < 2 ? g_pInstance->m_pGrid[k] : nullptr;
  }
  HoleEditCursor* Cursor(std::int32_t kind) const override {
    return g_pInstance && g_pInstance->m_pResource ? g_pInstance->m_pResource->GetCursor(kind) : nullptr;
  }
};
// Registered by address and without state of its own, so one static object serves every run of the
// scene.
const SceneOverlayView kOverlayView;

// Setting the pointer to null keeps later tests such as those in the hooks true, and deleting null
// is harmless, so Term can use it for parts that were not made.
template <class T>
void Destroy(T*& p) {
  delete p;
  p = nullptr;
}

}  // namespace

CForm* MakeHoleEdit() {
  // The course loader plays edit holes through the editor's builders from the start on.
  HoleEdit::RegisterBuilders();
  return GAME_NEW HoleEdit;
}

HoleEdit::HoleEdit() = default;
HoleEdit::~HoleEdit() = default;

// Null before Init reaches its publishing step and again after Term.
HoleEdit* HoleEdit::GetInstance() { return g_pInstance; }

Vector4 HoleEdit::SunDirection() {
  // With both angles at 45 degrees, y0 and z0 are 0.7071 and the result is (0.5, 0.7071, 0.5), a
  // unit vector with w 1.
  const float a = 45.0f * 0.017453292f, b = 45.0f * 0.017453292f;
  // (0, 0, 1) times the rotation about x by -a, then about y by b (row vectors).
  const float y0 = -std::sin(-a), z0 = std::cos(-a);
  return {z0 * std::sin(b), y0, z0 * std::cos(b), 1.0f};
}

// Builds the scene in dependency order: course set, layers, lights and cameras, then the resource,
// then the parts that take these in their constructors. It returns 0 even when the resource does
// not load; m_bStartFailed tells Update to go back to the menu.
int HoleEdit::Init(CForm* previous) {
  AppLog("scene 7: hole editor\n");
  DebugPrintf("--- Start -----------------\n");
  CGameState* state = g_pGameState;
  m_nController = state ? state->m_aPlayer[0].m_sPad : 0;
  m_bTestPlay = 0;
  m_nState = 0;
  m_bStartFailed = false;
  m_pCard = GAME_NEW HoleEditCardNode;
  // A set that is already there is kept, so edits survive a test play, which leaves the set in the
  // game state.
  if (state && !state->m_pEditCourseSet) {
    state->m_pEditCourseSet = GAME_NEW EditCourseSet;
    state->m_pEditCourseSet->CreateCourses();
  }
  EditCourseSet* set = EditCourseSet::Get();
  if (set) {
    set->CreateCourses();
    // Term frees both grids even when the set lives on, so each start makes them anew.
    if (!set->m_pWork) set->m_pWork = NewWorkGrid();
    if (!set->m_pUndo) set->m_pUndo = NewWorkGrid();
    set->ClearAttachments();
  }
  for (int i = 0; i < 2; ++i) {
    m_pLayer[i] = GAME_NEW CCameraNode;
    m_pLayer[i]->SetPriority(-1);
    CScene::GetInstance()->Add(m_pLayer[i]);
  }
  m_vSun = SunDirection();
  for (int i = 0; i < kLights; ++i) m_pLight[i] = GAME_NEW CLightNode;
  // Only this light set gets the sun; the model manager receives the same set below.
  CLightRecord& sun = m_pLight[kSunLight]->m_Light[0];
  sun.direction = m_vSun;
  sun.vector = {m_vSun.x * 1000.0f, m_vSun.y * 1000.0f, m_vSun.z * 1000.0f, 1.0f};
  sun.colour = {0.65f, 0.65f, 0.65f, 1.0f};
  m_pLight[kSunLight]->m_vAmbient = {0.35f, 0.35f, 0.35f, 1.0f};
  for (CFogNode*& fog : m_pFog) fog = GAME_NEW CFogNode;
  m_pCamera3d = GAME_NEW CCamera;
  m_pCamera3d->m_Projection.m_fNear = 0.5f;
  m_pCamera3d->m_Projection.m_fFar = 60000.0f;
  m_pCamera3d->Start(nullptr);
  m_pCamera3d->Update();
  // Layer 0 is drawn through the 3D camera and layer 1 through the 2D one.
  m_pCamera3d->SetCameraNode(m_pLayer[0]);
  m_pCamera3d->UpdateFromPlug();
  m_pCamera2d = GAME_NEW CCamera;
  m_pCamera2d->Start(nullptr);
  m_pCamera2d->m_vEye = {0, 0, 5, 1};
  m_pCamera2d->Update();
  m_pCamera2d->SetCameraNode(m_pLayer[1]);
  m_bExit = 0;
  m_nLeaveCount = 0;
  // Comes before the hooks and the view are registered, as both look the scene up through this
  // pointer.
  g_pInstance = this;
  HoleEditParts::SetHooks(&kHooks);
  HoleEditOverlays::SetView(&kOverlayView);
  m_pResource = GAME_NEW HoleEditResource;
  if (!m_pResource->Load(m_pLayer[0])) {
    // The log line is the resource's; the player is back at the menu.
    m_bStartFailed = true;
    Publish();
    return 0;
  }
  m_pFont = GAME_NEW CMenuText;
  if (!m_pFont->Load("he/", "SelectFont")) {
    AppLog("hole editor: the font \"he/SelectFont\" did not load; the pages show no text\n");
    // A missing font does not stop the editor: the pointer returns to null and is published as
    // null.
    Destroy(m_pFont);
  } else {
    m_pFont->CSceneNode::SetPriority(4000);
    m_pLayer[1]->AddChild(m_pFont);
  }
  m_pModels = GAME_NEW HoleEditModelMgr(m_pLayer[0], m_pLight[kSunLight], m_pFog[0], &m_vSun, m_pResource);
  m_pSky = GAME_NEW HoleEditSky(m_pResource, m_pLayer[0], m_pLight[0], m_pFog[0]);
  m_pQueue = GAME_NEW HoleEditOperation(m_pModels);
  m_pQueue->m_nPriority = 0;
  // The job thread holds the queue from here on, which is why leaving waits for the job and Term
  // takes it back before deleting the queue.
  g_JobThread.SetJob(m_pQueue);
  m_pView = GAME_NEW HoleEditViewCtrl(this);
  m_Clear.SetZ(0);
  m_Clear.SetPriority(255);
  // m_Clear and m_Draw are members of the scene, not heap objects, so Term detaches them and does
  // not delete them.
  m_pLayer[0]->AddChild(&m_Clear);
  g_HiG.SetBgColor(128, 128, 128, 128);
  m_Draw.SetPriority(3000);
  m_pLayer[1]->AddChild(&m_Draw);
  m_pCard->SetPriority(5000);
  m_pLayer[1]->AddChild(m_pCard);
  for (HoleEditGridOverlay*& grid : m_pGrid) grid = GAME_NEW HoleEditGridOverlay;
  // The list calls these three but does not own them; Term has to spare them when it deletes the
  // pages.
  m_List.Insert(m_pModels, -1);
  m_List.Insert(m_pQueue, 0);
  m_List.Insert(m_pSky, 0);
  // Must precede the returning flag and the first page, because it resets the whole services
  // record. The fade does not exist yet and reaches the services through Update.
  Publish();
  HoleEditGetServices().returning =
      previous == (g_pGameSystem ? g_pGameSystem->GetScene(SCENE_GAME_MAIN) : nullptr);
  auto* entry = GAME_NEW HoleEditPageEntry(HoleEditGetServices().returning != 0);
  entry->Start();
  m_pFade = GAME_NEW ScreenFade;
  m_pFade->SetColor(ScreenFade::FADE_BLACK);
  m_pFade->Set(ScreenFade::FADE_TO_CLEAR, 20, 0, 0);
  PlayVoice(37);
  return 0;
}

// Starts from an empty record, so flags such as cardRun and returning are lost by a call. The exit
// and testPlay entries point at the scene's own members: what a page writes there is what Update
// and Leave read.
void HoleEdit::Publish() {
  HoleEditServices& services = HoleEditGetServices();
  services = HoleEditServices{};
  services.list = &m_List;
  services.queue = m_pQueue;
  services.sky = m_pSky;
  services.view = m_pView;
  services.resource = m_pResource;
  services.card = m_pCard ? &m_pCard->m_Card : nullptr;
  services.fade = m_pFade;
  services.font = m_pFont;
  services.pad = Pad();
  services.exit = &m_bExit;
  services.testPlay = &m_bTestPlay;
}

// m_nState is 0 while editing, 1 while leaving and 2 once the next scene has been asked for.
// Drawing goes on in all three, so the fade keeps moving until the scene is replaced.
void HoleEdit::Update() {
  if (m_bStartFailed) {
    // The change of scene is asked for once; later frames only draw.
    if (m_nState == 0) {
      m_nState = 1;
      if (CGameState* state = g_pGameState) {
        delete state->m_pEditCourseSet;
        state->m_pEditCourseSet = nullptr;
      }
      ChangeScene(SCENE_MAIN_MENU);
    }
    CScene::GetInstance()->Render();
    return;
  }
  HoleEditMenuCore::BeginFrame();
  // Fetched each frame, as Pad can fall back to the current pad, which need not stay the same.
  HoleEditGetServices().pad = Pad();
  HoleEditGetServices().fade = m_pFade;
  m_pView->Update();
  // The view is brought up to date before the pages run, so they and the drawing use the same
  // camera position.
  m_pCamera3d->SetViewMatrix(m_pView->ViewMatrix());
  if (m_nState == 0) {
    // A page that sets the flag is noticed in the next frame. The list is then no longer called,
    // and Leave starts in that same frame.
    if (m_bExit)
      m_nState = 1;
    else
      m_List.CallAll();
  }
  if (m_nState == 1) Leave();
  CScene::GetInstance()->Render();
  if (m_pFade) m_pFade->Update();
}

// Called once per frame until the job thread is idle. The first call lets go of the course's
// objects and the terrain models; the later ones only wait.
void HoleEdit::Leave() {
  if (m_nLeaveCount++ == 0) {
    if (EditCourseSet* set = EditCourseSet::Get()) set->ClearObjects();
    m_pModels->SetLeaving();
    m_pModels->Detach();
  }
  m_pQueue->Abort();
  // Calls 1 to 5 always return here, so the sixth is the earliest that can change the scene, and
  // only when no job is left.
  if (m_nLeaveCount <= 5 || g_JobThread.GetJob()) return;
  m_nState = 2;
  CGameState* state = g_pGameState;
  EditCourseSet* set = EditCourseSet::Get();
  // The course set is kept on this path, since the test round plays its hole; the way back to the
  // menu deletes it.
  if (m_bTestPlay && state && set) {
    SetupTestPlay(*state, set->m_nCourse, set->m_nHole, m_nController);
    ChangeScene(SCENE_GAME_MAIN);
    return;
  }
  if (state) {
    delete state->m_pEditCourseSet;
    state->m_pEditCourseSet = nullptr;
  }
  AppLog("hole editor: back to the menu\n");
  ChangeScene(SCENE_MAIN_MENU);
}

// Sets up a round of one hole for one player. The edited hole is both the current and the first
// hole, and the edited course's number goes into m_ucCourseVariant, while m_ucCourse is fixed.
void HoleEdit::SetupTestPlay(CGameState& state, std::int32_t course, std::int32_t hole,
                             std::int32_t controller) {
  CRoundState& round = state.m_Round;
  round.m_nPlayStyle = 0;
  round.m_nGameMode = 12;
  round.m_ucCourse = 7;
  round.m_ucHole = static_cast<std::uint8_t>(hole);
  round.m_ucFirstHole = static_cast<std::uint8_t>(hole);
  round.m_ucCourseVariant = static_cast<std::uint8_t>(course);
  round.m_ucHoleCount = 1;
  round.m_ucPlayerCount = 1;
  round.m_ucTurnPos = 0;
  CPlayerState& player = state.m_aPlayer[0];
  player.m_sPad = static_cast<std::int16_t>(controller);
  player.m_sCharaId = 7;
  const std::int16_t items[4] = {1, 40, 0, 0};
  // All four slots are written, so no item of an earlier round remains.
  for (int i = 0; i < 4; ++i) player.m_asItem[i] = items[i];
}

// Asks the resource for its cursors, so Term must use it before the resource is destroyed. Without
// a resource the loop does not run.
bool HoleEdit::IsCursor(const CPriorityNode* node) const {
  for (std::int32_t kind = 0; m_pResource && kind < CURSOR_KINDS; ++kind)
    if (HoleEditCursor* cursor = m_pResource->GetCursor(kind); cursor && node == cursor) return true;
  return false;
}

// Takes the scene apart after a failed start as well, so parts may be null. The job and the list
// are dealt with first, while the objects they refer to still exist.
void HoleEdit::Term(CForm*) {
  // Another job than this scene's queue is left in place.
  if (g_JobThread.GetJob() == m_pQueue) g_JobThread.SetJob(nullptr);
  CScene::GetInstance()->Clear();
  for (CPriorityNode* node = m_List.GetFirst(); node && node != m_List.GetEnd();) {
    // Read before unlinking, because the node may be deleted before the loop moves on.
    CPriorityNode* next = node->m_pNext;
    CPriorityList::Unlink(node);
    // Pages are the list's own; the scene's parts and the markers are destroyed below.
    if (node != m_pModels && node != m_pQueue && node != m_pSky && !IsCursor(node)) delete node;
    node = next;
  }
  m_List.Clear();
  // The node leaves its layer before it is deleted, so the layer keeps no child that is gone.
  if (m_pCard) m_pCard->Detach();
  Destroy(m_pCard);
  m_Draw.Detach();
  m_Clear.Detach();
  if (m_pFont) m_pFont->Detach();
  Destroy(m_pModels);
  Destroy(m_pResource);
  Destroy(m_pFont);
  Destroy(m_pSky);
  Destroy(m_pQueue);
  Destroy(m_pCamera3d);
  Destroy(m_pCamera2d);
  Destroy(m_pView);
  // Lights, fog and layers go after the model manager and the sky, which were built with pointers
  // to them.
  for (CLightNode*& light : m_pLight) Destroy(light);
  for (CFogNode*& fog : m_pFog) Destroy(fog);
  for (CCameraNode*& layer : m_pLayer) {
    if (layer) layer->Detach();
    Destroy(layer);
  }
  Destroy(m_pFade);
  for (HoleEditGridOverlay*& grid : m_pGrid) Destroy(grid);
  // The view, the hooks and the services are global and would otherwise outlive the parts they
  // lead to.
  HoleEditOverlays::SetView(nullptr);
  HoleEditDraw::Clear();
  HoleEditParts::SetHooks(nullptr);
  HoleEditGetServices() = HoleEditServices{};
  g_pInstance = nullptr;
  // After a test play starts the set is still there and keeps its courses; only the two work grids
  // and the attachments go.
  if (EditCourseSet* set = EditCourseSet::Get()) {
    set->ClearAttachments();
    DeleteWorkGrid(set->m_pWork);
    DeleteWorkGrid(set->m_pUndo);
    set->m_pWork = set->m_pUndo = nullptr;
  }
  VoiceQueueStop();
  DebugPrintf("--- End -----------------\n");
}

CLightNode* HoleEdit::GetLightSet(int n) const { return n >= 0 && n < kLights ? m_pLight[n] : nullptr; }

CFogNode* HoleEdit::GetFog(int n) const { return n >= 0 && n < 2 ? m_pFog[n] : nullptr; }

// An id of -1 repeats the last voice, and nothing is played while m_nVoice is negative. The
// leading :: calls the global function; without it the method would call itself.
void HoleEdit::PlayVoice(std::int32_t id) {
  if (id != -1) m_nVoice = id;
  if (m_nVoice >= 0) ::PlayVoice(m_nVoice);
}

bool HoleEdit::ModelsShown() const { return m_pModels && m_pModels->ModelsShown(); }

// Without models the centre is the origin, with w 1 as for a point.
Vector4 HoleEdit::TerrainCentre() const { return m_pModels ? m_pModels->Centre() : Vector4{0, 0, 0, 1}; }

// Without a current hole the height is 0 and inside is false, so a caller that must tell this from
// real ground at height 0 has to pass inside; it may be null otherwise.
float HoleEdit::GroundHeight(const Vector4& point, bool water, bool* inside) const {
  EditCourseSet* set = EditCourseSet::Get();
  HoleEditData* hole = set ? set->GetCurrentHole() : nullptr;
  if (!hole) {
    if (inside) *inside = false;
    return 0.0f;
  }
  bool in = true;
  const float height = GetEditGroundHeight(*hole, point, water, &in);
  if (inside) *inside = in;
  return height;
}

const CPad* HoleEdit::Pad() const {
  // Controllers 0 to 7 have a pad record of their own; any other number uses the current pad.
  if (m_nController >= 0 && m_nController < 8) return &g_PadManager.pads[m_nController];
  return GetCurrentPadRecord();
}
