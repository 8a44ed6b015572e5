// The rival data screen's golfer profiles and grid moves.
#include "MainMenu/Main/RivalDataProfile.h"

#include <string_view>

// Holds the fixed data behind the rival screen and the arithmetic of its grid. Profiles are looked
// up by stock golfer but faces by cell, so a caller must translate between the two. The functions
// work from their arguments and the constant tables alone and keep no state.
const char* const kRivalUnknown = "不明";

namespace {

const RivalProfile kProfiles[kRivalCells] = {
    {"アメリカ", "22",
     "明るく前向きなプロゴルファー。\n豪快なドライバーショットで\nギャラリーを沸かせる人気者。\n練習は誰より"
     "も熱心だ。\n"},
    {"香港", "23",
     "冷静沈着なショットメーカー。\n正確なアイアンでピンを狙う。\n大会前にはいつも\nお茶を一杯飲んで集中する"
     "。\n"},
    {"イタリア", "35",
     "陽気でおしゃれなベテラン。\nアプローチの名手として知られ、\nグリーン周りでは無類の強さ。\n料理の腕もプ"
     "ロ級らしい。\n"},
    {"アメリカ", "20",
     "大学を出たばかりの新人。\n怖いもの知らずの攻めの\nゴルフが持ち味。\n目標は世界一のゴルファー。\n"},
    {"カナダ", "30",
     "雪国育ちの力持ち。\n風の強い日ほど調子が上がる。\nオフシーズンは\nアイスホッケーで体を鍛える。\n"},
    {"イギリス", "46",
     "伝統を重んじる紳士。\n低い弾道のショットで\n海辺のコースを攻略する。\nマナーには人一倍厳しい。\n"},
    {"不明", "不明",
     "素性の知れない謎のゴルファー。\nどこから来たのか\n誰も知らない。\nその腕前は本物だ。\n"},
    {"アメリカ", "18",
     "最年少でプロになった天才少女。\nしなやかなスイングから\n伸びのある球を打つ。\n好物はアイスクリーム。"
     "\n"},
    {"香港", "20",
     "素早い判断が持ち味。\nどんなライからでも\nボールを運ぶ器用さがある。\n趣味は映画鑑賞。\n"},
    {"スコットランド", "23",
     "ゴルフの故郷で育った若者。\n幼い頃からリンクスで腕を磨き、\n風を読む目は確か。\n家族もみなゴルファーだ"
     "。\n"},
    {"アメリカ", "22",
     "元陸上選手の異色の経歴。\n鍛えた足腰から\n安定したショットを放つ。\n走るのは今でも大好き。\n"},
    {"不明", "24",
     "旅を続けるさすらいの\nゴルファー。\n故郷の話は決してしない。\n勝負強さには定評がある。\n"},
    {"不明", "12",
     "突然現れた小さな挑戦者。\n大人顔負けのパットで\n周りを驚かせる。\n夢はプロと肩を並べること。\n"},
};

const char* const kFaces[kRivalCells] = {"08", "01", "09", "10", "11", "03", "06",
                                         "12", "04", "05", "13", "07", "02"};

}  // namespace

const RivalProfile* RivalData_Profile(int chara) {
  return chara >= 0 && chara < kRivalCells ? &kProfiles[chara] : nullptr;
}

const char* RivalData_FaceName(int cell) { return cell >= 0 && cell < kRivalCells ? kFaces[cell] : nullptr; }

// Compares the text and not the pointers, since equal strings in the table need not share an
// address with kRivalUnknown.
bool RivalData_AgeKnown(const RivalProfile& profile) {
  return profile.age[0] != '\0' && std::string_view(profile.age) != kRivalUnknown;
}

// Up and down make the same swap: 1 goes to 7, and 7 back to 1. Left and right wrap within their
// row, 0 to 6 and 7 to 12. The cell must already be within 0-12.
int RivalData_Move(int cell, int direction) {
  switch (direction) {
    case kRivalUp:
    case kRivalDown:
      if (cell == 0) return 0;
      return cell <= 6 ? cell + 6 : cell - 6;
    case kRivalLeft:
      if (cell == 0) return 6;
      if (cell == 7) return 12;
      return cell - 1;
    case kRivalRight:
      if (cell == 6) return 0;
      if (cell == 12) return 7;
      return cell + 1;
    default:
      return cell;
  }
}

// Cell 7 gives column 1 and cell 12 column 6.
int RivalData_Column(int cell) { return cell <= 6 ? cell : cell - 6; }
int RivalData_Row(int cell) { return cell <= 6 ? 0 : 1; }
