// The growth screen after a round: its layout, life and keys.
#include "Game/Result/ResultCharSetup.h"

#include "Game/GameData/GameState.h"
#include "Game/Growth/CharSetupRows.h"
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

// Lets the player spend growth points after a round and then asks whether to keep them. The
// cursor, the points and the prompt live in m_Setup; this class adds the layout, the slides and
// the keys. OpenTick edits the saved data directly while the screen is open, and Confirm closes
// the screen, undoes the edits on a "no" and picks the next screen. ClosingStep publishes that
// choice only when the sprites and the separately animated columns have finished sliding out.
constexpr MenuLayoutEntry Button(const char* name, int x, int y, int w, int h) {
  return MenuLayoutRow(name, x, y, w, h, 3.0f, 10, 10);
}

// One slide offset for each sprite, in the order of the combined sprite table; the thirteen {150,
// 0} entries at the end belong to the thirteen rows of kButtons. An entry left out would be zero,
// and that sprite would not slide.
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

}  // namespace

// The prompt's two words, anchored to its window.
const ResultTextEntry ResultCharSetupPrints[2] = {
    {0, CHARSETUP_END_FRAME, 0, 120, 80, 10, 10, 10, 0, 0xD9D9D9FFu, 1},
    {0, CHARSETUP_END_FRAME, 0, 200, 80, 10, 10, 10, 0, 0xD9D9D9FFu, 1}};

namespace {

// The set-up's rows a few pixels higher under a title of the result screens' size, then the black bar
// behind the buttons and the button pictures with their labels.
constexpr CharSetupPlaces kAfterRound = {MenuLayoutRow("CharSetup_Title", 0, 16, 240, 32, 3.0f, 0, 30),
                                         216,
                                         186,
                                         24,
                                         80,
                                         244,
                                         316,
                                         344,
                                         6.0f,
                                         80,
                                         320,
                                         320,
                                         314,
                                         160,
                                         112,
                                         6.1f};
// The pictures for editing and for the prompt share one strip: the circle at x 252 lies over the
// "AddSub" label at 254. They can't be shown together, so ShowButtons picks one group. The bar's
// depth of 2.9 differs from the buttons' 3.0 to keep it behind them.
constexpr MenuLayoutEntry kButtons[CResultCharSetup::kSpriteCount - CHARSETUP_SPRITES] = {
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
// The set-up's rows come first, so the CHARSETUP_ indices also hold in the combined table; the
// buttons follow from CHARSETUP_SPRITES on.
constexpr auto kSpriteRows = [] {
  std::array<MenuLayoutEntry, CResultCharSetup::kSpriteCount> rows{};
  const auto setup = CharSetup_SpriteRows(kAfterRound);
  for (int i = 0; i < CHARSETUP_SPRITES; ++i) rows[i] = setup[i];
  for (int i = CHARSETUP_SPRITES; i < CResultCharSetup::kSpriteCount; ++i)
    rows[i] = kButtons[i - CHARSETUP_SPRITES];
  return rows;
}();
constexpr auto kPolyRows = CharSetup_PolyRows(kAfterRound);

}  // namespace

const MenuLayoutEntry* const ResultCharSetupSprites = kSpriteRows.data();
const PolyLayoutEntry* const ResultCharSetupPolys = kPolyRows.data();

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
  CharSetup_SetFixedUVs(m_pPoly);
  m_pSprite[CHARSETUP_MARKER].SetDrawMode(10, 0);
  // These sprites are drawn a quarter larger than their table size, so 32 pixels become 40. The
  // loop relies on the weight and height entries being consecutive.
  for (int i = CHARSETUP_WEIGHT_FRAME; i <= CHARSETUP_HEIGHT_ICON; ++i)
    m_pSprite[i].SetSize(float(ResultCharSetupSprites[i].width) * 1.25f,
                         float(ResultCharSetupSprites[i].height) * 1.25f);
  CharSetup_LoadIcons(m_apIcon, "");
}

void CResultCharSetup::Show() {
  StandardShow();
  // Comes last so that the choice of button group stands over whatever the standard show has set.
  ShowButtons();
}

// Gives -1 when there is no game state or no current player.
int CResultCharSetup::Golfer() const {
  const CPlayerState* player = g_pGameState ? CharSetup_CurrentPlayer(*g_pGameState) : nullptr;
  return player ? player->m_sCharaId : -1;
}

// Must be called after each change of m_bPrompt; opening and closing the prompt don't switch the
// pictures themselves.
void CResultCharSetup::ShowButtons() {
  const std::uint8_t prompt = m_Setup.m_bPrompt;
  for (int i = kFirstEditButton; i < kFirstPromptButton; ++i) m_pSprite[i].SetVisible(prompt ? 0 : 1);
  for (int i = kFirstPromptButton; i < kSpriteCount; ++i) m_pSprite[i].SetVisible(prompt ? 1 : 0);
}

void CResultCharSetup::Open() {
  StandardOpen();
  if (g_pGameState) m_Setup.Open(g_pGameState->m_SaveData, Golfer());
  for (int c = 0; c < kColumns; ++c) {
    m_pSprite[CHARSETUP_CAPTION + c].SetVisible(0);
    // The timing differs by column, which staggers the slide: column 0 gets 6 and 20, column 2
    // gets 4 and 22.
    m_aColumn[c].SetTiming(float(6 - c), float(20 + c), 10.0f);
    // The columns are not part of the standard layout, so their start offset and step are set by
    // hand here.
    m_aColumnOfs[c] = {kColumnStart, 0.0f};
    m_asColumnStep[c] = 10;
  }
  AppLog("result growth: golfer %d, %d points available\n", Golfer(), m_Setup.m_Growth.m_nAvailable);
}

void CResultCharSetup::Animate(int direction) {
  StandardAnimate(direction);
  // The columns run on the same m_nFrame as the standard items, so both slides keep in step.
  // Direction 0 brings them in, 1 takes them out.
  for (int c = 0; c < kColumns; ++c)
    CInpaneCore::StepTween(m_aColumn[c], m_asColumnStep[c], m_aColumnOfs[c], {kColumnStart, 0.0f}, m_nFrame,
                           direction != 0);
}

// StandardIsAnimDone knows nothing of the columns; without the loop the screen could open or close
// while they are still moving.
bool CResultCharSetup::IsAnimDone() {
  for (const CMenuItemState& c : m_aColumn)
    if (c.m_fRemaining > 0.0f) return false;
  return StandardIsAnimDone();
}

void CResultCharSetup::OpeningStep() {
  Animate(0);
  ++m_nFrame;
  // The points count up along with the slide, driven by the frame just counted.
  m_Setup.m_Growth.CountUp(m_nFrame, 0);
  if (IsAnimDone()) m_nState = STATE_OPEN;
}

void CResultCharSetup::Close() {
  StandardClose();
  // The answer goes along with the commit, so the prompt's choice must still be standing when
  // Close is called.
  if (g_pGameState) m_Setup.m_Growth.Commit(g_pGameState->m_SaveData, m_Setup.Yes());
  m_Setup.m_Growth.ResetCountUp();
  m_Setup.m_Fader.m_nStep = 0;
  m_Setup.m_nBlink = 0;
  // The opening ends only when no column has time remaining, so the same timings as in Open are
  // set afresh; otherwise the columns would count as finished before sliding out.
  for (int c = 0; c < kColumns; ++c) m_aColumn[c].SetTiming(float(6 - c), float(20 + c), 10.0f);
}

void CResultCharSetup::ClosingStep() {
  Animate(1);
  ++m_nFrame;
  m_Setup.m_Growth.CountUp(m_nFrame, 1);
  if (!IsAnimDone()) return;
  // Requested only now, when everything has slid out, so the next screen doesn't start over a
  // moving one.
  ResultRequestedScreen = m_nNextScreen;
  m_bClosed = 1;
  m_bFirstShow = 0;
}

// Called at the end of OpenTick, so a tick that resets, opens the prompt or handles a point key
// returns before it and leaves the explanation as it was.
void CResultCharSetup::Explain() {
  // The explanation grows only from the second counted frame; the first one only sounds.
  const std::int32_t held = GetPadButtonFrames(12);
  m_Setup.Explain(held > 1);
  if (held == 1) GameSe_Play(1, 3, 0);
}

void CResultCharSetup::Confirm() {
  m_nState = STATE_CLOSING;
  // Close commits the growth, so the undo below has to come after it.
  Close();
  m_Setup.m_nBlink = 0;
  // "いいえ": the points word and the growth words go back to what they were before the screen.
  if (!m_Setup.Yes() && g_pGameState) m_Setup.m_Growth.Undo(g_pGameState->m_SaveData);
  const int mode = g_pGameState ? g_pGameState->m_Round.m_nGameMode : -1;
  // Only a tournament has more result screens to go through; the other modes, and a missing game
  // state (-1), finish here.
  m_nNextScreen = mode == GAMEMODE_TOURNAMENT ? ResultMgr_AfterGrowth() : RESULT_FINISHED;
  // Logged after the undo, so the points word is the one that really remains in the saved data.
  AppLog("result growth: %s, points word %d\n", m_Setup.Yes() ? "kept" : "discarded",
         g_pGameState ? g_pGameState->m_SaveData.GetCustomPoints(Golfer()) : -1);
  GameSe_Play(1, 3, 0);
}

void CResultCharSetup::OpenTick() {
  m_Setup.Tick();
  // True only on the first frame of a press, so a held key can't confirm, reset or reopen the
  // prompt again and again.
  const auto single = [](int button) { return GetPadButtonFrames(button) == 1; };
  // Takes a button or its stick counterpart, so both steer the cursor and the points.
  const auto repeat = [](int button, int stick) { return GetPadTrigger1(button) || GetPadTrigger1(stick); };
  // While the prompt is up it takes all the keys, and the cursor and points below stay untouched.
  if (m_Setup.m_bPrompt) {
    if (single(7)) {
      Confirm();
    } else if (single(5)) {
      m_Setup.ClosePrompt();
      ShowButtons();
      GameSe_Play(1, 2, 0);
    } else if (repeat(3, 21) || repeat(2, 20)) {
      m_Setup.ToggleChoice();
      GameSe_Play(1, 0, 0);
    }
    return;
  }
  CSaveData* save = g_pGameState ? &g_pGameState->m_SaveData : nullptr;
  CharGrowth& growth = m_Setup.m_Growth;
  // Noted before the keys are read, so after a move it still tells which column the cursor came
  // from.
  m_Setup.m_nPrevious = m_Setup.m_nCursor;
  // From here on a tick does one thing, in this order: reset, prompt, add a point, take one away,
  // move the cursor. A held reset key therefore doesn't block the others, as it counts on its
  // first frame only.
  if (single(6)) {
    if (save) growth.Undo(*save);
    GameSe_Play(1, 7, 0);
    return;
  }
  if (single(5)) {
    m_Setup.OpenPrompt();
    ShowButtons();
    GameSe_Play(1, 1, 0);
    return;
  }
  if (repeat(0, 22)) {
    // ChangePoint reports whether anything changed; a refused change stays silent but still ends
    // the tick.
    if (growth.ChangePoint(m_Setup.m_nCursor, true)) GameSe_Play(1, 9, 0);
    return;
  }
  if (repeat(1, 23)) {
    if (growth.ChangePoint(m_Setup.m_nCursor, false)) GameSe_Play(1, 10, 0);
    return;
  }
  if (repeat(2, 20)) {
    m_Setup.MoveCursor(-1);
    GameSe_Play(1, 0, 0);
  } else if (repeat(3, 21)) {
    m_Setup.MoveCursor(1);
    GameSe_Play(1, 0, 0);
  }
  Explain();
}

// Works from the saved data as it stands, so points spent in OpenTick show up in the values at the
// next calculation.
void CResultCharSetup::CalcParams() {
  CGameState* s = g_pGameState;
  if (!s) return;
  m_Setup.Calc(s->m_SaveData, CharSetup_CurrentPlayer(*s), true);
}
