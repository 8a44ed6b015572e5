// The episode core: loading the stage, the actors and the animation archive, the fade, rewinding
// and releasing.
#include <cstdio>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "GameSystem/VoiceQueue.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/PrimitiveNode.h"
#include "Scenario/Episode/ScenarioCore.h"
#include "Scenario/ScenarioForm.h"
#include "Scenario/ScenarioModel.h"
#include "Scenario/ScenarioWorld.h"

namespace {
// Builds and tears down the scene of an episode and steps its fade. Start makes this core the
// current one, loads the world, actors and animation archive, and adds the full-screen fade quad;
// End undoes this through Release. The episode file must be loaded before Start, because Load
// takes the stage and model names from its header. Rewind puts windows, actors, cameras and sound
// back for another run without loading anything again.
constexpr float kFront = 16777215.0f;

// The custom slot of the first player, or -1 for a stock golfer.
const CustomCharacter* FirstPlayerCustom() {
  if (!g_pGameState) return nullptr;
  const int id = g_pGameState->m_aPlayer[0].m_sCharaId;
  // Only ids 13-16 are custom golfers; a stock golfer has no custom slot.
  if (id < SAVE_CUSTOM_FIRST_ID || id >= SAVE_CUSTOM_FIRST_ID + SAVE_CUSTOM_SLOTS) return nullptr;
  // Id 13 maps to slot 0 and id 16 to slot 3.
  return g_pGameState->m_SaveData.GetCustomCharacter(id - SAVE_CUSTOM_FIRST_ID);
}
}  // namespace

CScenarioEpisode::CScenarioEpisode() {
  for (CMessageWindow& w : m_Window) w.Reset();
}

CScenarioEpisode::~CScenarioEpisode() {
  if (g_pScenarioCore == this) g_pScenarioCore = nullptr;
  // Only the fade node is freed here; the world and the actors are freed in Release, so End has to
  // run before destruction.
  delete m_pFadeNode;
  m_pFadeNode = nullptr;
}

void CScenarioEpisode::CustomName(char out[17]) {
  std::memset(out, 0, 17);
  // At most 16 bytes go into the 17 zeroed ones, so the name always ends in a zero. Without a
  // custom golfer it is empty.
  if (const CustomCharacter* c = FirstPlayerCustom()) std::memcpy(out, c->m_szName, strnlen(c->m_szName, 16));
}

bool CScenarioEpisode::CustomIsMan() {
  const CustomCharacter* c = FirstPlayerCustom();
  // A stock golfer or a missing game state counts as a man.
  return !c || (c->m_aucLook[0] == 0 && c->m_aucLook[1] == 0);
}

void CScenarioEpisode::Start() {
  g_pScenarioCore = this;
  Load();
  m_nFadeFrom = m_nFadeTo = 0;
  m_nFadeFromAlpha = m_nFadeToAlpha = 127;
  // A count equal to the length marks a finished fade, so FadeStep holds the starting colour until
  // a new fade is set.
  m_fFadeCount = m_fFadeFrames = 30.0f;
  if (!m_pFadeNode) m_pFadeNode = GAME_NEW CPrimitiveNode;
  m_pFadeNode->Setup(2, 3);
  // Two separate triangles, so the two corners on the shared diagonal appear twice. Together they
  // cover 640 x 448 around the origin.
  const float corners[6][2] = {{-320, -224}, {320, -224}, {-320, 224}, {320, -224}, {320, 224}, {-320, 224}};
  for (std::uint32_t v = 0; v < 6; ++v) {
    const float xyz[3] = {corners[v][0], corners[v][1], kFront};
    m_pFadeNode->SetXYZ(v, xyz);
  }
  m_pFadeNode->SetPriority(10000);
  m_pFadeNode->SetColorAll(m_nFadeShown);
  if (CSceneNode* layer = g_pScenarioForm ? g_pScenarioForm->GetLayer(2) : nullptr)
    layer->AddChild(m_pFadeNode);
  for (char* name : m_szAnimName) name[0] = '\0';
}

void CScenarioEpisode::End() {
  if (g_pScenarioCore == this) g_pScenarioCore = nullptr;
  Release();
}

void CScenarioEpisode::Load() {
  // The base Load sets the same mode and returns to this one, so it holds until the end of this
  // method.
  const std::int32_t mode = SetHeapAllocMode(1);
  CScenarioCore::Load();
  m_nWindow = 0;
  m_nReturn = 0;
  for (Anim& a : m_Anim) a = Anim{};
  // The world exists even when no stage is named, so the calls below and GetWorld have an object
  // to work with.
  m_pWorld = GAME_NEW CScenarioWorld;
  if (m_pHeader && !m_pHeader->stage.empty()) m_pWorld->Load(m_pHeader->stage.c_str());
  m_pWorld->SetEnvironment(0);
  const int models = m_pHeader ? static_cast<int>(m_pHeader->models.size()) : 0;
  for (int i = 0; i < models && i < 4; ++i) {
    auto* model = GAME_NEW CScenarioModel;
    model->SetPlugFlag(1);
    model->LoadByName(m_pHeader->models[i].c_str());
    // Until an animation is started the actor holds its pose.
    model->m_Frame.m_nState = CFrameCounter::kHeld;
    m_pOwnModel[i] = model;
    // Slot 0 stays empty: model 0 goes to slot 1 and model 3 to slot 4. m_pOwnModel owns the
    // actors, while m_pModel only refers to them by slot.
    m_pModel[i + 1] = model;
  }
  CustomName(m_szName);
  if (g_pScenarioForm) {
    for (CScenarioModel* model : m_pModel) {
      if (!model) continue;
      model->SetAttachA(g_pScenarioForm->GetLight(1));
      model->SetAttachB(g_pScenarioForm->GetFog(0));
      if (CSceneNode* layer = g_pScenarioForm->GetLayer(1)) layer->AddChild(model);
    }
    char path[64];
    // Episode 3 with result 1 reads "scenario/Anime/Ep03_1.arc".
    std::snprintf(path, sizeof path, "scenario/Anime/Ep%02d_%d.arc", g_pScenarioForm->m_nEpisode,
                  g_pScenarioForm->m_nResult);
    CPackDir* previous = g_FileDevice.m_pCurPack;
    g_FileDevice.m_pCurPack = nullptr;
    std::size_t size = 0;
    std::unique_ptr<std::uint8_t[]> image = ReadWholeFile(path, &size);
    g_FileDevice.m_pCurPack = previous;
    // A missing archive is no error here; the pack members simply keep their values.
    if (image) {
      m_pAnimePack = std::move(image);
      m_nAnimePackSize = size;
    }
  }
  SetHeapAllocMode(mode);
}

void CScenarioEpisode::Release() {
  CScenarioCore::Release();
  if (m_pFadeNode) {
    m_pFadeNode->Detach();
    delete m_pFadeNode;
    m_pFadeNode = nullptr;
  }
  delete m_pWorld;
  m_pWorld = nullptr;
  for (CScenarioModel*& model : m_pOwnModel) {
    if (!model) continue;
    // The light and fog come from the form, so the actor lets go of them and leaves its layer
    // before it is deleted.
    model->SetAttachA(nullptr);
    model->SetAttachB(nullptr);
    model->Detach();
    delete model;
    model = nullptr;
  }
  // These point to the actors deleted just above, so they are only cleared; deleting them would
  // free the same objects twice.
  for (CScenarioModel*& model : m_pModel) model = nullptr;
  m_pAnimePack.reset();
  m_nAnimePackSize = 0;
}

void CScenarioEpisode::Rewind() {
  CScenarioCore::Rewind();
  for (CMessageWindow& w : m_Window) {
    w.Reset();
    w.Hide(0);
  }
  for (CScenarioModel* model : m_pModel) {
    if (!model) continue;
    // Whatever node an actor hangs on by now, it returns to layer 1 in slot order.
    model->Detach();
    if (CSceneNode* layer = g_pScenarioForm ? g_pScenarioForm->GetLayer(1) : nullptr) layer->AddChild(model);
    model->SetFrameInt(-1);
  }
  if (g_pScenarioForm) {
    for (int i = 0; i < 3; ++i) {
      if (CCamera* camera = g_pScenarioForm->GetCamera(i)) camera->ReleasePlug();
    }
    g_pScenarioForm->ReleaseSe(2);
  }
  VoiceQueueStop();
}

void CScenarioEpisode::DrawWindows() {
  for (CMessageWindow& w : m_Window) w.DrawText();
}

// Each call is one frame. While a fade runs, the count rises first, so a 30-frame fade starts at
// 1/30 and reaches its target on the 30th call.
void CScenarioEpisode::FadeStep() {
  std::uint32_t colour, alpha;
  if (m_fFadeCount >= m_fFadeFrames) {
    colour = m_nFadeFrom;
    alpha = m_nFadeFromAlpha;
  } else {
    m_fFadeCount += 1.0f;
    if (m_fFadeCount >= m_fFadeFrames) {
      // The target becomes the new starting value, which later calls show through the first
      // branch.
      m_nFadeFrom = m_nFadeTo;
      m_nFadeFromAlpha = m_nFadeToAlpha;
      colour = m_nFadeFrom;
      alpha = m_nFadeFromAlpha;
    } else {
      // The count is below the length here, so t stays under 1. A zero count with zero frames
      // takes the first branch and never divides.
      const float t = m_fFadeCount / m_fFadeFrames;
      // A double holds every 32-bit value exactly, which a float can't, and the signed difference
      // lets the target be smaller than the start.
      colour =
          static_cast<std::uint32_t>(static_cast<double>(m_nFadeFrom) +
                                     (static_cast<double>(m_nFadeTo) - static_cast<double>(m_nFadeFrom)) * t);
      const float a = static_cast<float>(m_nFadeFromAlpha) +
                      (static_cast<float>(m_nFadeToAlpha) - static_cast<float>(m_nFadeFromAlpha)) * t;
      // Converting a negative float to unsigned is undefined, hence the floor at 0. From 127 to 0
      // at half time, 63.5 becomes 63.
      alpha = a > 0.0f ? static_cast<std::uint32_t>(a) : 0u;
    }
  }
  // The blend's low byte gives way to the alpha: colour 0x102030FF with alpha 63 gives 0x1020303F.
  m_nFadeShown = (colour & 0xFFFFFF00u) | (alpha & 0xFFu);
  if (m_pFadeNode) m_pFadeNode->SetColorAll(m_nFadeShown);
}
