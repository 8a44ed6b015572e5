// The menus' item tables and the equipment points.
#include "MainMenu/Other/ItemTable.h"

#include <string>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "MainMenu/OtherTask/MenuSharedState.h"

namespace {

// Keeps one table of descriptions per item kind and answers by index, where entry 0 belongs to the
// kind's first item id. The Box functions break the same texts again for the narrow window and
// keep the result. Point values come from the master data through MenuItemPoints, and
// MenuItem_CalcPoints adds them up for a golfer's equipment. An index outside its table gives
// null, 0 or -1. Neighbouring string literals join, so an entry ends only at a comma.
const char* const kClubText[] = {
    "始めから使えるクラブセット。\n扱いやすくスキルも上がりやすい。スキルレベルが\n上がるとパワーとコントロー"
    "ルが少し上昇します。\n",
    "初心者用のクラブセット。\nインパクトを合わせる必要がなくなりますが、\n全ステータスがダウンします。\n",
    "カーボン繊維で作られたクラブセット。\n軽い素材で作られ、広いインパクトゾーンでショットの\nブレを抑えます"
    "。\n",
    "スチール製のクラブセット。\nアイアンなどを使用したミドルレンジに強く、\nアプローチでもベタピンが狙いやす"
    "くなります。\n",
    "メタル製のクラブセット。\n飛距離に重点を置いた中級者向けのクラブ。\nインパクトゾーンがややせまくなります"
    "。\n",
    "特注のクラブセット。\nコントロールに優れ、とても扱いやすいです。\nスキルが上がると、飛距離も伸びます。"
    "\n",
    "ボールに揚力（ようりょく）が乗り、打ったボールは\n風に流されやすくなります。飛距離も上昇しますが、\n使い"
    "所の難しいクラブです。\n",
    "コントロールに優れたクラブセット。\nインパクトもやさしく、アプローチショットでも\nその威力を発揮します。"
    "\n",
    "スピンがかかりやすいクラブセット。\n回転力に重点を置いたため、打ったボールはやや高く上がる\n傾向がありま"
    "す。風が強い日には注意が必要。\n",
    "飛距離に重点を置いたクラブセット。\nインパクトがやや難しくコントロールも利きにくいため\n若干（じゃっかん"
    "）扱いが難しくなります。\n",
    "飛距離だけに重点を置いたクラブセット。\n大きく飛距離がアップしますが、インパクト・コントロールの\n調整が"
    "かなり難しくなります。上級者向け。\n",
    "精神力をパワーに変える不思議なクラブセット。\n集中力が増し、コントロールが大きく上昇します。\nややスタミ"
    "ナの減りが早くなります。\n",
    "パワークラブの上位クラブセット。\n飛距離がかなり上昇しますが、インパクトゾーンがせまく、\nハードヒッター"
    "向けのクラブです。\n",
    "ラフとの相性がよいクラブセット。\n多少ライが悪くても、飛距離のロスを極力抑えます。\n使いこむと、その効果"
    "がアップします。\n",
    "グラスクラブの上位クラブセット。\nどんなにライが悪くとも、ラフからのショットなら、\nその影響を最小限に抑"
    "えてくれます。\n",
    "物理学的検証に基づいて作られたクラブセット。\nトータルバランスもよく、とても扱いやすい。\nスタミナの減少"
    "も抑える優れたクラブです。\n",
    "伝説的なゴルファーが愛用していたクラブセット。\n秘めた能力を開放させれば、かなりの威力を発揮します。\nそ"
    "れだけに使いこなすのが難しい一品です。\n",
    "ムダな部分を極力なくしたクラブセット。\n洗練されたフォルムで、きれいな弾道を描きます。\n左右への打ち分け"
    "が比較的楽にできるようになります。\n",
    "勝者のために作られたクラブセット。\n扱いも難しく、手なずけるまではかなりのジャジャ馬ぶり\nですが、優れた"
    "ポテンシャルを持っています。\n",
    "風の影響を受けにくいクラブセット。\n空気抵抗を逆に利用するというコンセプトで設計され、\n風が強くなるほど"
    "その能力が高まります。\n",
    "エアークラブの上位クラブセット。\n空気抵抗を完璧になくす事に成功。スキルが上がると\n風の影響をまったく受"
    "け付けなくなります。\n",
    "雨と相性がよいクラブセット。\n雨が降っていると飛距離やスピン力が上昇しますが、\n使いこなすにはそれなりの"
    "苦労をともないます。\n",
    "氷で作られた、アイスクラブの上位クラブセット。\n雨に対して最高の威力を発揮し、ショットも安定します。\n",
    "バンカー対策用に作られたクラブセット。\n砂に強く、バンカー上でもドライバーが使用可能になり、\nショットの"
    "抵抗も少なくなります。\n",
    "サンドクラブの上位クラブセット。\n砂の抵抗をゼロに近づけ、どのような目玉もフェアウェイと\n同じように扱え"
    "るようになります。\n",
    "doda愛用の野球バット。\nインパクトがせまくブレも大きい反面、ジャストミートで\nかなりの飛距離が期待できま"
    "す。\n",
    "木製バットの上位クラス。\n軽いためブレが大きいですが、芯に当たるとブレのない、\n絶大な爆発力をともなうシ"
    "ョットが可能になります。\n",
    "岩を削って作られたクラブ。\nブレがひどくスタミナの減りも早いという欠点がありますが、\nトラブルに強く、飛"
    "距離が出るようになります。\n",
    "大型肉食獣の骨で出来ていると言われているクラブセット。\n左右への打ち分けが楽にできるようになります。\n",
    "天才少女発明家varoが開発したクラブセット。\n埋め込まれた小型チップにより、精度の高いショットが打てる\nよ"
    "うになります。アプローチショットで特に効果があります。\n",
    "vudo愛用の杖。先の曲がった部分をヘッドにして打つ。\nコントロール・スピン・左右への打ち分けに優れています"
    "が\n使いこなすには、それなりのテクニックが必要です。\n",
    "柿の木で作られたクラブセット。\nアイアンやパターまで木製。ソフトな打感でどのような\nライからも柔軟に対処"
    "できるようになります。\n",
    "クラシックタイプのクラブセット。\n使い込むほど味が出てくる、コアなファンに人気の一品。\nトータルバランス"
    "が高く、次第に使いやすくなります。\n",
    "女性専用のクラブセット。\n宝石を散りばめた高級品で、装飾品として重宝されている。\n見た目に反して実戦では"
    "意外な能力を発揮します。\n",
    "王族御用達の職人が丹精込めて作ったクラブセット。\nトータルバランスに優れ、高いスペックを誇る。\n",
    "皇帝のみが使用を許された至高のクラブセット。\n一切の妥協を許さずに設計され、アグレッシブなゴルフが\n可能"
    "となった。鍛錬には相当の覚悟が必要です。\n",
    "子供向けに作られたオモチャのクラブ。軽いため、\nスタミナの減りが減少します。飛距離には期待できないが、\n"
    "インパクトゾーンが広いので扱いやすい。\n",
    "女性専用のクラブセット。\nかわいらしい外見とはウラハラに、使い始めはかなりの\nオテンバぶり。スキルアップ"
    "で優秀なクラブに‥‥！？\n",
    "日よけの傘をモチーフにしたクラブセット。\nメルヘンな雰囲気をかもし出す、女性専用クラブ。\nトラブル時には"
    "、意外に強い面を見せます。\n",
};

const char* const kBallText[] = {
    "始めから使えるボールです。\nひかえめの使用ポイントで、とても扱いやすい。\nスキルが上がると、インパクトと"
    "スピンが少しアップします。\n",
    "初心者用の打ちやすいボールです。\nポイントも控え目でオススメの一品。\nパワーも控え目。\n",
    "スピンのかかりが良いボール。\n飛距離を抑え、回転数に重点を置いて作られました。\nアプローチで微妙な調整が"
    "可能になります。\n",
    "風の影響を抑えるボール。\n風が強くなるほど、その効果がアップします。\n",
    "回転数と空気抵抗を高めたボール。\nスピンのかかりがよく、風の影響を抑えます。\n飛距離はあまり出ませんが、"
    "扱いやすい一品です。\n",
    "どんなラフからでもナイスショット！\n深い芝からのショットに強く、インパクトゾーンも\n広いため扱いやすいボ"
    "ールです。\n",
    "グラスボールの上位クラス。\nラフを切り裂く事があります。\nラフからのショットでは、抜群の効果を発揮します"
    "。\n",
    "安定したプレイにオススメ。\nインパクト、コントロール能力が高く、好スコアが狙えます。\nバランスの取れたボ"
    "ールです。\n",
    "気温が高ければ高いほど燃える！\n暑い季節ほど飛距離の伸びるボールです。\nスピンも上昇します。\n",
    "ファイアーボールの上位クラス。\nボールが激しく燃え、木を突き抜ける事があります。\n",
    "インパクトの瞬間、ボールの周りに激しい閃光が走る。\nコントロールが上昇し、狙い通りの弾道が出せるでしょう"
    "。\n",
    "スパークボールの改良版。\n電磁波が発生し、コントロールの誤差を抑えます。\n左右への打ち分けも楽になります"
    "。\n",
    "ライトニングボールの上位クラス。\nコントロールの誤差を最小限に抑え、トラブルにも\n強くなります。\n",
    "ライトニングボールの最上位クラス。\n青黒い電磁波が発生し、コントロールの誤差を完全に消去！\n回転数が増し"
    "、左右への打ち分けとスピンが容易にできます。\n",
    "伝説的なゴルファーが愛用していたボール。\n驚異の飛距離を見せますが、扱いがかなり難しい。\n使いこなすと、"
    "ピンポイントでボールを運ぶ事が可能に。\n",
    "美しく飛ばす。そのために作られたボール。\n飛距離と回転量を伸ばす設計で、空のキャンバスに\n華麗なラインを"
    "描くショットが打てます。\n",
    "夜になると周りからゆらゆらと白い光が出ています。\n暗くなってもロストしないボールです。\n",
    "星空の夜に全てのパラメータが上昇！\n使い所が限られますが、それだけに高いスペックを\n発揮します。\n",
    "柔らかいゴムでできたボール。\n予想以上にバウンドするので、使い所が難しい。\n障害物の多いコースでは扱いに"
    "注意！\n",
    "通常の倍の大きさのボール。\nインパクトゾーンが広がり、ボールの芯を捉えやすく\nなります。\n",
    "銀製の小さな玉。風の影響をあまり受けず、\nまっすぐな弾道で飛んで行きます。\nバンカーに入ると目玉になりや"
    "すいので注意。\n",
    "ドクロ？！の形をしたボール。\nホネのクラブとセットで発見されたと言われています。\n",
    "仙人の念が込められていると言われるナゾのボール。\n鍛え上げれば最高のスペックを誇るが、それだけに\n扱いに"
    "は相当の苦労をともないます。\n",
    "青く透き通った綺麗なボール。\n水との相性がよく、雨の日にその強さを発揮します。\n",
    "ドローショット、フェードショットが容易に。\nお好みに応じて左右へのショットが自在に\n打ち分けられます。"
    "\n",
    "天才少女発明家varoが開発したボール。\n内部モーター発動でグリーン上でもうひと転がり！\n",
    "トータルバランスが高く、性能の良いボール。\nどのようなショットも柔軟に対応できます。\n",
    "コントロールに優れ、安定したショットが打てるボール。\nアプローチショットでは、奇跡の寄せを見せます。\n",
    "低ポイントのわりに、飛距離の出るボールです。\nしかし、その分ブレが大きく慎重な扱いが必要です。\n",
    "精神力をボールに伝える不思議なボール。\nコントロールが上昇し、左右への打ち分けもできます。\nスタミナの消"
    "耗が早いのが欠点です。\n",
    "飛距離が大きく上がりますが、インパクトが大きく\n下がります。\n",
};

const char* const kAccessoryText[] = {
    "海軍で使われている識別章。\n雨が降りやすくなります。\n",
    "陸軍で使われている識別章。\n晴れが続きやすくなります。\n",
    "空軍で使われている識別章。\n風が強まります。\n",
    "zodが持っていた軍の識別章。\n風が弱くなります。\n",
    "気温の変化を感じさせないグローブ。\n暑さや寒さを緩和し、飛距離とコントロールを保ちます。\n",
    "伝説的なゴルファーが愛用していたグローブです。\n",
    "手にしっくりなじみ、インパクトゾーンを広げます。\nジャストミートしやすく、ミスショットが減少します。\n",
    "晴れの日につけると飛距離の伸びるグローブです。\n",
    "保温性の高いグローブ。雨の日に飛距離が伸びます。\n",
    "風の強い日に飛距離が大きく上昇するグローブです。\n",
    "伝説的なゴルファーが愛用していたシューズです。\n",
    "トラブルに強い、リカバリーに優れたシューズ。\nスピンもかかりやすく、テクニカルなプレイが望めます。\n",
    "遊牧民達に広く使われる靴。\nラフやベアグラウンドからのショットが安定します。\n",
    "砂漠の民に代々受け継がれる砂に強いシューズ。\nバンカーからのショットに強くなります。\n",
    "ずっしりと重い為、コントロールが上昇しますが、\nスタミナの減りが早くなる靴です。\n",
    "とても軽いのでスタミナは減りにくいですが、\nコントロールが安定しません。\n",
    "パワーストーンをはめ込んだアクセサリー。\n飛距離が伸びます。\n",
    "パワーストーンをはめ込んだアクセサリー。\nスタミナがつきます。\n",
    "パワーストーンをはめ込んだアクセサリー。\nラフやバンカーなどのトラブルに対処しやすくなります。\n",
    "パワーストーンをはめ込んだアクセサリー。\n狙った方向にコントロールできます。\n",
    "パワーストーンをはめ込んだアクセサリー。\n集中力が増し、ボールの芯を捕らえます。\n",
    "月の綺麗な夜に不思議な力を発揮するパワーストーン。\n晴れた夜の日限定で、全パラメータが上昇します。\n",
    "幻のパワーストーンを九つ配置した究極の秘宝。\n全てのパラメータが上昇します。\n",
    "プレイヤーの弾道が右に膨らむ、\nドローショットになります。\n",
    "プレイヤーの弾道が左に膨らむ、\nフェードショットになります。\n",
    "プレイヤーの弾道が真っ直ぐ飛ぶ、\nストレートショットになります。\n",
    "プレイヤーの弾道が高くなります。\n",
    "プレイヤーの弾道が低くなります。\n",
    "プレイヤーの弾道が中弾道になります。\n",
};

// Characters 13-16 take positions 0-3. From position 4 on the order equals kOrderToStockChara
// shifted by four: position 4 here and position 0 there both give character 7. A change to one
// table needs the same change in the other to keep the grids alike.
const std::int8_t kOrderToChara[17] = {13, 14, 15, 16, 7, 0, 8, 9, 10, 2, 5, 11, 3, 4, 12, 6, 1};
const std::int8_t kOrderToStockChara[13] = {7, 0, 8, 9, 10, 2, 5, 11, 3, 4, 12, 6, 1};

constexpr int kBoxLineBytes = 34;  // 17 full-width characters

// Shift-JIS lead bytes lie in two ranges; the half-width katakana between them are single bytes
// and must not swallow the byte that follows.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The small window's layout: the same words run together and broken again every 17 full-width
// characters, never inside a double-byte character.
std::string BoxLayout(const char* wide) {
  // Dropping line breaks byte by byte cannot damage a character, because a Shift-JIS trail byte is
  // 0x40 or above and never equals a line feed.
  std::string words;
  for (const char* p = wide; *p; ++p)
    if (*p != '\n') words += *p;
  std::string out;
  int line = 0;
  for (std::size_t i = 0; i < words.size();) {
    // A lead byte takes its trail byte with it; one at the very end of the text has no partner and
    // is copied alone.
    const std::size_t n = IsLeadByte(static_cast<unsigned char>(words[i])) && i + 1 < words.size() ? 2 : 1;
    // The check comes before the append, so a line of exactly 34 bytes is broken only when another
    // character follows. With 33 bytes used, a two-byte character would make 35 and moves to the
    // next line, while a one-byte character still fits.
    if (line + static_cast<int>(n) > kBoxLineBytes) {
      out += '\n';
      line = 0;
    }
    out.append(words, i, n);
    line += static_cast<int>(n);
    i += n;
  }
  // The breaks of the wide text were dropped above, so the last line needs its end put back; an
  // empty text becomes a single line break.
  out += '\n';
  return out;
}

template <int N>
const char* BoxText(const char* const (&wide)[N], int index) {
  // The cache is a static of this instantiation, filled from the table of the first call, and
  // later calls are told apart only by N. That works because the three tables have different
  // lengths, 39, 31 and 29; two tables of equal length would share one set of texts. The array is
  // not freed, so returned pointers stay valid while the program runs.
  static const std::string* const box = [&] {
    auto* t = new std::string[N];
    for (int i = 0; i < N; ++i) t[i] = BoxLayout(wide[i]);
    return t;
  }();
  return index >= 0 && index < N ? box[index].c_str() : nullptr;
}

template <int N>
const char* Text(const char* const (&table)[N], int index) {
  return index >= 0 && index < N ? table[index] : nullptr;
}

// A missing comma joins two texts and shortens the table; these checks stop the build before the
// indexes drift from the item ids.
static_assert(sizeof kClubText / sizeof *kClubText == MenuItemCount_Club);
static_assert(sizeof kBallText / sizeof *kBallText == MenuItemCount_Ball);
static_assert(sizeof kAccessoryText / sizeof *kAccessoryText == MenuItemCount_Accessory);

}  // namespace

const char* MenuItemText_Club(int index) { return Text(kClubText, index); }
const char* MenuItemText_Ball(int index) { return Text(kBallText, index); }
const char* MenuItemText_Accessory(int index) { return Text(kAccessoryText, index); }
const char* MenuItemText_ClubBox(int index) { return BoxText(kClubText, index); }
const char* MenuItemText_BallBox(int index) { return BoxText(kBallText, index); }
const char* MenuItemText_AccessoryBox(int index) { return BoxText(kAccessoryText, index); }

// Id 0 and ids above 99 give 0 without asking the master data.
int MenuItemPoints(int item) {
  return item > 0 && item <= kMenuLastItem ? MasterData::GetItemParam(item, MasterData::ITEM_WEIGHT) : 0;
}

// The index is checked against the kind's own count before it becomes an id: index 38 gives id 39,
// while index 39 gives 0 and not the points of ball 40.
int MenuItemPoints_Club(int index) {
  return index >= 0 && index < MenuItemCount_Club ? MenuItemPoints(index + kMenuFirstClub) : 0;
}
int MenuItemPoints_Ball(int index) {
  return index >= 0 && index < MenuItemCount_Ball ? MenuItemPoints(index + kMenuFirstBall) : 0;
}
int MenuItemPoints_Accessory(int index) {
  return index >= 0 && index < MenuItemCount_Accessory ? MenuItemPoints(index + kMenuFirstAccessory) : 0;
}

// A stock golfer's equipment is the one it plays with as a rival.
int MenuDefaultClub(int chara) { return MasterData::GetRivalClubSet(chara); }
int MenuDefaultBall(int chara) { return MasterData::GetRivalBall(chara); }

int CharSelect_OrderToChara(int position) {
  return position >= 0 && position < 17 ? kOrderToChara[position] : -1;
}
int CharSelect_OrderToStockChara(int position) {
  return position >= 0 && position < 13 ? kOrderToStockChara[position] : -1;
}

// Adds up the points of the equipment chosen by who, then returns that sum or what it leaves of
// the capacity of chara. The two arguments are independent: chara matters only for the capacity. A
// negative who, or a player while there is no game state, counts as 0 points used.
std::int16_t MenuItem_CalcPoints(int chara, const std::int16_t* items, int who, bool sumOnly) {
  int sum = 0;
  // This must come before the test for 4 and above, or 100 would be taken for stock golfer 96.
  if (who == 100) who = g_pMenuSharedState ? g_pMenuSharedState->m_nCurrentPlayer : 0;
  if (who >= 4) {
    sum = MenuItemPoints(MenuDefaultClub(who - 4)) + MenuItemPoints(MenuDefaultBall(who - 4));
  } else if (who >= 0 && g_pGameState) {
    const CPlayerState& player = g_pGameState->m_aPlayer[who];
    for (int slot = 0; slot < 4; ++slot) {
      // The player's own slot decides whether the slot counts, so an id in items is ignored where
      // the player has nothing equipped.
      if (player.m_asItem[slot] == 0) continue;
      const int id = items ? items[slot] : player.m_asItem[slot];
      // An id counts only as the kind its slot takes. Id 45 in slot 1 becomes ball index 5 and
      // gives its points; in slot 0 it would become club index 44 and give 0. An id of 0 in items
      // turns into a negative index and also gives 0.
      sum += slot == 0   ? MenuItemPoints_Club(id - kMenuFirstClub)
             : slot == 1 ? MenuItemPoints_Ball(id - kMenuFirstBall)
                         : MenuItemPoints_Accessory(id - kMenuFirstAccessory);
    }
  }
  const auto used = static_cast<std::int16_t>(sum);
  if (sumOnly) return used;
  // Four zero ids go in, so the capacity is worked out with empty slots. The difference below is
  // negative when the equipment costs more than the capacity.
  const std::int16_t none[4] = {};
  const int capacity = CPlayerState::CalcParam(PARAM_CAPACITY, chara, none, 4, 0, 0);
  return static_cast<std::int16_t>(capacity - used);
}
