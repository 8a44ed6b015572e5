#pragma once
// What the player and team set-up screens share: their sprites built from one layout whose last row is
// the slot glyph font, the prompt, the two additive highlights and their pulse, the arrows that follow
// the cursor, player 1's controller handed to all four players on opening, the input read controller
// by controller, the slide in and out, and the hand-over to the golfer selection for several players
// (menu id 14) or, cancelled, to the top menu.
#include <cstdint>

#include "Game/GameData/GameState.h"
#include "GameSystem/PlaySe.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Main/MenuScreen.h"
#include "MainMenu/Other/MenuAttach.h"
#include "MainMenu/Other/MenuGlyphString.h"
#include "MainMenu/Other/MenuPulse.h"
#include "MainMenu/Other/MenuSlide.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"
#include "qmk/qmkBase/DebugPrint.h"

// A row of the set-up screens' layouts: in at frame 20, out at frame 10, white.
constexpr MenuLayoutEntry LineupRow(const char* name, int x, int y, int w, int h, float depth, float in = 20,
                                    float out = 10, std::uint8_t a = 255) {
  return MenuLayoutRow(name, x, y, w, h, depth, in, out, 255, a);
}

// The slot glyph font "PlayerSelect_Font": digits, marks and port letters.
extern const MenuGlyph PlayerSelectGlyphs[15];
// Draws a slot's player number and its person or computer lines centred on the column at x.
void PlayerSelect_DrawSlot(MenuGlyphSprites& glyphs, float x, float upperY, float lowerY, int player,
                           std::int16_t setting, int pad, const CColor& colour);

// The set-up prompt, and its match-play wording (no player count to set).
constexpr const char* kLineupPrompt[2] = {
    "参加人数、ＣＰＵの強さ、コントローラを\n方向キーを使って設定してください\n",
    "ＣＰＵの強さ、コントローラを\n方向キーを使って設定してください\n"};

// The items that follow the cursor: the two highlights and the two arrows.
struct LineupCursorItems {
  int add1, add2, arrowUp, arrowDown;
};

// N sprites from the layout, the glyph font's row after them.
template <int N>
class CLineupScreen : public CMenuScreen {
 public:
  static constexpr int kSprites = N;
  static constexpr int kFont = N;  // the glyph font's own slot
  static constexpr int kPitch = 91;
  static constexpr std::int32_t kNextMenu = 14;

  ~CLineupScreen() override {
    DetachAll();
    for (TexRecord*& t : m_apTexture) {
      if (t) Texture_Release(t);
      t = nullptr;
    }
  }

  void StartStep() override {
    if (m_nFrame == 0) Open();
    if (MenuGuide_StepFrame(m_nFrame, 30)) {
      m_nPhase = 1;
      m_nFrame = 0;
      AppLog("%s: ready\n", m_pszLog);
    }
  }

  void MainStep() override {
    if (m_nDecision != -1 && m_nPhase < 2) {
      for (int c = 0; c < 8; ++c) {
        if (!MenuPad_IsActive(c)) continue;
        if (!ReadPad(c)) break;
      }
    }
    PadRepeatTick(0);
    FollowCursor();
    ++m_nFrame;
    if (m_nPhase == 2) StartLeaving();
  }

  void EndStep() override {
    if (MenuGuide_StepFrame(m_nFrame, MenuLayoutCloseFrames(m_pLayout, N))) m_bEnd = 1;
  }

  void Draw() override {
    if (!m_bEnd) {
      if (!m_bAttached) return;
      PlaceItems();
      DrawShown();
      return;
    }
    DetachAll();
    const std::int32_t next = NextMenu();
    if (!IsMenuReady(next)) return;
    if (m_nDecision < 0) {
      if (g_pMenuSharedState) g_pMenuSharedState->m_bBarsShown = 1;
    } else {
      const int players = WriteLineup();
      AppLog("%s: %d players -> menu id %d\n", m_pszLog, players, next);
    }
    MenuCurrentId = next;
  }

  // Places, slides and tints the items for the frame (Draw does it while the items hang in the menu).
  void PlaceItems() {
    const bool leaving = m_nPhase >= 2;
    float cursorX = 0.0f, cursorY = 0.0f;
    CursorOffset(&cursorX, &cursorY);
    for (int i = 0; i < N; ++i) {
      const MenuLayoutEntry& e = m_pLayout[i];
      const float dx = m_nPhase == 1 ? 0.0f : MenuLayoutSlide(e, SlideStart(i), m_nFrame, leaving);
      float x = e.x + m_afFixed[i][0] + dx, y = e.y + m_afFixed[i][1];
      if (i == m_Cursor.add1 || i == m_Cursor.add2 || i == m_Cursor.arrowUp || i == m_Cursor.arrowDown) {
        x += cursorX;
        y += cursorY;
      }
      m_afPos[i][0] = x;
      m_afPos[i][1] = y;
      m_aSprite[i].SetPos(x, y);
    }
    UpdatePulse();
    const std::uint8_t alpha = static_cast<std::uint8_t>(m_Pulse.value);
    m_aSprite[m_Cursor.add1].SetAlpha8(alpha);
    m_aSprite[m_Cursor.add2].SetAlpha8(alpha);
  }

  // One controller's buttons (public for the screens' tests); false once the frame's input ends.
  virtual bool ReadPad(int c) = 0;

  std::int32_t m_nDecision = 0;
  MenuPulse m_Pulse;

  CMenuSprite m_aSprite[N + 1];
  TexRecord* m_apTexture[N + 1] = {};
  float m_afFixed[N][2] = {};
  float m_afPos[N][2] = {};
  CMenuTextEx m_Prompt;
  MenuGlyphSprites m_Glyphs;

 protected:
  CLineupScreen(const MenuLayoutEntry* layout, const char* key, const char* log, LineupCursorItems cursor)
      : m_pLayout(layout), m_pszLog(log), m_Cursor(cursor) {
    MenuLayout_BuildSprites(m_aSprite, m_apTexture, layout, key, 0, N + 1);
    MenuLayout_ColourSprites(m_aSprite, layout, 0, N + 1);
    m_aSprite[cursor.add1].SetDrawMode(10, 0);
    m_aSprite[cursor.add2].SetDrawMode(10, 0);
    // The lower arrow is the upper one turned half round.
    const float first[2] = {1.0f, 1.0f}, second[2] = {0.0f, 0.0f};
    m_aSprite[cursor.arrowDown].SetUVRect(first, second);
    m_aSprite[kFont].SetVisible(0);
    m_Glyphs.Init(m_aSprite[kFont].GetTexture(), PlayerSelectGlyphs, 15, 2.5f);
    m_Prompt.Load("menu/font/", "SelectFont", false);
    m_Prompt.SetDepth(5.5f);
  }

  virtual void Sound(int bank, int id) { PlaySe(bank, id); }
  // The screen's own opening; it begins with OpenCommon and ends with FinishOpen.
  virtual void Open() = 0;
  // After the frame's input: the highlight's pulse restarts when the cursor has moved.
  virtual void FollowCursor() = 0;
  // The offset of the items that follow the cursor.
  virtual void CursorOffset(float* x, float* y) const = 0;
  virtual float SlideStart(int i) const = 0;
  // The slots' glyphs and the prompt, drawn after PlaceItems while the screen shows.
  virtual void DrawShown() = 0;
  // Confirmed: the line-up into the round record and the shared menu state; the number of players.
  virtual int WriteLineup() = 0;

  static CGameState* State() { return g_pGameState; }
  static CPlayerState* Players() { return g_pGameState ? g_pGameState->m_aPlayer : nullptr; }

  // Player 1's controller (controller 0 when it is not active for the menu) for all four players, no
  // fixed offsets, every item shown but the glyph font, and the guide bar's opening.
  void OpenCommon() {
    CPlayerState* players = Players();
    int pad = players ? players[0].m_sPad : 0;
    if (pad < 0 || pad >= 8 || !MenuPad_IsActive(pad)) pad = 0;
    if (players)
      for (int i = 0; i < 4; ++i) players[i].m_sPad = static_cast<std::int16_t>(pad);
    for (auto& f : m_afFixed) f[0] = f[1] = 0.0f;
    for (CMenuSprite& s : m_aSprite) s.SetVisible(1);
    m_aSprite[kFont].SetVisible(0);
    if (CMenuGuideState* st = g_pMenuGuideState) {
      st->SetMode(1, 2, 0);
      st->m_nEquipCursorRow = -1;
      st->SetSlide(10, 0, 10, 0);
    }
  }
  void FinishOpen() {
    m_nDecision = 0;
    m_Pulse.Reset();
    m_bLeaveSetUp = false;
    Attach();
    StartMenu(kNextMenu);
  }

  // Confirm leads on to the golfer selection, cancel back to the top menu: phase 2.
  void Leave(bool confirmed) {
    m_nDecision = confirmed ? 0 : -1;
    StartMenu(confirmed ? kNextMenu : MENU_TOP);
    m_nPhase = 2;
    Sound(1, confirmed ? 3 : 8);
  }

  // The prompt slides in and out with the items that start from `start`.
  void PrintPrompt(float start, float y, const char* text) {
    const float dx =
        m_nPhase == 1 ? 0.0f
                      : MenuSlideOffset(start, m_nFrame, m_nPhase >= 2 ? 10.0f : 20.0f, 10.0f, m_nPhase >= 2);
    m_Prompt.SetColor(m_aColor[16]);
    m_Prompt.PrintShadow(m_aColor[4], 34.0f + dx, y, "%s", text);
  }

 private:
  void StartLeaving() {
    if (m_bLeaveSetUp) return;
    m_bLeaveSetUp = true;
    m_nFrame = 0;
    m_Pulse.BeginFade(10);
    MenuGuide_BeginLeave(30);
  }
  void UpdatePulse() {
    // Leaving, the highlight fades out from where it stood over ten frames.
    if (m_nPhase >= 2)
      m_Pulse.StepFade();
    else if (m_nPhase == 1 && m_nDecision != -1)
      m_Pulse.Step(1.6f, 96.0f);
  }
  void Attach() {
    if (MenuAttach(m_aSprite, m_Prompt, m_Glyphs)) m_bAttached = true;
  }
  void DetachAll() {
    MenuDetach(m_aSprite, m_Prompt, m_Glyphs);
    m_bAttached = false;
  }
  std::int32_t NextMenu() const { return m_nDecision < 0 ? MENU_TOP : kNextMenu; }

  const MenuLayoutEntry* m_pLayout;
  const char* m_pszLog;
  LineupCursorItems m_Cursor;
  bool m_bAttached = false;
  bool m_bLeaveSetUp = false;
};
