// Scoring a hole for every game mode: totals to par, the match standing of the coming stroke and the
// match result, the sudden-death play-off and the skins pot; and who plays next within a hole.
#include <algorithm>
#include <cstdlib>

#include "Game/GameData/GameState.h"
#include "Game/GameMain/GameMain.h"

namespace {

constexpr std::int16_t kLost = -1;  // 65535: a hole lost, or out of the play-off

CPlayerState* Players() { return g_pGameState->m_aPlayer; }

}  // namespace

// The current hole counts as played. Starting at hole 9 and now on hole 2, (2 - 9 + 18) % 18 + 1 =
// 12 are played, leaving 6 of 18. Adding 18 keeps the remainder from going negative.
int GameMain_HolesLeft(const CRoundState& round) {
  // Holes wrap from 17 to 0 when a round starts past the first hole.
  const int played = (round.m_ucHole - round.m_ucFirstHole + 18) % 18 + 1;
  return round.m_ucHoleCount - played;
}

// Sums strokes minus par: a 5 on a par 4 adds 1. The current hole counts only once the player has
// holed out, so an unfinished hole does not look like a score under par. Holes with 0 or negative
// strokes are skipped.
std::int16_t CGameMain::GetTotalToPar(int p) const {
  const CRoundState& round = g_pGameState->m_Round;
  const CPlayerState& player = Players()[p];
  int total = 0;
  for (int h = 0; h <= round.m_ucHole && h < 18; ++h) {
    if (h == round.m_ucHole && !player.m_ucHoledOut) break;
    if (player.m_asStrokes[h] > 0) total += player.m_asStrokes[h] - g_pGameState->m_aHole[h].GetPar();
  }
  return static_cast<std::int16_t>(total);
}

std::int32_t CGameMain::GetTeamToPar(int t) const {
  const CRoundState& round = g_pGameState->m_Round;
  int total = 0;
  for (int h = 0; h <= round.m_ucHole && h < 18; ++h) {
    // The stored word is read as signed, so 0xFFFFFFFF becomes -1 and the hole is left out of the
    // sum.
    const auto score = static_cast<std::int32_t>(round.m_adwTeamHoleResult[t][h]);
    if (score >= 0) total += score - g_pGameState->m_aHole[h].GetPar();
  }
  return total;
}

// Rates the active player's coming stroke: 1 if holing it wins the hole, 2 if it halves it, 0
// otherwise. ScoreHole reads this value after the stroke, so it must be set before. The index ^ 1
// relies on the two sides being players 0 and 1.
void CGameMain::SetMatchStanding() {
  CRoundState& round = g_pGameState->m_Round;
  for (CPlayerState& player : g_pGameState->m_aPlayer) player.m_ucMatchStanding = 0;
  if (!IsMatchMode()) return;
  CPlayerState& me = Players()[m_nActivePlayer];
  const CPlayerState& other = Players()[m_nActivePlayer ^ 1];
  const int s = me.m_asStrokes[round.m_ucHole] + 1;
  const int o = other.m_asStrokes[round.m_ucHole];
  // An opponent still playing needs at least one more stroke, so equal counts already win: with s
  // = 4 and o = 4 the opponent can do no better than 5. Once the opponent has holed out in 4, the
  // same s = 4 only halves.
  if (!other.m_ucHoledOut)
    me.m_ucMatchStanding = s <= o ? 1 : 0;
  else
    me.m_ucMatchStanding = s == o ? 2 : s < o ? 1 : 0;
}

// Player 0's total serves as the lead in holes. A lead of 3 with 2 left is decided, but 2 with 2
// left can still be levelled. In extra holes any difference ends the match.
bool CGameMain::IsMatchDecided(int) const {
  const int a = Players()[0].m_sTotal;
  const int b = Players()[1].m_sTotal;
  if (m_bExtraHoles) return a != b;
  return std::abs(a) > GameMain_HolesLeft(g_pGameState->m_Round);
}

// Picks the scoring by play style and mode, then brings the players' totals up to date. The match
// branch depends on the standing left by SetMatchStanding.
void CGameMain::ScoreHole() {
  CRoundState& round = g_pGameState->m_Round;
  CPlayerState* players = Players();
  const int count = round.m_ucPlayerCount;
  const int hole = round.m_ucHole;
  const int mode = round.m_nGameMode;
  auto allTotals = [&] {
    for (int p = 0; p < count; ++p) players[p].m_sTotal = GetTotalToPar(p);
  };
  if (round.m_nPlayStyle == 0 && mode == GAMEMODE_TOURNAMENT) {
    // The player's total has to be current before the field is advanced and ranked against it.
    players[0].m_sTotal = GetTotalToPar(0);
    round.AdvanceTournamentField(1);
    round.RankTournamentField(1);
  } else if (IsMatchMode()) {
    // Cleared first, so a hole that neither branch below awards stays halved at 0.
    for (int p = 0; p < count; ++p) players[p].m_asResult[hole] = 0;
    CPlayerState& me = players[m_nActivePlayer];
    CPlayerState& other = players[m_nActivePlayer ^ 1];
    if (me.m_ucMatchStanding == 1 && !m_bGiveUp && me.m_ucHoledOut) {
      me.m_asResult[hole] = 1;
      other.m_asResult[hole] = kLost;
    } else if (me.m_ucMatchStanding == 2 && !me.m_ucHoledOut) {
      other.m_asResult[hole] = 1;
      me.m_asResult[hole] = kLost;
    }
    players[0].CountHoleResults();
    players[1].CountHoleResults();
  } else if (round.m_nPlayStyle == 1 && mode == GAMEMODE_SUDDENDEATH) {
    // In the play-off, m_asResult[0] tells whether a player is still in, whatever hole is being
    // played.
    auto in = [&](int p) { return players[p].m_asResult[0] != kLost; };
    // A ball not yet holed counts one stroke more, the least it could still need.
    auto value = [&](int p) { return players[p].m_asStrokes[hole] + (players[p].m_ucHoledOut ? 0 : 1); };
    int max = 0x80000000;
    int first = -1;
    bool allEqual = true;
    for (int p = 0; p < count; ++p) {
      if (!in(p)) continue;
      if (first < 0) first = value(p);
      allEqual = allEqual && value(p) == first;
      max = std::max(max, value(p));
    }
    int survivors = 0;
    for (int p = 0; p < count; ++p) {
      if (!in(p)) continue;
      CPlayerState& player = players[p];
      // A player who has not holed out is put level with the worst score. With 4, 5 and 5 the
      // worst is 5, so both fives drop out and the 4 goes on. If the values are all equal, nobody
      // drops out.
      const int w = player.m_ucHoledOut ? player.m_asStrokes[hole] : max;
      if (!allEqual && w == max) {
        player.m_asResult[0] = kLost;
        // Negated strokes keep the hole out of the player's total.
        player.m_asStrokes[hole] = static_cast<std::int16_t>(-player.m_asStrokes[hole]);
        player.SetGauge(0.0f);
      } else {
        player.m_asResult[0] = 1;
        ++player.m_nPlayoffHoles;
        ++survivors;
      }
    }
    // ChooseNextPlayer uses this as the length of the turn order. The totals follow only now,
    // because the negated strokes must be in place.
    round.m_nSuddenDeathValue = survivors;
    allTotals();
  } else if (round.m_nPlayStyle == 1 && mode == GAMEMODE_SKINS) {
    allTotals();
    // A valid winner takes the pot and it is reset; any other value means no winner, and the pot
    // grows for the next hole.
    if (round.m_nSkinsWinner >= 0 && round.m_nSkinsWinner < count) {
      players[round.m_nSkinsWinner].m_nSkins += round.m_nSkinsPot;
      round.ResetHundred();
    } else {
      round.AddHundred();
    }
    if (GameMain_HolesLeft(round) <= 0) round.m_nSkinsPot = 0;  // a carry-over after the last hole
  } else {
    allTotals();
  }
}

// Finds who plays next. True means another player, stored in m_nNextPlayer; false stores -1 and
// the active player goes on. With peek set the turn position stays unchanged, but m_nNextPlayer is
// still written.
bool CGameMain::ChooseNextPlayer(bool peek) {
  CRoundState& round = g_pGameState->m_Round;
  const int count = round.m_ucPlayerCount;
  if (count < 2) {
    m_nNextPlayer = -1;
    return false;
  }
  const CPlayerState* players = Players();
  const int n = round.m_nPlayStyle == 1 && round.m_nGameMode == GAMEMODE_SUDDENDEATH
                    ? round.m_nSuddenDeathValue
                    : count;
  int next = -1;
  // At a hole's start every player on the tee plays in turn order first.
  if (round.m_ucTurnPos != 255 && n >= 1) {
    for (int k = 1; k <= n && next < 0; ++k) {
      const int at = (round.m_ucTurnPos + k) % n;
      const int p = round.m_aucTurnOrder[at];
      if (p != m_nActivePlayer && p < count && players[p].m_ucOnTee) {
        next = p;
        if (!peek) round.m_ucTurnPos = static_cast<std::uint8_t>(at);
      }
    }
  }
  if (next < 0) {
    // Later calls on this hole then go straight to the distance rule.
    if (!peek) round.m_ucTurnPos = 255;
    // Then the player farthest from the cup; one exactly at the cup is never chosen.
    float farthest = 0.0f;
    // Starting from the active player makes it the answer when no ball qualifies. On equal
    // distances the lower index wins, because only a greater distance replaces the choice.
    next = m_nActivePlayer;
    for (int p = 0; p < count; ++p)
      if (!players[p].m_ucHoledOut && players[p].m_fPinDistance > farthest) {
        farthest = players[p].m_fPinDistance;
        next = p;
      }
  }
  if (next == m_nActivePlayer) {
    m_nNextPlayer = -1;
    return false;
  }
  m_nNextPlayer = next;
  return true;
}
