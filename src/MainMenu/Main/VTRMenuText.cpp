// The replay menu's texts and cell moves.
#include "MainMenu/Main/VTRMenuText.h"

#include <cstdio>

#include "Game/GameData/SaveData.h"

namespace {

const char* const kFullDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
const char* const kOverTexts[4] = {"パー", "ボギー", "ダブルボギー", "トリプルボギー"};
constexpr int kNoScore = 255;

}  // namespace

int VTRMenu_Move(int cell, int direction) {
  switch (direction) {
    case kVtrUp:
      return cell < 3 ? cell + 6 : cell - 3;
    case kVtrDown:
      return cell > 5 ? cell - 6 : cell + 3;
    case kVtrLeft:
      return cell % 3 == 0 ? cell + 2 : cell - 1;
    case kVtrRight:
      return cell % 3 == 2 ? cell - 2 : cell + 1;
    default:
      return cell;
  }
}

std::string VTRMenu_DateText(const ReplayRecord& record) {
  char text[16];
  // The clock record keeps day, month and year in its last three bytes.
  std::snprintf(text, sizeof text, "20%02x/%02x/%02x", record.m_aucDate[7], record.m_aucDate[6],
                record.m_aucDate[5]);
  return text;
}

int VTRMenu_Distance(float metres, int shotUnit) {
  return static_cast<int>(shotUnit == 0 ? metres * 1.0936133f : metres);
}

std::string VTRMenu_ScoreText(int kind, int par) {
  if (kind >= 6 && kind <= 9) return kOverTexts[kind - 6];
  if (kind < 10 || kind == kNoScore) return "";
  const int over = kind - 7;
  if (par + over >= 3 * par) return "トリプルスコア";
  // More over par than the digit table holds prints each decimal digit full-width.
  std::string text = "＋";
  const std::string digits = std::to_string(over);
  for (char d : digits) text += kFullDigits[d - '0'];
  return text;
}

int VTRMenu_ScoreIcon(int kind) {
  if (kind == 0) return 0;
  if (kind == 1) return 1;
  if (kind == 2 || kind == 3) return 2;
  if (kind == 4 || kind == 5) return 3;
  return -1;
}

int VTRMenu_ResultLabel(int kind) {
  static const int kLabels[6] = {5, 0, 3, 1, 4, 2};
  return kind >= 0 && kind < 6 ? kLabels[kind] : -1;
}

int VTRMenu_LastShotLabel(const ReplayRecord& record, int strokes) {
  const int n = strokes - 1;
  if (n < 0 || n >= REPLAY_SHOTS) return -1;
  // Field 20 of a shot entry: 3 marks a shot whose label comes from the second table.
  return record.m_aShot[n].m_adwValue[3] == 3 ? record.m_ausShotB[n] : record.m_ausShotA[n];
}

int VTRMenu_GuideEntries(int page, bool used, bool locked, std::int32_t out[10]) {
  int n = 0;
  if (page > 0) out[n++] = 6, out[n++] = 34;
  if (page < kVtrPages - 1) out[n++] = 4, out[n++] = 33;
  if (used) {
    out[n++] = 2;
    out[n++] = locked ? 22 : 21;
    out[n++] = 3;
    out[n++] = 13;
    out[n++] = 0;
    out[n++] = 14;
  } else {
    out[n++] = 3;
    out[n++] = 13;
  }
  return n;
}
