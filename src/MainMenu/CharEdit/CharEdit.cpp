// The golfer editor's life: set-up of a new or stored golfer, the start and end slides, the preview
// rebuilt and swapped in, the texts, the write of the slot and the next menu.
#include "MainMenu/CharEdit/CharEdit.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Game/GameData/GameState.h"
#include "GameSystem/PlaySe.h"
#include "Lib/HiG/PlugObj.h"
#include "GameSystem/GameSystem.h"
#include "Lib/File/FileDevice.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Scene/StateNodes.h"
#include "Lib/Sound/Sequence.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/CharEdit/CharEditPreview.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Main/MenuSound.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "qmk/console/ConsoleClock.h"
#include "qmk/console/VuMath.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

constexpr float kPi = 3.14159265f;
const Vector4 kCameraAt = {-1.2f, 0.95f, 3.4f, 1.0f};
constexpr float kPoseAngle = -0.4712389f;
constexpr int kStartFrames = 12;
constexpr int kEndFrames = 12;
constexpr int kGuideModes[5][8] = {{2, 19, 3, 13, 0, 14, 5, 18},
                                   {1, 15, 3, 13, 0, 14, -1, -1},
                                   {2, 19, 3, 13, 5, 18, -1, -1},
                                   {3, 13, 0, 14, -1, -1, -1, -1},
                                   {2, 19, 3, 13, 0, 14, -1, -1}};
const char* const kRowLabels[kCharEditRows] = {"名前", "性別", "体型", "声", "髪型",
                                               "帽子", "上着", "下",   "靴", "決定"};

CGameState* State() { return g_pGameState; }
CMenuGuideState* Guide() { return g_pMenuGuideState; }
MenuSharedState* Shared() { return g_pMenuSharedState; }

CSceneNode* Layer(int i) {
  CMainMenu* menu = CMainMenu::GetInstance();
  return menu ? menu->GetLayer(i) : nullptr;
}

void AttachTo(CSceneNode* node, int layer) {
  if (!node) return;
  node->Detach();
  if (CSceneNode* l = Layer(layer)) l->AddChild(node);
}

void SetGuide(int mode) {
  CMenuGuideState* guide = Guide();
  if (!guide || mode < 0 || mode > 4) return;
  int ids[8], n = 0;
  for (int id : kGuideModes[mode])
    if (id >= 0) ids[n++] = id;
  guide->SetRow(ids, n);
}

int GuideModeOfRow(int row) { return row == 0 || row == 9 ? 0 : 2; }

// Camera 1 of the club house looks at the golfer from the front, the golfer on the right.
void PlaceCamera() {
  Matrix4 placement, view;
  MatUnit(placement);
  MatRotY(placement, placement, kPi);
  MatRotZ(placement, placement, kPi);
  placement.m[3][0] = kCameraAt.x;
  placement.m[3][1] = kCameraAt.y;
  placement.m[3][2] = kCameraAt.z;
  placement.m[3][3] = 1.0f;
  MatInverse(view, placement);
  CMainMenu* menu = CMainMenu::GetInstance();
  if (CCamera* camera = menu ? menu->GetCamera(1) : nullptr) camera->SetViewMatrix(view);
}

void SetLight(CLightRecord& light, float level, float x, float y, float z) {
  light.colour = Vector4{level, level, level, 1.0f};
  Vector4 d{x, y, z, 1.0f};
  VecNormalize(d, d);
  d.w = 1.0f;
  light.direction = d;
}

void LightScene() {
  CMainMenu* menu = CMainMenu::GetInstance();
  if (CLightNode* light = menu ? menu->GetLight(1) : nullptr) {
    light->m_vAmbient = Vector4{0.3f, 0.3f, 0.3f, 1.0f};
    SetLight(light->m_Light[0], 0.35f, 1.1f, 1.0f, 1.0f);
    SetLight(light->m_Light[1], 0.2f, -0.2f, 1.0f, 0.8f);
    SetLight(light->m_Light[2], 0.0f, 0.2f, 1.0f, 0.8f);
    CLightNode::ForgetCurrent();
  }
}

CSeq* Seq() { return g_pGameSystem ? &g_pGameSystem->m_Seq : nullptr; }

}  // namespace

CCharEdit::CCharEdit() {
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, CharEditLayout, "CCharEdit", 0, kSprites);
  CPackDir* pack = g_FileDevice.m_pCurPack;
  g_FileDevice.m_pCurPack = nullptr;
  for (CMenuTextEx& t : m_aText) {
    t.Load("menu/font/", "CharFont");
    t.SetDepth(3.0f);
  }
  g_FileDevice.m_pCurPack = pack;
  m_pClub = GAME_NEW CModelNode;
  m_pClub->LoadByName("data/charaedit/club/club.gom");
  m_pShadow = GAME_NEW CModelNode;
  m_pShadow->LoadByName("data/charaedit/club/shadow.gom");
  m_pAlphaTest = GAME_NEW CAlphaTestNode;
  CharEdit_InitPreviews();
  CMenuCoreThread::SetPreviewStep(MENU_LOAD_EDIT_PREVIEW, &CharEdit_LoaderJob);
  CharEdit_InitSelection(&m_Sel);
  CharEdit_BuildLook(m_Sel, &m_Look);
}

CCharEdit::~CCharEdit() {
  DetachItems();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
  CharEdit_DestroyPreviews();
  HiG_SetPartNames(0);
  HiPlugCache_Select(0);
  HiPlugCache_ClearAll();
  for (CModelNode** m : {&m_pClub, &m_pShadow}) {
    if (*m) (*m)->Detach();
    delete *m;
    *m = nullptr;
  }
  if (m_pAlphaTest) m_pAlphaTest->Detach();
  delete m_pAlphaTest;
  m_pAlphaTest = nullptr;
}

void CCharEdit::SetGuideMode(int mode) { SetGuide(mode); }

void CCharEdit::Init() {
  m_nCurrent = 0;
  m_nPrevious = -1;
  m_nMode = m_nPrevMode = CHAREDIT_MODE_LIST;
  m_Key = CharEditNameEntry{};
  m_Dialog = CharEditDialog{};
  m_bEndRequested = m_bEndFlag = m_bCommitted = false;
  m_nEndFrame = 0;
  m_nVoiceSample = -1;
}

void CCharEdit::AttachItems() {
  if (CSceneNode* layer = Layer(3)) {
    for (CMenuSprite& s : m_aSprite) {
      s.Detach();
      s.SetParent(layer);
    }
    for (CMenuTextEx& t : m_aText) {
      t.Detach();
      t.SetParent(layer);
    }
  }
}

void CCharEdit::DetachItems() {
  for (CMenuSprite& s : m_aSprite) s.Detach();
  for (CMenuTextEx& t : m_aText) t.Detach();
}

void CCharEdit::LoadVoiceBanks() {
  CSeq* seq = Seq();
  if (!seq) return;
  // Banks 4-5 hold the man's two voices, 6-7 the woman's: the act banks of the custom golfers.
  char path[64];
  for (int bank = kMenuScreenSeBankFirst; bank <= kMenuScreenSeBankLast; ++bank) {
    if (seq->IsBankLoaded(bank)) continue;
    const int c = 10 + bank;
    std::snprintf(path, sizeof path, "SE/act/se_c%02d_act/se_c%02d_act", c, c);
    seq->LoadBank(bank, path);
    seq->SetBank(bank);
  }
}

void CCharEdit::SetUp() {
  AttachItems();
  CharEdit_CreatePreviews();
  LightScene();
  PlaceCamera();
  m_pAlphaTest->Set(1, 5, 100, 3);
  m_pAlphaTest->SetPriority(0);
  AttachTo(m_pAlphaTest, 2);
  LoadVoiceBanks();

  const int p = Shared() ? Shared()->m_nCurrentPlayer : 0;
  const int chara = State() ? State()->m_aPlayer[p >= 0 && p < 4 ? p : 0].m_sCharaId : 13;
  m_nSlot = chara >= 13 && chara <= 16 ? chara - 13 : 0;
  CustomCharacter* slot = State() ? State()->m_SaveData.GetCustomCharacter(m_nSlot) : nullptr;
  if (!slot || !slot->m_ucInUse) {
    CharEdit_InitSelection(&m_Sel);
    CharEdit_NewGolfer(&m_Sel, m_aszDefaultName[0], m_aszDefaultName[1]);
    CharEdit_BuildLook(m_Sel, &m_Look);
    if (State()) State()->m_SaveData.ResetCustomSlot(m_nSlot);
    CharEdit_CopyName(m_Sel.name, m_aszDefaultName[m_Look.sex == 1 ? 1 : 0]);
    // The creation time stamps the slot's look key at once, saved or not.
    if (slot) ConsoleClockRead(slot->m_aucStamp);
    m_bNameTyped = false;
    m_bViewOnly = false;
  } else {
    CharEdit_CopyName(m_Sel.name, slot->m_szName);
    std::memcpy(&m_Look, slot->m_aucLook, sizeof m_Look);
    m_bNameTyped = true;
    if (!(m_bSetUp && !m_bViewOnly)) {
      m_bViewOnly = true;
      m_nCurrent = 9;
      m_nPrevious = 0;
    }
    CharEdit_SelectFromLook(&m_Sel, m_Look);
  }
  m_Sel.row = m_nCurrent;
  m_bSetUp = false;
  CharEditLoaderState& st = CharEdit_Loader();
  for (int s = 0; s < 2; ++s) {
    CharEdit_ResetPreviewCache(s);
    CharEdit_QueuePreview(m_Look, s);
    st.slotState[s] = 0;
  }
  st.currentSlot = 0;
  st.swapDelay = 0;
  m_nShownSlot = -1;
  AttachTo(m_pClub, 2);
  AttachTo(m_pShadow, 2);
  CModelNode::SetHidden(m_pClub, 0);
  m_pClub->SetShown(0);
  m_pShadow->SetShown(0);
  HiG_SetPartNames(1);
  SetHiPlugCacheMode(1);
  if (MenuLoader) MenuLoader->Request(MENU_LOAD_EDIT_PREVIEW, "", -1);
  CharEdit_SetCacheLimitFromHeap();

  for (int i = 0; i < kSprites; ++i) m_aSprite[i].SetVisible(1);
  for (int i : {kFullPanel, 49, 50, 51, 52, 53, kDialogFrame, kDialogChoice, 32, 33, 38, 39})
    m_aSprite[i].SetVisible(0);
  for (int i = 42; i <= 48; ++i) m_aSprite[i].SetVisible(0);
  if (m_bViewOnly) {
    for (int i : {kNamePlate, kKeyFrame, kKeyPage}) m_aSprite[i].SetVisible(0);
    m_aSprite[1].SetColor(CColor(56, 56, 56, 128));
    SetGuide(4);
  } else {
    for (int i = kRowPlate; i <= kRowPlate + 8; ++i) m_aSprite[i].SetColor(m_aColor[1]);
    SetGuide(GuideModeOfRow(m_nCurrent));
  }
  ShowPanels();
  AppLog("golfer editor: slot %d %s\n", m_nSlot + 13, m_bViewOnly ? "view" : "edit");
}

void CCharEdit::StartStep() {
  const int f = m_nFrame;
  if (f == 0) {
    Init();
    if ((MenuLoader && MenuLoader->Mode() == MENU_LOAD_EDIT_PREVIEW) || !CharEdit_IsLoaderIdle()) {
      DebugPrintf("CCharEdit::StartStep() スレッド待ち\n");
      return;
    }
    SetUp();
  }
  if (CMenuGuideState* guide = Guide()) {
    guide->m_nScreenFrame = static_cast<std::int16_t>(f);
    if (f == 30) guide->m_bRefresh = 1;
  }
  ++m_nFrame;
  const CMenuGuideState* guide = Guide();
  if (f >= kStartFrames && (!guide || guide->m_nFrameRemaining <= 0)) {
    m_nPhase = 1;
    AppLog("golfer editor: ready\n");
  }
}

void CCharEdit::MainStep() {
  const int pad = State() ? State()->m_aPlayer[0].m_sPad : 0;
  const bool active = MenuPad_IsActive(pad);
  if (m_nMode == CHAREDIT_MODE_DIALOG) {
    if (active) HandleSaveDialog(pad);
  } else {
    if (active && m_nMode == CHAREDIT_MODE_LIST)
      HandleList(pad);
    else if (active && m_nMode == CHAREDIT_MODE_NAME)
      HandleNameEntry(pad);
    if (active && (m_nMode == CHAREDIT_MODE_LIST || m_nMode == CHAREDIT_MODE_NAME) && !m_bEndRequested)
      HandleChoices(pad);
  }
  PadRepeatTick(0);
  m_Sel.row = m_nCurrent;
  if (m_nCurrent != m_nPrevious || m_nMode != m_nPrevMode) {
    if (m_nMode != CHAREDIT_MODE_DIALOG)
      SetGuide(m_bViewOnly ? 4 : (m_nMode == CHAREDIT_MODE_NAME ? 1 : GuideModeOfRow(m_nCurrent)));
    ShowPanels();
    if (m_nCurrent != m_nPrevious) AppLog("golfer editor: row %d\n", m_nCurrent);
    m_nPrevious = m_nCurrent;
    m_nPrevMode = m_nMode;
  }
  UpdatePreview();
  CheckEnd();
}

void CCharEdit::ShowPanels() {
  const bool nameRow = m_nCurrent == 0 && !m_bViewOnly;
  const bool keyboard = m_nMode == CHAREDIT_MODE_NAME;
  m_aSprite[kNamePlate].SetVisible(nameRow);
  m_aSprite[kNamePlate + 1].SetVisible(nameRow);
  m_aSprite[kKeyFrame].SetVisible(keyboard);
  for (int page = 0; page < 3; ++page) {
    m_aSprite[kKeyPage + 2 * page].SetVisible(keyboard && page == m_Key.page);
    m_aSprite[kKeyPage + 2 * page + 1].SetVisible(keyboard && page == m_Key.page);
  }
  const bool dialog = m_nMode == CHAREDIT_MODE_DIALOG;
  m_aSprite[kDialogFrame].SetVisible(dialog);
  m_aSprite[kDialogChoice].SetVisible(dialog);
  for (int r = 0; r < kCharEditRows; ++r)
    m_aSprite[kRowPlate + r].SetColor(r == m_nCurrent ? m_aColor[5] : m_aColor[1]);
  // The cell cursor of the current page.
  const int cell = m_Key.cursor, column = cell % kCharEditKeyColumns, row = cell / kCharEditKeyColumns;
  const MenuLayoutEntry& e = CharEditLayout[kKeyPage];
  m_aSprite[kKeyPage + 2 * m_Key.page + 1].SetPos(e.x + 12 + column * 21.0f, e.y + 8 + row * 24.0f - 1);
}

void CCharEdit::AfterChoiceChange() {
  const int count = CharEdit_GetCurVariantCount(m_Sel);
  const int v = CharEdit_GetCurVariant(m_Sel);
  if (v > count - 1) CharEdit_SetCurVariant(&m_Sel, count > 0 ? count - 1 : 0);
  m_Sel.prevName = m_Sel.curName;
  m_Sel.curName = CharEdit_GetChoiceName(m_Sel, m_nCurrent);
  CharEdit_BuildLook(m_Sel, &m_Look);
  m_bDirty = true;
}

void CCharEdit::UpdatePreview() {
  const CharEditLoaderState& st = CharEdit_Loader();
  if (m_bDirty && st.busy == 0 && st.slotState[0] == 0 && st.slotState[1] == 0 && st.currentSlot >= 0 &&
      st.lists[0].empty() && st.lists[1].empty()) {
    CharEdit_QueuePreview(m_Look, 0);
    CharEdit_QueuePreview(m_Look, 1);
    m_bDirty = false;
    AppLog("golfer editor: preview queued\n");
  }
  const int shown = CharEdit_SwapPreview();
  if (shown >= 0) {
    CharEditPreviewModel* now = CharEdit_Loader().previews[shown];
    CharEditPreviewModel* other = CharEdit_Loader().previews[1 - shown];
    AttachTo(now, 2);
    if (other && other != now) other->Detach();
    m_nShownSlot = shown;
    const bool smallWoman = m_Sel.sex == 1 && m_Sel.choices[1][CHAREDIT_ROW_BODY] < 3;
    m_pClub->SetShown(smallWoman ? 0 : 1);
    m_pShadow->SetShown(1);
    AppLog("golfer editor: preview %d shown\n", shown);
  }
}

void CCharEdit::PlacePreviews(float x) {
  for (CharEditPreviewModel* m : CharEdit_Loader().previews) {
    if (!m) continue;
    Matrix4& world = *m->GetMatrix();
    MatUnit(world);
    MatRotY(world, world, kPoseAngle + m_fTurn * kPi / 180.0f);
    world.m[3][0] = x;
    m->m_Frame.m_fCurrent = m_fAnimFrame;
    m->ApplyFrame();
  }
  for (CModelNode* m : {m_pClub, m_pShadow})
    if (m && CharEdit_Loader().previews[0]) *m->GetMatrix() = *CharEdit_Loader().previews[0]->GetMatrix();
}

void CCharEdit::UpdateLoading() {
  CMenuSprite& s = m_aSprite[kLoading];
  if (!CharEdit_IsLoaderIdle() || !CharEdit_Loader().lists[0].empty() ||
      !CharEdit_Loader().lists[1].empty()) {
    const int n = m_nLoadingPulse <= 52 ? m_nLoadingPulse : 104 - m_nLoadingPulse;
    m_fLoadingAlpha = 128.0f + 127.0f * std::sin(n / 52.0f * kPi / 2.0f);
    m_nLoadingPulse = (m_nLoadingPulse + 1) % 104;
  } else {
    m_fLoadingAlpha *= 0.9f;
    m_nLoadingPulse = 0;
  }
  s.SetAlpha(m_fLoadingAlpha / 255.0f);
}

void CCharEdit::DrawTexts() {
  const CColor shadow(38, 38, 38, 255);
  CMenuTextEx& list = m_aText[0];
  list.GetColor() = CColor(230, 230, 230, 255);
  for (int r = 0; r < kCharEditRows; ++r) {
    const float y = 96.0f + 29.0f * r;
    list.PrintShadow(shadow, 34.0f, y, "%s", kRowLabels[r]);
    CMenuTextEx& value = m_aText[1];
    value.GetColor() = r == m_nCurrent ? CColor(255, 230, 120, 255) : CColor(217, 217, 217, 255);
    switch (r) {
      case CHAREDIT_ROW_NAME:
        value.PrintShadow(shadow, 120.0f, y, "%s", m_Sel.name);
        break;
      case CHAREDIT_ROW_SEX:
        value.PrintShadow(shadow, 120.0f, y, "%s", m_Sel.sex == 1 ? "女性" : "男性");
        break;
      case CHAREDIT_ROW_VOICE:
        value.PrintShadow(shadow, 120.0f, y, "%s%d", "ボイス", m_Sel.choices[m_Sel.sex][r] + 1);
        break;
      case CHAREDIT_ROW_DONE:
        break;
      default:
        if (m_bViewOnly) break;
        value.PrintShadow(shadow, 120.0f, y, "%s", CharEdit_GetChoiceName(m_Sel, r));
        if (CharEdit_GetVariantCount(m_Sel, r) > 0 && r == m_nCurrent)
          value.PrintShadow(shadow, 260.0f, y, "%d", CharEdit_GetCurVariant(m_Sel) + 1);
    }
  }
  if (m_nMode == CHAREDIT_MODE_NAME || (m_nCurrent == 0 && !m_bViewOnly))
    m_aText[2].PrintShadow(shadow, 40.0f, 396.0f, "%s", m_Sel.name);
  if (m_nMode == CHAREDIT_MODE_DIALOG) {
    m_aText[3].GetColor() = CColor(240, 240, 240, 255);
    m_aText[3].PrintShadow(shadow, 190.0f, 200.0f, "%s",
                           "本ゲームのシステムデータを\nセーブしてもよろしいですか？\n");
    m_aText[4].GetColor() = m_Dialog.choice == 0 ? CColor(255, 230, 120, 255) : CColor(160, 160, 160, 255);
    m_aText[4].PrintShadow(shadow, 250.0f, 252.0f, "%s", "はい");
    m_aText[4].GetColor() = m_Dialog.choice == 1 ? CColor(255, 230, 120, 255) : CColor(160, 160, 160, 255);
    m_aText[4].PrintShadow(shadow, 330.0f, 252.0f, "%s", "いいえ");
  }
}

void CCharEdit::PlaceItems() {
  for (int i = 0; i < kSprites; ++i) {
    if (i == kKeyPage + 1 || i == kKeyPage + 3 || i == kKeyPage + 5) continue;  // the cell cursors
    m_aSprite[i].SetPos(CharEditLayout[i].x, CharEditLayout[i].y);
  }
}

void CCharEdit::Draw() {
  if (!m_bNameTyped && !m_bViewOnly) CharEdit_CopyName(m_Sel.name, m_aszDefaultName[m_Look.sex == 1 ? 1 : 0]);
  PlaceItems();
  if (m_nPhase >= 1 || m_nFrame > 0) {
    m_fAnimFrame += 1.0f;
    if (m_fAnimFrame >= 100000.0f) m_fAnimFrame = 0.0f;
    if (m_nPhase < 2) PlacePreviews(0.0f);
    UpdateLoading();
    if (!m_bCommitted) DrawTexts();
  }
  if (m_bEndFlag) {
    if (!m_bCommitted) CommitSlot();
    SetNextMenu();
  }
}

void CCharEdit::CheckEnd() {
  if (!m_bEndRequested || m_nPhase >= 2) return;
  m_nTeardown = m_bSetUp ? -1 : 3;
  m_nPhase = 2;
  m_nFrame = 0;
  if (CMenuGuideState* guide = Guide()) {
    guide->SetMode(1, 2, 1);
    guide->SetTiming(0, 30, 10);
    guide->SetSlide(10, 0, 10, 1);
  }
  m_aSprite[kDialogFrame].SetVisible(0);
  m_aSprite[kDialogChoice].SetVisible(0);
  AppLog("golfer editor: leaving (mode %d)\n", m_nMode);
}

void CCharEdit::EndStep() {
  const int f = m_nFrame++;
  if (CMenuGuideState* guide = Guide()) guide->m_nScreenFrame = static_cast<std::int16_t>(f);
  CharEdit_StopLoader();
  PlacePreviews(0.34f * f);
  if (f < 3) return;
  const bool loaderBusy =
      (MenuLoader && MenuLoader->Mode() == MENU_LOAD_EDIT_PREVIEW) || !CharEdit_IsLoaderIdle();
  if (loaderBusy) return;
  if (m_nTeardown >= 1) {
    for (CharEditPreviewModel* m : CharEdit_Loader().previews)
      if (m) m->Detach();
    if (--m_nTeardown == 0) CharEdit_DestroyPreviews();
    return;
  }
  StartMenu(GetNextMenu());
  const CMenuGuideState* guide = Guide();
  if (f >= kEndFrames && (!guide || guide->m_nFrameRemaining <= 0)) m_bEndFlag = true;
}

void CCharEdit::CommitSlot() {
  m_bCommitted = true;
  DetachItems();
  for (CSceneNode* n : {static_cast<CSceneNode*>(m_pClub), static_cast<CSceneNode*>(m_pShadow),
                        static_cast<CSceneNode*>(m_pAlphaTest)})
    if (n) n->Detach();
  CharEdit_StopLoader();
  HiG_SetPartNames(0);
  CustomCharacter* slot = State() ? State()->m_SaveData.GetCustomCharacter(m_nSlot) : nullptr;
  CharEdit_CommitSlot(slot, m_Sel.name, m_Look, m_Dialog.choice, m_bSetUp, m_bViewOnly);
  if (!m_bSetUp) CharEdit_FreeFileCache();
  AppLog("golfer editor: slot %d written, in use %d\n", m_nSlot + 13, slot ? slot->m_ucInUse : 0);
}

std::int32_t CCharEdit::GetNextMenu() const {
  const int top = Shared() ? Shared()->m_nTopItem : 0;
  return CharEdit_NextMenu(m_bSetUp ? CHAREDIT_MODE_LIST : m_nMode, top, nullptr);
}

void CCharEdit::SetNextMenu() {
  const std::int32_t next = GetNextMenu();
  if (!IsMenuReady(next)) return;
  const int top = Shared() ? Shared()->m_nTopItem : 0;
  CharEdit_NextMenu(m_bSetUp ? CHAREDIT_MODE_LIST : m_nMode, top, Shared());
  MenuReleaseSeBanks();
  MenuCurrentId = next;
}
