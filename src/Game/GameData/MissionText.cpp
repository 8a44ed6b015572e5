/*
 * Composes a mission's Japanese task text from its record. Mission_BuildText turns an id into a
 * record and the saved putt unit, and Mission_BuildTextForRecord picks the phrases, writes them to
 * separate line buffers and joins them. A time limit or required power leads to the longer form of
 * up to five lines, other missions to two. The result lives in one shared buffer, so callers must
 * copy it if they need it past the next call.
 */
#include "Game/GameData/MissionText.h"

#include <cstdio>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"

namespace {

constexpr size_t kLine = 64;
// Five lines of at most 63 bytes and a terminator need 316 bytes, so a joined text always fits.
char s_szText[320];

// The fairway challenge's lines 2-5.
void FairwayLines(char (*line)[kLine], int n, bool consecutive) {
  std::snprintf(line[1], kLine, "ＥＸＣＥＬＬＥＮＴで\n");
  if (n == 1) {
    std::snprintf(line[2], kLine, "フェアウェイキープせよ\n");
    std::snprintf(line[3], kLine, "○１Ｗでチャレンジ\n");
  } else if (n > 1) {
    std::snprintf(line[2], kLine, "フェアウェイキープを\n");
    // Both formats take exactly one %d, so either can be paired with n.
    std::snprintf(line[3], kLine, consecutive ? "%d回連続で成功せよ！\n" : "%d回成功せよ！\n", n);
    std::snprintf(line[4], kLine, "○１Ｗでチャレンジ\n");
  }
}

// The near-pin pair: "within d of the pin", then how often.
void NearPinLines(char* a, char* b, const char* distance, int n, bool consecutive) {
  std::snprintf(a, kLine, "ピンそば%s以内に\n", distance);
  if (n == 1)
    std::snprintf(b, kLine, "つけよ！\n");
  else
    std::snprintf(b, kLine, consecutive ? "%d回連続でつけよ！\n" : "%d回つけよ！\n", n);
}

}  // namespace

const char* Mission_BuildTextForRecord(const MissionRecord* rec, int puttUnit) {
  // Zeroed so that lines no branch fills join as empty strings.
  char line[5][kLine] = {};
  char distance[kLine] = {};
  std::memset(s_szText, 0, sizeof(s_szText));

  const int n = rec->m_nTryNum;
  const float d = rec->m_fNearPin;
  const bool consecutive = rec->m_ucConsecutive != 0;
  const bool putt = rec->m_ucPutt == 1;
  // Metres are converted for unit 2: 2.5 m becomes "8.2ft".
  if (d != 0.0f) {
    if (puttUnit == 1)
      std::snprintf(distance, kLine, "%.1fm", d);
    else if (puttUnit == 2)
      std::snprintf(distance, kLine, "%.1fft", d * 3.28084f);
  }

  // With both set, the time limit chooses the opening line.
  if (rec->m_nTimeLimit != 0 || rec->m_nPower != 0) {
    if (rec->m_nTimeLimit != 0) {
      std::snprintf(line[0], kLine, "制限時間内に\n");
      if (rec->m_ucFairway) {
        FairwayLines(line, n, consecutive);
      } else if (d == 0.0f) {
        if (n == 1) {
          std::snprintf(line[1], kLine, putt ? "パットをきめよ\n" : "チップインせよ\n");
        } else if (n > 1) {
          std::snprintf(line[1], kLine, putt ? "パットを%d回\n" : "チップインを%d回\n", n);
          std::snprintf(line[2], kLine, consecutive ? "連続で成功せよ！\n" : "成功せよ！\n");
        }
      } else {
        NearPinLines(line[1], line[2], distance, n, consecutive);
      }
    } else {
      std::snprintf(line[0], kLine, "%d％以上のパワーで、\n", rec->m_nPower);
      if (rec->m_ucFairway) FairwayLines(line, n, consecutive);
    }
    std::snprintf(s_szText, sizeof(s_szText), "%s%s%s%s%s", line[0], line[1], line[2], line[3], line[4]);
    return s_szText;
  }

  // 1 asks for backspin and -1 for topspin; any other value falls through to the plain tasks.
  if (rec->m_nSpin == 1 || rec->m_nSpin == -1) {
    const bool back = rec->m_nSpin == 1;
    if (n == 1)
      std::snprintf(line[0], kLine, back ? "バックスピンで\n" : "トップスピンで\n");
    else
      std::snprintf(line[0], kLine, back ? "%d回、バックスピンで\n" : "%d回、トップスピンで\n", n);
    std::snprintf(line[1], kLine, "チップインせよ！\n");
  } else if (d == 0.0f) {
    if (n == 1) {
      std::snprintf(line[0], kLine, putt ? "パットをきめよ\n" : "チップインせよ\n");
    } else if (n > 1) {
      // A tee choice other than -1 means the ball does not start at the record's own position, so
      // a repeated hole-out is worded as holes in one.
      if (rec->m_nTeeChoice != -1)
        std::snprintf(line[0], kLine, "ホールインワンを%d回\n", n);
      else
        std::snprintf(line[0], kLine, putt ? "パットを%d回\n" : "チップインを%d回\n", n);
      std::snprintf(line[1], kLine, consecutive ? "連続で成功せよ！\n" : "成功せよ！\n");
    }
  } else {
    NearPinLines(line[0], line[1], distance, n, consecutive);
  }
  std::snprintf(s_szText, sizeof(s_szText), "%s%s", line[0], line[1]);
  return s_szText;
}

const char* Mission_BuildText(int m) {
  // Must come first, because GetMission does not check its index.
  if (m < 0 || m >= MASTER_MISSIONS) {
    std::memset(s_szText, 0, sizeof(s_szText));
    return s_szText;
  }
  return Mission_BuildTextForRecord(MasterData::GetMission(m),
                                    g_pGameState->m_SaveData.m_Options.m_ucPuttUnit);
}
