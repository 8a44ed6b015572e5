// The score card: the result symbols, the holes a row shows, the rows by player count and course,
// the match status, and the buttons and the computers' own close.
#include <memory>

#include "Game/Inpane/Ex/InpaneScoreCard.h"
#include "Game/Inpane/Ex/ScoreBoardRules.h"
#include "Game/Inpane/Ex/ScoreBoards.h"
#include "ScoreBoardFixture.h"

namespace {

class ScoreCardPane : public ScoreBoards {
 protected:
  void SetUp() override {
    ScoreBoards::SetUp();
    Round().m_ucCourse = 0;
    Round().m_ucHole = 0;
    card_ = std::make_unique<CInpaneScoreCard>();
    card_->Load();
  }
  void TearDown() override {
    card_.reset();
    ScoreBoards::TearDown();
  }
  // Shows the card and steps it until it stands open.
  void OpenCard() {
    card_->Show();
    for (int i = 0; i < 80 && card_->m_nState != CInpaneCore::STATE_OPEN; ++i) Frame();
    ASSERT_EQ(card_->m_nState, CInpaneCore::STATE_OPEN);
  }
  // One frame; the texts it queued.
  std::vector<QueuedText> Frame() {
    card_->m_pText[0].ClearEntries();
    Step(card_.get());
    return Queued(card_->m_pText[0]);
  }
  // Black prints on the upper block's row r at the strokes' height.
  static int StrokePrints(const std::vector<QueuedText>& texts, int r) {
    int n = 0;
    for (const QueuedText& t : texts) n += t.y == 64 + 58 + 24 * r && t.colour == 0x000000FFu;
    return n;
  }
  void PressFor(int button) {
    Press(button);
    Frame();
    Release(button);
  }
  CPlayerState& Player(int p) { return state_->m_aPlayer[p]; }

  std::unique_ptr<CInpaneScoreCard> card_;
};

TEST(ScoreCardRules, SymbolsHoldWithinTwoEitherWayAndTakeTheirColours) {
  struct Case {
    int strokes, par, diff;
    std::uint32_t colour;
  };
  for (const Case& c : {Case{0, 4, -2, 0xA00000FFu}, Case{2, 4, -2, 0xA00000FFu}, Case{3, 4, -1, 0xA00000FFu},
                        Case{4, 4, 0, 0x262626FFu}, Case{5, 4, 1, 0x0000A0FFu}, Case{9, 4, 2, 0x0000A0FFu}}) {
    EXPECT_EQ(ScoreCard_SymbolDiff(c.strokes, c.par), c.diff) << c.strokes;
    EXPECT_EQ(ScoreCard_SymbolColor(c.diff), c.colour) << c.strokes;
  }
}

TEST(ScoreCardRules, NamesAndStatusTexts) {
  for (auto [width, shift] : {std::pair{60, 0}, {89, 0}, {90, 0}, {95, 5}, {98, 8}, {120, 8}})
    EXPECT_EQ(ScoreCard_NameShift(width), shift) << width;
  char text[16];
  for (auto [status, want] : {std::pair{2, "2UP"}, {0, "EVEN"}, {-2, "2DOWN"}, {10, "10UP"}}) {
    ScoreCard_MatchText(text, sizeof text, status);
    EXPECT_STREQ(text, want);
  }
  for (auto [handicap, want] : {std::pair{0, "--"}, {-1, "--"}, {7, "7"}}) {
    ScoreCard_HandicapText(text, sizeof text, handicap);
    EXPECT_STREQ(text, want);
  }
  ScoreCard_TotalText(text, sizeof text, 0);
  EXPECT_STREQ(text, "±0");
  ScoreCard_TotalText(text, sizeof text, 3);
  EXPECT_STREQ(text, "+3");
}

TEST_F(ScoreCardPane, TheMarkViewDrawsEachHolesSymbolInItsColour) {
  const int diffs[5] = {-4, -1, 0, 1, 5};
  for (int h = 0; h < 5; ++h)
    Player(0).m_asStrokes[h] = static_cast<std::int16_t>(MasterData::GetHolePar(0, h) + diffs[h]);
  Round().m_ucHole = 4;
  Round().m_ucHoleScored = 1;
  OpenCard();
  PressFor(4);
  EXPECT_EQ(card_->m_bMarkView, 1);
  Frame();
  const CMenuPoly& cells = card_->m_pPoly[6];
  const int shown[5] = {-2, -1, 0, 1, 2};
  const std::uint32_t colours[5] = {0xA00000, 0xA00000, 0x262626, 0x0000A0, 0x0000A0};
  for (int i = 0; i < 5; ++i) {
    const support::PrimVertexValue v = support::PrimVertex(cells, static_cast<std::uint32_t>(2 * i));
    EXPECT_FLOAT_EQ(v.s, (208.0f + 16.0f * shown[i]) / 256.0f) << i;
    EXPECT_FLOAT_EQ(v.t, 176.0f / 256.0f) << i;
    EXPECT_EQ(static_cast<std::uint32_t>(v.r << 16 | v.g << 8 | v.b), colours[i]) << i;
  }
  // Holes after the current one stay clear.
  EXPECT_EQ(support::PrimVertex(cells, 2 * 5).a, 0);
  // The view toggles back to numbers.
  PressFor(4);
  EXPECT_EQ(card_->m_bMarkView, 0);
}

// The team card: golfers by the set-up's team byte (best ball forms no team table), team 0's rows
// first; in mark view each team has its own cell row, its symbols on its line, so neither team's
// marks take the other's place.
TEST_F(ScoreCardPane, EachTeamsSymbolsStandOnItsOwnLineByTheTeamByte) {
  const struct {
    int mode;
    int team[4];
    int rows[4];    // the player of each row
    float line[2];  // each team's line below row 0
    int separated;  // the row separator (below row k) between the teams
  } cases[] = {
      {GAMEMODE_BESTBALL, {0, 0, 1, 1}, {0, 1, 2, 3}, {12, 60}, 1},
      {GAMEMODE_FOURSOME, {0, 1, 0, 1}, {0, 2, 1, 3}, {12, 60}, 1},
      {GAMEMODE_BESTBALL, {1, 0, 1, 1}, {1, 0, 2, 3}, {0, 48}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.separated);
    Round().m_nGameMode = c.mode;
    Round().m_ucPlayerCount = 4;
    for (int p = 0; p < 4; ++p) {
      Player(p).m_sCharaId = static_cast<std::int16_t>(p);
      Player(p).m_aucByte328[0] = static_cast<std::uint8_t>(c.team[p]);
    }
    // Hole 1: team 0 one under par, team 1 one over; hole 2: team 0 level, team 1 two over.
    const int par[2] = {MasterData::GetHolePar(0, 0), MasterData::GetHolePar(0, 1)};
    const int value[2][2] = {{par[0] - 1, par[1]}, {par[0] + 1, par[1] + 2}};
    for (int t = 0; t < 2; ++t)
      for (int h = 0; h < 2; ++h) Round().m_adwTeamHoleResult[t][h] = static_cast<std::uint32_t>(value[t][h]);
    Round().m_ucHole = 1;
    OpenCard();
    PressFor(4);
    ASSERT_EQ(card_->m_bMarkView, 1);
    const auto texts = Frame();
    // The names, team 0's first.
    for (int r = 0; r < 4; ++r) {
      const QueuedText* name = Find(texts, MasterData::GetCharacterName(c.rows[r]));
      ASSERT_NE(name, nullptr) << r;
      EXPECT_EQ(name->y, 64 + 14 + 24 * (r + 2)) << r;
    }
    const std::uint32_t shown[2][2] = {{0xA00000, 0x262626}, {0x0000A0, 0x0000A0}};
    for (int t = 0; t < 2; ++t) {
      const CMenuPoly& cells = card_->m_pPoly[6 + t];
      for (int h = 0; h < 2; ++h) {
        const support::PrimVertexValue v = support::PrimVertex(cells, static_cast<std::uint32_t>(2 * h));
        EXPECT_FLOAT_EQ(v.y, 124 - 228 + c.line[t]) << t << " " << h;
        EXPECT_FLOAT_EQ(v.x, 144 - 324 + 40 * h) << t << " " << h;
        EXPECT_EQ(static_cast<std::uint32_t>(v.r << 16 | v.g << 8 | v.b), shown[t][h]) << t << " " << h;
        EXPECT_GT(v.a, 0) << t << " " << h;
      }
      EXPECT_EQ(support::PrimVertex(cells, 2 * 2).a, 0) << t;
    }
    // No third cell row.
    EXPECT_EQ(support::PrimVertex(card_->m_pPoly[8], 0).a, 0);
    // Separators below rows of one team are clear, the TOTAL ones of the lower block among them; the
    // upper block has no TOTAL/HC column to show.
    for (int block = 0; block < 2; ++block)
      for (int k = 0; k < 3; ++k) {
        const CMenuPoly& lines = card_->m_pPoly[4 + block];
        const bool same = k != c.separated;
        EXPECT_EQ(support::PrimVertex(lines, 2 * (8 + 2 * k)).a == 0, same) << block << " " << k;
        EXPECT_EQ(support::PrimVertex(lines, 2 * (17 + k)).a == 0, same) << block << " " << k;
        EXPECT_EQ(support::PrimVertex(lines, 2 * (20 + k)).a == 0, block == 0 || same) << block << " " << k;
      }
    card_->Hide();
  }
}

// Multi-player stroke play: the handicap the course select gave each golfer in the HC column.
TEST_F(ScoreCardPane, MultiPlayerStrokePlayShowsTheHandicapsInTheHcColumn) {
  Round().m_nPlayStyle = 1;
  Round().m_ucPlayerCount = 3;
  const std::int16_t handicap[3] = {7, 0, 12};
  for (int p = 0; p < 3; ++p) Player(p).m_sAfterTotal = handicap[p];
  OpenCard();
  // Centred on x 572 of the upper block's rows (a print's x is its left edge).
  const auto inColumn = [](const QueuedText& t) { return t.x > 540 && t.x < 572 && t.y > 100 && t.y < 200; };
  const auto texts = Frame();
  ASSERT_NE(Find(texts, "HC"), nullptr);
  for (int r = 0; r < 3; ++r) {
    const std::string want = std::to_string(handicap[r]);
    const QueuedText* hc = nullptr;
    for (const QueuedText& t : texts)
      if (inColumn(t) && t.y == 64 + 58 + 24 * r && t.text == want) hc = &t;
    EXPECT_NE(hc, nullptr) << r;
  }
  // Single play has no such column.
  card_->Hide();
  Round().m_nPlayStyle = 0;
  OpenCard();
  for (const QueuedText& t : Frame()) EXPECT_FALSE(inColumn(t)) << t.text;
}

TEST_F(ScoreCardPane, RowsShowHolesUpToTheCurrentOneAndItOnceFinishedOrHoledOut) {
  for (int h = 0; h < 4; ++h) Player(0).m_asStrokes[h] = 4;
  Round().m_ucHole = 3;
  OpenCard();
  // Strokes and putts of holes 1-3.
  EXPECT_EQ(StrokePrints(Frame(), 0), 3);
  Player(0).m_ucHoledOut = 1;
  EXPECT_EQ(StrokePrints(Frame(), 0), 4);
  Player(0).m_ucHoledOut = 0;
  Round().m_ucHoleScored = 1;
  EXPECT_EQ(StrokePrints(Frame(), 0), 4);
  // Before the first hole is finished: no holes and half totals of 0.
  Round().m_ucHole = 0;
  Round().m_ucHoleScored = 0;
  const auto texts = Frame();
  EXPECT_EQ(StrokePrints(texts, 0), 0);
  const QueuedText* half = Find(texts, "0");
  ASSERT_NE(half, nullptr);
}

TEST_F(ScoreCardPane, TheEditCourseHasNoHandicapsAndNoStars) {
  Round().m_ucCourse = 7;
  Player(0).m_sCharaId = 13;
  OpenCard();
  const auto texts = Frame();
  int dashes = 0;
  for (const QueuedText& t : texts) dashes += t.text == "--";
  EXPECT_EQ(dashes, 18);
  EXPECT_FALSE(Shown(card_->m_pPoly[14]));
  EXPECT_FALSE(Shown(card_->m_pPoly[15]));
}

TEST_F(ScoreCardPane, TheHandicapRowGoesWithFourPlayers) {
  for (auto [players, hdcp] : {std::pair{1, true}, {3, true}, {4, false}}) {
    Round().m_ucPlayerCount = static_cast<std::uint8_t>(players);
    OpenCard();
    EXPECT_EQ(Find(Frame(), "HDCP") != nullptr, hdcp) << players;
    card_->Hide();
  }
}

TEST_F(ScoreCardPane, TheMatchStatusIsPlayerZerosAndItsNegation) {
  Round().m_nGameMode = GAMEMODE_MATCH;
  Round().m_ucPlayerCount = 2;
  Round().m_ucHole = 2;
  Round().m_ucHoleScored = 1;
  const std::int16_t won[3] = {1, 1, 0};
  for (int h = 0; h < 3; ++h) {
    Player(0).m_asResult[h] = won[h];
    Player(1).m_asResult[h] = static_cast<std::int16_t>(-won[h]);
  }
  OpenCard();
  auto texts = Frame();
  const QueuedText* up = Find(texts, "2UP");
  const QueuedText* down = Find(texts, "2DOWN");
  ASSERT_NE(up, nullptr);
  ASSERT_NE(down, nullptr);
  EXPECT_LT(up->y, down->y);
  Player(0).m_asResult[1] = -1;
  texts = Frame();
  EXPECT_NE(Find(texts, "EVEN", 1), nullptr);
  EXPECT_EQ(card_->m_bMarkView, 1);
}

TEST_F(ScoreCardPane, ButtonsCloseAskForTheRankingOrDoNothing) {
  struct Case {
    int mode, button;
    bool closes, request;
    std::pair<int, int> sound;
  };
  for (const Case& c :
       {Case{GAMEMODE_STROKE, 14, true, false, {1, 2}}, Case{GAMEMODE_STROKE, 7, true, false, {1, 2}},
        Case{GAMEMODE_STROKE, 5, true, false, {1, 2}}, Case{GAMEMODE_TOURNAMENT, 12, true, true, {1, 1}},
        Case{GAMEMODE_TOURNAMENT, 14, true, false, {1, 2}},
        Case{GAMEMODE_STROKE, 12, false, false, {-1, -1}}}) {
    Round().m_nGameMode = c.mode;
    OpenCard();
    heard_.played.clear();
    PressFor(c.button);
    EXPECT_EQ(card_->m_nState == CInpaneCore::STATE_CLOSING, c.closes) << c.button;
    EXPECT_EQ(card_->IsRequestSet(), c.request) << c.button;
    if (c.closes) {
      ASSERT_EQ(heard_.played.size(), 1u) << c.button;
      EXPECT_EQ(heard_.played[0], c.sound) << c.button;
      for (int i = 0; i < 60 && !card_->m_bClosed; ++i) Frame();
      EXPECT_TRUE(card_->m_bClosed);
      // The request lasts until the next opening.
      EXPECT_EQ(card_->IsRequestSet(), c.request) << c.button;
    }
    card_->Hide();
  }
}

TEST_F(ScoreCardPane, WithComputersOnlyItClosesItself240FramesIntoTheFinishedHole) {
  Player(0).m_sPad = -1;
  Player(0).m_ucHoledOut = 1;
  Round().m_ucHoleScored = 1;
  // Counted from the first frame of the opening.
  card_->Show();
  for (int i = 0; i < 239; ++i) Frame();
  EXPECT_EQ(card_->m_nState, CInpaneCore::STATE_OPEN);
  Frame();
  EXPECT_EQ(card_->m_nState, CInpaneCore::STATE_CLOSING);
  // A player at the pad keeps it open.
  card_->Hide();
  Player(0).m_sPad = 0;
  OpenCard();
  for (int i = 0; i < 300; ++i) Frame();
  EXPECT_EQ(card_->m_nState, CInpaneCore::STATE_OPEN);
}

TEST_F(ScoreCardPane, TheStarJinglePlaysOnTheFirstOpenFrameOnly) {
  card_->MarkNewStar();
  card_->Show();
  while (card_->m_nState != CInpaneCore::STATE_OPEN) Frame();
  EXPECT_TRUE(heard_.played.empty());
  Frame();
  ASSERT_EQ(heard_.played.size(), 1u);
  EXPECT_EQ(heard_.played[0], std::make_pair(2, 4));
  Frame();
  EXPECT_EQ(heard_.played.size(), 1u);
  EXPECT_EQ(card_->m_bStarJingle, 0);
  EXPECT_EQ(card_->m_bNewStar, 1);
}

}  // namespace

namespace {

// The boards as a round step opens them: the card shows on the manager's next step, and the step
// reports it closed once circle has closed it, the display mode back at 0.
TEST_F(ScoreBoards, TheRoundStepsEntryOpensTheCardAndSeesItClosed) {
  ASSERT_NE(mgr_->m_pScoreCard, nullptr);
  CInpaneCore& card = *mgr_->m_pScoreCard;
  ScoreBoards_Open(*mgr_);
  EXPECT_FALSE(ScoreBoards_Step(*mgr_));
  mgr_->Update();
  EXPECT_FALSE(card.m_bClosed);
  for (int i = 0; i < 80 && card.m_nState != CInpaneCore::STATE_OPEN; ++i) Step(&card);
  EXPECT_FALSE(ScoreBoards_Step(*mgr_));
  Press(7);
  Step(&card);
  Release(7);
  for (int i = 0; i < 80 && !card.m_bClosed; ++i) Step(&card);
  EXPECT_TRUE(ScoreBoards_Step(*mgr_));
  EXPECT_EQ(mgr_->m_nDispMode, 0);
}

}  // namespace
