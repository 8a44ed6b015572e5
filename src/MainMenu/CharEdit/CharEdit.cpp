// The golfer editor's life: set-up of a new or stored golfer, the start and end slides, the preview
// rebuilt and swapped in, the texts, the write of the slot and the next menu.
#include "MainMenu/CharEdit/CharEdit.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "Game/GameData/GameState.h"
#include "GameSystem/PlaySe.h"
#include "Lib/HiG/HiBaseMatrixData.h"
#include "Lib/HiG/PlugObj.h"
#include "GameSystem/GameSystem.h"
#include "Lib/File/FileDevice.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Scene/StateNodes.h"
#include "Lib/Sound/Sequence.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/PadManager.h"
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
// Unused places hold -1 and SetGuide drops them, so a row may have fewer than eight ids: row 3
// passes on four. Keep every row at eight entries, since the loop reads them all.
constexpr int kGuideModes[5][8] = {{2, 19, 3, 13, 0, 14, 5, 18},
                                   {1, 15, 3, 13, 0, 14, -1, -1},
                                   {2, 19, 3, 13, 5, 18, -1, -1},
                                   {3, 13, 0, 14, -1, -1, -1, -1},
                                   {2, 19, 3, 13, 0, 14, -1, -1}};
// Indexed by row number in DrawTexts, so the order must match the CHAREDIT_ROW_ values. A missing
// entry would be a null pointer handed to "%s".
const char* const kRowLabels[kCharEditRows] = {"名前", "性別", "体型", "声", "髪型",
                                               "帽子", "上着", "下",   "靴", "決定"};

// These three globals can be null, and the callers test the result or choose a default before
// using it.
CGameState* State() { return g_pGameState; }
CMenuGuideState* Guide() { return g_pMenuGuideState; }
MenuSharedState* Shared() { return g_pMenuSharedState; }

CSceneNode* Layer(int i) {
  CMainMenu* menu = CMainMenu::GetInstance();
  return menu ? menu->GetLayer(i) : nullptr;
}

// The node leaves its old parent before the layer is looked up. With no main menu or no such layer
// it therefore ends up without a parent rather than staying where it was.
void AttachTo(CSceneNode* node, int layer) {
  if (!node) return;
  node->Detach();
  if (CSceneNode* l = Layer(layer)) l->AddChild(node);
}

// Modes outside 0 to 4 are ignored and leave the guide row as it is, which also keeps the table
// index in range.
void SetGuide(int mode) {
  CMenuGuideState* guide = Guide();
  if (!guide || mode < 0 || mode > 4) return;
  int ids[8], n = 0;
  for (int id : kGuideModes[mode])
    if (id >= 0) ids[n++] = id;
  guide->SetRow(ids, n);
}

// Gives only the modes for editing in the list. View-only (4) and name entry (1) are chosen by the
// callers, which test for them first.
int GuideModeOfRow(int row) { return row == 0 || row == 9 ? 0 : 2; }

// The captions under the golfer and the variant panel belong to the rows of clothes and build.
bool CaptionRow(int row) { return row == 2 || (row >= 4 && row <= 8); }

// Sprite indices with both ends included, so loops over them use <=. They follow the order of
// CharEditLayout and must move with it.
constexpr int kCaptionFirst = 29, kCaptionLast = 31;
constexpr int kVariantFirst = 42, kVariantLast = 48;

// Camera 1 of the club house looks at the golfer from the front, from the point.
void PlaceCamera(const CharEditPoint& at) {
  // Builds the camera's own placement in the world, then inverts it to get the view matrix. The
  // point is written into the translation row after both rotations, so they do not turn it.
  Matrix4 placement, view;
  MatUnit(placement);
  MatRotY(placement, placement, kPi);
  MatRotZ(placement, placement, kPi);
  placement.m[3][0] = at.x;
  placement.m[3][1] = at.y;
  placement.m[3][2] = at.z;
  placement.m[3][3] = 1.0f;
  MatInverse(view, placement);
  CMainMenu* menu = CMainMenu::GetInstance();
  if (CCamera* camera = menu ? menu->GetCamera(1) : nullptr) camera->SetViewMatrix(view);
}

// The direction may be given at any length other than zero. Its w is set to 1 again after
// normalising, whatever VecNormalize leaves there.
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
    // Level 0 gives this light a black colour, so only the first two lights and the ambient term
    // brighten the golfer.
    SetLight(light->m_Light[2], 0.0f, 0.2f, 1.0f, 0.8f);
    CLightNode::ForgetCurrent();
  }
}

CSeq* Seq() { return g_pGameSystem ? &g_pGameSystem->m_Seq : nullptr; }

}  // namespace

CCharEdit::CCharEdit() {
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, CharEditLayout, "CCharEdit", 0, kSprites);
  MenuLayout_BuildFontOuts(m_aGlyph, m_apGlyphTexture, kCharEditGlyphCapacity, kCharEditGlyphLayout,
                           m_apGlyphData, 0, kCharEditGlyphs);
  // The fonts are loaded with no current pack. The old pack is put back right after, so nothing
  // between here and there may return early, or later loads would run without it.
  CPackDir* pack = g_FileDevice.m_pCurPack;
  g_FileDevice.m_pCurPack = nullptr;
  for (CMenuTextEx& t : m_aText) {
    t.Load("menu/font/", "CharFont");
    t.SetDepth(3.0f);
  }
  // The save question and its answers stand on the dialog's frame and choices (depths 4.0, 4.1).
  for (int i : {3, 4}) m_aText[i].SetDepth(4.2f);
  g_FileDevice.m_pCurPack = pack;
  m_pClub = GAME_NEW CModelNode;
  m_pClub->LoadByName("data/charaedit/club/club.gom");
  m_pShadow = GAME_NEW CModelNode;
  m_pShadow->LoadByName("data/charaedit/club/shadow.gom");
  m_pAlphaTest = GAME_NEW CAlphaTestNode;
  CharEdit_InitPreviews();
  // Ties the loader job to the request id that SetUp later passes to MenuLoader, so it has to be
  // registered before the first request.
  CMenuCoreThread::SetPreviewStep(MENU_LOAD_EDIT_PREVIEW, &CharEdit_LoaderJob);
  // Fills the selection and look with defaults, so both hold valid values before SetUp picks the
  // real slot.
  CharEdit_InitSelection(&m_Sel);
  CharEdit_BuildLook(m_Sel, &m_Look);
}

CCharEdit::~CCharEdit() {
  // The sprites, texts and glyphs are members of this object, so they must leave the layer before
  // their memory goes.
  DetachItems();
  // The club may point at a matrix inside a preview model. The link is cut here because
  // CharEdit_DestroyPreviews below frees those models.
  if (m_pClub) m_pClub->SetParentMatrix(nullptr);
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
  MenuLayout_ReleaseFontOuts(m_apGlyphTexture, m_apGlyphData, static_cast<int>(std::size(m_apGlyphTexture)));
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

// Runs again on each frame that StartStep spends waiting for the loader, so it may only set plain
// start values. It leaves m_bSetUp alone because SetUp still has to read it.
void CCharEdit::Init() {
  m_nCurrent = 0;
  // No row has the number -1, so the first MainStep sees a change and refreshes the guide and
  // panels.
  m_nPrevious = -1;
  m_nMode = m_nPrevMode = CHAREDIT_MODE_LIST;
  m_Key = CharEditNameEntry{};
  m_Dialog = CharEditDialog{};
  m_bEndRequested = m_bEndFlag = m_bCommitted = false;
  m_nEndFrame = 0;
  m_nVoiceSample = -1;
  m_Voice = CharEditVoiceIcon{};
}

// Each item is detached before it gets its parent, so calling this again on a later visit does not
// link it twice. Without a layer nothing changes.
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
    for (int i = 0; i < kCharEditGlyphs; ++i) {
      m_aGlyph[i].Detach();
      m_aGlyph[i].SetParent(layer);
    }
  }
}

void CCharEdit::DetachItems() {
  for (CMenuSprite& s : m_aSprite) s.Detach();
  for (CMenuTextEx& t : m_aText) t.Detach();
  for (CMenuFontOut& g : m_aGlyph) g.Detach();
}

void CCharEdit::LoadVoiceBanks() {
  CSeq* seq = Seq();
  if (!seq) return;
  // Banks 4-5 hold the man's two voices, 6-7 the woman's: the act banks of the custom golfers.
  char path[64];
  for (int bank = kMenuScreenSeBankFirst; bank <= kMenuScreenSeBankLast; ++bank) {
    // Banks still loaded from an earlier visit are kept, so coming back costs no second load.
    if (seq->IsBankLoaded(bank)) continue;
    // The file number is the bank number plus 10: bank 4 loads se_c14_act. Two digits are always
    // written, as the file names expect.
    const int c = 10 + bank;
    std::snprintf(path, sizeof path, "SE/act/se_c%02d_act/se_c%02d_act", c, c);
    seq->LoadBank(bank, path);
    seq->SetBank(bank);
  }
}

// Called once per visit, on frame 0 and only when the loader is idle, because it resets the
// preview caches and queues that the loader job works on.
void CCharEdit::SetUp() {
  AttachItems();
  m_pClub->SetParentMatrix(nullptr);
  CharEdit_CreatePreviews();
  LightScene();
  m_Camera = CharEditCamera{};
  m_Turn = CharEditTurn{};
  m_pAlphaTest->Set(1, 5, 100, 3);
  m_pAlphaTest->SetPriority(0);
  AttachTo(m_pAlphaTest, 2);
  LoadVoiceBanks();

  // The golfer is the round record's current player's: the screen that led here chose it there.
  const int p = State() ? State()->m_Round.m_cCurPlayer : 0;
  const int chara = State() ? State()->m_aPlayer[p >= 0 && p < 4 ? p : 0].m_sCharaId : 13;
  // Characters 13 to 16 map to slots 0 to 3, so 15 opens slot 2. Any other id falls back to slot
  // 0, as does a missing game state through the default of 13.
  m_nSlot = chara >= 13 && chara <= 16 ? chara - 13 : 0;
  CustomCharacter* slot = State() ? State()->m_SaveData.GetCustomCharacter(m_nSlot) : nullptr;
  // An empty slot starts a new golfer with defaults and can be edited; a used one is read back,
  // and normally only shown.
  if (!slot || !slot->m_ucInUse) {
    CharEdit_InitSelection(&m_Sel);
    CharEdit_NewGolfer(&m_Sel, m_aszDefaultName[0], m_aszDefaultName[1]);
    CharEdit_BuildLook(m_Sel, &m_Look);
    // The reset has to come before the time stamp is written below, or it could wipe the stamp
    // again.
    if (State()) State()->m_SaveData.ResetCustomSlot(m_nSlot);
    CharEdit_CopyName(m_Sel.name, m_aszDefaultName[m_Look.sex == 1 ? 1 : 0]);
    // The creation time stamps the slot's look key at once, saved or not.
    if (slot) ConsoleClockRead(slot->m_aucStamp);
    m_bNameTyped = false;
    m_bViewOnly = false;
  } else {
    CharEdit_CopyName(m_Sel.name, slot->m_szName);
    // A raw byte copy, so m_Look must keep the same size and layout as the look bytes stored in
    // the save data.
    std::memcpy(&m_Look, slot->m_aucLook, sizeof m_Look);
    m_bNameTyped = true;
    // A stored golfer opens view-only on the last row, unless m_bSetUp is still set from a visit
    // that was editing; then editing goes on from row 0. The flag is cleared only after this test.
    // Current 9 against previous 0 makes the first MainStep refresh the panels.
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
  // Both preview slots are queued with the same look, so either can be shown once it is ready.
  for (int s = 0; s < 2; ++s) {
    CharEdit_ResetPreviewCache(s);
    CharEdit_QueuePreview(m_Look, s);
    st.slotState[s] = 0;
  }
  st.currentSlot = 0;
  st.swapDelay = 0;
  // -1 means no preview is on screen yet; PlacePreviews then takes slot 0 as the golfer.
  m_nShownSlot = -1;
  AttachTo(m_pClub, 2);
  AttachTo(m_pShadow, 2);
  CModelNode::SetHidden(m_pClub, 0);
  // The club and shadow join the layer hidden. UpdatePreview shows them with the first golfer
  // swapped in, so they never stand there alone during loading.
  m_pClub->SetShown(0);
  m_pShadow->SetShown(0);
  HiG_SetPartNames(1);
  SetHiPlugCacheMode(1);
  // Requested only after both looks are queued and the part names and cache mode are set, so the
  // job starts with everything it needs.
  if (MenuLoader) MenuLoader->Request(MENU_LOAD_EDIT_PREVIEW, "", -1);
  CharEdit_SetCacheLimitFromHeap();

  // Everything is switched on first, then the exceptions are hidden. ShowPanels and MovePanels at
  // the end set some of these again from the current row and mode, so those two have the last
  // word.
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
  m_NamePanel.Set(m_nCurrent == 0 && !m_bViewOnly, true);
  m_CaptionPanel.Set(CaptionRow(m_nCurrent), true);
  ShowPanels();
  MovePanels();
  AppLog("golfer editor: slot %d %s\n", m_nSlot + 13, m_bViewOnly ? "view" : "edit");
}

void CCharEdit::StartStep() {
  const int f = m_nFrame;
  if (f == 0) {
    Init();
    // The loader may still be busy from an earlier visit. Returning without counting m_nFrame up
    // keeps the frame at 0, so the next call tries again.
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
  if (!m_bViewOnly) {
    // The current row's plate lights up over frames 20-29.
    CMenuSprite& plate = m_aSprite[kRowPlate + m_nCurrent];
    plate.SetColor(f < kPlateFadeFirst ? m_aColor[1] : CharEdit_PlateFade(m_aColor[1], m_aColor[5], f));
  }
  ++m_nFrame;
  const CMenuGuideState* guide = Guide();
  // The main phase begins only when both the sprites and the guide bar have finished moving.
  // Without a guide the sprites alone decide.
  if (CharEdit_SlidesDone(CharEditLayout, kSprites, f, false) && (!guide || guide->m_nFrameRemaining <= 0)) {
    m_nPhase = 1;
    if (!m_bViewOnly) m_aSprite[kRowPlate + m_nCurrent].SetColor(m_aColor[5]);
    AppLog("golfer editor: ready\n");
  }
}

void CCharEdit::MainStep() {
  const std::int32_t mode = m_nMode;
  // Read before SaveDialogStep moves the dialog, so on the frame where the slide comes to rest no
  // button is taken yet.
  const bool dialogStill = m_Dialog.slide == CharEditDialog::kStill;
  if (mode == CHAREDIT_MODE_DIALOG) SaveDialogStep();
  // Every pad the menus accept, in port order; once one has changed the mode or asked to leave, the
  // others wait for the next frame.
  for (int pad = 0; pad < 8; ++pad) {
    if (!MenuPad_IsActive(pad)) continue;
    if (mode == CHAREDIT_MODE_DIALOG) {
      if (dialogStill) HandleSaveDialog(pad);
    } else {
      if (mode == CHAREDIT_MODE_LIST)
        HandleList(pad);
      else if (mode == CHAREDIT_MODE_NAME)
        HandleNameEntry(pad);
      // Tests the mode as the handler above left it: if that opened the dialog or asked to leave,
      // the same press must not change a choice too.
      if ((m_nMode == CHAREDIT_MODE_LIST || m_nMode == CHAREDIT_MODE_NAME) && !m_bEndRequested)
        HandleChoices(pad);
    }
    if (m_nMode != mode || m_bEndRequested) break;
  }
  // Once a frame, after every pad has been read; inside the loop the repeat count would run faster
  // with more pads connected.
  PadRepeatTick(0);
  m_Sel.row = m_nCurrent;
  if (m_nCurrent != m_nPrevious || m_nMode != m_nPrevMode) {
    // The dialog leaves the guide row as it was. Coming back from it changes the mode again, which
    // sets the row anew.
    if (m_nMode != CHAREDIT_MODE_DIALOG)
      SetGuide(m_bViewOnly ? 4 : (m_nMode == CHAREDIT_MODE_NAME ? 1 : GuideModeOfRow(m_nCurrent)));
    ShowPanels();
    if (m_nCurrent != m_nPrevious) AppLog("golfer editor: row %d\n", m_nCurrent);
    m_nPrevious = m_nCurrent;
    m_nPrevMode = m_nMode;
  }
  MovePanels();
  m_NameSlide.Step();
  if (m_nCurrent == CHAREDIT_ROW_VOICE) {
    m_Voice.Step();
    m_aSprite[kVoiceMark].SetColor(CharEdit_MixColor(m_aColor[1], m_aColor[5], m_Voice.mark));
  }
  UpdatePreview();
  // Comes last, so the frame that asks to leave still finishes its panels and preview before the
  // phase changes.
  CheckEnd();
}

// Asks about the one layout entry of the preview frame. In the main phase nothing slides, so the
// answer is false without looking at m_nFrame.
bool CCharEdit::PreviewFrameSliding() const {
  return m_nPhase != 1 && !CharEdit_SlidesDone(&CharEditLayout[kPreviewFrame], 1, m_nFrame, m_nPhase >= 2);
}

void CCharEdit::MovePanels() {
  m_NamePanel.Step();
  m_CaptionPanel.Step();
  m_aSprite[kNamePlate].SetVisible(m_NamePanel.Visible());
  m_aSprite[kNamePlate + 1].SetVisible(m_NamePanel.Visible());
  for (int i = kCaptionFirst; i <= kCaptionLast; ++i) m_aSprite[i].SetVisible(m_CaptionPanel.Visible());
  // The variant panel only while the row's choice has variants; sliding out it keeps what it showed.
  if (m_CaptionPanel.in) m_bVariantPanel = CharEdit_GetVariantCount(m_Sel, m_nCurrent) > 0;
  for (int i = kVariantFirst; i <= kVariantLast; ++i)
    m_aSprite[i].SetVisible(m_CaptionPanel.Visible() && m_bVariantPanel);
}

// Works out each offset afresh: first the slide of the whole screen, or zero in the main phase,
// then the panel's own slide on top. Because the first step assigns, the additions do not pile up
// from frame to frame.
void CCharEdit::SlideItems() {
  const bool moving = m_nPhase == 0 || m_nPhase >= 2;
  const bool leaving = m_nPhase >= 2;
  for (int i = 0; i < kSprites; ++i)
    m_aOffset[i] = moving ? CharEdit_ItemSlide(kCharEditSpriteSlide[i], CharEditLayout[i], m_nFrame, leaving)
                          : CharEditOffset{0.0f, 0.0f};
  for (int i = 0; i < kTexts; ++i)
    m_aTextOffset[i] = moving
                           ? CharEdit_ItemSlide(kCharEditTextSlide[i], CharEditLayout[0], m_nFrame, leaving)
                           : CharEditOffset{0.0f, 0.0f};
  // The glyph rows come in and go with the list's values.
  for (int i = 0; i < kCharEditGlyphs; ++i)
    m_aGlyphOffset[i] =
        moving ? CharEdit_ItemSlide(kCharEditTextSlide[1], kCharEditGlyphLayout[i], m_nFrame, leaving)
               : CharEditOffset{0.0f, 0.0f};
  auto add = [](CharEditOffset& to, const CharEditOffset& d) {
    to.x += d.x;
    to.y += d.y;
  };
  for (int i : {kNamePlate, kNamePlate + 1}) add(m_aOffset[i], m_NamePanel.Offset(kCharEditSpriteSlide[i]));
  add(m_aTextOffset[2], m_NamePanel.Offset(kCharEditTextSlide[2]));
  // The dialog moves sideways only, so just x is added. Its texts get the same treatment below and
  // so stay on the frame.
  for (int i : {kDialogFrame, kDialogChoice}) m_aOffset[i].x += m_Dialog.Offset(kCharEditSpriteSlide[i].x);
  for (int i : {3, 4}) m_aTextOffset[i].x += m_Dialog.Offset(kCharEditTextSlide[i].x);
  for (int i = kCaptionFirst; i <= kCaptionLast; ++i)
    add(m_aOffset[i], m_CaptionPanel.Offset(kCharEditSpriteSlide[i]));
  for (int i = kVariantFirst; i <= kVariantLast; ++i)
    add(m_aOffset[i], m_CaptionPanel.Offset(kCharEditSpriteSlide[i]));
}

void CCharEdit::ShowPanels() {
  const bool keyboard = m_nMode == CHAREDIT_MODE_NAME;
  m_NamePanel.Set(m_nCurrent == 0 && !m_bViewOnly);
  m_CaptionPanel.Set(CaptionRow(m_nCurrent));
  m_aSprite[kKeyFrame].SetVisible(keyboard);
  m_aSprite[kVoiceIcon].SetVisible(m_nCurrent == CHAREDIT_ROW_VOICE);
  m_aSprite[kVoiceIcon + 1].SetVisible(m_nCurrent == CHAREDIT_ROW_VOICE);
  for (int page = 0; page < 3; ++page) {
    // Each page owns two neighbouring sprites, the picture and its cell cursor: page 2 uses
    // kKeyPage + 4 and + 5. Only the current page's pair is shown.
    m_aSprite[kKeyPage + 2 * page].SetVisible(keyboard && page == m_Key.page);
    m_aSprite[kKeyPage + 2 * page + 1].SetVisible(keyboard && page == m_Key.page);
  }
  const bool dialog = m_nMode == CHAREDIT_MODE_DIALOG;
  m_aSprite[kDialogFrame].SetVisible(dialog);
  m_aSprite[kDialogChoice].SetVisible(dialog);
  for (int r = 0; r < kCharEditRows; ++r)
    m_aSprite[kRowPlate + r].SetColor(r == m_nCurrent ? m_aColor[5] : m_aColor[1]);
  // The cell cursor of the current page: one cell on a character, the whole key on a key.
  const CharEditCursorBox box = CharEdit_PlaceCellCursor(m_Key.page, m_Key.cursor);
  const MenuLayoutEntry& e = CharEditLayout[kKeyPage];
  // All three pages measure the cursor from the first page's layout entry. PlaceItems skips the
  // cursors, so the position set here holds until the next ShowPanels.
  CMenuSprite& cursor = m_aSprite[kKeyPage + 2 * m_Key.page + 1];
  cursor.SetSize(box.w, box.h);
  cursor.SetPos(e.x + box.x, e.y + box.y);
}

// The caller must fetch the old name before changing the choice and pass it as before; it is
// needed for the sliding name and to tell whether anything changed.
void CCharEdit::AfterChoiceChange(int direction, const char* before) {
  const int count = CharEdit_GetCurVariantCount(m_Sel);
  const int v = CharEdit_GetCurVariant(m_Sel);
  // The new choice may have fewer variants: with 3 variants, index 4 becomes 2. With none the
  // index goes to 0 and not to -1.
  if (v > count - 1) CharEdit_SetCurVariant(&m_Sel, count > 0 ? count - 1 : 0);
  m_Sel.prevName = before;
  m_Sel.curName = CharEdit_GetChoiceName(m_Sel, m_nCurrent);
  if (before != m_Sel.curName) m_NameSlide.Start(direction);
  CharEdit_BuildLook(m_Sel, &m_Look);
  // Only marks the look as changed. UpdatePreview queues it when the loader is free.
  m_bDirty = true;
}

void CCharEdit::UpdatePreview() {
  // A new look is queued only when the job is idle, both slots are at rest and both lists are
  // empty. Changes made meanwhile just leave m_bDirty set, so several quick steps end in one
  // rebuild with the latest look.
  const CharEditLoaderState& st = CharEdit_Loader();
  if (m_bDirty && st.busy == 0 && st.slotState[0] == 0 && st.slotState[1] == 0 && st.currentSlot >= 0 &&
      st.lists[0].empty() && st.lists[1].empty()) {
    CharEdit_QueuePreview(m_Look, 0);
    CharEdit_QueuePreview(m_Look, 1);
    m_bDirty = false;
    AppLog("golfer editor: preview queued\n");
  }
  const int shown = CharEdit_SwapPreview();
  // A negative result means no preview was ready to be swapped in, and the golfer on screen stays.
  if (shown >= 0) {
    CharEditPreviewModel* now = CharEdit_Loader().previews[shown];
    CharEditPreviewModel* other = CharEdit_Loader().previews[1 - shown];
    AttachTo(now, 2);
    if (other && other != now) other->Detach();
    m_nShownSlot = shown;
    // The club is drawn in the hand of the golfer on screen.
    HiPBaseMatrixRecord* link = now ? now->FindMatrix("clublink") : nullptr;
    // Points into the shown model, so it has to be renewed at each swap and cleared before the
    // models are destroyed. Without a "clublink" matrix the club has no parent, and PlacePreviews
    // places it with the golfer.
    m_pClub->SetParentMatrix(link ? &link->world : nullptr);
    // For a woman of body choice 0, 1 or 2 the club stays hidden; the shadow is shown for
    // everyone.
    const bool smallWoman = m_Sel.sex == 1 && m_Sel.choices[1][CHAREDIT_ROW_BODY] < 3;
    m_pClub->SetShown(smallWoman ? 0 : 1);
    m_pShadow->SetShown(1);
    AppLog("golfer editor: preview %d shown\n", shown);
  }
}

// Both previews get the same turn, place and animation frame, not just the visible one, so a swap
// does not make the golfer jump.
void CCharEdit::PlacePreviews(float x) {
  for (CharEditPreviewModel* m : CharEdit_Loader().previews) {
    if (!m) continue;
    Matrix4& world = *m->GetMatrix();
    MatUnit(world);
    MatRotY(world, world, m_Turn.Angle() * kPi / 180.0f);
    // Set after the rotation, so the shift runs along the world's x axis whichever way the golfer
    // is turned.
    world.m[3][0] = x;
    m->m_Frame.m_fCurrent = m_fAnimFrame;
    m->ApplyFrame();
  }
  CharEditPreviewModel* golfer = CharEdit_Loader().previews[m_nShownSlot == 1 ? 1 : 0];
  if (!golfer) return;
  *m_pShadow->GetMatrix() = *golfer->GetMatrix();
  if (!m_pClub->GetParentMatrix()) *m_pClub->GetMatrix() = *m_pShadow->GetMatrix();
}

void CCharEdit::UpdateView() {
  int zoomButton = 0;
  bool clear = false;
  float stick = 0.0f;
  const int pad = State() ? State()->m_aPlayer[0].m_sPad : 0;
  if (m_nPhase == 1 && pad >= 0 && pad < 8 && MenuPad_IsActive(pad)) {
    const CPad& p = g_PadManager.pads[pad];
    // A held count of exactly 2 acts on a single frame, so holding the button does not repeat it.
    // Button 18 wins if both reach it together.
    zoomButton = PadHeldFrames(p, 18) == 2 ? 18 : (PadHeldFrames(p, 19) == 2 ? 19 : 0);
    clear = p.buttons[PAD_SQUARE] == 2;
    stick = g_PadManager.pads[0].analog[0];
  }
  // Closing: the wide view.
  const int row = m_nPhase >= 2 ? kCharEditCameraRows - 1 : m_nCurrent;
  const bool variants = row >= 2 && row <= 8 && CharEdit_GetVariantCount(m_Sel, row) > 0;
  const CharEditLoaderState& st = CharEdit_Loader();
  // Takes the sex and build of the golfer on screen, not of the selection, so the camera does not
  // move to a body that is still loading.
  CharEdit_UpdateCamera(&m_Camera, row, zoomButton, variants, st.shownSex, st.shownBuild);
  PlaceCamera(m_Camera.point);
  CharEdit_UpdateTurn(&m_Turn, m_nCurrent, stick, clear);
}

void CCharEdit::UpdateLoading() {
  CMenuSprite& s = m_aSprite[kLoading];
  if (!CharEdit_IsLoaderIdle() || !CharEdit_Loader().lists[0].empty() ||
      !CharEdit_Loader().lists[1].empty()) {
    // A triangle wave of 104 frames: the count climbs to 52 and falls back, so 78 gives 26.
    // Through the sine the alpha runs from 128 at 0, about 218 at 26, to 255 at 52.
    const int n = m_nLoadingPulse <= 52 ? m_nLoadingPulse : 104 - m_nLoadingPulse;
    m_fLoadingAlpha = 128.0f + 127.0f * std::sin(n / 52.0f * kPi / 2.0f);
    m_nLoadingPulse = (m_nLoadingPulse + 1) % 104;
  } else {
    // When loading ends, the icon fades by a tenth each frame instead of vanishing: from 255 to
    // about 89 after ten frames. The pulse restarts at 0 for the next load.
    m_fLoadingAlpha *= 0.9f;
    m_nLoadingPulse = 0;
  }
  s.SetAlpha(m_fLoadingAlpha / 255.0f);
}

void CCharEdit::DrawTexts() {
  const CColor shadow(38, 38, 38, 255);
  CMenuTextEx& list = m_aText[0];
  list.GetColor() = CColor(230, 230, 230, 255);
  const CharEditOffset l = m_aTextOffset[0], v = m_aTextOffset[1], n = m_aTextOffset[2], d = m_aTextOffset[3],
                       c = m_aTextOffset[4];
  for (int r = 0; r < kCharEditRows; ++r) {
    // Rows stand 29 apart, from 96 for the name down to 357 for the last row.
    const float y = 96.0f + 29.0f * r;
    list.PrintShadow(shadow, 34.0f + l.x, y + l.y, "%s", kRowLabels[r]);
    CMenuTextEx& value = m_aText[1];
    value.GetColor() = r == m_nCurrent ? CColor(255, 230, 120, 255) : CColor(217, 217, 217, 255);
    switch (r) {
      case CHAREDIT_ROW_NAME:
        value.PrintShadow(shadow, 120.0f + v.x, y + v.y, "%s", m_Sel.name);
        break;
      case CHAREDIT_ROW_SEX:
        value.PrintShadow(shadow, 120.0f + v.x, y + v.y, "%s", m_Sel.sex == 1 ? "女性" : "男性");
        break;
      case CHAREDIT_ROW_VOICE: {
        const int voice = CharEdit_GetChoice(m_Sel, m_Sel.sex, r, m_bViewOnly);
        // Voices count from 0 inside and from 1 on screen; a negative choice prints nothing.
        if (voice >= 0) value.PrintShadow(shadow, 120.0f + v.x, y + v.y, "%s%d", "ボイス", voice + 1);
        break;
      }
      case CHAREDIT_ROW_DONE:
        break;
      default:
        // The choice names are the glyph rows.
        if (m_bViewOnly) break;
        if (CharEdit_GetVariantCount(m_Sel, r) > 0 && r == m_nCurrent)
          value.PrintShadow(shadow, 260.0f + v.x, y + v.y, "%d", CharEdit_GetCurVariant(m_Sel) + 1);
    }
  }
  // Also drawn while the panel is still sliding out, so the name leaves with its plate.
  if (m_nMode == CHAREDIT_MODE_NAME || m_NamePanel.Visible())
    m_aText[2].PrintShadow(shadow, 40.0f + n.x, 396.0f + n.y, "%s", m_Sel.name);
  if (m_nMode == CHAREDIT_MODE_DIALOG) {
    m_aText[3].GetColor() = CColor(240, 240, 240, 255);
    m_aText[3].PrintShadow(shadow, 190.0f + d.x, 200.0f + d.y, "%s",
                           "本ゲームのシステムデータを\nセーブしてもよろしいですか？\n");
    m_aText[4].GetColor() = m_Dialog.choice == 0 ? CColor(255, 230, 120, 255) : CColor(160, 160, 160, 255);
    m_aText[4].PrintShadow(shadow, 250.0f + c.x, 252.0f + c.y, "%s", "はい");
    // One text object prints both answers, so its colour has to be set again before the second.
    m_aText[4].GetColor() = m_Dialog.choice == 1 ? CColor(255, 230, 120, 255) : CColor(160, 160, 160, 255);
    m_aText[4].PrintShadow(shadow, 330.0f + c.x, 252.0f + c.y, "%s", "いいえ");
  }
}

void CCharEdit::PlaceGlyphs() {
  CharEditGlyphLine lines[kCharEditGlyphs];
  CharEdit_GlyphLines(m_Sel, m_nCurrent, m_bViewOnly, m_NameSlide, lines);
  for (int i = 0; i < kCharEditGlyphs; ++i) {
    CMenuFontOut& g = m_aGlyph[i];
    const CharEditGlyphLine& line = lines[i];
    g.SetVisible(line.visible ? 1 : 0);
    // A hidden line keeps its old text and place; both are set again once it becomes visible.
    if (!line.visible) continue;
    g.SetString(line.text);
    g.SetPos(line.x + m_aGlyphOffset[i].x, line.y + m_aGlyphOffset[i].y, 2);
    if (line.current)
      g.SetRGBA(255, 230, 120, 255);
    else
      g.SetRGBA(217, 217, 217, 255);
  }
}

void CCharEdit::PlaceItems() {
  for (int i = 0; i < kSprites; ++i) {
    if (i == kKeyPage + 1 || i == kKeyPage + 3 || i == kKeyPage + 5) continue;  // the cell cursors
    // Always starts from the layout position, never from where the sprite stood last frame, so
    // offsets cannot add up.
    m_aSprite[i].SetPos(CharEditLayout[i].x + m_aOffset[i].x, CharEditLayout[i].y + m_aOffset[i].y);
  }
}

void CCharEdit::PlaceVoiceIcons() {
  const MenuLayoutEntry& window = CharEditLayout[kVoiceIcon];
  for (int i = 0; i < 2; ++i) {
    CMenuSprite& s = m_aSprite[kVoiceIcon + i];
    // Cuts the icons at the left and right edges of their window, so one that is sliding in or out
    // does not show beside it.
    s.SetClipRect(window.x, window.x + window.width, 0.0f, 448.0f);
    s.SetPos(window.x + m_Voice.IconOffset(i) + m_aOffset[kVoiceIcon].x, window.y + m_aOffset[kVoiceIcon].y);
    const bool pulsing = i == m_Voice.current;
    const float w = s.GetWidth() / 2 * (pulsing ? m_Voice.ScaleX() : 1.0f);
    const float h = s.GetHeight() / 2 * (pulsing ? m_Voice.ScaleY() : 1.0f);
    const float a = (pulsing ? m_Voice.Angle() : 0.0f) * kPi / 180.0f, c = std::cos(a), n = std::sin(a);
    // Corners lie around the sprite's centre at half its size, then are turned by the angle: at 90
    // degrees (-w, -h) becomes (h, -w). Only the current icon pulses; the other has scale 1 and
    // angle 0 and keeps its plain corners.
    const float corner[4][2] = {{-w, -h}, {-w, h}, {w, -h}, {w, h}};
    for (int k = 0; k < 4; ++k)
      s.SetVertex(
          k, Vector4{corner[k][0] * c - corner[k][1] * n, corner[k][0] * n + corner[k][1] * c, 0.0f, 1.0f});
  }
}

void CCharEdit::Draw() {
  // Until a name has been typed, the default follows the chosen sex, so switching it also changes
  // the name shown.
  if (!m_bNameTyped && !m_bViewOnly) CharEdit_CopyName(m_Sel.name, m_aszDefaultName[m_Look.sex == 1 ? 1 : 0]);
  // The order matters: the offsets come first, then the sprites that use them, and the voice icons
  // last because PlaceItems has just put them at their plain layout places.
  SlideItems();
  PlaceItems();
  PlaceVoiceIcons();
  if (m_nMode == CHAREDIT_MODE_NAME) {
    const int alpha = CharEdit_BlinkCursor(&m_Key);
    for (int page = 0; page < 3; ++page)
      m_aSprite[kKeyPage + 2 * page + 1].SetAlpha8(static_cast<std::uint8_t>(alpha));
  }
  // Frame 0 of the start phase is skipped, since StartStep may still be waiting for the loader and
  // SetUp may not have run.
  if (m_nPhase >= 1 || m_nFrame > 0) {
    m_fAnimFrame += 1.0f;
    if (m_fAnimFrame >= 100000.0f) m_fAnimFrame = 0.0f;
    UpdateView();
    // From phase 2 on EndStep places the golfer with its sideways shift; placing it here as well
    // would pull it back to the middle.
    if (m_nPhase < 2) PlacePreviews(0.0f);
    UpdateLoading();
    if (!m_bCommitted) {
      DrawTexts();
      PlaceGlyphs();
    }
  }
  // The slot is written once, guarded by m_bCommitted, while SetNextMenu is tried on every draw
  // until the next menu is ready.
  if (m_bEndFlag) {
    if (!m_bCommitted) CommitSlot();
    SetNextMenu();
  }
}

void CCharEdit::CheckEnd() {
  // The phase test lets this through only once; a second pass would restart the closing slides
  // from frame 0.
  if (!m_bEndRequested || m_nPhase >= 2) return;
  // With 3, EndStep counts down and destroys the previews; with -1 it skips that and leaves them
  // alive.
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
  // The golfer moves out sideways by 0.34 a frame, so it stands at 3.4 on frame 10.
  PlacePreviews(0.34f * f);
  if (f < 3) return;
  const bool loaderBusy =
      (MenuLoader && MenuLoader->Mode() == MENU_LOAD_EDIT_PREVIEW) || !CharEdit_IsLoaderIdle();
  // The previews must not be detached or destroyed while the loader job may still be working on
  // them, so the teardown waits here for as long as it takes.
  if (loaderBusy) return;
  if (m_nTeardown >= 1) {
    for (CharEditPreviewModel* m : CharEdit_Loader().previews)
      if (m) m->Detach();
    // The club and its shadow go with the golfer.
    m_pClub->SetShown(0);
    m_pShadow->SetShown(0);
    // The models are detached on the first pass and destroyed on the third. With an idle loader
    // that means frames 3, 4 and 5, and StartMenu is first reached on frame 6. The club is
    // unlinked first because its parent matrix lies in a preview.
    if (--m_nTeardown == 0) {
      m_pClub->SetParentMatrix(nullptr);
      CharEdit_DestroyPreviews();
    }
    return;
  }
  StartMenu(GetNextMenu());
  const CMenuGuideState* guide = Guide();
  if (CharEdit_SlidesDone(CharEditLayout, kSprites, f, true) && (!guide || guide->m_nFrameRemaining <= 0))
    m_bEndFlag = true;
}

void CCharEdit::CommitSlot() {
  // Set first; from now on Draw prints no texts or glyphs, which have just left the layer, even if
  // the next menu keeps it waiting.
  m_bCommitted = true;
  DetachItems();
  for (CSceneNode* n : {static_cast<CSceneNode*>(m_pClub), static_cast<CSceneNode*>(m_pShadow),
                        static_cast<CSceneNode*>(m_pAlphaTest)})
    if (n) n->Detach();
  CharEdit_StopLoader();
  // Undoes the setting made in SetUp.
  HiG_SetPartNames(0);
  CustomCharacter* slot = State() ? State()->m_SaveData.GetCustomCharacter(m_nSlot) : nullptr;
  CharEdit_CommitSlot(slot, m_Sel.name, m_Look, m_Dialog.choice, m_bSetUp, m_bViewOnly);
  // When m_bSetUp is set the cached files are kept, matching the previews that CheckEnd spared.
  if (!m_bSetUp) CharEdit_FreeFileCache();
  AppLog("golfer editor: slot %d written, in use %d\n", m_nSlot + 13, slot ? slot->m_ucInUse : 0);
}

// Only asks: it passes null instead of the shared state, so EndStep can call it every frame. With
// m_bSetUp set the answer is that of list mode, whatever mode the screen is in.
std::int32_t CCharEdit::GetNextMenu() const {
  const int top = Shared() ? Shared()->m_nTopItem : 0;
  return CharEdit_NextMenu(m_bSetUp ? CHAREDIT_MODE_LIST : m_nMode, top, nullptr);
}

void CCharEdit::SetNextMenu() {
  const std::int32_t next = GetNextMenu();
  // Not ready means nothing is changed, and Draw calls again on the next frame.
  if (!IsMenuReady(next)) return;
  const int top = Shared() ? Shared()->m_nTopItem : 0;
  // The result is already known; this second call is made for the shared state, and only once the
  // change of menu is certain.
  CharEdit_NextMenu(m_bSetUp ? CHAREDIT_MODE_LIST : m_nMode, top, Shared());
  MenuReleaseSeBanks();
  // Last, after the shared state is handed over and the sound banks are released, because this
  // makes the next menu the current one.
  MenuCurrentId = next;
}
