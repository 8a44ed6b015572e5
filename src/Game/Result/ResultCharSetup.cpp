// The growth screen after a round: its layout, life and keys.
#include "Game/Result/ResultCharSetup.h"

#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/Result/ResultMgr.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

constexpr MenuLayoutEntry Caption(const char* name, int x) {
  return MenuLayoutRow(name, x, 80, 192, 112, 5.0f, 10, 10);
}
constexpr MenuLayoutEntry Button(const char* name, int x, int y, int w, int h) {
  return MenuLayoutRow(name, x, y, w, h, 3.0f, 10, 10);
}

constexpr InpaneVec2 kSpriteStart[CResultCharSetup::kSpriteCount] = {
    {-400, 0}, {400, 0},  {-400, 0}, {-400, 0}, {-400, 0}, {-400, 0}, {-400, 0}, {-400, 0},
    {-400, 0}, {-400, 0}, {-400, 0}, {-400, 0}, {500, 0},  {400, 0},  {400, 0},  {400, 0},
    {600, 0},  {150, 0},  {150, 0},  {150, 0},  {150, 0},  {150, 0},  {150, 0},  {150, 0},
    {150, 0},  {150, 0},  {150, 0},  {150, 0},  {150, 0},  {150, 0}};
constexpr InpaneVec2 kPolyStart[CResultCharSetup::kPolyCount] = {{-600, 0}, {-600, 0}, {-600, 0}, {-600, 0},
                                                                 {-600, 0}, {-600, 0}, {-600, 0}, {600, 0},
                                                                 {600, 0},  {600, 0},  {600, 0}};
constexpr float kColumnStart = -640.0f;

constexpr TextLayoutEntry kTexts[1] = {{"ResultFont", 6.2f, 0xD9D9D9FFu}};

const char* const kIconName[CResultCharSetup::kIcons] = {"CharSetup_DirR",      "CharSetup_DirS",
                                                         "CharSetup_DirL",      "CharSetup_HeightHigh",
                                                         "CharSetup_HeightMid", "CharSetup_HeightLow"};

constexpr int kMarkerFade = 60;

}  // namespace

// The prompt's two words, anchored to its window.
const ResultTextEntry ResultCharSetupPrints[2] = {
    {0, CResultCharSetup::kEndFrame, 0, 120, 80, 10, 10, 10, 0, 0xD9D9D9FFu, 1},
    {0, CResultCharSetup::kEndFrame, 0, 200, 80, 10, 10, 10, 0, 0xD9D9D9FFu, 1}};

const MenuLayoutEntry ResultCharSetupSprites[CResultCharSetup::kSpriteCount] = {
    MenuLayoutRow("CharSetup_Title", 0, 16, 240, 32, 3.0f, 0, 30),
    MenuLayoutRow("CharSetup_Star", 456, 216, 160, 56, 3.0f, 20, 0),
    MenuLayoutRow("CharSetup_Name", 14, 216, 272, 32, 3.0f, 20, 0),
    MenuLayoutRow("CharSetup_Add", 16, 186, 80, 24, 3.1f, 10, 20),
    Caption("CharSetup_Caption00", 88),
    Caption("CharSetup_Caption01", 176),
    Caption("CharSetup_Caption02", 264),
    Caption("CharSetup_Caption03", 352),
    Caption("CharSetup_Caption04", 184),
    Caption("CharSetup_Caption05", 272),
    Caption("CharSetup_Caption06", 360),
    MenuLayoutRow("CharSetup_ParamFrame", 0, 244, 216, 144, 3.0f, 20, 0),
    MenuLayoutRow("CharSetup_ItemFrame", 220, 244, 232, 142, 3.0f, 20, 0),
    MenuLayoutRow("CharSetup_EqDisFrame", 456, 316, 128, 56, 3.0f, 20, 0),
    MenuLayoutRow("CharSetup_DirS", 456, 316, 40, 56, 3.0f, 20, 0),
    MenuLayoutRow("CharSetup_HeightMid", 456, 344, 40, 16, 3.0f, 20, 0),
    MenuLayoutRow("CharSetup_EndFrame", 160, 112, 320, 112, 6.0f, 10, 10),
    MenuLayoutRow(nullptr, 0, 400, 640, 48, 2.9f, 10, 10, 0),
    Button("Btn_Cross", 60, 408, 32, 32),
    Button("Btn_SetupEnd", 94, 412, 109, 24),
    Button("Btn_Stick", 205, 396, 56, 56),
    Button("Btn_AddSub", 254, 416, 84, 24),
    Button("Btn_R1", 342, 408, 56, 32),
    Button("Btn_Explane", 394, 412, 27, 24),
    Button("Btn_Square", 429, 408, 32, 32),
    Button("Btn_Reset", 457, 412, 76, 24),
    Button("Btn_Circle", 252, 408, 32, 32),
    Button("Btn_Ok", 286, 412, 32, 24),
    Button("Btn_Cross", 320, 408, 32, 32),
    Button("Btn_Back", 354, 412, 32, 24),
};

const PolyLayoutEntry ResultCharSetupPolys[CResultCharSetup::kPolyCount] = {
    PolyLayoutRow("CharSetup_Bar", 16, 80, 0, 0, 3.0f, 10, 20, 0xFFFFFFFFu, 42),
    PolyLayoutRow("CharSetup_Back", 16, 80, 0, 0, 3.0f, 10, 20, 0xFFFFFFFFu, 7),
    PolyLayoutRow("CharSetup_StatureFrame", 16, 80, 0, 0, 3.4f, 10, 20, 0xFFFFFFFFu, 21),
    PolyLayoutRow(nullptr, 16, 320, 0, 0, 3.4f, 10, 20, 0x6FA7A5FFu, 6),
    PolyLayoutRow("CharSetup_ParamBar", 16, 320, 0, 0, 3.4f, 10, 20, 0x6FA7A5FFu, 6),
    PolyLayoutRow(nullptr, 16, 324, 0, 0, 3.5f, 10, 20, 0xD9B23EFFu, 6),
    PolyLayoutRow("CharSetup_ParamBar", 16, 324, 0, 0, 3.5f, 10, 20, 0xD9B23EFFu, 6),
    PolyLayoutRow("CharSetup_Font", 16, 320, 0, 0, 3.6f, 10, 20, 0xFFFFFFFFu, 21),
    PolyLayoutRow("CharSetup_FontRank", 16, 320, 0, 0, 3.6f, 10, 20, 0xFFFFFFFFu, 18),
    PolyLayoutRow("CharSetup_FontNum", 16, 314, 0, 0, 3.6f, 10, 20, 0x000000FFu, 25),
    PolyLayoutRow(nullptr, 160, 112, 40, 20, 6.1f, 10, 10, 0xFFFFFFFFu, 1),
};

CResultCharSetup::CResultCharSetup() {
  Layout layout;
  layout.sprites = ResultCharSetupSprites;
  layout.spriteStart = kSpriteStart;
  layout.spriteCount = kSpriteCount;
  layout.textItems = 1;
  layout.texts = ResultCharSetupPrints;
  layout.textCount = 2;
  layout.polys = ResultCharSetupPolys;
  layout.polyStart = kPolyStart;
  layout.polyCount = kPolyCount;
  AllocItems(layout);
  m_Fader.Set(kMarkerFade, CColor(192, 128, 128, 128), CColor(0, 0, 0, 0));
}

CResultCharSetup::~CResultCharSetup() {
  for (int i = 0; i < kSpriteCount; ++i) Texture_Release(m_pSpriteTex[i]);
  for (int i = 0; i < kPolyCount; ++i) Texture_Release(m_pPolyTex[i]);
  for (TexRecord*& icon : m_apIcon) {
    Texture_Release(icon);
    icon = nullptr;
  }
}

void CResultCharSetup::Load() {
  CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, ResultCharSetupSprites, 0, kSpriteCount);
  SetupTexts(m_pText, kTexts, 0, 1);
  SetupPolys(m_pPoly, m_pPolyTex, ResultCharSetupPolys, 0, kPolyCount);
  // The bar, background and parameter quads show their whole picture; the frame pieces take the
  // frame, the header and the column's label from the stature picture's rows.
  auto uvs = [this](int poly, int i, float u0, float v0, float u1, float v1) {
    const float a[2] = {u0, v0}, b[2] = {u1, v1};
    m_pPoly[poly].SetUV(static_cast<std::uint32_t>(2 * i), a);
    m_pPoly[poly].SetUV(static_cast<std::uint32_t>(2 * i + 1), b);
  };
  for (int i = 0; i < 42; ++i) uvs(kBars, i, 0.0f, 0.0f, 1.0f, 1.0f);
  for (int i = 0; i < kColumns; ++i) uvs(kBacks, i, 0.0f, 0.0f, 1.0f, 1.0f);
  for (int c = 0; c < kColumns; ++c) {
    uvs(kPieces, 3 * c, 0.0f, 0.0f, 0.5f, 0.75f);
    uvs(kPieces, 3 * c + 1, 0.5f, 0.0f, 1.0f, 0.125f);
    uvs(kPieces, 3 * c + 2, 0.5f, 0.125f + 0.0625f * float(c), 1.0f, 0.1875f + 0.0625f * float(c));
  }
  for (int p = kParamPlain; p <= kParamItemsTip; ++p)
    for (int i = 0; i < 6; ++i) uvs(p, i, 0.0f, 0.0f, 1.0f, 1.0f);
  m_pSprite[kMarker].SetDrawMode(10, 0);
  for (int i = kWeightFrame; i <= kHeightIcon; ++i)
    m_pSprite[i].SetSize(float(ResultCharSetupSprites[i].width) * 1.25f,
                         float(ResultCharSetupSprites[i].height) * 1.25f);
  for (int i = 0; i < kIcons; ++i) {
    char file[64];
    std::snprintf(file, sizeof file, "%s.tm2", kIconName[i]);
    m_apIcon[i] = Texture_Load(file, kIconName[i]);
  }
}

void CResultCharSetup::Show() {
  StandardShow();
  ShowButtons();
}

int CResultCharSetup::Golfer() const {
  const CGameState* s = g_pGameState;
  if (!s) return -1;
  const int p = s->m_Round.m_cCurPlayer;
  return p >= 0 && p < 4 ? s->m_aPlayer[p].m_sCharaId : -1;
}

void CResultCharSetup::ShowButtons() {
  for (int i = kFirstEditButton; i < kFirstPromptButton; ++i) m_pSprite[i].SetVisible(m_bPrompt ? 0 : 1);
  for (int i = kFirstPromptButton; i < kSpriteCount; ++i) m_pSprite[i].SetVisible(m_bPrompt ? 1 : 0);
}

void CResultCharSetup::Open() {
  StandardOpen();
  if (g_pGameState) m_Growth.Read(g_pGameState->m_SaveData, Golfer());
  m_nCursor = m_nPrevious = 0;
  m_Fader.m_nStep = 0;
  for (int c = 0; c < kColumns; ++c) {
    m_afScale[c] = m_afStartScale[c] = 0.0f;
    m_afTween[c][0] = m_afTween[c][1] = 0.0f;
    m_aucShrink[c] = 0;
    m_pSprite[kCaption + c].SetVisible(0);
    m_aColumn[c].SetTiming(float(6 - c), float(20 + c), 10.0f);
    m_aColumnOfs[c] = {kColumnStart, 0.0f};
    m_asColumnStep[c] = 10;
  }
  m_bExplain = 0;
  m_bPrompt = 0;
  m_ucChoice = 0;
  m_nBlink = 0;
  AppLog("result growth: golfer %d, %d points available\n", Golfer(), m_Growth.m_nAvailable);
}

void CResultCharSetup::Animate(int direction) {
  StandardAnimate(direction);
  for (int c = 0; c < kColumns; ++c)
    CInpaneCore::StepTween(m_aColumn[c], m_asColumnStep[c], m_aColumnOfs[c], {kColumnStart, 0.0f}, m_nFrame,
                           direction != 0);
}

bool CResultCharSetup::IsAnimDone() {
  for (const CMenuItemState& c : m_aColumn)
    if (c.m_fRemaining > 0.0f) return false;
  return StandardIsAnimDone();
}

void CResultCharSetup::OpeningStep() {
  Animate(0);
  ++m_nFrame;
  m_Growth.CountUp(m_nFrame, 0);
  if (IsAnimDone()) m_nState = STATE_OPEN;
}

void CResultCharSetup::Close() {
  StandardClose();
  if (g_pGameState) m_Growth.Commit(g_pGameState->m_SaveData, m_ucChoice == 1);
  m_Growth.ResetCountUp();
  m_Fader.m_nStep = 0;
  m_nBlink = 0;
  for (int c = 0; c < kColumns; ++c) m_aColumn[c].SetTiming(float(6 - c), float(20 + c), 10.0f);
}

void CResultCharSetup::ClosingStep() {
  Animate(1);
  ++m_nFrame;
  m_Growth.CountUp(m_nFrame, 1);
  if (!IsAnimDone()) return;
  ResultRequestedScreen = m_nNextScreen;
  m_bClosed = 1;
  m_bFirstShow = 0;
}

void CResultCharSetup::ArmTween(int column, bool shrink) {
  for (int c = 0; c < kColumns; ++c) m_pSprite[kCaption + c].SetVisible(0);
  m_pSprite[kCaption + column].SetVisible(1);
  m_afStartScale[column] = m_afScale[column];
  m_afTween[column][0] = m_afTween[column][1] = 6.0f;
  m_aucShrink[column] = shrink ? 1 : 0;
}

void CResultCharSetup::Explain() {
  // The explanation grows only from the second counted frame; the first one only sounds.
  const std::int32_t held = GetPadButtonFrames(12);
  if (held > 1) {
    m_bExplain = 1;
    ArmTween(m_nCursor, false);
    return;
  }
  m_bExplain = 0;
  ArmTween(m_nCursor, true);
  if (held == 1) GameSe_Play(1, 3, 0);
}

void CResultCharSetup::Confirm() {
  m_nState = STATE_CLOSING;
  Close();
  m_nBlink = 0;
  // "いいえ": the points word and the growth words go back to what they were before the screen.
  if (m_ucChoice == 0 && g_pGameState) m_Growth.Undo(g_pGameState->m_SaveData);
  const int mode = g_pGameState ? g_pGameState->m_Round.m_nGameMode : -1;
  m_nNextScreen = mode == GAMEMODE_TOURNAMENT ? ResultMgr_AfterGrowth() : RESULT_FINISHED;
  AppLog("result growth: %s, points word %d\n", m_ucChoice == 1 ? "kept" : "discarded",
         g_pGameState ? g_pGameState->m_SaveData.GetCustomPoints(Golfer()) : -1);
  GameSe_Play(1, 3, 0);
}

void CResultCharSetup::OpenTick() {
  m_nBlink = (m_nBlink + 1) % 60;
  m_Fader.Step();
  const auto single = [](int button) { return GetPadButtonFrames(button) == 1; };
  const auto repeat = [](int button, int stick) { return GetPadTrigger1(button) || GetPadTrigger1(stick); };
  if (m_bPrompt) {
    if (single(7)) {
      Confirm();
    } else if (single(5)) {
      m_bPrompt = 0;
      m_ucChoice = 0;
      ShowButtons();
      GameSe_Play(1, 2, 0);
    } else if (repeat(3, 21) || repeat(2, 20)) {
      m_ucChoice = static_cast<std::uint8_t>(1 - m_ucChoice);
      m_nBlink = 0;
      GameSe_Play(1, 0, 0);
    }
    return;
  }
  CSaveData* save = g_pGameState ? &g_pGameState->m_SaveData : nullptr;
  m_nPrevious = m_nCursor;
  if (single(6)) {
    if (save) m_Growth.Undo(*save);
    GameSe_Play(1, 7, 0);
    return;
  }
  if (single(5)) {
    m_bPrompt = 1;
    m_nBlink = 0;
    ShowButtons();
    GameSe_Play(1, 1, 0);
    return;
  }
  if (repeat(0, 22)) {
    if (m_Growth.ChangePoint(m_nCursor, true)) GameSe_Play(1, 9, 0);
    return;
  }
  if (repeat(1, 23)) {
    if (m_Growth.ChangePoint(m_nCursor, false)) GameSe_Play(1, 10, 0);
    return;
  }
  if (repeat(2, 20)) {
    m_nCursor = static_cast<std::int16_t>((m_nCursor + kColumns - 1) % kColumns);
    m_Fader.m_nStep = 0;
    GameSe_Play(1, 0, 0);
  } else if (repeat(3, 21)) {
    m_nCursor = static_cast<std::int16_t>((m_nCursor + 1) % kColumns);
    m_Fader.m_nStep = 0;
    GameSe_Play(1, 0, 0);
  }
  if (m_nCursor != m_nPrevious && m_bExplain) ArmTween(m_nPrevious, true);
  Explain();
}

void CResultCharSetup::CalcParams() {
  CGameState* s = g_pGameState;
  if (!s) return;
  const int p = s->m_Round.m_cCurPlayer;
  const std::int16_t* items = p >= 0 && p < 4 ? s->m_aPlayer[p].m_asItem : nullptr;
  m_Growth.CalcParams(s->m_SaveData, items, &m_Plain, &m_WithItems, true);
}
