// The character set-up screen.
#include "MainMenu/CharEdit/CharSetup.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Game/GameData/GameState.h"
#include "GameSystem/PlaySe.h"
#include "Game/Growth/CharSetupRows.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/PadManager.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MainMenu/Other/MenuAttach.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Runs the set-up screen from slide in to hand-over, with m_nPhase, m_nFrame and the slide steps
// as shared state. StartStep prepares the screen on frame 0 and slides it in until Settled lets
// phase 1 begin. MainStep then feeds the controllers to m_Setup until an answer to the prompt sets
// phase 2, and LeaveSetup commits or discards the points and rearms the timings. EndStep slides
// everything out and sets m_bEnd, after which Draw detaches the items and switches to the editor
// once that menu is ready.
constexpr float kSpriteSlide[CCharSetup::kSprites] = {-600, 400,  -400, -400, -400, -400, -400, -400, -400,
                                                      -400, -400, -400, 500,  400,  400,  400,  600};
constexpr float kPolySlide[CCharSetup::kPolys] = {-600, -600, -600, -600, -600, -600,
                                                  -600, 600,  600,  600,  600};
constexpr float kColumnSlide = -640.0f;
constexpr float kPi = 3.14159265f;
constexpr int kEditor = 5;
// The standard colour "light text" (217, 217, 217, opaque); the one after it is its transparent twin.
constexpr int kLightText = 2;

CGameState* State() { return g_pGameState; }
const CPlayerState* CurrentPlayer() { return State() ? CharSetup_CurrentPlayer(*State()) : nullptr; }

}  // namespace

namespace {
constexpr CharSetupPlaces kClubHouse = {MenuLayoutRow("CharSetup_Title", 16, 16, 256, 24, 6.0f, 0, 30),
                                        222,
                                        194,
                                        22,
                                        84,
                                        248,
                                        320,
                                        348,
                                        5.8f,
                                        88,
                                        324,
                                        324,
                                        324,
                                        160,
                                        192,
                                        5.9f};
constexpr auto kSpriteRows = CharSetup_SpriteRows(kClubHouse);
constexpr auto kPolyRows = CharSetup_PolyRows(kClubHouse);
}  // namespace

// The pointers refer to constants of static lifetime, so they stay valid for the whole program.
// Constructor, Init, LeaveSetup and Draw all index them with the same numbers as m_aSprite and
// m_aPoly.
const MenuLayoutEntry* const CharSetupLayout = kSpriteRows.data();
const PolyLayoutEntry* const CharSetupPolys = kPolyRows.data();

CCharSetup::CCharSetup() {
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, CharSetupLayout, "CCharSetup", 0, kSprites);
  m_Text.Load("menu/font/", "ResultFont", false);
  m_Text.SetDepth(6.0f);
  MenuLayout_BuildPolys(m_aPoly, m_apPolyTexture, CharSetupPolys, 0, kPolys);
  CharSetup_SetFixedUVs(m_aPoly);
  m_aSprite[CHARSETUP_MARKER].SetDrawMode(10, 0);
  CharSetup_LoadIcons(m_apIcon, "data/");
}

CCharSetup::~CCharSetup() {
  // Detaching comes first so that no attached item can still refer to a texture when it is
  // released below.
  DetachAll();
  for (TexRecord** list : {m_apTexture, m_apPolyTexture, m_apIcon}) {
    // The three arrays have decayed to plain pointers in the list, so their length has to be found
    // again by comparing addresses.
    const int n = list == m_apTexture ? kSprites : list == m_apPolyTexture ? kPolys : CharSetupModel::kIcons;
    for (int i = 0; i < n; ++i) {
      if (list[i]) Texture_Release(list[i]);
      list[i] = nullptr;
    }
  }
}

void CCharSetup::Sound(int bank, int id) { PlaySe(bank, id); }

int CCharSetup::Golfer() const {
  const CPlayerState* player = CurrentPlayer();
  // Returns -1 when there is no game state or no current player.
  return player ? player->m_sCharaId : -1;
}

// The caller passes the prompt's new state, as this does not look at m_bPrompt. Opening or closing
// the prompt therefore needs its own call here.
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
  if (State()) m_Setup.Open(State()->m_SaveData, Golfer());
  SetGuide(false);
  for (int c = 0; c < kColumns; ++c) {
    // Later columns start sooner on the way in and later on the way out: column 0 enters on frame
    // 6 and leaves on frame 20, column 3 enters on frame 3 and leaves on frame 23.
    m_aColumn[c].SetTiming(float(6 - c), float(20 + c), 10.0f);
    m_afColumnOffset[c] = kColumnSlide;
    m_asColumnStep[c] = 10;
  }
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = CharSetupLayout[i];
    m_aSprite[i].SetTiming(e.inStart, e.outStart, e.frames);
    m_afSpriteOffset[i] = kSpriteSlide[i];
    // Steps begin at 10 because the offset is the start times 0.01 times the step squared; 10
    // gives the full distance, matching the offset set just above.
    m_afSpriteStep[i] = 10.0f;
  }
  // Relies on the weight and height sprites being numbered without a gap, since the loop runs from
  // the first to the last of them.
  for (int i = CHARSETUP_WEIGHT_FRAME; i <= CHARSETUP_HEIGHT_ICON; ++i)
    m_aSprite[i].SetSize(float(CharSetupLayout[i].width) * 1.25f, float(CharSetupLayout[i].height) * 1.25f);
  for (int i = 0; i < kPolys; ++i) {
    const PolyLayoutEntry& e = CharSetupPolys[i];
    m_aPoly[i].SetTiming(e.inStart, e.outStart, e.frames);
    m_afPolyOffset[i] = kPolySlide[i];
    m_asPolyStep[i] = 10;
  }
  Attach();
  AppLog("character set-up: golfer %d, %d points available\n", Golfer(), m_Setup.m_Growth.m_nAvailable);
}

// Direction 0 lowers each step from 10 towards 0 and direction 1 raises it again. For a column of
// duration 10 the first step in goes from 10 to 9, giving -640 x 0.01 x 81 = -518.4, and the tenth
// lands on 0. Items that have not reached their start frame or have no frames left are skipped.
void CCharSetup::Slide(int direction) {
  const float d = direction == 0 ? 1.0f : -1.0f;
  const float f = float(m_nFrame);
  for (int c = 0; c < kColumns; ++c) {
    CMenuItemState& s = m_aColumn[c];
    if (s.GetStart(direction) > f || s.m_fRemaining <= 0.0f) continue;
    // Column and poly steps are 16-bit integers, so a fraction is cut off each frame, while the
    // sprite steps are floats and keep it. The columns' duration of 10 moves the step by exactly
    // 1.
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

// Waits for the menu guide as well as the screen's own items, so neither step ends while the guide
// is still moving. Without a guide only the items count.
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
  // Init has to run before Slide, which needs the timings and the starting steps.
  if (m_nFrame == 0) Init();
  CMenuGuideState* st = g_pMenuGuideState;
  if (st) st->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  if (m_nFrame == 30 && st) st->m_bRefresh = 1;
  Slide(0);
  ++m_nFrame;
  m_Setup.m_Growth.CountUp(m_nFrame, 0);
  if (!Settled()) return;
  m_nPhase = 1;
  m_Setup.m_nBlink = 0;
  AppLog("character set-up: ready\n");
}

void CCharSetup::MainStep() {
  m_Setup.Tick();
  Input();
  // Input sets phase 2 during this same frame, so leaving is prepared at once and EndStep finds
  // fresh timings.
  if (m_nPhase == 2) LeaveSetup();
}

void CCharSetup::Explain(std::int32_t held) {
  // The sound plays only when the count is exactly 1 and the explanation is not yet shown, so
  // holding the button does not repeat it.
  if (held == 1 && !m_Setup.m_bExplain) Sound(1, 3);
  m_Setup.Explain(held >= 1);
}

// Returns true when the key must end input for the frame, which stops Input from asking the
// remaining controllers. Point changes and cursor moves return false, so another controller can
// still act on the same frame.
bool CCharSetup::InputPort(int port) {
  CharGrowth& growth = m_Setup.m_Growth;
  if (!m_Setup.m_bPrompt) {
    if (PadRepeat(port, 6, 1, kFirstDelay, kRepeatDelay)) {
      if (State()) growth.Undo(State()->m_SaveData);
      Sound(1, 7);
      return true;
    }
    if (PadRepeat(port, 5, 1, kFirstDelay, kRepeatDelay)) {
      m_Setup.OpenPrompt();
      SetGuide(true);
      Sound(1, 1);
      AppLog("character set-up: prompt open\n");
      return true;
    }
    if (PadRepeat(port, 0, 0, kFirstDelay, kRepeatDelay)) {
      // A refused change returns false and stays silent, with no log line.
      if (growth.ChangePoint(m_Setup.m_nCursor, true)) {
        Sound(1, 9);
        LogColumn();
      }
    } else if (PadRepeat(port, 1, 0, kFirstDelay, kRepeatDelay)) {
      if (growth.ChangePoint(m_Setup.m_nCursor, false)) {
        Sound(1, 10);
        LogColumn();
      }
    } else if (PadRepeat(port, 2, 0, kFirstDelay, kRepeatDelay)) {
      m_Setup.MoveCursor(-1);
      Sound(1, 0);
    } else if (PadRepeat(port, 3, 0, kFirstDelay, kRepeatDelay)) {
      m_Setup.MoveCursor(1);
      Sound(1, 0);
    }
    return false;
  }
  if (PadRepeat(port, 7, 1, kFirstDelay, kRepeatDelay)) {
    m_nLeave = -1;
    // The editor is started while this screen still has to slide out; Draw switches to it only
    // when it reports ready.
    StartMenu(kEditor);
    m_nPhase = 2;
    m_Setup.m_Fader.m_nStep = 0;
    // A no takes the added points back here, before LeaveSetup commits. The prompt is not closed,
    // so LeaveSetup can still read the same answer.
    if (!m_Setup.Yes() && State()) growth.Undo(State()->m_SaveData);
    Sound(1, 1);
    return true;
  }
  if (PadRepeat(port, 5, 1, kFirstDelay, kRepeatDelay)) {
    m_Setup.ClosePrompt();
    SetGuide(false);
    Sound(1, 2);
    return true;
  }
  // With two answers either direction means the other one. The test is a single condition, so
  // pressing both directions on one frame toggles once, not twice.
  if (PadRepeat(port, 3, 0, kFirstDelay, kRepeatDelay) || PadRepeat(port, 2, 0, kFirstDelay, kRepeatDelay)) {
    m_Setup.ToggleChoice();
    Sound(1, 0);
  }
  return false;
}

void CCharSetup::Input() {
  if (m_nLeave == -1 || m_nPhase == 2) return;
  // Taken before any key is read, so the two differ after this call only if the cursor moved on
  // this frame.
  m_Setup.m_nPrevious = m_Setup.m_nCursor;
  const CGameState* s = State();
  const MenuSharedState* shared = g_pMenuSharedState;
  bool read = false;
  std::int32_t explain = -1;
  // Every controller the filters let through, in port order, until a key ends the frame's input.
  for (int port = 0; port < 8; ++port) {
    // In single play only the first player's controller gets through.
    if (shared && shared->m_nSinglePlay == 1 && s && port != s->m_aPlayer[0].m_sPad) continue;
    if (!MenuPad_IsActive(port)) continue;
    if (s && s->m_Round.m_nPlayStyle == 1 && shared) {
      const int p = shared->m_nCurrentPlayer;
      // With play style 1 only the current player's controller counts. A player number outside 0
      // to 3 or a pad of -1 switches this filter off instead of blocking everyone.
      if (p >= 0 && p < 4 && s->m_aPlayer[p].m_sPad != -1 && port != s->m_aPlayer[p].m_sPad) continue;
    }
    read = true;
    if (InputPort(port)) {
      // The repeat timing is advanced once per frame after the controllers are read, so this early
      // exit needs its own call.
      PadRepeatTick(0);
      return;
    }
    // The longest hold among the controllers decides, so one player letting go does not hide the
    // explanation while another still holds the button.
    explain = std::max(explain, g_PadManager.pads[port].buttons[12]);
  }
  if (read && !m_Setup.m_bPrompt) Explain(explain);
  PadRepeatTick(0);
}

void CCharSetup::LogColumn() const {
  const CharGrowth& growth = m_Setup.m_Growth;
  AppLog("character set-up: column %d adds %d, %d points available\n", m_Setup.m_nCursor,
         growth.m_anAdded[m_Setup.m_nCursor], growth.m_nAvailable);
}

void CCharSetup::LeaveSetup() {
  // The slide in used up every item's remaining frames. Without new timings Slide would skip them
  // all and Settled would be true at once, ending the screen with no slide out.
  for (int c = 0; c < kColumns; ++c) m_aColumn[c].SetTiming(float(6 - c), float(20 + c), 10.0f);
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = CharSetupLayout[i];
    m_aSprite[i].SetTiming(e.inStart, e.outStart, e.frames);
  }
  for (int i = 0; i < kPolys; ++i) {
    const PolyLayoutEntry& e = CharSetupPolys[i];
    m_aPoly[i].SetTiming(e.inStart, e.outStart, e.frames);
  }
  // The out starts are counted from the moment of leaving, so the frame counter has to begin
  // again.
  m_nFrame = 0;
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->SetMode(1, 2, 1);
    st->SetTiming(0, 30, 10);
    st->SetSlide(10, 0, 10, 1);
  }
  if (State()) m_Setup.m_Growth.Commit(State()->m_SaveData, m_Setup.Yes());
  m_Setup.m_Growth.ResetCountUp();
  // Blink 0 gives the highlight in DrawPrompt an alpha of 1, so the chosen answer is fully lit as
  // the screen begins to leave.
  m_Setup.m_nBlink = 0;
  AppLog("character set-up: %s, points word %d\n", m_Setup.Yes() ? "kept" : "discarded",
         State() ? State()->m_SaveData.GetCustomPoints(Golfer()) : -1);
}

void CCharSetup::EndStep() {
  CMenuGuideState* st = g_pMenuGuideState;
  if (st) st->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  Slide(1);
  ++m_nFrame;
  m_Setup.m_Growth.CountUp(m_nFrame, 1);
  if (!Settled()) return;
  if (st) st->m_bHide = 1;
  // Only the flag is set here; detaching and the change of menu happen in Draw.
  m_bEnd = 1;
}

void CCharSetup::CalcParams() {
  if (CGameState* s = State()) m_Setup.Calc(s->m_SaveData, CurrentPlayer(), false);
}

CharSetupEquipment CCharSetup::EquipmentRows() const {
  return CharSetup_Equipment(CurrentPlayer(), m_Setup.m_WithItems.v[6]);
}

void CCharSetup::DrawPrompt() {
  // Visibility is set before the early return, so closing the prompt also hides its frame and bar.
  m_aSprite[CHARSETUP_END_FRAME].SetVisible(m_Setup.m_bPrompt);
  m_aPoly[CHARSETUP_CHOICE_BAR].SetVisible(m_Setup.m_bPrompt);
  if (!m_Setup.m_bPrompt) return;
  // The texts take the bar's slide offset, which keeps words and bar together while the screen
  // leaves.
  const float ax = 160.0f + m_afPolyOffset[CHARSETUP_CHOICE_BAR], ay = 192.0f;
  // The alpha falls from 1 at blink 0 to 0 at blink 30 and is back at 1 at blink 60. A count
  // beyond 60 would push it above 1.
  const float a = 1.0f - std::sin(kPi * float(m_Setup.m_nBlink) / 60.0f);
  m_Text.SetAlignH(1);
  m_Text.SetColor(m_aColor[kLightText]);
  m_Text.Print(ax + 120.0f, ay, 0.0f, "はい");
  m_Text.Print(ax + 200.0f, ay, 0.0f, "いいえ");
  m_Text.SetColor(CColor(0.0f, 0.0f, 0.0f, a));
  const bool yes = m_Setup.Yes();
  const float cx = ax + (yes ? 120.0f : 200.0f);
  // The chosen word is printed again in black over the light one, with the same alpha as the bar,
  // so it darkens as the bar lights up behind it.
  m_Text.Print(cx, ay, 0.0f, yes ? "はい" : "いいえ");
  const float width = yes ? 40.0f : 56.0f;
  // The bar is centred on the chosen word. At rest, yes gives a centre of 280 and a bar from 260
  // to 300; no gives 360 and a bar from 332 to 388.
  CharSetup_SetRect(m_aPoly[CHARSETUP_CHOICE_BAR], 0, cx - width / 2.0f, ay, width, 20.0f, 65535.0f);
  // The alpha goes into the lowest byte under a white colour: at blink 10 it is 0.5, which becomes
  // 127 and gives 0xFFFFFF7F.
  CharSetup_SetColour(m_aPoly[CHARSETUP_CHOICE_BAR], 0, 0xFFFFFF00u | static_cast<std::uint32_t>(a * 255.0f));
}

void CCharSetup::Draw() {
  if (m_bEnd) {
    DetachAll();
    // Until the editor is ready the current menu stays unchanged and this branch runs again on the
    // next draw.
    if (IsMenuReady(kEditor) && m_nLeave == -1) MenuCurrentId = kEditor;
    return;
  }
  if (!m_bAttached) return;
  for (int i = 0; i < kSprites; ++i) {
    // The caption sprites keep their positions in this loop; the column offsets are passed on to
    // CharSetup_Draw through the placement.
    if (i >= CHARSETUP_CAPTION && i < CHARSETUP_CAPTION + kColumns) continue;
    m_aSprite[i].SetPos(float(CharSetupLayout[i].x) + m_afSpriteOffset[i], float(CharSetupLayout[i].y));
  }
  // The values are worked out before drawing, so a point changed by this frame's input shows at
  // once.
  CalcParams();
  DrawPrompt();
  CharSetupItems items;
  items.sprite = m_aSprite;
  items.poly = m_aPoly;
  items.polyTexture = m_apPolyTexture;
  items.text = &m_Text;
  items.spriteLayout = CharSetupLayout;
  items.polyLayout = CharSetupPolys;
  items.icon = m_apIcon;
  CharSetupPlacement at;
  std::copy(std::begin(m_afSpriteOffset), std::end(m_afSpriteOffset), at.sprite);
  std::copy(std::begin(m_afColumnOffset), std::end(m_afColumnOffset), at.column);
  at.ink = m_aColor[kLightText];
  const CGameState* s = State();
  // Without a game state there is no save data to show, so only the positions and the prompt have
  // been updated.
  if (s) CharSetup_Draw(items, at, m_Setup, s->m_SaveData, CurrentPlayer());
}

void CCharSetup::Attach() {
  m_bAttached = true;
  MenuAttach(m_aSprite, m_aPoly, m_Text);
}

// Draw calls this each time once m_bEnd is set, and the destructor calls it again, so detaching
// has to tolerate items that are already detached.
void CCharSetup::DetachAll() {
  MenuDetach(m_aSprite, m_aPoly, m_Text);
  m_bAttached = false;
}
