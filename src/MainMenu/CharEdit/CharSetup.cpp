// The character set-up screen.
#include "MainMenu/CharEdit/CharSetup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "MainMenu/OtherTask/CharStatus.h"
#include "Game/GameData/GolferParam.h"
#include "Game/GameData/MasterData.h"
#include "GameSystem/PlaySe.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexSize.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Utillty/PadManager.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MainMenu/Other/MenuAttach.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

constexpr MenuLayoutEntry Caption(const char* name, int x) {
  return MenuLayoutRow(name, x, 84, 192, 112, 5.0f, 10, 10);
}

constexpr float kSpriteSlide[CCharSetup::kSprites] = {-600, 400,  -400, -400, -400, -400, -400, -400, -400,
                                                      -400, -400, -400, 500,  400,  400,  400,  600};
constexpr float kPolySlide[CCharSetup::kPolys] = {-600, -600, -600, -600, -600, -600,
                                                  -600, 600,  600,  600,  600};
constexpr float kColumnSlide = -640.0f;
constexpr int kMarkerFade = 60;
constexpr float kPi = 3.14159265f;
constexpr int kEditor = 5;

const char* const kIconName[CCharSetup::kIcons] = {"CharSetup_DirR",      "CharSetup_DirS",
                                                   "CharSetup_DirL",      "CharSetup_HeightHigh",
                                                   "CharSetup_HeightMid", "CharSetup_HeightLow"};

CGameState* State() { return g_pGameState; }

// One sprite primitive (two corner vertices) in screen pixels.
void SetRect(CMenuPoly& poly, int sprite, float x, float y, float w, float h) {
  const float a[3] = {x - 320.0f, y - 224.0f, 65535.0f};
  const float b[3] = {x + w - 320.0f, y + h - 224.0f, 65535.0f};
  poly.SetXYZ(static_cast<std::uint32_t>(2 * sprite), a);
  poly.SetXYZ(static_cast<std::uint32_t>(2 * sprite + 1), b);
}

void SetUVs(CMenuPoly& poly, int sprite, float u0, float v0, float u1, float v1) {
  const float a[2] = {u0, v0}, b[2] = {u1, v1};
  poly.SetUV(static_cast<std::uint32_t>(2 * sprite), a);
  poly.SetUV(static_cast<std::uint32_t>(2 * sprite + 1), b);
}

void SetColour(CMenuPoly& poly, int sprite, std::uint32_t rgba) {
  poly.SetColor32(static_cast<std::uint32_t>(2 * sprite), rgba);
  poly.SetColor32(static_cast<std::uint32_t>(2 * sprite + 1), rgba);
}

// An id outside its slot's range (a damaged record) reads as an empty slot.
const char* ItemName(int slot, int id) {
  if (slot == 0 && id >= 1 && id <= 39) return MasterData::GetClubSetName(id - 1);
  if (slot == 1 && id >= 40 && id <= 70) return MasterData::GetBallName(id - 40);
  if (slot >= 2 && id >= 71 && id <= 99) return MasterData::GetAccessoryName(id - 71);
  return "なし";
}

}  // namespace

const MenuLayoutEntry CharSetupLayout[CCharSetup::kSprites] = {
    MenuLayoutRow("CharSetup_Title", 16, 16, 256, 24, 6.0f, 0, 30),
    MenuLayoutRow("CharSetup_Star", 456, 222, 160, 56, 3.0f, 20, 0),
    MenuLayoutRow("CharSetup_Name", 14, 222, 272, 32, 3.0f, 20, 0),
    MenuLayoutRow("CharSetup_Add", 16, 194, 80, 22, 3.1f, 10, 20),
    Caption("CharSetup_Caption00", 88),
    Caption("CharSetup_Caption01", 176),
    Caption("CharSetup_Caption02", 264),
    Caption("CharSetup_Caption03", 352),
    Caption("CharSetup_Caption04", 184),
    Caption("CharSetup_Caption05", 272),
    Caption("CharSetup_Caption06", 360),
    MenuLayoutRow("CharSetup_ParamFrame", 0, 248, 216, 144, 3.0f, 20, 0),
    MenuLayoutRow("CharSetup_ItemFrame", 220, 248, 232, 142, 3.0f, 20, 0),
    MenuLayoutRow("CharSetup_EqDisFrame", 456, 320, 128, 56, 3.0f, 20, 0),
    MenuLayoutRow("CharSetup_DirS", 456, 320, 40, 56, 3.0f, 20, 0),
    MenuLayoutRow("CharSetup_HeightMid", 456, 348, 40, 16, 3.0f, 20, 0),
    MenuLayoutRow("CharSetup_EndFrame", 160, 112, 320, 112, 5.8f, 10, 10),
};

const PolyLayoutEntry CharSetupPolys[CCharSetup::kPolys] = {
    PolyLayoutRow("CharSetup_Bar", 16, 88, 0, 0, 3.0f, 10, 20, 0xFFFFFFFFu, 42),
    PolyLayoutRow("CharSetup_Back", 16, 88, 0, 0, 3.0f, 10, 20, 0xFFFFFFFFu, 7),
    PolyLayoutRow("CharSetup_StatureFrame", 16, 88, 0, 0, 3.4f, 10, 20, 0xFFFFFFFFu, 21),
    PolyLayoutRow(nullptr, 16, 320, 0, 0, 3.4f, 10, 20, 0x6FA7A5FFu, 6),
    PolyLayoutRow("CharSetup_ParamBar", 16, 320, 0, 0, 3.4f, 10, 20, 0x6FA7A5FFu, 6),
    PolyLayoutRow(nullptr, 16, 324, 0, 0, 3.5f, 10, 20, 0xD9B23EFFu, 6),
    PolyLayoutRow("CharSetup_ParamBar", 16, 324, 0, 0, 3.5f, 10, 20, 0xD9B23EFFu, 6),
    PolyLayoutRow("CharSetup_Font", 16, 324, 0, 0, 3.6f, 10, 20, 0xFFFFFFFFu, 21),
    PolyLayoutRow("CharSetup_FontRank", 16, 324, 0, 0, 3.6f, 10, 20, 0xFFFFFFFFu, 18),
    PolyLayoutRow("CharSetup_FontNum", 16, 324, 0, 0, 3.6f, 10, 20, 0x000000FFu, 25),
    PolyLayoutRow(nullptr, 160, 192, 40, 20, 5.9f, 10, 10, 0xFFFFFFFFu, 1),
};

CCharSetup::CCharSetup() {
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, CharSetupLayout, "CCharSetup", 0, kSprites);
  m_Text.Load("menu/font/", "ResultFont", false);
  m_Text.SetDepth(6.0f);
  MenuLayout_BuildPolys(m_aPoly, m_apPolyTexture, CharSetupPolys, 0, kPolys);
  // The bar, background and parameter quads show their whole picture; the frame pieces take the
  // frame, the header and the column's label from the stature picture's rows.
  for (int i = 0; i < 42; ++i) SetUVs(m_aPoly[kBars], i, 0.0f, 0.0f, 1.0f, 1.0f);
  for (int i = 0; i < 7; ++i) SetUVs(m_aPoly[kBacks], i, 0.0f, 0.0f, 1.0f, 1.0f);
  for (int c = 0; c < kColumns; ++c) {
    SetUVs(m_aPoly[kPieces], 3 * c, 0.0f, 0.0f, 0.5f, 0.75f);
    SetUVs(m_aPoly[kPieces], 3 * c + 1, 0.5f, 0.0f, 1.0f, 0.125f);
    SetUVs(m_aPoly[kPieces], 3 * c + 2, 0.5f, 0.125f + 0.0625f * float(c), 1.0f,
           0.1875f + 0.0625f * float(c));
  }
  for (int p = kParamPlain; p <= kParamItemsTip; ++p)
    for (int i = 0; i < 6; ++i) SetUVs(m_aPoly[p], i, 0.0f, 0.0f, 1.0f, 1.0f);
  m_Fader.Set(kMarkerFade, CColor(192, 128, 128, 128), CColor(0, 0, 0, 0));
  m_aSprite[kMarker].SetDrawMode(10, 0);
  for (int i = 0; i < kIcons; ++i) {
    char file[64];
    std::snprintf(file, sizeof file, "data/%s.tm2", kIconName[i]);
    m_apIcon[i] = Texture_Load(file, kIconName[i]);
  }
}

CCharSetup::~CCharSetup() {
  DetachAll();
  for (TexRecord** list : {m_apTexture, m_apPolyTexture, m_apIcon}) {
    const int n = list == m_apTexture ? kSprites : list == m_apPolyTexture ? kPolys : kIcons;
    for (int i = 0; i < n; ++i) {
      if (list[i]) Texture_Release(list[i]);
      list[i] = nullptr;
    }
  }
}

void CCharSetup::Sound(int bank, int id) { PlaySe(bank, id); }

int CCharSetup::Golfer() const {
  const CGameState* s = State();
  if (!s) return -1;
  const int p = s->m_Round.m_cCurPlayer;
  return p >= 0 && p < 4 ? s->m_aPlayer[p].m_sCharaId : -1;
}

void CCharSetup::SetGuide(bool prompt) {
  static const std::int32_t kEditing[8] = {3, 30, 11, 28, 4, 31, 1, 29};
  static const std::int32_t kPrompt[4] = {0, 14, 3, 13};
  if (CMenuGuideState* st = g_pMenuGuideState) {
    if (prompt)
      st->SetRow(kPrompt, 4);
    else
      st->SetRow(kEditing, 8);
  }
}

void CCharSetup::Init() {
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->SetMode(1, 2, 0);
    st->SetSlide(10, 0, 10, 0);
  }
  m_bPrompt = 0;
  m_ucChoice = 0;
  SetGuide(false);
  if (State()) m_Growth.Read(State()->m_SaveData, Golfer());
  for (int c = 0; c < kColumns; ++c) {
    m_afScale[c] = m_afStartScale[c] = 0.0f;
    m_afTween[c][0] = m_afTween[c][1] = 0.0f;
    m_aucShrink[c] = 0;
    m_aColumn[c].SetTiming(float(6 - c), float(20 + c), 10.0f);
    m_afColumnOffset[c] = kColumnSlide;
    m_asColumnStep[c] = 10;
  }
  m_bExplain = 0;
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = CharSetupLayout[i];
    m_aSprite[i].SetTiming(e.inStart, e.outStart, e.frames);
    m_afSpriteOffset[i] = kSpriteSlide[i];
    m_afSpriteStep[i] = 10.0f;
  }
  for (int i = kWeightFrame; i <= kHeightIcon; ++i)
    m_aSprite[i].SetSize(float(CharSetupLayout[i].width) * 1.25f, float(CharSetupLayout[i].height) * 1.25f);
  for (int i = kCaption; i < kCaption + kColumns; ++i) m_aSprite[i].SetVisible(0);
  for (int i = 0; i < kPolys; ++i) {
    const PolyLayoutEntry& e = CharSetupPolys[i];
    m_aPoly[i].SetTiming(e.inStart, e.outStart, e.frames);
    m_afPolyOffset[i] = kPolySlide[i];
    m_asPolyStep[i] = 10;
  }
  Attach();
  m_nBlink = 0;
  AppLog("character set-up: golfer %d, %d points available\n", Golfer(), m_Growth.m_nAvailable);
}

void CCharSetup::Slide(int direction) {
  const float d = direction == 0 ? 1.0f : -1.0f;
  const float f = float(m_nFrame);
  for (int c = 0; c < kColumns; ++c) {
    CMenuItemState& s = m_aColumn[c];
    if (s.GetStart(direction) > f || s.m_fRemaining <= 0.0f) continue;
    m_asColumnStep[c] = static_cast<std::int16_t>(float(m_asColumnStep[c]) - 10.0f / s.m_fDuration * d);
    m_afColumnOffset[c] = kColumnSlide * 0.01f * float(m_asColumnStep[c]) * float(m_asColumnStep[c]);
    s.m_fRemaining -= 1.0f;
  }
  for (int i = 0; i < kSprites; ++i) {
    CMenuSprite& s = m_aSprite[i];
    if (s.GetStart(direction) > f || s.m_fRemaining <= 0.0f) continue;
    m_afSpriteStep[i] -= 10.0f / s.m_fDuration * d;
    m_afSpriteOffset[i] = kSpriteSlide[i] * 0.01f * m_afSpriteStep[i] * m_afSpriteStep[i];
    s.m_fRemaining -= 1.0f;
  }
  for (int i = 0; i < kPolys; ++i) {
    CMenuPoly& s = m_aPoly[i];
    if (s.GetStart(direction) > f || s.m_fRemaining <= 0.0f) continue;
    m_asPolyStep[i] = static_cast<std::int16_t>(float(m_asPolyStep[i]) - 10.0f / s.m_fDuration * d);
    m_afPolyOffset[i] = kPolySlide[i] * 0.01f * float(m_asPolyStep[i]) * float(m_asPolyStep[i]);
    s.m_fRemaining -= 1.0f;
  }
}

bool CCharSetup::Settled() const {
  for (const CMenuItemState& c : m_aColumn)
    if (c.m_fRemaining > 0.0f) return false;
  for (const CMenuSprite& s : m_aSprite)
    if (s.m_fRemaining > 0.0f) return false;
  for (const CMenuPoly& p : m_aPoly)
    if (p.m_fRemaining > 0.0f) return false;
  const CMenuGuideState* st = g_pMenuGuideState;
  return !st || st->m_nFrameRemaining < 1;
}

void CCharSetup::StartStep() {
  if (m_nFrame == 0) Init();
  CMenuGuideState* st = g_pMenuGuideState;
  if (st) st->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  if (m_nFrame == 30 && st) st->m_bRefresh = 1;
  Slide(0);
  ++m_nFrame;
  m_Growth.CountUp(m_nFrame, 0);
  if (!Settled()) return;
  m_nPhase = 1;
  m_nBlink = 0;
  AppLog("character set-up: ready\n");
}

void CCharSetup::MainStep() {
  m_nBlink = (m_nBlink + 1) % 60;
  m_Fader.Step();
  Input();
  if (m_nPhase == 2) LeaveSetup();
}

void CCharSetup::ArmTween(int column, bool shrink) {
  for (int c = 0; c < kColumns; ++c) m_aSprite[kCaption + c].SetVisible(0);
  m_aSprite[kCaption + column].SetVisible(1);
  m_afStartScale[column] = m_afScale[column];
  m_afTween[column][0] = m_afTween[column][1] = 6.0f;
  m_aucShrink[column] = shrink ? 1 : 0;
}

void CCharSetup::Explain(int port) {
  const std::int32_t held = g_PadManager.pads[port].buttons[12];
  const std::uint8_t was = m_bExplain;
  if (held >= 1) {
    if (held == 1 && !was) Sound(1, 3);
    m_bExplain = 1;
    ArmTween(m_nCurrent, false);
  } else {
    m_bExplain = 0;
    ArmTween(m_nCurrent, true);
  }
}

void CCharSetup::Input() {
  if (m_nLeave == -1 || m_nPhase == 2) return;
  m_nPrevious = m_nCurrent;
  const CGameState* s = State();
  const MenuSharedState* shared = g_pMenuSharedState;
  for (int port = 0; port < 8; ++port) {
    if (shared && shared->m_nSinglePlay == 1 && s && port != s->m_aPlayer[0].m_sPad) continue;
    if (!MenuPad_IsActive(port)) continue;
    if (s && s->m_Round.m_nPlayStyle == 1 && shared) {
      const int p = shared->m_nCurrentPlayer;
      if (p >= 0 && p < 4 && s->m_aPlayer[p].m_sPad != -1 && port != s->m_aPlayer[p].m_sPad) continue;
    }
    bool ended = false;
    if (!m_bPrompt) {
      if (PadRepeat(port, 6, 1, kFirstDelay, kRepeatDelay)) {
        if (State()) m_Growth.Undo(State()->m_SaveData);
        Sound(1, 7);
        ended = true;
      } else if (PadRepeat(port, 5, 1, kFirstDelay, kRepeatDelay)) {
        m_bPrompt = 1;
        m_nBlink = 0;
        SetGuide(true);
        Sound(1, 1);
        ended = true;
      } else if (PadRepeat(port, 0, 0, kFirstDelay, kRepeatDelay)) {
        if (m_Growth.ChangePoint(m_nCurrent, true)) {
          Sound(1, 9);
          LogColumn();
        }
      } else if (PadRepeat(port, 1, 0, kFirstDelay, kRepeatDelay)) {
        if (m_Growth.ChangePoint(m_nCurrent, false)) {
          Sound(1, 10);
          LogColumn();
        }
      } else if (PadRepeat(port, 2, 0, kFirstDelay, kRepeatDelay)) {
        m_nCurrent = static_cast<std::int16_t>((m_nCurrent + kColumns - 1) % kColumns);
        m_Fader.m_nStep = 0;
        Sound(1, 0);
      } else if (PadRepeat(port, 3, 0, kFirstDelay, kRepeatDelay)) {
        m_nCurrent = static_cast<std::int16_t>((m_nCurrent + 1) % kColumns);
        m_Fader.m_nStep = 0;
        Sound(1, 0);
      }
      if (ended) break;
      if (m_nCurrent != m_nPrevious && m_bExplain) ArmTween(m_nPrevious, true);
      Explain(port);
      break;
    }
    if (PadRepeat(port, 7, 1, kFirstDelay, kRepeatDelay)) {
      m_nLeave = -1;
      StartMenu(kEditor);
      m_nPhase = 2;
      m_Fader.m_nStep = 0;
      if (m_ucChoice == 0 && State()) m_Growth.Undo(State()->m_SaveData);
      Sound(1, 1);
      break;
    }
    if (PadRepeat(port, 5, 1, kFirstDelay, kRepeatDelay)) {
      m_bPrompt = 0;
      m_ucChoice = 0;
      SetGuide(false);
      Sound(1, 2);
      break;
    }
    if (PadRepeat(port, 3, 0, kFirstDelay, kRepeatDelay) ||
        PadRepeat(port, 2, 0, kFirstDelay, kRepeatDelay)) {
      m_ucChoice = static_cast<std::uint8_t>(1 - m_ucChoice);
      m_nBlink = 0;
      Sound(1, 0);
    }
    break;
  }
  PadRepeatTick(0);
}

void CCharSetup::LogColumn() const {
  AppLog("character set-up: column %d adds %d, %d points available\n", m_nCurrent,
         m_Growth.m_anAdded[m_nCurrent], m_Growth.m_nAvailable);
}

void CCharSetup::LeaveSetup() {
  for (int c = 0; c < kColumns; ++c) m_aColumn[c].SetTiming(float(6 - c), float(20 + c), 10.0f);
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = CharSetupLayout[i];
    m_aSprite[i].SetTiming(e.inStart, e.outStart, e.frames);
  }
  for (int i = 0; i < kPolys; ++i) {
    const PolyLayoutEntry& e = CharSetupPolys[i];
    m_aPoly[i].SetTiming(e.inStart, e.outStart, e.frames);
  }
  m_nFrame = 0;
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->SetMode(1, 2, 1);
    st->SetTiming(0, 30, 10);
    st->SetSlide(10, 0, 10, 1);
  }
  if (State()) m_Growth.Commit(State()->m_SaveData, m_ucChoice == 1);
  m_Growth.ResetCountUp();
  m_nBlink = 0;
  AppLog("character set-up: %s, points word %d\n", m_ucChoice == 1 ? "kept" : "discarded",
         State() ? State()->m_SaveData.GetCustomPoints(Golfer()) : -1);
}

void CCharSetup::EndStep() {
  CMenuGuideState* st = g_pMenuGuideState;
  if (st) st->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  Slide(1);
  ++m_nFrame;
  m_Growth.CountUp(m_nFrame, 1);
  if (!Settled()) return;
  if (st) st->m_bHide = 1;
  m_bEnd = 1;
}

void CCharSetup::CalcParams() {
  CGameState* s = State();
  if (!s) return;
  const int p = s->m_Round.m_cCurPlayer;
  const std::int16_t* items = p >= 0 && p < 4 ? s->m_aPlayer[p].m_asItem : nullptr;
  m_Growth.CalcParams(s->m_SaveData, items, &m_Plain, &m_WithItems, false);
}

CCharSetup::Equipment CCharSetup::EquipmentRows() const {
  Equipment e{};
  const CGameState* s = State();
  const int p = s ? s->m_Round.m_cCurPlayer : -1;
  for (int i = 0; i < 4; ++i) {
    const int id = s && p >= 0 && p < 4 ? s->m_aPlayer[p].m_asItem[i] : 0;
    if (id <= 0) {
      std::snprintf(e.weight[i], sizeof e.weight[i], "--");
    } else {
      const int w = MasterData::GetItemParam(id, MasterData::ITEM_WEIGHT);
      e.sum += w;
      std::snprintf(e.weight[i], sizeof e.weight[i], "%d", w);
    }
    e.name[i] = ItemName(i, id);
  }
  e.capacity = m_WithItems.v[6];
  e.over = e.sum > e.capacity;
  return e;
}

int CCharSetup::PutGlyphs(int poly, const GrowthGlyphTable& table, float x, float y, const char* text,
                          int first, int alignment, std::uint32_t rgba) {
  CMenuPoly& p = m_aPoly[poly];
  const TexRecord* t = m_apPolyTexture[poly];
  const float tw = TexRecord_GetTexWidth(t, 256.0f);
  const float th = TexRecord_GetTexHeight(t, 32.0f);
  GrowthQuad q[32];
  const int cap = std::min<int>(32, static_cast<int>(CharSetupPolys[poly].count));
  const int n = Growth_PutGlyphString(table, q, cap, x, y, text, first, alignment, 1.0f, tw, th);
  for (int i = first; i < n; ++i) {
    SetRect(p, i, q[i].x0, q[i].y0, q[i].x1 - q[i].x0, q[i].y1 - q[i].y0);
    SetUVs(p, i, q[i].u0, q[i].v0, q[i].u1, q[i].v1);
    SetColour(p, i, rgba);
  }
  p.m_nDrawCount = n;
  return n;
}

void CCharSetup::DrawColumns() {
  int bars = 0, numbers = 0;
  for (int c = 0; c < kColumns; ++c) {
    const float x = 14.0f + 88.0f * float(c) + m_afColumnOffset[c], y = 58.0f;
    const int shown = m_Growth.m_anShown[c], added = m_Growth.m_anAdded[c];
    char text[8];
    std::snprintf(text, sizeof text, "%d", m_Growth.m_anValue[c] + added);
    numbers = PutGlyphs(kNumbers, GrowthNumbers, x + 36.0f, y + 116.0f, text, numbers, 1, 0x262626FFu);
    SetRect(m_aPoly[kBacks], c, x, y, 72.0f, 132.0f);
    SetColour(m_aPoly[kBacks], c, c == m_nCurrent ? 0xC2111466u : 0x00000066u);
    SetRect(m_aPoly[kPieces], 3 * c, x, y, 72.0f, 132.0f);
    SetRect(m_aPoly[kPieces], 3 * c + 1, x, y, 72.0f, 16.0f);
    SetRect(m_aPoly[kPieces], 3 * c + 2, x + 4.0f, y + 2.0f, 64.0f, 12.0f);
    if (shown <= 0 && added <= 0) continue;
    GrowthBar b[3];
    Growth_ColumnBars(m_Growth.m_anValue[c], shown, added, b);
    const float base = y + 110.0f;
    for (int t = 0; t < 3; ++t) {
      const float bx = x + 6.0f + 23.0f * float(t);
      // Whole red bars stand in one quad each.
      if (b[t].red) {
        if (bars < 42) {
          SetRect(m_aPoly[kBars], bars, bx, base - 110.0f, 14.0f, 110.0f);
          SetColour(m_aPoly[kBars], bars, 0xF64245D9u);
          ++bars;
        }
        continue;
      }
      if (b[t].blue + b[t].orange == 0) continue;
      // Blue segments of a bar share one quad; so do the orange ones on top.
      if (b[t].blue > 0 && bars < 42) {
        SetRect(m_aPoly[kBars], bars, bx, base - 11.0f * float(b[t].blue), 14.0f,
                11.0f * float(b[t].blue) - 1.0f);
        SetColour(m_aPoly[kBars], bars, 0x31B0CDD9u);
        ++bars;
      }
      if (b[t].orange > 0 && bars < 42) {
        const float top = base - 11.0f * float(b[t].blue + b[t].orange);
        SetRect(m_aPoly[kBars], bars, bx, top, 14.0f, 11.0f * float(b[t].orange) - 1.0f);
        SetColour(m_aPoly[kBars], bars, 0xF37B33D9u);
        ++bars;
      }
    }
  }
  m_aPoly[kBars].m_nDrawCount = bars;
}

void CCharSetup::DrawParams() {
  const MenuLayoutEntry& frame = CharSetupLayout[kParamFrame];
  const float fx = float(frame.x) + m_afSpriteOffset[kParamFrame], fy = float(frame.y) + 8.0f;
  int ranks = 0;
  for (int r = 0; r < 6; ++r) {
    const float y = fy + 23.0f * float(r);
    const float plain = Growth_ParamBar(m_Plain.v[r]), with = Growth_ParamBar(m_WithItems.v[r]);
    SetRect(m_aPoly[kParamPlain], r, fx + 60.0f, y + 2.0f, plain, 8.0f);
    SetRect(m_aPoly[kParamPlainTip], r, fx + 60.0f + plain, y + 2.0f, 4.0f, 8.0f);
    SetRect(m_aPoly[kParamItems], r, fx + 60.0f, y + 10.0f, with, 8.0f);
    SetRect(m_aPoly[kParamItemsTip], r, fx + 60.0f + with, y + 10.0f, 4.0f, 8.0f);
    const char letter[2] = {Growth_GradeLetter(GetParamGrade(m_WithItems.v[r])), 0};
    ranks = PutGlyphs(kRanks, GrowthRanks, fx + 190.0f, y, letter, ranks, 0, 0xFFFFFFFFu);
  }
  // Points available and level: a black shadow, then white.
  char text[8];
  const MenuLayoutEntry& star = CharSetupLayout[kStarFrame];
  const float sx = float(star.x) + m_afSpriteOffset[kStarFrame] + 140.0f, sy = float(star.y) + 20.0f;
  std::snprintf(text, sizeof text, "%d", m_Growth.m_nAvailable);
  ranks = PutGlyphs(kRanks, GrowthRanks, sx + 2.0f, sy + 2.0f, text, ranks, 2, 0x000000FFu);
  ranks = PutGlyphs(kRanks, GrowthRanks, sx, sy, text, ranks, 2, 0xFFFFFFFFu);
  const CGameState* s = State();
  const CustomCharacter* c = s ? s->m_SaveData.GetCustomSlotOfId(Golfer()) : nullptr;
  const MenuLayoutEntry& nameFrame = CharSetupLayout[kNameFrame];
  const float nx = float(nameFrame.x) + m_afSpriteOffset[kNameFrame], ny = float(nameFrame.y) + 8.0f;
  std::snprintf(text, sizeof text, "%d", Growth_LevelShown(c ? c->m_usPoints : 0));
  ranks = PutGlyphs(kRanks, GrowthRanks, nx + 258.0f, ny + 2.0f, text, ranks, 2, 0x000000FFu);
  PutGlyphs(kRanks, GrowthRanks, nx + 256.0f, ny, text, ranks, 2, 0xFFFFFFFFu);
  if (c) {
    char name[33];
    std::snprintf(name, sizeof name, "%.32s", c->m_szName);
    m_Text.SetAlignH(0);
    m_Text.SetColor(m_aColor[3]);
    m_Text.Print(nx + 12.0f, ny, 0.0f, "%s", name);
  }
}

void CCharSetup::DrawPointsAndEquipment() {
  const Equipment e = EquipmentRows();
  const MenuLayoutEntry& frame = CharSetupLayout[kItemFrame];
  const float fx = float(frame.x) + m_afSpriteOffset[kItemFrame], fy = float(frame.y) + 10.0f;
  const std::uint32_t numbers = e.over ? 0x800000FFu : 0x000000FFu;
  int values = 0;
  for (int i = 0; i < 4; ++i) {
    const float y = fy + 28.0f * float(i);
    values = PutGlyphs(kValues, GrowthValues, fx + 224.0f, y, e.weight[i], values, 2, numbers);
    m_Text.SetAlignH(0);
    m_Text.SetColor(e.over ? CColor(128, 128, 128, 255) : m_aColor[3]);
    m_Text.Print(fx + 8.0f, y + 4.0f, 0.0f, "%s", e.name[i]);
  }
  const MenuLayoutEntry& w = CharSetupLayout[kWeightFrame];
  const float wx = float(w.x) + m_afSpriteOffset[kWeightFrame] + 156.0f, wy = float(w.y);
  char text[16];
  std::snprintf(text, sizeof text, "%d", e.sum);
  values = PutGlyphs(kValues, GrowthValues, wx, wy + 2.0f, text, values, 2, numbers);
  std::snprintf(text, sizeof text, "%d", e.capacity);
  values = PutGlyphs(kValues, GrowthValues, wx, wy + 26.0f, text, values, 2, numbers);
  const CGameState* s = State();
  Growth_DistanceText(float(m_WithItems.v[7]), s ? s->m_SaveData.m_Options.m_ucShotUnit : 0, text,
                      sizeof text);
  PutGlyphs(kValues, GrowthValues, wx, wy + 46.0f, text, values, 2, 0xFFFFFFFFu);
  // The icons: the curve's sign and the height class with the equipped items.
  const int p = s ? s->m_Round.m_cCurPlayer : -1;
  const std::int16_t* items = s && p >= 0 && p < 4 ? s->m_aPlayer[p].m_asItem : nullptr;
  const int curve = s ? CPlayerState::CalcParam(PARAM_NATURAL_CURVE, Golfer(), items, 4, 0, 0) : 0;
  const int height = s ? CPlayerState::CalcHeight(Golfer(), items, 4, 0) : 100;
  const int dir = ClassifySign(curve), cls = ClassifyPercent(height);
  TexRecord* dirTex = m_apIcon[dir == 0 ? kDirR : dir == 1 ? kDirS : kDirL];
  TexRecord* heightTex = m_apIcon[cls == 0 ? kHigh : cls == 1 ? kMid : kLow];
  if (dirTex) m_aSprite[kDirIcon].SetTexture(dirTex);
  if (heightTex) m_aSprite[kHeightIcon].SetTexture(heightTex);
}

void CCharSetup::Draw() {
  if (m_bEnd) {
    DetachAll();
    if (IsMenuReady(kEditor) && m_nLeave == -1) MenuCurrentId = kEditor;
    return;
  }
  if (!m_bAttached) return;
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = CharSetupLayout[i];
    if (i >= kCaption && i < kCaption + kColumns) continue;
    m_aSprite[i].SetPos(float(e.x) + m_afSpriteOffset[i], float(e.y));
  }
  CalcParams();
  // The leave prompt.
  m_aSprite[kEndFrame].SetVisible(m_bPrompt);
  m_aPoly[kChoiceBar].SetVisible(m_bPrompt);
  if (m_bPrompt) {
    const float ax = 160.0f + m_afPolyOffset[kChoiceBar], ay = 192.0f;
    const float a = 1.0f - std::sin(kPi * float(m_nBlink) / 60.0f);
    m_Text.SetAlignH(1);
    m_Text.SetColor(m_aColor[3]);
    m_Text.Print(ax + 120.0f, ay, 0.0f, "はい");
    m_Text.Print(ax + 200.0f, ay, 0.0f, "いいえ");
    m_Text.SetColor(CColor(0.0f, 0.0f, 0.0f, a));
    const float cx = ax + (m_ucChoice == 1 ? 120.0f : 200.0f);
    m_Text.Print(cx, ay, 0.0f, m_ucChoice == 1 ? "はい" : "いいえ");
    const float width = m_ucChoice == 1 ? 40.0f : 56.0f;
    SetRect(m_aPoly[kChoiceBar], 0, cx - width / 2.0f, ay, width, 20.0f);
    SetColour(m_aPoly[kChoiceBar], 0, 0xFFFFFF00u | static_cast<std::uint32_t>(a * 255.0f));
  }
  // The cursor marker over the current column.
  CMenuSprite& marker = m_aSprite[kMarker];
  marker.SetColor(m_Fader.GetColor());
  marker.SetPos(14.0f + 88.0f * float(m_nCurrent) + m_afColumnOffset[m_nCurrent] + 2.0f,
                float(CharSetupLayout[kMarker].y));
  marker.SetVisible(m_bPrompt ? 0 : 1);
  DrawColumns();
  DrawParams();
  DrawPointsAndEquipment();
  // Explanation pictures: 0-3 keep their bottom-left corner, 4-6 their bottom-right one.
  for (int c = 0; c < kColumns; ++c) {
    float& remaining = m_afTween[c][0];
    if (remaining > 0.0f) {
      const float duration = m_afTween[c][1];
      m_afScale[c] += m_aucShrink[c] ? -m_afStartScale[c] / duration : (1.0f - m_afStartScale[c]) / duration;
      m_afScale[c] = std::clamp(m_afScale[c], 0.0f, 1.0f);
      remaining -= 1.0f;
      if (remaining <= 0.0f && m_aucShrink[c]) m_aSprite[kCaption + c].SetVisible(0);
    }
    const MenuLayoutEntry& e = CharSetupLayout[kCaption + c];
    const float w = float(e.width) * m_afScale[c], h = float(e.height) * m_afScale[c];
    CMenuSprite& pic = m_aSprite[kCaption + c];
    pic.SetSize(std::max(w, 0.01f), std::max(h, 0.01f));
    const float left = c < 4 ? float(e.x) : float(e.x + e.width) - w;
    pic.SetPos(left + m_afSpriteOffset[kCaption + c], float(e.y + e.height) - h);
  }
}

void CCharSetup::Attach() {
  m_bAttached = true;
  MenuAttach(m_aSprite, m_aPoly, m_Text);
}

void CCharSetup::DetachAll() {
  MenuDetach(m_aSprite, m_aPoly, m_Text);
  m_bAttached = false;
}
