// The resume screen.
#include "MainMenu/Main/ResumeSelect.h"

#include <cmath>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "GameSystem/PlaySe.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Runs the screen that shows a suspended round's card and asks whether to resume it. The
// constructor loads the pictures of every kind; StartStep attaches the items, reads the round on
// its first frame and slides everything in. MainStep then takes input until an answer sets phase
// 2, and BeginClose rearms the timers for EndStep, which slides the items out and sets m_bEnd.
// Draw places and prints the items until then, and afterwards detaches them and lets Leave switch
// menus. The steps share m_nFrame, counted from 0 again for the way out.
constexpr MenuLayoutEntry Row(const char* name, int x, int y, int w, int h, float depth, float in, float out,
                              std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return {name,
          static_cast<std::int16_t>(x),
          static_cast<std::int16_t>(y),
          static_cast<std::int16_t>(w),
          static_cast<std::int16_t>(h),
          depth,
          in,
          out,
          10,
          0,
          {r, g, b, a}};
}

// Horizontal offsets at the hidden end of the slide: negative values lie to the left, positive to
// the right. The last is 0 because the versus mark stays in place and fades.
constexpr float kSpriteSlide[CResumeSelect::kSprites] = {-238, -600, -600, -600, -600, 600, 600, 0};
constexpr float kTextSlide = -562.0f;
constexpr float kTextX = 320.0f, kTextY = 100.0f;
// Indices into m_aSprite, ResumeSelectLayout and kSpriteSlide; they must follow the order of the
// layout's rows.
constexpr int kVersus = 7, kTourBand = 5, kWinLabel = 6, kLocation = 4, kYesBox = 2, kNoBox = 3;

// The card's places in centred coordinates: item 0 the title, then the eight window places.
struct CardPlace {
  const char* name;
  int x, y, w, h;
};
// Drawing adds 320 and 224 to these places, so the title lands at x 368, y 18.
constexpr CardPlace kTitle = {"07_sub", 48, -206, 256, 24};
// Indexed by ResumeCard_WindowPlace, so the order is fixed: two large, four small, two team
// windows. Place 4 comes out at x 408, y 168.
constexpr CardPlace kWindows[kResumeCardWindows] = {
    {"07_windowL", -304, -56, 216, 160}, {"07_windowL", 88, -56, 216, 160}, {"07_window", -304, -56, 216, 72},
    {"07_window", -288, 24, 216, 72},    {"07_window", 88, -56, 216, 72},   {"07_window", 72, 24, 216, 72},
    {"07_windowT", -304, -56, 256, 176}, {"07_windowT", 48, -56, 256, 176},
};
// By card item: 0 the title, 4-7 the windows, 8-11 the faces. Window items 4 and 5 come from the
// left, 6 and 7 from the right.
constexpr float kCardSlide[CResumeSelect::kCardItems] = {400, -600, 600,  -600, -600, -600,
                                                         600, 600,  -600, -600, 600,  600};
// The title starts in 20 frames before the windows and, by the table below, leaves 20 frames after
// them.
constexpr float kCardIn[CResumeSelect::kCardItems] = {10, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30};
constexpr float kCardOut[CResumeSelect::kCardItems] = {30, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
// First face, first window and the big letters' texture slot. The first two must match the item
// numbers ResumeCard_Textures writes, 8 + golfer and 4 + window.
constexpr int kFace = 8, kWindow = 4, kBigLetters = 1;

const CColor kGrey(217, 217, 217, 255), kWhite(255, 255, 255, 255), kBlack(0, 0, 0, 255);

// The kinds with the large windows: four lines of 18 from y 72 down need the height of 160, and a
// small window has only 72.
bool HasEquipment(int kind) { return kind == 0 || kind == 1 || kind == 6 || kind == 8; }

// May be null, so callers test it before reading the round or the save block.
CGameState* State() { return g_pGameState; }

// Loaded by key: equal names share one texture by reference count.
TexRecord* LoadCardTexture(const char* file, const char* key) { return Texture_Load(file, key); }

}  // namespace

// Rows 2 and 3 are the boxes behind the two answers. Their centres, 234 + 22 = 256 and 356 + 28 =
// 384, match the texts that DrawMessage prints 64 to either side of x 320, so both must be moved
// together.
const MenuLayoutEntry ResumeSelectLayout[CResumeSelect::kSprites] = {
    Row("07_continue", 14, 18, 144, 24, 5, 10, 30, 217, 217, 217, 255),
    Row("07_cautions", 128, 64, 384, 96, 2, 20, 20, 255, 255, 255, 255),
    Row(nullptr, 234, 130, 44, 20, 2, 20, 20, 217, 217, 217, 255),
    Row(nullptr, 356, 130, 56, 20, 2, 20, 20, 217, 217, 217, 255),
    Row("07_location", 16, 352, 256, 32, 2, 40, 10, 255, 255, 255, 255),
    Row("07_tourback", 368, 352, 256, 32, 2, 40, 10, 255, 255, 255, 255),
    Row("07_win", 480, 336, 128, 48, 2, 40, 10, 255, 255, 255, 255),
    Row("07_vs", 256, 208, 128, 64, 2, 40, 10, 237, 72, 34, 255),
};

// Loads pictures and font only. Which card to show is left to Setup, since the round may not be
// chosen yet.
CResumeSelect::CResumeSelect() {
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, ResumeSelectLayout, "CResumeSelect", 0, kSprites);
  m_Text.Load("menu/font/", "SelectFont", false);
  m_Text.SetDepth(3.0f);
  LoadTextures();
}

// The items leave the scene before their textures are released.
CResumeSelect::~CResumeSelect() {
  DetachItems();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
  for (auto& kind : m_apCardTexture)
    for (TexRecord*& t : kind) {
      // Each filled slot owns one reference, so a texture held in several slots is released once
      // for each of them.
      if (t) Texture_Release(t);
      t = nullptr;
    }
}

void CResumeSelect::Sound(int bank, int id) { PlaySe(bank, id); }

void CResumeSelect::LoadTextures() {
  TexRecord* big = LoadCardTexture("data/LargeAlphabet.tm2", "CResumeSelect:LargeAlphabet");
  for (auto& kind : m_apCardTexture) {
    kind[kBigLetters] = big;
    // One load is shared by the slots of all ten kinds: the load accounts for the first, and nine
    // increments cover the rest. Without them the destructor would release the texture more often
    // than it was taken.
    if (big && &kind != &m_apCardTexture[0]) ++big->refCount;
  }
  // Every kind's card is loaded from its own slot, whichever round the screen shows.
  CPackDir* pack = g_FileDevice.m_pCurPack;
  for (int k = 0; k < kResumeCardKinds; ++k) {
    ResumeCardTexture list[kResumeCardTexturesMax];
    // Without a game state the list is empty and only the big letters are loaded.
    const int count = State() ? ResumeCard_Textures(State()->m_SaveData, k, list) : 0;
    for (int i = 0; i < count; ++i) {
      // Faces lie in the mounted archives, not in the screen's pack.
      g_FileDevice.m_pCurPack = list[i].face ? nullptr : pack;
      m_apCardTexture[k][list[i].item] = LoadCardTexture(list[i].file, list[i].key);
      // Put back after each picture, so that neither the next one nor later loads by other code
      // run with the pack cleared.
      g_FileDevice.m_pCurPack = pack;
    }
  }
}

// Turns the answer into a menu id. Resuming gives -1, as there is no menu to build; a new round
// leads to a set-up screen chosen by style and mode.
std::int32_t CResumeSelect::GetNextMenu() const {
  switch (m_nAnswer) {
    case kResume:
      return -1;
    case kBack:
      return MENU_TOP;
    case kNewRound: {
      const CGameState* s = State();
      if (!s || s->m_Round.m_nPlayStyle == 0) return 13;
      const int mode = s->m_Round.m_nGameMode;
      // These modes go to the player set-up screen; the two team modes go to 36.
      if (mode == 0 || mode == 1 || mode == 4 || mode == 5) return 35;
      return mode == 2 || mode == 3 ? 36 : 0;
    }
    default:
      return 0;
  }
}

// Puts the screen at the start of its slide. The validity flags must be set before SetGuideEntries
// and UpdateCursor, which both read m_bValid.
void CResumeSelect::Setup() {
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->SetMode(1, 2, 0);
    st->m_nEquipCursorRow = -1;
    st->SetSlide(10, 0, 10, 0);
  }
  // A step counter of 10 is fully out and 0 is in place; Slide counts between the two.
  for (std::int16_t& s : m_asSpriteStep) s = 10;
  m_sTextStep = 10;
  for (std::int16_t& s : m_asCardStep) s = 10;
  ResetLayout();
  // The cursor starts on the answer that does not resume; 1 is the resuming one.
  m_bCursor = 0;
  // The result has three outcomes: 1 is a usable round, 0 a missing custom golfer, and other
  // values are reported as a missing course. Without a game state the round counts as valid.
  const int valid = State() ? State()->IsSuspendedRoundValid() : 1;
  m_bValid = valid == 1 ? 1 : 0;
  m_bMissingGolfer = valid == 0 ? 1 : 0;
  SetGuideEntries();
  UpdateCursor();
  SetupScoreCard();
}

// Restores colours, timers and hidden offsets, so the first frame drawn has the sliding items out
// of place rather than at rest.
void CResumeSelect::ResetLayout() {
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = ResumeSelectLayout[i];
    m_aSprite[i].SetColor(CColor(int(e.color[0]), int(e.color[1]), int(e.color[2]), int(e.color[3])));
    m_aSprite[i].SetTiming(e.inStart, e.outStart, e.frames);
    m_afSpriteOffset[i] = kSpriteSlide[i];
  }
  m_fTextOffset = kTextSlide;
  m_fTextRemaining = 10.0f;
  for (int i = 0; i < kCardItems; ++i) {
    m_aCard[i].SetTiming(kCardIn[i], kCardOut[i], 10.0f);
    m_afCardOffset[i] = kCardSlide[i];
  }
}

// The row is shorter for a refused round, where UpdateInput ignores the cursor buttons too.
void CResumeSelect::SetGuideEntries() {
  static const std::int32_t kValid[4] = {3, 13, 0, 14};
  static const std::int32_t kRefused[2] = {0, 12};
  if (CMenuGuideState* st = g_pMenuGuideState) {
    if (m_bValid)
      st->SetRow(kValid, 4);
    else
      st->SetRow(kRefused, 2);
  }
}

void CResumeSelect::SetupScoreCard() {
  // The card follows the round record as the top menu's choice left it: the screen is often built
  // in the background before that choice is made.
  m_nKind = -1;
  m_bHaveRound = false;
  if (CGameState* s = State()) {
    m_nKind = ResumeCard_Kind(s->m_Round.m_nPlayStyle, s->m_Round.m_nGameMode);
    // With kind -1 the read fails and m_Round keeps its former content, so m_bHaveRound must be
    // tested before m_Round is used.
    m_bHaveRound = ResumeCard_Read(s->m_SaveData, m_nKind, &m_Round);
  }
  const int k = m_nKind;
  m_aSprite[kTourBand].SetVisible(0);
  m_aSprite[kWinLabel].SetVisible(0);
  m_aSprite[kVersus].SetVisible(0);
  // Everything is hidden first, so the code below only has to show what this kind needs.
  for (CMenuSprite& c : m_aCard) c.SetVisible(0);
  for (CMenuSprite& b : m_aBig) b.SetVisible(0);
  if (k < 0 || k >= kResumeCardKinds) return;
  const auto* tex = m_apCardTexture[k];
  m_aCard[0].Setup(tex[0], float(kTitle.w), float(kTitle.h), 6000);
  // Only the upper three quarters of the title picture are shown.
  const float titleUv[2][2] = {{0.0f, 0.0f}, {1.0f, 0.75f}};
  m_aCard[0].SetUVRect(titleUv[0], titleUv[1]);
  m_aCard[0].SetVisible(1);
  m_aSprite[kVersus].SetVisible(k == 1 || k == 2 || k == 3 || k == 4 || k == 8);
  m_aSprite[kTourBand].SetVisible(k == 6);
  m_aSprite[kWinLabel].SetVisible(k == 8);
  if (!m_bHaveRound) return;
  const bool teams = k == 2 || k == 3;
  const int windows = teams ? 2 : m_Round.count;
  for (int n = 0; n < windows && n < 4; ++n) {
    // n is passed as both golfer and team; the function uses whichever the kind calls for.
    const CardPlace& w = kWindows[ResumeCard_WindowPlace(k, n, m_Round.count, n)];
    CMenuSprite& win = m_aCard[kWindow + n];
    win.Setup(tex[kWindow + n], float(w.w), float(w.h), 2000);
    const TexRecord* t = tex[kWindow + n];
    // Cuts the window out of its texture at one texel per unit: 216 on a texture 256 wide ends at
    // u 0.84375. Without a texture the full range is used.
    const float uv[2][2] = {{0.0f, 0.0f},
                            {t ? float(w.w) / TexRecord_GetTexWidth(t) : 1.0f,
                             t ? float(w.h) / TexRecord_GetTexHeight(t) : 1.0f}};
    win.SetUVRect(uv[0], uv[1]);
    // Golfers take colours 5 to 8 in order, teams 6 and 7.
    win.SetColor(m_aColor[5 + (teams ? n + 1 : (n > 3 ? 4 : n))]);
    win.SetVisible(1);
  }
  for (int n = 0; n < m_Round.count && n < 4; ++n) {
    CMenuSprite& face = m_aCard[kFace + n];
    face.Setup(tex[kFace + n], 64.0f, 64.0f, 2500);
    const float uv[2][2] = {{1.0f / 128.0f, 1.0f / 128.0f}, {1.0f, 1.0f}};
    face.SetUVRect(uv[0], uv[1]);
    face.SetColor(kWhite);
    face.SetVisible(1);
  }
}

// Gathers the texts of one golfer's window; without a round or for a golfer out of range they come
// back empty. The score line depends on the kind, and kinds 2, 3, 4 and 8 leave it empty: teams
// get a total and kind 8 big letters from DrawScoreCard.
CResumeSelect::GolferLines CResumeSelect::Lines(int golfer) const {
  GolferLines l{};
  if (!m_bHaveRound || !State() || golfer < 0 || golfer >= m_Round.count) return l;
  ResumeCard_Name(State()->m_SaveData, m_Round, golfer, l.name, sizeof l.name);
  const StoredPlayer& p = m_Round.players[golfer];
  if (m_nKind == 0 || m_nKind == 6 || m_nKind == 9) ResumeCard_ScoreText(p.m_sTotal, l.score, sizeof l.score);
  if (m_nKind == 1) ResumeCard_MatchText(p.m_sTotal, l.score, sizeof l.score);
  if (m_nKind == 5) ResumeCard_SkinsText(p.m_nSkins, l.score, sizeof l.score);
  // For other kinds the item pointers stay null, so a caller must check HasEquipment before
  // printing them.
  if (HasEquipment(m_nKind))
    for (int i = 0; i < 4; ++i) l.items[i] = ResumeCard_ItemName(p.m_asItem[i]);
  return l;
}

// Moves each item one step, in for direction 0 and out for 1. The offset goes with the square of
// the counter, so items slow down as they arrive: from -600, the first step in takes the counter
// from 10 to 9 and the offset to -486.
void CResumeSelect::Slide(int direction) {
  const float d = direction == 0 ? 1.0f : -1.0f;
  const auto step = [&](CMenuItemState& item, std::int16_t& counter, float& offset, float start) {
    // An item waits for its start frame and stops once its frames are used up, which keeps the
    // counter between 0 and 10.
    if (item.GetStart(direction) > float(m_nFrame) || item.m_fRemaining <= 0.0f) return;
    // The counter holds whole numbers, so 10 divided by the duration must be whole too. With 20
    // frames the way out would add 0.5, be cut back to 0 and never move.
    counter = static_cast<std::int16_t>(float(counter) - 10.0f / item.m_fDuration * d);
    offset = start * float(counter) * float(counter) / 100.0f;
    item.m_fRemaining -= 1.0f;
  };
  for (int i = 0; i < kSprites; ++i)
    step(m_aSprite[i], m_asSpriteStep[i], m_afSpriteOffset[i], kSpriteSlide[i]);
  for (int i = 0; i < kCardItems; ++i) step(m_aCard[i], m_asCardStep[i], m_afCardOffset[i], kCardSlide[i]);
  // The text shares the panel's timing (start 20 both ways, 10 frames).
  if (m_nFrame >= 20 && m_fTextRemaining > 0.0f) {
    m_sTextStep = static_cast<std::int16_t>(m_sTextStep - d);
    m_fTextOffset = kTextSlide * float(m_sTextStep) * float(m_sTextStep) / 100.0f;
    m_fTextRemaining -= 1.0f;
  }
  // The versus mark fades instead.
  const CMenuSprite& vs = m_aSprite[kVersus];
  // The share of the fade still to come: with 3 of 10 frames left, alpha is 0.7 on the way in and
  // 0.3 on the way out.
  const float a = vs.m_fDuration > 0.0f ? vs.m_fRemaining / vs.m_fDuration : 0.0f;
  m_aSprite[kVersus].SetAlpha(direction == 0 ? 1.0f - a : a);
}

void CResumeSelect::StartStep() {
  // The round is read here rather than in the constructor, because it may be chosen after the
  // screen was built.
  if (m_nFrame == 0) {
    AttachItems();
    Setup();
  }
  CMenuGuideState* st = g_pMenuGuideState;
  if (st) st->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  Slide(0);
  ++m_nFrame;
  // Waiting for the sprites is enough: the last of them start at frame 40, while the cards and the
  // text are done by then. Hidden sprites count down as well.
  for (const CMenuSprite& s : m_aSprite)
    if (s.m_fRemaining > 0.0f) return;
  // The guide bar has its own slide, and input must wait until that has finished too.
  if (st && st->m_nFrameRemaining > 0) return;
  m_nPhase = 1;
  m_nBlink = 0;
  AppLog("resume select: ready (card %d, %s)\n", m_nKind,
         m_bValid           ? "valid"
         : m_bMissingGolfer ? "custom golfer gone"
                            : "course gone");
}

// Input comes first, so a cursor move shows in the same frame and an answer starts the closing at
// once. BeginClose comes last because it sets the frame count back to 0.
void CResumeSelect::MainStep() {
  UpdateInput();
  ++m_nFrame;
  m_nBlink = (m_nBlink + 1) % 60;
  UpdateCursor();
  BeginClose();
}

// Reads up to eight controllers. In single play only player 0's own pad counts, otherwise each
// active one does.
void CResumeSelect::UpdateInput() {
  if (m_nPhase != 1) return;
  const bool single = g_pMenuSharedState && g_pMenuSharedState->m_nSinglePlay != 0;
  const int own = State() ? State()->m_aPlayer[0].m_sPad : 0;
  for (int c = 0; c < 8; ++c) {
    if (single ? c != own : false) continue;
    if (!MenuPad_IsActive(c)) continue;
    if (m_bValid && (Toggles(c, 2) || Toggles(c, 3))) {
      m_bCursor = static_cast<std::uint8_t>(1 - m_bCursor);
      // Restarting the blink makes the newly chosen box appear at full strength.
      m_nBlink = 0;
      Sound(1, 0);
      // A controller that moved the cursor is not asked for an answer in the same frame.
      continue;
    }
    if (PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay)) {
      // A refused round cannot be resumed: confirming then leads to a new round whatever the
      // cursor says.
      m_nAnswer = m_bValid && m_bCursor ? kResume : kNewRound;
      // Starts the next menu now, so it can get ready while this screen slides out. Resuming gives
      // -1 and starts none.
      if (GetNextMenu() > 0) StartMenu(GetNextMenu());
      m_nPhase = 2;
      Sound(1, 3);
      // Once there is an answer the other controllers are skipped, so a second one cannot
      // overwrite it in the same frame.
      break;
    }
    if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
      m_nAnswer = kBack;
      StartMenu(GetNextMenu());
      m_nPhase = 2;
      Sound(1, 2);
      break;
    }
  }
  // Runs once per frame after the loop, because the controllers share one repeat delay.
  PadRepeatTick(0);
}

// A fresh press counts for every controller, even after another's press armed the shared repeat
// delay in the same frame; a held key repeats by that delay.
bool CResumeSelect::Toggles(int controller, int button) {
  // Second input code for each button: 2 pairs with 20 and 3 with 21. The button indexes this
  // table, so it must be 0 to 3.
  static constexpr int kStick[4] = {22, 23, 20, 21};
  if (PadRepeat(controller, button, 1, kFirstDelay, kRepeatDelay) ||
      PadRepeat(controller, kStick[button], 1, kFirstDelay, kRepeatDelay)) {
    m_nRepeatDelay = kFirstDelay;
    return true;
  }
  return PadRepeat(controller, button, 0, kFirstDelay, kRepeatDelay);
}

void CResumeSelect::UpdateCursor() {
  m_aSprite[kYesBox].SetVisible(m_bValid && m_bCursor == 1);
  m_aSprite[kNoBox].SetVisible(m_bValid && m_bCursor == 0);
  // Half a sine wave over 60 frames: alpha is 1 at blink 0, about 0.29 at 15 and 0 at 30. Outside
  // the input phase the box stays fully visible.
  const float alpha = m_nPhase == 1 ? 1.0f - std::sin(3.14159265f * float(m_nBlink) / 60.0f) : 1.0f;
  CMenuSprite& box = m_aSprite[m_bCursor ? kYesBox : kNoBox];
  box.SetColor(CColor(255, 255, 255, 255));
  box.SetAlpha(alpha);
}

// Called every main frame but acts once, after an answer. It refills the timers and leaves the
// step counters at 0, from where Slide(1) counts back up to 10.
void CResumeSelect::BeginClose() {
  if (m_nPhase != 2 || m_bCloseArmed) return;
  // Without this flag a second call would refill the timers and hold the slide at its start.
  m_bCloseArmed = true;
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = ResumeSelectLayout[i];
    m_aSprite[i].SetTiming(e.inStart, e.outStart, e.frames);
  }
  for (int i = 0; i < kCardItems; ++i) m_aCard[i].SetTiming(kCardIn[i], kCardOut[i], 10.0f);
  m_fTextRemaining = 10.0f;
  m_nFrame = 0;
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->SetMode(1, 2, 1);
    st->SetTiming(0, 30, 10);
    st->SetSlide(10, 0, 10, 1);
  }
  m_nBlink = 0;
}

// Mirrors StartStep for the way out. The last sprite starts at frame 30 and takes 10 frames; once
// the guide bar is done as well, m_bEnd tells Draw to leave.
void CResumeSelect::EndStep() {
  CMenuGuideState* st = g_pMenuGuideState;
  if (st) st->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  Slide(1);
  ++m_nFrame;
  for (const CMenuSprite& s : m_aSprite)
    if (s.m_fRemaining > 0.0f) return;
  if (st && (st->m_bFrameRequest || st->m_nFrameRemaining > 0)) return;
  m_bEnd = 1;
}

// Slides are horizontal, so only x gets an offset.
void CResumeSelect::PlaceSprites() {
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = ResumeSelectLayout[i];
    m_aSprite[i].SetPos(float(e.x) + m_afSpriteOffset[i], float(e.y));
  }
}

void CResumeSelect::DrawMessage() {
  const float x = kTextX + m_fTextOffset, y = kTextY;
  m_Text.SetAlignH(1);
  m_Text.SetScale(18.0f);
  m_Text.SetColor(kGrey);
  if (m_bValid) {
    m_Text.Print(x, y, 0.0f, "中断データがあります。再開しますか？\n");
    m_Text.Print(x - 64.0f, y + 30.0f, 0.0f, "はい\n");
    m_Text.Print(x + 64.0f, y + 30.0f, 0.0f, "いいえ\n");
    // The chosen answer is printed again in black over the grey one, with the same blink as its
    // box. BeginClose leaves m_nBlink at 0, so the black text is solid while the screen slides
    // out.
    const float a = 1.0f - std::sin(3.14159265f * float(m_nBlink) / 60.0f);
    m_Text.SetColor(CColor(kBlack.r, kBlack.g, kBlack.b, a));
    m_Text.Print(x + (m_bCursor ? -64.0f : 64.0f), y + 30.0f, 0.0f, m_bCursor ? "はい\n" : "いいえ\n");
    m_Text.SetColor(kGrey);
  } else {
    m_Text.Print(x, y, 0.0f,
                 m_bMissingGolfer ? "中断データ内のエディットキャラが\n" : "中断データ内のコースデータが\n");
    m_Text.Print(x, y + 18.0f, 0.0f, "既に存在してません。\n");
  }
}

// Positions the card's sprites and prints its texts each frame, since both move with the slide
// offsets. The title is placed even when there is no round to read.
void CResumeSelect::DrawScoreCard() {
  const int k = m_nKind;
  if (k < 0 || k >= kResumeCardKinds) return;
  m_aCard[0].SetPos(320.0f + float(kTitle.x) + m_afCardOffset[0], 224.0f + float(kTitle.y));
  if (!m_bHaveRound || !State()) return;
  const bool teams = k == 2 || k == 3;
  // Golfers already placed in each team. The team number is the index, so it must be 0 or 1.
  int line[2] = {};
  m_Text.SetColor(kGrey);
  // Each team's window at its place, sliding with its team's item (4 for team 0, 6 for team 1).
  if (teams)
    for (int t = 0; t < 2; ++t) {
      const CardPlace& w = kWindows[ResumeCard_WindowPlace(k, 0, m_Round.count, t)];
      m_aCard[kWindow + t].SetPos(
          320.0f + float(w.x) + m_afCardOffset[kWindow + ResumeCard_WindowItem(k, 0, 0, t)],
          224.0f + float(w.y));
    }
  for (int n = 0; n < m_Round.count && n < 4; ++n) {
    // A golfer stands in the team the team set-up stored for it.
    const int t = teams ? m_Round.players[n].GetTeam() : n;
    // The sprite goes by golfer, the slide by item: the second of two golfers in kind 5 uses
    // sprite 5 but the offset of item 6, so the right-hand window comes in from the right.
    const int item = ResumeCard_WindowItem(k, n, m_Round.count, t);
    const CardPlace& w = kWindows[ResumeCard_WindowPlace(k, n, m_Round.count, t)];
    const float dx = m_afCardOffset[kWindow + item];
    const float wx = 320.0f + float(w.x) + dx, wy = 224.0f + float(w.y);
    if (!teams) m_aCard[kWindow + n].SetPos(wx, wy);
    // Team mates are stacked 44 apart below the team total, at 28 and 72 from the window's top.
    // Other kinds have their face at the top of the window.
    const float fy = teams ? wy + 28.0f + 44.0f * float(line[t]) : wy + 4.0f;
    m_aCard[kFace + n].SetPos(wx + 8.0f, fy);
    const GolferLines l = Lines(n);
    m_Text.SetScale(18.0f);
    m_Text.SetAlignH(1);
    m_Text.Print(wx + 140.0f, fy + 4.0f, 0.0f, "%s\n", l.name);
    // Kinds without a score per golfer leave the text empty and print nothing here.
    if (l.score[0]) {
      m_Text.SetScale(20.0f);
      m_Text.SetAlignH(2);
      m_Text.Print(wx + float(w.w) - 8.0f, fy + 30.0f, 0.0f, "%s\n", l.score);
    }
    if (HasEquipment(k)) {
      m_Text.SetScale(16.0f);
      m_Text.SetAlignH(0);
      for (int i = 0; i < 4; ++i)
        m_Text.Print(wx + 12.0f, wy + 72.0f + 18.0f * float(i), 0.0f, "%s\n", l.items[i]);
    }
    if (teams) ++line[t];
  }
  if (teams) {
    char text[16];
    m_Text.SetScale(20.0f);
    m_Text.SetAlignH(1);
    for (int t = 0; t < 2; ++t) {
      const CardPlace& w = kWindows[6 + t];
      ResumeCard_ScoreText(m_Round.teamTotal[t], text, sizeof text);
      // Centred over the team's window and moved by item 4 or 6, the same offsets as the windows
      // themselves.
      m_Text.Print(320.0f + float(w.x) + float(w.w) / 2.0f + m_afCardOffset[kWindow + 2 * t],
                   224.0f + float(w.y) + 6.0f, 0.0f, "%s\n", text);
    }
  }
  if (k == 8) {
    // In this kind golfer 0's total is the number of wins; at zero both label and digits stay
    // hidden.
    const int wins = m_Round.count > 0 ? m_Round.players[0].m_sTotal : 0;
    const bool shown = wins > 0;
    m_aSprite[kWinLabel].SetVisible(shown);
    // All digits are hidden before those in use are shown, so none is left over from an earlier
    // frame.
    for (CMenuSprite& b : m_aBig) b.SetVisible(0);
    if (shown) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", wins);
      GlyphQuad q[kResumeCardBigQuads];
      const TexRecord* t = m_apCardTexture[k][kBigLetters];
      const float tw = TexRecord_GetTexWidth(t, 512.0f), th = TexRecord_GetTexHeight(t, 256.0f);
      const MenuLayoutEntry& e = ResumeSelectLayout[kWinLabel];
      // Right-aligned to the label's left edge and moved with it, so a longer number grows to the
      // left.
      ResumeCard_PutGlyphText(q, kResumeCardBigQuads, float(e.x) + m_afSpriteOffset[kWinLabel], float(e.y),
                              text, 0, 2, 1.0f, tw, th, &m_nBigUsed);
      // m_nBigUsed is at most the room passed above, which keeps the index within q.
      for (int i = 0; i < m_nBigUsed; ++i) {
        CMenuSprite& b = m_aBig[i];
        b.Setup(m_apCardTexture[k][kBigLetters], q[i].x1 - q[i].x0, q[i].y1 - q[i].y0, 2500);
        const float uv[2][2] = {{q[i].u0, q[i].v0}, {q[i].u1, q[i].v1}};
        b.SetUVRect(uv[0], uv[1]);
        b.SetColor(CColor(237, 72, 34, 255));
        b.SetPos(q[i].x0, q[i].y0);
        b.SetVisible(1);
      }
    }
  }
  const MenuLayoutEntry& band = ResumeSelectLayout[kLocation];
  const float bx = float(band.x) + m_afSpriteOffset[kLocation], by = float(band.y) + 8.0f;
  const int course = m_Round.header->m_ucCourse;
  m_Text.SetScale(16.0f);
  m_Text.SetAlignH(0);
  m_Text.Print(bx + 12.0f, by, 0.0f, "%s\n", MasterData::GetCourseName(course));
  m_Text.SetAlignH(2);
  // Holes are stored from 0 and shown from 1.
  m_Text.Print(bx + float(band.width) - 12.0f, by, 0.0f, "%d\n", m_Round.header->m_ucHole + 1);
  // Only this kind shows the tournament band, so the name is printed for it alone.
  if (k == 6) {
    const MenuLayoutEntry& tb = ResumeSelectLayout[kTourBand];
    m_Text.SetAlignH(0);
    m_Text.Print(float(tb.x) + m_afSpriteOffset[kTourBand] + 12.0f, float(tb.y) + 8.0f, 0.0f, "%s\n",
                 MasterData::GetTournamentName(m_Round.header->m_ucTournament));
  }
}

void CResumeSelect::Draw() {
  if (!m_bEnd) {
    // Nothing is placed or printed before StartStep has attached the items and run Setup.
    if (!m_bAttached) return;
    PlaceSprites();
    DrawMessage();
    DrawScoreCard();
    return;
  }
  // Reached once EndStep has set m_bEnd. If the next menu is not ready yet, Leave returns without
  // switching and a later Draw tries again.
  DetachItems();
  Leave();
}

void CResumeSelect::Leave() {
  // The next menu may still be getting ready; until it is, MenuCurrentId must not change.
  if (!IsMenuReady(GetNextMenu())) return;
  AppLog("resume select: answer %d\n", m_nAnswer);
  MenuSharedState* shared = g_pMenuSharedState;
  switch (m_nAnswer) {
    case kResume:
      // Marks the round record as a resumed one before control passes to the round.
      if (State()) State()->m_Round.m_ucResume = 1;
      MenuCurrentId = MENU_ROUND;
      if (shared) shared->m_bBarsShown = 0;
      break;
    case kBack:
      MenuCurrentId = MENU_TOP;
      if (shared) shared->m_bBarsShown = 1;
      break;
    default: {
      const std::int32_t next = GetNextMenu();
      const int mode = State() ? State()->m_Round.m_nGameMode : 0;
      // The next screen serves several modes and is told here which variant to show: mode 1 gives
      // variant 1 on menu 35, mode 3 gives variant 1 on menu 36.
      if (shared && next == 35) shared->m_nPlayerSelectVariant = mode == 1 ? 1 : 0;
      if (shared && next == 36) shared->m_nTeamSelectVariant = mode == 3 ? 1 : 0;
      MenuCurrentId = next;
    }
  }
}

void CResumeSelect::AttachItems() {
  CMainMenu* menu = CMainMenu::GetInstance();
  CSceneNode* layer = menu ? menu->GetLayer(3) : nullptr;
  // Set even when no layer is found, as Draw relies on it to start placing items.
  m_bAttached = true;
  if (!layer) return;
  const auto attach = [layer](CSceneNode& n) {
    // Taken off any former parent first, so an item never hangs in two places.
    n.Detach();
    n.SetParent(layer);
  };
  for (CMenuSprite& s : m_aSprite) attach(s);
  for (CMenuSprite& s : m_aCard) attach(s);
  for (CMenuSprite& s : m_aBig) attach(s);
  attach(m_Text);
}

// Used by both Draw and the destructor, so the items are taken out of the scene even if the screen
// goes away before it has closed.
void CResumeSelect::DetachItems() {
  for (CMenuSprite& s : m_aSprite) s.Detach();
  for (CMenuSprite& s : m_aCard) s.Detach();
  for (CMenuSprite& s : m_aBig) s.Detach();
  m_Text.Detach();
  m_bAttached = false;
}
