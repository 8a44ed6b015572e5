// The versus introduction scene.
#include "GameSystem/VsForm.h"

#include <cmath>
#include <cstring>
#include <memory>

#include <GameRand.h>

#include "Game/CharaModel/CharaModel.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/PadQuery.h"
#include "GameSystem/PlaySe.h"
#include "GameSystem/VoiceQueue.h"
#include "GameSystem/VsBack.h"
#include "GameSystem/VsPose.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/HiG/HiG.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/Scene/Scene.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuText.h"
#include "qmk/qmkBase/qmkDebug.h"

// Runs the versus introduction as a state machine timed in frames. Init builds two camera layers,
// the storm on the first and the golfers and names on the second, and loads models, poses and
// voice banks. Update steps through flash, first golfer, emblem, second golfer, both, white-out
// and leave, then renders; each state sets the slides, fades and entrance counts that the golfers'
// placing, voices and names depend on. Term takes it all down, unlinking nodes before it frees
// what they point to.
CVsForm* g_pVsForm = nullptr;

namespace {

constexpr float kFront = 16777215.0f;
constexpr int kSpriteKind = 6;
constexpr int kPlayVoice = 40;
constexpr int kConfirm = 7;
constexpr int kWaitFrames = 300;

// Null stands for a golfer without a custom look: a stock character, or no game state to read one
// from.
const std::uint8_t* CustomLook(int character) {
  if (character < kVsStockGolfers || !g_pGameState) return nullptr;
  return g_pGameState->m_SaveData.GetCustomLook(character);
}

int PlayerCharacter(int i) { return g_pGameState ? g_pGameState->m_aPlayer[i].m_sCharaId : 0; }

// Replaces the model's texture entries by the files of the appearance variant. An entry whose file
// cannot be read keeps the image it has.
void ReplaceTextures(CModelNode& model, int fileNo, int variant) {
  char path[256];
  for (int t = 0; t < model.GetTextureCount(); ++t) {
    VsPose_TexturePath(fileNo, variant, model.GetTextureEntry(t), path, sizeof path);
    std::size_t size = 0;
    const std::unique_ptr<std::uint8_t[]> bytes = ReadWholeFile(path, &size);
    if (!bytes || size == 0) {
      AppLog("vs: \"%s\" is missing; the golfer keeps its texture\n", path);
      continue;
    }
    // The file buffer is freed at the end of this pass, so the model gets a HiMem copy of its own.
    auto* image =
        static_cast<std::uint8_t*>(HiMemAlloc(static_cast<std::uint32_t>(size), __FILE__, __LINE__));
    std::memcpy(image, bytes.get(), size);
    // The old image goes only now that its replacement is in hand, so an entry is not left empty
    // by a failed read.
    if (void* old = model.GetTextureValue(t)) HiMemFree(old);
    model.SetTextureValue(t, image, static_cast<std::uint32_t>(size));
  }
  // One reload after the loop takes in all the replaced entries.
  model.ReloadTextures();
}

}  // namespace

CVsModel::CVsModel() { Reset(); }

// Fades from white to clear: frame 0 gives 255, frame 15 gives 127 and frame 30 gives 0.
int CVsForm::FlashAlpha(int f) { return static_cast<int>(std::floor((30 - f) * 8.5)) % 256; }

// The reverse fade over 60 frames: frame 1 gives 4, frame 30 gives 127 and frame 60 gives 255, the
// last value before the remainder would wrap it.
int CVsForm::WhiteOutAlpha(int f) { return static_cast<int>(std::floor(f * 4.25)) % 256; }

// The square makes the golfer brake as it arrives: 3 away at frame 0, 0.75 at frame 20 and 0 at
// frame 40. Golfer 0 comes from negative x, golfer 1 from positive x.
float CVsForm::EntranceSlide(int golfer, int f) {
  const float t = static_cast<float>(40 - f) * 0.025f;
  return (golfer == 0 ? -3.0f : 3.0f) * t * t;
}

// Shrinks evenly from 4 at frame 0 through 2.5 at frame 15 to 1 at frame 30.
float CVsForm::EmblemScale(int f) { return static_cast<float>(30 - f) / 30.0f * 3.0f + 1.0f; }

void CVsForm::LoadVoiceBank(int bank, int character) {
  if (!g_pGameSystem) return;
  char path[64];
  VsPose_VoiceBankPath(VsPose_VoiceBankNo(character, CustomLook(character)), path, sizeof path);
  // The earlier mode is kept and put back, so the change holds for this load alone.
  const std::int32_t mode = SetHeapAllocMode(0);
  g_pGameSystem->m_Seq.LoadBank(bank, path);
  SetHeapAllocMode(mode);
}

void CVsForm::ReleaseVoiceBank(int bank) {
  if (!g_pGameSystem) return;
  // The bank is unset before its data is freed, so nothing stays bound to freed memory.
  g_pGameSystem->m_Seq.UnsetBank(bank);
  g_pGameSystem->m_Seq.FreeBank(bank);
}

void CVsForm::ChoosePoses(int character0, int character1, std::int32_t pose[2]) {
  pose[0] = GameRand() % 2;
  pose[1] = GameRand() % 2;
  // Two golfers of the same character must not stand alike: if both drew pose 1, the second gets
  // 0. Different characters may share a pose number.
  if (character0 == character1 && pose[0] == pose[1]) pose[1] = 1 - pose[0];
}

bool CVsForm::OpensWithVoice(int mode) { return mode == GAMEMODE_MATCH || mode == GAMEMODE_SURVIVAL; }

void CVsForm::HoldPose(CModelNode& model) {
  model.m_Frame.m_nState = CFrameCounter::kHeld;
  model.m_Frame.Update();
  model.SetFrameInt(static_cast<int>(model.m_Frame.m_fCurrent));
}

void CVsForm::AdvancePose(CModelNode& model) {
  CFrameCounter& c = model.m_Frame;
  c.m_nState = CFrameCounter::kPlaying;
  c.Update();
  // The counter stops 2 short of its end: with an end of 60 it stays at 58. Every call sets it
  // playing again, so this limit also has to catch it on each later frame.
  if (c.m_fCurrent >= c.m_fEnd - 2.0f) {
    // The pose stays on its last frame.
    c.m_fCurrent = c.m_fEnd - 2.0f;
    c.m_nState = CFrameCounter::kBound;
  }
  model.SetFrameInt(static_cast<int>(c.m_fCurrent));
}

void CVsForm::LoadGolfer(int i) {
  auto* model = GAME_NEW CVsModel;
  m_pModel[i] = model;
  model->SetPlugFlag(1);
  const int character = m_nCharacter[i];
  const std::uint8_t* look = CustomLook(character);
  const int fileNo = VsPose_FileNo(character, look);
  // The records come in pairs, two poses for each kind: pose 1 of kind 3 is record 7. PlaceGolfer
  // computes the same index, so the two must change together.
  const VsPoseRecord& pose = VsPose_Record(m_nPose[i] + 2 * VsPose_Kind(character, look));
  char path[256];
  if (character >= 0 && character < kVsStockGolfers) {
    VsPose_ModelPath(fileNo, path, sizeof path);
    model->LoadByName(path);
    VsPose_AnimPath(fileNo, pose.suffix, path, sizeof path);
    model->LoadWithTextures(path);
    model->m_Frame.m_nState = CFrameCounter::kHeld;
    const int variant = g_pGameState ? g_pGameState->m_aPlayer[i].m_sVariant : 0;
    ReplaceTextures(*model, fileNo, variant);
  } else {
    // A custom golfer loads through cache slot i, emptied first. The cache mode is on only for
    // these loads, and Term selects the same slot again to delete the model.
    HiPlugCache_Clear(i);
    HiPlugCache_Select(i);
    SetHiPlugCacheMode(1);
    if (look) CharaModel_Load(CharaLook_Read(look), model);
    VsPose_AnimPath(fileNo, pose.suffix, path, sizeof path);
    model->LoadWithTextures(path);
    SetHiPlugCacheMode(0);
    model->m_Frame.m_nState = CFrameCounter::kHeld;
  }
  model->SetPriority(2000);
  m_GolferDepth[i].AddChild(model);
  // Parks the golfer far off to its side until its own entrance state writes the first real slide.
  m_vSlide[i] = {i == 0 ? -120.0f : 120.0f, 0.0f, 0.0f, 1.0f};
  // Each golfer has its own light, but both use the first fog node. The model only points at them,
  // so Term clears both links before deleting the nodes.
  model->SetAttachA(m_pLight[i]);
  model->SetAttachB(m_pFog[0]);
}

int CVsForm::Init(CForm*) {
  AppLog("scene 6: versus introduction\n");
  g_pVsForm = this;
  m_nState = kStateFlash;
  m_nFrame = 0;
  m_nNames = 0;
  for (int i = 0; i < 2; ++i) {
    m_pLayer[i] = GAME_NEW CCameraNode;
    m_pLayer[i]->SetPriority(-1);
    CScene::GetInstance()->Add(m_pLayer[i]);
    CCamera* camera = GAME_NEW CCamera;
    m_pCamera[i] = camera;
    camera->m_Projection.m_fNear = 0.001f;
    camera->m_Projection.m_fFar = 60000.0f;
    // The first camera looks at the storm from 50 away; the second stands 1.25 from the golfers at
    // height 1.5.
    camera->m_vEye = i == 0 ? Vector4{0.0f, 0.0f, 50.0f, 1.0f} : Vector4{0.0f, 1.5f, 1.25f, 1.0f};
    camera->m_vTarget = i == 0 ? Vector4{0.0f, 0.0f, 0.0f, 1.0f} : Vector4{0.0f, 1.5f, 0.0f, 1.0f};
    camera->Update();
    camera->SetCameraNode(m_pLayer[i]);
    camera->UpdateFromPlug();

    m_pLight[i] = GAME_NEW CLightNode;
    m_pLight[i]->m_Light[0].colour = Vector4{0.25f, 0.140625f, 0.0625f, 1.0f};
    m_pLight[i]->m_Light[0].direction = Vector4{0.57735f, -0.57735f, 0.57735f, 1.0f};
    m_pLight[i]->m_Light[0].vector = m_pLight[i]->m_Light[0].direction;
    m_pFog[i] = GAME_NEW CFogNode;
  }
  // Each golfer clears the depth for itself and draws shifted to its own half of the screen.
  for (int i = 0; i < 2; ++i) {
    m_GolferDepth[i].Set(0, 1, 2);
    m_GolferDepth[i].SetPriority(i == 0 ? 2000 : 1999);
    m_pLayer[1]->AddChild(&m_GolferDepth[i]);
    m_GolferClear[i].SetZ(0);
    m_GolferClear[i].SetPriority(-5000);
    m_GolferDepth[i].AddChild(&m_GolferClear[i]);
    // The shift at priority -5000 and the reset to 0 at 5000 enclose the model at 2000, so one
    // golfer's shift does not carry over to the other or to the texts.
    m_GolferShift[i].SetPos(i == 0 ? 160 : -160, 0);
    m_GolferShift[i].SetPriority(-5000);
    m_GolferDepth[i].AddChild(&m_GolferShift[i]);
    m_GolferUnshift[i].SetPos(0, 0);
    m_GolferUnshift[i].SetPriority(5000);
    m_GolferDepth[i].AddChild(&m_GolferUnshift[i]);
  }
  m_pBack = GAME_NEW CVsBack(m_pLayer[0], m_pCamera[0]->m_vEye);

  for (int i = 0; i < 2; ++i) {
    // A copy is kept because Term decides by it how the model has to be freed, which must match
    // how it was loaded.
    m_nCharacter[i] = PlayerCharacter(i);
    m_nEntrance[i] = 0;
  }
  // Has to come before LoadGolfer, which picks the animation file by the pose.
  ChoosePoses(m_nCharacter[0], m_nCharacter[1], m_nPose);
  for (int i = 0; i < 2; ++i) LoadGolfer(i);

  m_pFont = GAME_NEW CMenuText;
  m_pFont->Load("VS/", "VSFont");
  m_pFont->SetAlignH(1);
  // The qualified name picks the scene node's SetPriority over one the font class may declare
  // itself.
  m_pFont->CSceneNode::SetPriority(4000);
  m_pLayer[1]->AddChild(m_pFont);
  g_HiG.SetBgColor(0, 0, 0, 128);

  // The flash, like the emblem below, gets no parent yet. Step attaches it on the first frame of
  // its state, and Term deletes it through this pointer.
  m_pFlash = GAME_NEW CPrimitiveNode;
  m_pFlash->Setup(1, kSpriteKind);
  // Two opposite corners describe the sprite, here 640 by 448 around the centre.
  const float corners[2][3] = {{-320.0f, -224.0f, kFront}, {320.0f, 224.0f, kFront}};
  for (std::uint32_t v = 0; v < 2; ++v) m_pFlash->SetXYZ(v, corners[v]);
  m_pFlash->SetPriority(5000);
  SetFlashAlpha(FlashAlpha(0));

  m_pEmblemTex = Texture_Load("VS/VS_VS.tm2", "VS_VS");
  m_pEmblem = GAME_NEW CPrimitiveNode;
  m_pEmblem->Setup(1, kSpriteKind);
  const float st[2][2] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
  for (std::uint32_t v = 0; v < 2; ++v) {
    m_pEmblem->SetUV(v, st[v]);
    m_pEmblem->SetRGBA(v, 128, 128, 128, 128);
  }
  if (m_pEmblemTex) m_pEmblem->SetTexture(m_pEmblemTex);
  m_pEmblem->SetPriority(4000);
  SetEmblemScale(EmblemScale(0));

  // Bank 2 belongs to golfer 0 and bank 3 to golfer 1. Whatever each bank held is released before
  // the new load.
  ReleaseVoiceBank(2);
  LoadVoiceBank(2, m_nCharacter[0]);
  ReleaseVoiceBank(3);
  LoadVoiceBank(3, m_nCharacter[1]);
  // Without a game state the mode is -1, which opens without a voice.
  const int mode = g_pGameState ? g_pGameState->m_Round.m_nGameMode : -1;
  if (OpensWithVoice(mode)) PlayVoice(kPlayVoice);
  return 0;
}

void CVsForm::SetFlashAlpha(int alpha) {
  if (!m_pFlash) return;
  for (std::uint32_t v = 0; v < 2; ++v) m_pFlash->SetRGBA(v, 255, 255, 255, static_cast<std::uint8_t>(alpha));
}

void CVsForm::SetEmblemScale(float s) {
  if (!m_pEmblem) return;
  // The emblem grows around the centre: 256 by 64 at scale 1, 1024 by 256 at scale 4.
  const float corners[2][3] = {{-128.0f * s, -32.0f * s, kFront}, {128.0f * s, 32.0f * s, kFront}};
  for (std::uint32_t v = 0; v < 2; ++v) m_pEmblem->SetXYZ(v, corners[v]);
}

void CVsForm::Attach(CPrimitiveNode* node) {
  // A node that already has a parent is left where it is, so it is not linked twice.
  if (node && !node->GetParent() && m_pLayer[1]) m_pLayer[1]->AddChild(node);
}

void CVsForm::PlaceGolfer(int i) {
  CVsModel* model = m_pModel[i];
  if (!model) return;
  const VsPoseRecord& r =
      VsPose_Record(m_nPose[i] + 2 * VsPose_Kind(m_nCharacter[i], CustomLook(m_nCharacter[i])));
  model->m_vRotation = {r.rotation[0], r.rotation[1], r.rotation[2], 0.0f};
  model->m_bRotationSet = 1;
  // The slide is added to the pose's own position, so a slide of 0 is the golfer's final place.
  model->m_vTranslation = {r.position[0] + m_vSlide[i].x, r.position[1] + m_vSlide[i].y,
                           r.position[2] + m_vSlide[i].z, 1.0f};
  Matrix4 m;
  MatUnit(m);
  m.m[0][0] = model->m_vScale.x;
  m.m[1][1] = model->m_vScale.y;
  m.m[2][2] = model->m_vScale.z;
  // Rotation and then translation build on the scale already in the matrix; the order of the three
  // matters.
  MatRotXYZ(m, m, model->m_vRotation);
  MatTranslate(m, m, model->m_vTranslation);
  *model->GetMatrix() = m;
  // The count is the one left by the frame before, because Step places the golfers before it
  // counts. The pose number picks the sound within the golfer's bank.
  if (m_nEntrance[i] == r.voiceFrame) PlaySe(2 + i, m_nPose[i]);
}

void CVsForm::Step() {
  if (m_pBack) m_pBack->Update();
  // Counted before use, so the first frame of a state sees f == 1, which the attach tests below
  // rely on.
  const int f = ++m_nFrame;
  // Placed ahead of the switch, so a slide set in a state shows on the next frame.
  for (int i = 0; i < 2; ++i) PlaceGolfer(i);
  CVsModel* const a = m_pModel[0];
  CVsModel* const b = m_pModel[1];
  auto hold = [](CVsModel* m) {
    if (m) HoldPose(*m);
  };
  auto advance = [](CVsModel* m) {
    if (m) AdvancePose(*m);
  };
  // Changes the state for the next frame only; the rest of the current case still runs.
  auto next = [this](int state) {
    m_nState = state;
    m_nFrame = 0;
  };
  switch (m_nState) {
    case kStateFlash:
      SetFlashAlpha(FlashAlpha(f));
      hold(a), hold(b);
      m_nNames = 0;
      if (f == 1) Attach(m_pFlash);
      if (f >= 30) {
        // The flash has reached alpha 0 and is unlinked, not deleted, because the white-out
        // attaches it again.
        if (m_pFlash) m_pFlash->Detach();
        next(kStateFirst);
      }
      break;
    case kStateFirst:
      // The slide takes 40 frames, and the golfer then stands still until frame 70.
      if (f <= 40) {
        m_vSlide[0] = {EntranceSlide(0, f), 0.0f, 0.0f, 1.0f};
        hold(a), hold(b);
        m_nEntrance[0] = m_nEntrance[1] = 0;
      }
      if (f >= 70) {
        next(kStateEmblem);
        // The first golfer's pose starts on the very frame that ends this state, and its entrance
        // count goes from 0 to 1.
        advance(a), hold(b);
        m_nEntrance[1] = 0;
        ++m_nEntrance[0];
      }
      break;
    case kStateEmblem:
      SetEmblemScale(EmblemScale(f));
      advance(a), hold(b);
      if (f == 1) Attach(m_pEmblem);
      m_nEntrance[1] = 0;
      ++m_nEntrance[0];
      if (f >= 30) next(kStateSecond);
      break;
    case kStateSecond:
      if (f <= 40) {
        m_vSlide[1] = {EntranceSlide(1, f), 0.0f, 0.0f, 1.0f};
        advance(a), hold(b);
        m_nEntrance[1] = 0;
        ++m_nEntrance[0];
      }
      // From here both poses run; the second golfer's count starts at 1 while the first one's is
      // already well ahead.
      if (f >= 70) {
        next(kStateBoth);
        advance(a), advance(b);
        ++m_nEntrance[0], ++m_nEntrance[1];
      }
      break;
    case kStateBoth:
      advance(a), advance(b);
      ++m_nEntrance[0], ++m_nEntrance[1];
      // Only a press that is one frame old counts, so a button held since an earlier state does
      // not skip the wait. Without a press the state ends at frame 300.
      if (GetPadButtonFrames(kConfirm) == 1 || f == kWaitFrames) next(kStateWhiteOut);
      break;
    case kStateWhiteOut:
      SetFlashAlpha(WhiteOutAlpha(f));
      advance(a), advance(b);
      if (f == 1) Attach(m_pFlash);
      ++m_nEntrance[0], ++m_nEntrance[1];
      if (f >= 60) next(kStateLeave);
      break;
    case kStateLeave:
      advance(a), advance(b);
      // The state does not move on, so these calls repeat on each further frame until the scene is
      // left.
      if (f >= 3) {
        ChangeScene(SCENE_GAME_MAIN);
        CScene::GetInstance()->Clear();
        if (m_pBack) m_pBack->DetachNodes();
      }
      break;
    default:
      break;
  }
  // A name appears once its golfer's count reaches 30. The first golfer starts counting earlier,
  // so its name comes first, and a count of 2 includes both.
  m_nNames = m_nEntrance[1] >= 30 ? 2 : m_nEntrance[0] >= 30 ? 1 : 0;
  const float x[2] = {160.0f, 480.0f};
  for (int k = 0; k < m_nNames && m_pFont; ++k) {
    const char* name = MasterData::GetCharacterName(m_nCharacter[k]);
    m_pFont->Print(x[k], 384.0f, 0.0f, "%s", name ? name : "");
  }
}

void CVsForm::Update() {
  Step();
  CScene::GetInstance()->Render();
}

void CVsForm::Draw() {
  if (!g_pGameSystem) return;
  CSeq& seq = g_pGameSystem->m_Seq;
  for (int bank = 0; bank <= 8; ++bank) {
    if (bank == 1) continue;
    // Binds a bank only when it is loaded and not yet bound, so later frames do not bind it again.
    if (seq.IsBankLoaded(bank) && !seq.m_Data[bank].bBound) seq.SetBank(bank);
  }
}

void CVsForm::Term(CForm*) {
  g_pVsForm = nullptr;
  for (int i = 0; i < 2; ++i) {
    if (m_pModel[i]) {
      m_pModel[i]->SetAttachA(nullptr);
      m_pModel[i]->SetAttachB(nullptr);
    }
    delete m_pLight[i];
    m_pLight[i] = nullptr;
    delete m_pFog[i];
    m_pFog[i] = nullptr;
    // This node is a member of the form, so it is only unlinked here and not deleted.
    m_GolferDepth[i].Detach();
  }
  delete m_pBack;
  m_pBack = nullptr;
  for (int i = 0; i < 2; ++i) {
    CVsModel*& model = m_pModel[i];
    if (!model) continue;
    model->Detach();
    const bool custom = m_nCharacter[i] >= kVsStockGolfers;
    if (custom) {
      // The model was loaded through this cache slot, so the slot and the mode have to be set the
      // same way while it is deleted.
      HiPlugCache_Select(i);
      SetHiPlugCacheMode(1);
    }
    delete model;
    model = nullptr;
    if (custom) SetHiPlugCacheMode(0);
  }
  delete m_pFont;
  m_pFont = nullptr;
  if (m_pEmblemTex) Texture_Release(m_pEmblemTex);
  m_pEmblemTex = nullptr;
  for (CCamera*& camera : m_pCamera) {
    if (!camera) continue;
    camera->ReleasePlug();
    // The camera lets go of its layer before either is deleted; the layers themselves go further
    // down.
    camera->SetCameraNode(nullptr);
    delete camera;
    camera = nullptr;
  }
  CScene::GetInstance()->Clear();
  for (CCameraNode*& layer : m_pLayer) {
    if (!layer) continue;
    // The flash or the emblem may still hang here. They are deleted after the layers, so the layer
    // drops its children first and they keep no freed parent.
    layer->DetachChildren();
    delete layer;
    layer = nullptr;
  }
  delete m_pFlash;
  m_pFlash = nullptr;
  delete m_pEmblem;
  m_pEmblem = nullptr;
  g_HiG.SetBgColor(0, 0, 0, 128);
  ReleaseVoiceBank(2);
  ReleaseVoiceBank(3);
  // Queued last, so that a voice started by this scene does not run on into the next.
  VoiceQueueStop();
}
