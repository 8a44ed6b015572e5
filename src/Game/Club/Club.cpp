// The club set's models, their loading from the set's pack and the selection by club kind.
#include "Game/Club/Club.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/MemoryPack.h"
#include "Lib/Memory/GameNew.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

const char* const s_apszKindName[CClub::KIND_COUNT] = {"wood", "iron", "wedge", "putter"};
constexpr int kAnimatedSet = 30;

}  // namespace

CClub::CClub(int setItem, CSceneNode* world, CSceneNode* light, IClubHolder* holder)
    : m_nSetItem(setItem),
      m_nKind(KIND_WOOD),
      m_nClub(0),
      m_pCurrent(nullptr),
      m_afExtent{},
      m_pWorld(world),
      m_pLight(light),
      m_pHolder(holder) {
  // The four models exist from here to the destructor, so m_apModel is used without null tests;
  // loading just fills them.
  for (CModelNode*& model : m_apModel) model = GAME_NEW CModelNode;
}

CClub::~CClub() {
  for (CModelNode* model : m_apModel) delete model;
}

void CClub::Update() { Select(false); }

int CClub::GetClubKind(int club) {
  if (club >= 0 && club <= 2) return KIND_WOOD;
  if (club >= 3 && club <= 10) return KIND_IRON;
  if (club >= 11 && club <= 12) return KIND_WEDGE;
  if (club == 13) return KIND_PUTTER;
  return -1;
}

bool CClub::Load() {
  const int code = MasterData::GetItemCode(m_nSetItem);
  char path[64];
  std::snprintf(path, sizeof path, "maingame/item/%03d_club.lza", code);
  CMemoryPack pack;
  if (const CMemoryPack::Result read = pack.Load(path); read != CMemoryPack::kLoaded) {
    AppLog("club set %d: \"%s\" is %s\n", m_nSetItem, path,
           read == CMemoryPack::kMissing ? "missing" : "damaged");
    return false;
  }
  // While this is set, LoadByName finds the bare names inside the pack. It must be cleared before
  // returning, as pack is destroyed there.
  g_FileDevice.m_pCurPack = pack.Dir();
  const bool loaded = LoadFiles(true);
  g_FileDevice.m_pCurPack = nullptr;

  for (CModelNode* model : m_apModel) {
    model->SetPriority(182);
    model->ComputeBounds(false);
  }
  // Puts the wood in the scene but not on the hand: Select does that, and while the round's club
  // is a wood it needs force to get past its test for an unchanged kind.
  MakeCurrent(KIND_WOOD);
  m_nKind = KIND_WOOD;
  for (int i = 0; i < KIND_COUNT; ++i)
    m_afExtent[i] = std::fabs(m_apModel[i]->m_vBounds[1].x - m_apModel[i]->m_vBounds[0].x);
  return loaded;
}

bool CClub::LoadFiles(bool fromPack) {
  const int code = MasterData::GetItemCode(m_nSetItem);
  const char* folder = fromPack ? "" : "item/club/";
  bool all = true;
  char name[96];
  for (int i = 0; i < KIND_COUNT; ++i) {
    CModelNode* model = m_apModel[i];
    model->Reset();
    std::snprintf(name, sizeof name, "%s%03d_%s.gom", folder, code, s_apszKindName[i]);
    // The load stands before && so that a model that fails does not keep the later ones from being
    // loaded.
    all = model->LoadByName(name) && all;
    model->SetAttachA(m_pLight);
    model->SetMode(3);
  }
  if (m_nSetItem == kAnimatedSet) {
    // Only this set moves: its wood and putter carry animations.
    std::snprintf(name, sizeof name, "%s%03d_%s.anm", folder, MasterData::GetItemCode(kAnimatedSet), "wood");
    // The result of the animations does not count towards the return value.
    m_apModel[KIND_WOOD]->LoadByName(name);
    std::snprintf(name, sizeof name, "%s%03d_%s.anm", folder, code, "putter");
    m_apModel[KIND_PUTTER]->LoadByName(name);
  }
  return all;
}

void CClub::MakeCurrent(int kind) {
  // The old model leaves the scene first, so one club at a time hangs under the world node.
  if (m_pCurrent) m_pCurrent->Detach();
  m_pCurrent = m_apModel[kind];
  if (m_pWorld) m_pWorld->AddChild(m_pCurrent);
}

bool CClub::Select(bool force) {
  const int club = g_pGameState->m_Round.m_nClub;
  const int kind = GetClubKind(club);
  // A club number outside the set names no model: the shown one stays.
  if (kind < 0) return false;
  // Clubs of one kind share a model: a change from club 3 to 5 ends here, and m_nClub stays 3.
  if (kind == m_nKind && !force) return false;
  MakeCurrent(kind);
  m_nKind = kind;
  m_nClub = club;
  if (m_pHolder) {
    m_pCurrent->SetParentMatrix(m_pHolder->FindBone("clublink"));
    const float lo = m_pCurrent->m_vBounds[0].x;
    const float hi = m_pCurrent->m_vBounds[1].x;
    // The grip point takes the x bound farther from the origin, sign kept: bounds of -0.9 and 0.1
    // give -0.9.
    const float e = std::fabs(lo) > std::fabs(hi) ? lo : hi;
    m_pHolder->SetGrip(Vector4{e, 0.0f, 0.0f, 1.0f}, kind);
  }
  return true;
}

void CClub::Detach() {
  // Cuts the tie to the hand bone; the models keep their place in the scene, which DetachAll ends.
  for (CModelNode* model : m_apModel) model->SetParentMatrix(nullptr);
}

void CClub::DetachAll() {
  for (CModelNode* model : m_apModel) model->Detach();
}

void CClub::ReleaseAnims() {
  for (int kind : {KIND_WOOD, KIND_IRON}) m_apModel[kind]->SetShown(0);
}

void CClub::SetVisible(std::uint8_t visible) {
  // All four are set, so a model that Select brings in later has the same visibility as the one it
  // replaces.
  for (CModelNode* model : m_apModel) model->SetShown(visible);
}

std::uint8_t CClub::IsVisible() const { return m_pCurrent ? m_pCurrent->m_bVisible : 0; }
