// The tournament list: slots, pages, marks and the round record written on entering.
#include "MainMenu/Main/TournamentList.h"

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/SaveData.h"

namespace {

// Turns the 35 slots of the tournament list into tournament ids, pages and rows, and writes a
// chosen slot into the round record. Tournament_SlotToId is the base: the open test, the result
// id, the refusal and the commit all start from its id. Pages are ranges of slots bounded by
// kPageFirst, and rows number only the open slots inside a page. Nothing is remembered between
// calls; the save data is passed in and read only.
constexpr int kPageFirst[kTournamentPages + 1] = {0, 4, 9, 14, 19, 26, 33, 35};
constexpr int kFinal = 41;
constexpr int kFirstCustomId = 13;

const char* const kDescription[kTournamentSlots] = {
    "初めての公式戦。\n肩の力を抜いて\n自分のゴルフを楽しもう！\n",
    "風の強いシーサイドコース。\n低い球で攻めるのが\n上位入賞のカギだ。\n",
    "林に囲まれたコースでの\n一日競技。\n正確なショットが求められる。\n",
    "二日間にわたる予選ラウンド。\n上位に入って\n決勝ラウンドを目指せ！\n",
    "中級クラスの開幕戦。\n実力者がそろう中で\nどこまで戦えるか。\n",
    "高低差の大きい山岳コース。\n番手選びを誤ると\nスコアを崩すぞ。\n",
    "グリーンの速さに定評のある\n伝統の一戦。\nパットの精度が勝負を決める。\n",
    "池が絡むホールが続く\nウォーターコース。\n冷静なマネジメントを。\n",
    "中級クラスの頂点を決める\n二日間の大会。\n予選を突破して栄冠をつかめ！\n",
    "上級クラスへの登竜門。\n一打の重みを\nかみしめて戦え。\n",
    "荒れた天候が予想される\n過酷な一戦。\n粘り強さが試される。\n",
    "砂地の多いリンクスでの\n大会。\nバンカーを避けて進め。\n",
    "夕暮れまで続く\n長丁場のラウンド。\n最後まで集中を切らすな。\n",
    "上級クラス最大の大会。\n二日間の戦いを制し\n次のステージへ進め！\n",
    "プロの入り口となる\n招待競技。\n強豪たちが待ち受ける。\n",
    "距離の長いホールが多い\nタフなコース。\nパワーで押し切れ！\n",
    "狭いフェアウェイが続く\nテクニカルなコース。\n曲げたら終わりだ。\n",
    "名門クラブの招待杯。\n格式高い舞台で\n実力を示せ。\n",
    "二日間の選手権。\n予選を勝ち抜き\n頂点に立て！\n",
    "トップクラスの\n選手だけが集う一戦。\n一打も無駄にできない。\n",
    "海風が吹き抜ける\n名物コースでの大会。\n風を読んで攻めろ。\n",
    "山間の難コースで\n争われる伝統の大会。\n辛抱のゴルフを。\n",
    "速いグリーンと\n深いラフが待つ難関。\n守りと攻めの見極めを。\n",
    "夏の祭典。\n観客の声援を力に\n伸ばしていけ！\n",
    "二日間の大舞台。\n予選を通過して\n決勝で輝け！\n",
    "シーズンを締めくくる\n王者決定戦。\n最高の一打を見せろ。\n",
    "世界の強豪が集う\n最高峰の戦い。\n気持ちで負けるな。\n",
    "世界を舞台にした\n伝統の選手権。\n歴史に名を刻め。\n",
    "島々を巡る\n海上のコース。\n風と波を味方につけろ。\n",
    "二日間の\n世界選手権。\n予選から全力で挑め！\n",
    "荒野に広がる\n難攻不落のコース。\n最後まであきらめるな。\n",
    "王者だけが\n招かれる特別な大会。\n頂点の座を守り抜け。\n",
    "伝説の選手たちとの\n二日間の戦い。\n予選を勝ち抜け！\n",
    "最強の称号をかけた\n最後の戦い。\n全ての力を出し切れ！\n",
    "数々の戦いを繰り広げてきたライバル\n１２名との３ホールマッチプレイ。\n最後の一人を倒すまで集中力を乱すこ"
    "\nとのなく不屈の精神力で勝ち抜け！！\n",
};

}  // namespace

// The skipped ids 4, 10, 16, 22, 30, 38 and 40 are second rounds, so the offset grows by one at
// each skip: slot 3 is id 3, slot 4 is id 5, slot 26 is id 31.
int Tournament_SlotToId(int slot) {
  if (slot < 0) return -1;
  if (slot < 4) return slot;
  if (slot < 9) return slot + 1;
  if (slot < 14) return slot + 2;
  if (slot < 19) return slot + 3;
  if (slot < 26) return slot + 4;
  if (slot < 33) return slot + 5;
  if (slot == 33) return 39;
  if (slot == 34) return kFinal;
  return -1;
}

// Each listed id is a first round, and the id after it is one that Tournament_SlotToId skips: slot
// 3 gives 4. A slot outside the list passes through as -1.
int Tournament_ResultId(int slot) {
  const int id = Tournament_SlotToId(slot);
  switch (id) {
    case 3:
    case 9:
    case 15:
    case 21:
    case 29:
    case 37:
    case 39:
      return id + 1;
    default:
      return id;
  }
}

// The clamp lets callers ask for page + 1 on the last page: page 6 runs from 33 up to, not
// including, 35.
int Tournament_PageFirstSlot(int page) {
  return kPageFirst[page < 0 ? 0 : page > kTournamentPages ? kTournamentPages : page];
}

int Tournament_PageOfSlot(int slot) {
  for (int p = 0; p < kTournamentPages; ++p)
    if (slot < kPageFirst[p + 1]) return p;
  return kTournamentPages - 1;
}

// The id test must come first, since -1 would otherwise read bit 569, outside the tournament bits.
bool Tournament_IsSlotOpen(const CSaveData& save, int slot) {
  const int id = Tournament_SlotToId(slot);
  return id >= 0 && save.TestBit(570 + id) != 0;
}

int Tournament_OpenCount(const CSaveData& save, int page) {
  int n = 0;
  for (int s = Tournament_PageFirstSlot(page); s < Tournament_PageFirstSlot(page + 1); ++s)
    n += Tournament_IsSlotOpen(save, s) ? 1 : 0;
  return n;
}

// Rows count from 0 over open slots only: with slots 0, 2 and 3 open on page 0, row 1 gives slot
// 2.
int Tournament_RowSlot(const CSaveData& save, int page, int row) {
  int n = 0;
  for (int s = Tournament_PageFirstSlot(page); s < Tournament_PageFirstSlot(page + 1); ++s) {
    if (!Tournament_IsSlotOpen(save, s)) continue;
    if (n++ == row) return s;
  }
  return -1;
}

int Tournament_LastPage(const CSaveData& save) {
  int n = 0;
  for (int p = 1; p < kTournamentPages; ++p) n += Tournament_OpenCount(save, p) > 0 ? 1 : 0;
  return n;
}

// The single page case is tested first, because page 0 would otherwise be taken for the first of
// several.
int Tournament_GuideMode(int page, int lastPage) {
  if (lastPage <= 0) return 3;
  if (page == 0) return 0;
  return page >= lastPage ? 2 : 1;
}

// The caller's array needs room for 8 numbers, the longest set. An unknown mode falls back to 3.
int Tournament_GuideEntries(int mode, std::int32_t* out) {
  static const std::int32_t kEntries[4][8] = {
      {4, 33, 3, 13, 0, 14}, {6, 34, 4, 33, 3, 13, 0, 14}, {6, 34, 3, 13, 0, 14}, {3, 13, 0, 14}};
  static const int kCounts[4] = {6, 8, 6, 4};
  const int m = mode < 0 || mode > 3 ? 3 : mode;
  for (int i = 0; i < kCounts[m]; ++i) out[i] = kEntries[m][i];
  return kCounts[m];
}

// With a target place of 5, result 4 gives the target mark, 6 and 0 give none, and 1 is a win
// whatever the target.
TournamentMark Tournament_Mark(int result, int targetPlace) {
  if (result == -1) return kMarkNew;
  if (result == 1) return kMarkWin;
  if (result >= 2 && result <= targetPlace) return kMarkTarget;
  return kMarkNone;
}

bool Tournament_LightSquare(int result, int targetPlace) {
  const TournamentMark m = Tournament_Mark(result, targetPlace);
  return m == kMarkWin || m == kMarkTarget;
}

// The record comes from the slot's own id, not its result id, so a two-round tournament starts
// with its first round. Without a valid slot or a round, nothing is written.
void Tournament_Commit(CRoundState* round, int slot) {
  const int id = Tournament_SlotToId(slot);
  if (id < 0 || !round) return;
  const TournamentRecord* rec = MasterData::GetTournamentByte(id);
  round->m_ucTournament = static_cast<std::uint8_t>(id);
  round->m_ucCourse = rec->m_ucCourse;
  round->m_ucHole = rec->m_ucB3;
  round->SetFirstHole(rec->m_ucB3);
  round->m_ucHoleCount = rec->m_ucHoles;
  round->m_ucCourseVariant = rec->m_ucB2;
  round->m_ucTeeChoice = rec->m_ucTeeChoice;
}

bool Tournament_IsRefused(int slot, int golferId) {
  return Tournament_SlotToId(slot) == kFinal && golferId < kFirstCustomId;
}

const char* Tournament_Description(int slot) {
  return slot >= 0 && slot < kTournamentSlots ? kDescription[slot] : "";
}
