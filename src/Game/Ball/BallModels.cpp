// The ball's models: the two level-of-detail ball models from the item packs (with the stock ball's
// textures swapped for the item's), the shadow and the coin, their release, showing and hiding.
#include <cstdio>
#include <cstring>
#include <memory>

#include "Game/Ball/Ball.h"
#include "Game/GameData/MasterData.h"
#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/MemoryPack.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/HiP/HiPlugTim2.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/ModelNodeVu.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// The level names of the near and far ball models.
constexpr const char* kNearLevel = "3000";
constexpr const char* kFarLevel = "500";

// Ball items with models of their own; the others wear the stock ball "101" with their textures.
bool HasOwnModels(int item) {
  return item == 58 || item == 59 || item == 60 || item == 61 || item == 63 || item == 65;
}
// Ball items whose models move.
bool IsAnimated(int item) { return item == 63 || item == 65; }

// True when one of the model's textures carries this name.
bool UsesTexture(CModelNode& model, const char* name) {
  for (PlugObjEntry* p = model.m_Model.GetKindList(PLUG_TIM2); p != nullptr; p = p->next) {
    HiGPlugBlock* plug = static_cast<HiGPlugBlock*>(p->data);
    for (int i = 0; i < HiTim2_GetEntryCount(plug); ++i) {
      const char* n = HiTim2_GetEntryName(plug, i);
      if (n != nullptr && std::strcmp(n, name) == 0) return true;
    }
  }
  return false;
}

// A whole file in a block of the model memory, which the model frees with its texture entry.
void* ReadTexture(const char* path, std::uint32_t* size) {
  CFile file;
  *size = 0;
  if (!file.Open(path)) return nullptr;
  const std::uint32_t n = file.GetSize();
  void* block = n ? HiMemAlloc(n, __FILE__, __LINE__) : nullptr;
  if (block != nullptr && file.ReadSync(block, static_cast<int>(n)) <= 0) {
    HiMemFree(block);
    block = nullptr;
  }
  file.Close();
  if (block != nullptr) *size = n;
  return block;
}

// The stock ball's textures of a model bound to the item's own: "101.tm2" takes "item/ball/NNN.tm2"
// and the same for the "_100" and "_500" levels.
void ReplaceStockTextures(CModelNode& model, int code) {
  static const char* const kSuffix[] = {"", "_100", "_500"};
  for (const char* suffix : kSuffix) {
    char stock[32], path[64];
    std::snprintf(stock, sizeof stock, "101%s.tm2", suffix);
    if (!UsesTexture(model, stock)) continue;
    std::snprintf(path, sizeof path, "item/ball/%03d%s.tm2", code, suffix);
    std::uint32_t size = 0;
    void* data = ReadTexture(path, &size);
    if (data == nullptr) {
      AppLog("ball texture \"%s\" is missing\n", path);
      continue;
    }
    // Registered under the stock name, so every texture of that name takes the new image; the
    // old registration (and its image) goes first.
    model.RemoveTexture(stock);
    model.AddTexture(data, stock, true, size);
  }
}

template <class Model>
void DeleteModel(Model*& model) {
  delete model;
  model = nullptr;
}

}  // namespace

float BallRadiusOf(int ballItem) {
  if (ballItem == kBallItemGiant) return 0.042f;
  if (ballItem == kBallItemSmall) return 0.0105f;
  return kBallRadius;
}

CSceneNode* CBall::LightNode(int i) const {
  return m_pScene ? static_cast<CSceneNode*>(m_pScene->GetLightNode(i)) : nullptr;
}

CModelNodeVu* CBall::LoadBallModel(int code, const char* level, bool animated) {
  auto* model = new (__FILE__, __LINE__) CModelNodeVu;
  char name[64];
  std::snprintf(name, sizeof name, "%03d_%s.gom", code, level);
  if (!model->LoadByName(name)) {
    AppLog("ball model \"%s\" is missing\n", name);
    m_bModelMissing = 1;
  }
  if (animated) {
    std::snprintf(name, sizeof name, "%03d_%s.anm", code, level);
    model->LoadWithTextures(name);
  }
  model->SetAttachA(LightNode(11));
  model->SetMode(3);
  model->SetParentMatrix(model->GetMatrix());
  model->SetMicro(1);
  return model;
}

bool CBall::Load() {
  ReleaseBallModels();
  const int code = MasterData::GetItemCode(m_nBallItem);
  char path[64];
  std::snprintf(path, sizeof path, "maingame/item/%03d_ball.lza", code);
  m_fRadius = BallRadiusOf(m_nBallItem);
  CMemoryPack pack;
  if (const CMemoryPack::Result read = pack.Load(path); read != CMemoryPack::kLoaded) {
    AppLog("ball %d: \"%s\" is %s\n", m_nBallItem, path,
           read == CMemoryPack::kMissing ? "missing" : "damaged");
    return false;
  }
  g_FileDevice.m_pCurPack = pack.Dir();
  m_bModelMissing = 0;
  m_pNearModel = LoadBallModel(code, kNearLevel, IsAnimated(m_nBallItem));
  m_pFarModel = LoadBallModel(code, kFarLevel, IsAnimated(m_nBallItem));
  g_FileDevice.m_pCurPack = nullptr;
  m_pCurrentModel = m_pNearModel;
  return !m_bModelMissing;
}

bool CBall::LoadModel() {
  ReleaseBallModels();
  m_bModelMissing = 0;
  const int code = MasterData::GetItemCode(m_nBallItem);
  const bool own = HasOwnModels(m_nBallItem);
  m_pNearModel = LoadBallModel(own ? code : 101, kNearLevel, IsAnimated(m_nBallItem));
  m_pFarModel = LoadBallModel(own ? code : 101, kFarLevel, IsAnimated(m_nBallItem));
  if (!own) {
    ReplaceStockTextures(*m_pNearModel, code);
    ReplaceStockTextures(*m_pFarModel, code);
  }
  m_fRadius = BallRadiusOf(m_nBallItem);
  m_pCurrentModel = m_pNearModel;
  AttachToWorld(m_pCurrentModel);
  return !m_bModelMissing;
}

bool CBall::LoadShadow() {
  DeleteModel(m_pShadow);
  m_pShadow = new (__FILE__, __LINE__) CModelNode;
  const bool ok = m_pShadow->LoadByName("b_shadow.gom");
  m_pShadow->SetAttachA(LightNode(2));
  m_pShadow->SetMode(3);
  return ok;
}

bool CBall::LoadCoin() {
  DeleteModel(m_pCoin);
  m_pCoin = new (__FILE__, __LINE__) CModelNode;
  const bool ok = m_pCoin->LoadByName("coin.gom");
  m_pCoin->SetAttachA(LightNode(2));
  m_pCoin->SetMode(3);
  return ok;
}

void CBall::ReleaseBallModels() {
  DeleteModel(m_pNearModel);
  DeleteModel(m_pFarModel);
  m_pCurrentModel = nullptr;
}

void CBall::Release() {
  ReleaseBallModels();
  DeleteModel(m_pShadow);
  DeleteModel(m_pCoin);
  ClearEvents();
}

void CBall::ReleaseAnims() {
  CModelNode::SetHidden(m_pNearModel, 1);
  CModelNode::SetHidden(m_pFarModel, 1);
  CModelNode::SetHidden(m_pCoin, 1);
}

void CBall::AttachToWorld(CModelNode* model) {
  CCameraNode* world = m_pScene ? m_pScene->GetCameraNode(0) : nullptr;
  if (model == nullptr || world == nullptr || model->GetParent() == world) return;
  model->Detach();
  world->AddChild(model);
}

void CBall::Show() {
  AttachToWorld(m_pCurrentModel);
  AttachToWorld(m_pShadow);
}

void CBall::Hide() {
  if (m_pNearModel) m_pNearModel->Detach();
  if (m_pFarModel) m_pFarModel->Detach();
  if (m_pShadow) m_pShadow->Detach();
  if (m_pCoin) m_pCoin->Detach();
}

void CBall::SetVisible(std::uint8_t visible) {
  if (m_pNearModel) m_pNearModel->SetShown(visible);
  if (m_pFarModel) m_pFarModel->SetShown(visible);
}

const Vector4* CBall::GetPositionPtr() const {
  if (m_pCurrentModel == nullptr) return &m_vPosition;
  return reinterpret_cast<const Vector4*>(m_pCurrentModel->GetMatrix()->m[3]);
}

void CBall::SetAnimFrame(float frame) {
  if (m_pNearModel) m_pNearModel->m_Frame.m_fCurrent = frame;
  if (m_pFarModel) m_pFarModel->m_Frame.m_fCurrent = frame;
}

float CBall::GetAnimFrame() const { return m_pNearModel ? m_pNearModel->m_Frame.m_fCurrent : 0.0f; }
