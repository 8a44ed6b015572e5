// The set-up text menu scene.
#include "GameSystem/ResultForm.h"

#include <cstdio>
#include <cstdlib>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/MasterRecords.h"
#include "GameSystem/GameSystem.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Font/Font.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/Scene/Scene.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

// Runs a text menu that edits the round's mode, course, hole, tournament, player count and
// characters directly in the game state. Each frame Buttons applies the input, Print queues the
// text and Update renders the scene. The level says which column has the input: 0 the main list, 1
// the rows of the chosen entry, 2 one player's record. Cursors 0, 1 and 2 hold the main entry, the
// row and the player, so Print and the row editors depend on Buttons keeping them in range.
constexpr int kModes = 13, kCourses = 7, kHoles = 18, kCharacters = 17;
// Character ids from here up to 16 can be chosen too, but show a fixed label instead of a name
// from the master data.
constexpr int kStockGolfers = 13;
// Shorter than kModes: modes 11 and 12 can be selected, and ModeName gives them an empty name.
const char* const kModeNames[11] = {"ストローク",        "マッチプレイ", "ベストボールマッチ",
                                    "2ボールフォアサム", "サドンデス",   "スキンズマッチモード",
                                    "トーナメント",      "ミッション",   "サバイバル",
                                    "トレーニング",      "VTR再生"};
// Opposite corners in pairs, one pair per panel: the first runs from (-300, -200) to (-60, 0).
const float kPanel[6][2] = {{-300, -200}, {-60, 0}, {-50, -200}, {300, 0}, {-300, 16}, {300, 200}};
constexpr float kRow0 = 32.0f, kRowStep = 20.0f, kRecordRow0 = 248.0f;

// The remainder of a negative number is negative in C++, so n is added before a second remainder:
// -1 with n = 3 gives -1, then 2. n must be above 0.
int Wrap(int v, int n) { return ((v % n) + n) % n; }

CRoundState* Round() { return g_pGameState ? &g_pGameState->m_Round : nullptr; }

// Falls back to course 0 when the number is out of range or the record is null.
int TournamentCourse(int t) {
  const TournamentRecord* r =
      t >= 0 && t < MasterData::GetTournamentCount() ? MasterData::GetTournamentByte(t) : nullptr;
  return r ? r->m_ucCourse : 0;
}

const char* ItemName(int item) { return item < 0 ? "なし" : MasterData::GetItemName(item); }

}  // namespace

const char* CResultForm::ModeName(int mode) { return mode >= 0 && mode < 11 ? kModeNames[mode] : ""; }

// The mode decides which counts are possible. The first group steps by dir and wraps within 1-4,
// so 4 plus 1 gives 1; the next two groups force a fixed count, whatever the input.
int CResultForm::NextPlayerCount(int mode, int count, int dir) {
  switch (mode) {
    case GAMEMODE_STROKE:
    case GAMEMODE_SUDDENDEATH:
    case GAMEMODE_SKINS:
    case GAMEMODE_REPLAY:
      count += dir;
      if (count > 4) return 1;
      if (count < 1) return 4;
      return count;
    case GAMEMODE_TOURNAMENT:
    case GAMEMODE_MISSION:
    case GAMEMODE_TRAINING:
      return 1;
    case GAMEMODE_MATCH:
    case GAMEMODE_SURVIVAL:
      return 2;
    case GAMEMODE_BESTBALL:
    case GAMEMODE_FOURSOME:
      // Toggles between 3 and 4 whatever the direction; a count left by another mode, such as 1,
      // becomes 3.
      return count == 3 ? 4 : 3;
    default:
      return count;
  }
}

void CResultForm::FormatScore(int score, char* out, int size) {
  const auto n = static_cast<std::size_t>(size);
  if (score > 0)
    std::snprintf(out, n, "+%d", score);
  else if (score < 0)
    std::snprintf(out, n, "-%d", -score);
  else
    std::snprintf(out, n, "±%d", score);
}

int CResultForm::Init(CForm*) {
  AppLog("scene 5: set-up menu\n");
  m_pFont = GAME_NEW CFont(65536);
  m_pFont->Load("font/", "SelectFont");
  m_pFont->SetScale(18.0f);
  m_pFont->SetPriority(100);
  CScene::GetInstance()->Add(m_pFont);
  m_pPanels = GAME_NEW CPrimitiveNode;
  m_pPanels->Setup(2, 3);
  for (std::uint32_t v = 0; v < 6; ++v) {
    const float xyz[3] = {kPanel[v][0], kPanel[v][1], 16777215.0f};
    m_pPanels->SetXYZ(v, xyz);
  }
  m_pPanels->SetColorAll(0x20202040u);
  m_pPanels->SetPriority(0);
  CScene::GetInstance()->Add(m_pPanels);
  // The form object is kept between visits, so the menu position is reset on each entry.
  m_nLevel = m_nCursor0 = m_nCursor1 = m_nCursor2 = 0;
  if (g_pGameState) {
    g_pGameState->m_aPlayer[0].m_sCharaId = 9;
    CRoundState& round = g_pGameState->m_Round;
    round.m_nGameMode = GAMEMODE_TOURNAMENT;
    round.m_ucTournament = 0;
    round.m_ucPlayerCount = 1;
  }
  return 0;
}

void CResultForm::ModeRow(int dir) {
  CRoundState* round = Round();
  if (!round) return;
  switch (m_nCursor1) {
    case 0:
      round->m_nGameMode = Wrap(round->m_nGameMode + dir, kModes);
      // A tournament dictates its course, so entering this mode replaces the course chosen by
      // hand.
      if (round->m_nGameMode == GAMEMODE_TOURNAMENT)
        round->m_ucCourse = static_cast<std::uint8_t>(TournamentCourse(round->m_ucTournament));
      break;
    case 1:
      round->m_ucCourse = static_cast<std::uint8_t>(Wrap(round->m_ucCourse + dir, kCourses));
      // In tournament mode the step just made is overwritten at once, so the course row cannot be
      // changed there.
      if (round->m_nGameMode == GAMEMODE_TOURNAMENT)
        round->m_ucCourse = static_cast<std::uint8_t>(TournamentCourse(round->m_ucTournament));
      break;
    case 2:
      round->m_ucHole = static_cast<std::uint8_t>(Wrap(round->m_ucHole + dir, kHoles));
      break;
    case 3: {
      const int count = MasterData::GetTournamentCount();
      // An empty tournament table would make Wrap divide by zero.
      if (count <= 0) break;
      round->m_ucTournament = static_cast<std::uint8_t>(Wrap(round->m_ucTournament + dir, count));
      if (round->m_nGameMode == GAMEMODE_TOURNAMENT)
        round->m_ucCourse = static_cast<std::uint8_t>(TournamentCourse(round->m_ucTournament));
      break;
    }
    default:
      break;
  }
}

void CResultForm::PlayerRow(int dir) {
  CRoundState* round = Round();
  if (!round) return;
  if (m_nCursor1 == 0) {
    round->m_ucPlayerCount =
        static_cast<std::uint8_t>(NextPlayerCount(round->m_nGameMode, round->m_ucPlayerCount, dir));
    return;
  }
  // Row 0 is the player count, so rows 1-4 belong to players 0-3. The reference lets the wrapped
  // id be written straight into the game state.
  std::int16_t& id = g_pGameState->m_aPlayer[m_nCursor1 - 1].m_sCharaId;
  id = static_cast<std::int16_t>(Wrap(id + dir, kCharacters));
}

void CResultForm::Buttons(ButtonQuery pressed) {
  CRoundState* round = Round();
  // Start works on every level and returns before the cursor handling, so nothing else changes in
  // that frame.
  if (pressed(kStart)) {
    ChangeScene(SCENE_GAME_MAIN);
    if (!round) return;
    // Sudden death always starts with four players who share the first player's character;
    // variants 0-3 tell them apart.
    if (round->m_nGameMode == GAMEMODE_SUDDENDEATH) {
      round->m_ucPlayerCount = 4;
      for (int p = 1; p < 4; ++p)
        g_pGameState->m_aPlayer[p].m_sCharaId = g_pGameState->m_aPlayer[0].m_sCharaId;
      for (int p = 0; p < 4; ++p) g_pGameState->m_aPlayer[p].m_sVariant = static_cast<std::int16_t>(p);
    }
    // Computed after the count may have been forced to 4, so sudden death gets style 1 even if the
    // menu showed one player.
    round->m_nPlayStyle = round->m_ucPlayerCount == 1 ? 0 : 1;
    return;
  }
  const int dir = pressed(kLeft) ? -1 : pressed(kRight) ? 1 : 0;
  switch (m_nLevel) {
    case 0:
      if (pressed(kCircle)) {
        // [EXIT] goes back to the main menu.
        if (m_nCursor0 == 2)
          ChangeScene(SCENE_MAIN_MENU);
        else
          m_nLevel = 1, m_nCursor1 = 0;
      } else if (pressed(kUp)) {
        m_nCursor0 = Wrap(m_nCursor0 - 1, 3);
      } else if (pressed(kDown)) {
        m_nCursor0 = Wrap(m_nCursor0 + 1, 3);
      }
      break;
    case 1: {
      // Level 1 is reached from entries 0 and 1, as [EXIT] leaves the scene, so the other case is
      // the player list: the count plus four players.
      const int rows = m_nCursor0 == 0 ? 4 : 5;
      if (pressed(kCross)) {
        m_nLevel = 0;
        m_nCursor1 = 0;
      } else if (pressed(kUp)) {
        m_nCursor1 = Wrap(m_nCursor1 - 1, rows);
      } else if (pressed(kDown)) {
        m_nCursor1 = Wrap(m_nCursor1 + 1, rows);
      } else if (m_nCursor0 == 1 && m_nCursor1 > 0 && pressed(kCircle)) {
        m_nLevel = 2;
        // Skips the count row: row 3 opens player 2.
        m_nCursor2 = m_nCursor1 - 1;
      } else if (dir != 0) {
        if (m_nCursor0 == 0)
          ModeRow(dir);
        else
          PlayerRow(dir);
      }
      break;
    }
    case 2:
      // The row cursor was left alone, so the menu returns to the same player.
      if (pressed(kCross)) m_nLevel = 1;
      break;
    default:
      break;
  }
}

void CResultForm::Print() {
  CFont* font = m_pFont;
  CRoundState* round = Round();
  if (!font || !round) return;
  const char* const level0[3] = {"[MODE]", "[PLAYER]", "[EXIT]"};
  for (int r = 0; r < 3; ++r) font->Print(48.0f, kRow0 + kRowStep * r, 0.0f, "%s", level0[r]);
  font->Print(32.0f, kRow0 + kRowStep * m_nCursor0, 0.0f, ">");
  if (m_nLevel >= 1) font->Print(280.0f, kRow0 + kRowStep * m_nCursor1, 0.0f, ">");
  if (m_nCursor0 == 0) {
    const char* const rows[4] = {"[MODE]", "[COURSE]", "[HOLE]", "[TOURNO]"};
    for (int r = 0; r < 4; ++r) font->Print(296.0f, kRow0 + kRowStep * r, 0.0f, "%s", rows[r]);
    const int t = round->m_ucTournament;
    // The course number is checked before the name lookup, and a null name prints as empty text.
    const char* course = round->m_ucCourse < kCourses ? MasterData::GetCourseName(round->m_ucCourse) : "";
    font->Print(380.0f, kRow0, 0.0f, "%s", ModeName(round->m_nGameMode));
    font->Print(380.0f, kRow0 + kRowStep, 0.0f, "%s", course ? course : "");
    // Holes are stored as 0-17 and shown as 01-18.
    font->Print(380.0f, kRow0 + kRowStep * 2, 0.0f, "%02d", round->m_ucHole + 1);
    font->Print(380.0f, kRow0 + kRowStep * 3, 0.0f, "%s",
                t < MasterData::GetTournamentCount() ? MasterData::GetTournamentName(t) : "");
  } else if (m_nCursor0 == 1) {
    font->Print(296.0f, kRow0, 0.0f, "[NUM]");
    font->Print(380.0f, kRow0, 0.0f, "%d", round->m_ucPlayerCount);
    for (int p = 0; p < 4; ++p) {
      font->Print(296.0f, kRow0 + kRowStep * (p + 1), 0.0f, "[CHARA%d]", p);
      font->Print(380.0f, kRow0 + kRowStep * (p + 1), 0.0f, "%02d", g_pGameState->m_aPlayer[p].m_sCharaId);
    }
  }
  // The record already shows as a preview while a player row is selected; level 2 adds the marker
  // beside it.
  const bool record = m_nLevel == 2 || (m_nLevel == 1 && m_nCursor0 == 1 && m_nCursor1 > 0);
  if (!record) return;
  // On level 1 the condition above guarantees a row of at least 1, so the index cannot be
  // negative.
  const CPlayerState& player = g_pGameState->m_aPlayer[m_nLevel == 2 ? m_nCursor2 : m_nCursor1 - 1];
  char score[16];
  FormatScore(player.m_sTotal, score, sizeof score);
  const int id = player.m_sCharaId;
  const char* name = id >= 0 && id < kStockGolfers ? MasterData::GetCharacterName(id) : "エディット";
  const char* const labels[6] = {"NAME:", "SCORE:", "CLUB:", "BALL:", "ACCS0:", "ACCS1:"};
  const char* const values[6] = {name ? name : "",
                                 score,
                                 ItemName(player.m_asItem[0]),
                                 ItemName(player.m_asItem[1]),
                                 ItemName(player.m_asItem[2]),
                                 ItemName(player.m_asItem[3])};
  for (int r = 0; r < 6; ++r) {
    font->Print(48.0f, kRecordRow0 + kRowStep * r, 0.0f, "%s", labels[r]);
    font->Print(160.0f, kRecordRow0 + kRowStep * r, 0.0f, "%s", values[r]);
  }
  if (m_nLevel == 2) font->Print(32.0f, kRecordRow0, 0.0f, ">");
}

void CResultForm::MenuFrame(ButtonQuery pressed) {
  // Input comes before printing, so the text shows a change in the same frame.
  Buttons(pressed);
  Print();
}

void CResultForm::Update() {
  // Repeat mode 1 makes a held direction act at once, again after 12 frames, then every 4.
  MenuFrame(&GetPadTrigger1);
  CScene::GetInstance()->Render();
}

void CResultForm::Term(CForm*) {
  // The scene is emptied first, so it no longer refers to the two nodes when they are deleted.
  CScene::GetInstance()->Clear();
  delete m_pFont;
  m_pFont = nullptr;
  delete m_pPanels;
  m_pPanels = nullptr;
}
