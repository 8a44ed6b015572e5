// The editor's choices, their names, the random golfer and the conversion into the look.
#include "MainMenu/CharEdit/CharEditSelection.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Game/GameData/MasterData.h"

namespace {

CharEditRandFn g_fnRand = nullptr;

// Indexed by sex, then row. The only difference is 30 against 40: the woman's last ten are the
// skirts. A count of 0 marks a row without choices.
constexpr int kChoiceCount[2][kCharEditRows] = {{0, 2, 6, 2, 6, 30, 50, 30, 10, 0},
                                                {0, 2, 6, 2, 6, 30, 50, 40, 10, 0}};

const char* const kNone = "なし";
// The order carries meaning: BuildCommon takes choice / 3 as the build and choice % 3 as the
// column within it.
const char* const kBodyNames[2][6] = {{"中肉 アジア系", "中肉 白人系", "中肉 黒人系", "太りぎみ アジア系",
                                       "太りぎみ 白人系", "太りぎみ 黒人系"},
                                      {"小さい アジア系", "小さい 白人系", "小さい 黒人系", "中背   アジア系",
                                       "中背   白人系", "中背   黒人系"}};
const char* const kHairNames[2][6] = {
    {"中分けヘアー", "アフロヘアー", "ポニーテール", "スキンヘッド", "ショートヘアー", "ソフトモヒカン"},
    {"中分けヘアー", "そとはね", "ポニーテール", "スキンヘッド", "ツインテール", "アフロヘアー"}};

struct NameRun {
  const char* stem;
  int count;
};
// The run lengths must agree with the limits 10, 15, 20 and 25 in HatKind, or a name would stand
// for another kind of hat.
const NameRun kHatRuns[] = {
    {"キャップ", 10}, {"ハットＡ", 5}, {"ハットＢ", 5}, {"カウボーイハット", 5}, {"サンバイザー", 5}};
// The first four runs are tens and the last two fives; the look builders depend on this when they
// split tops at 40 and 45.
const NameRun kTopRuns[] = {{"ポロシャツ", 10}, {"ワイシャツ", 10}, {"ティーシャツ", 10},
                            {"ジージャン", 10}, {"スーツ", 5},      {"革ジャン", 5}};
const NameRun kBottomRuns[] = {
    {"チノパン", 10}, {"半ズボン", 10}, {"ジーパン", 5}, {"革パン", 5}, {"スカート", 10}};
const NameRun kShoesRuns[] = {{"靴 ", 10}};

// Names of a table made of runs of numbered entries ("キャップ0" ... "キャップ9", ...).
template <std::size_t N>
std::array<std::string, 50> BuildRunNames(const NameRun (&runs)[N]) {
  std::array<std::string, 50> out;
  int at = 0;
  for (const NameRun& run : runs)
    for (int i = 0; i < run.count && at < 50; ++i)
      out[at++] = std::string(run.stem) + static_cast<char>('0' + i);
  return out;
}

// The tables are built once and live to the end of the program, so a pointer into a name stays
// valid. The choice is not checked here; the caller must have done it.
const std::string& RunName(int row, int choice) {
  static const std::array<std::string, 50> hat = BuildRunNames(kHatRuns);
  static const std::array<std::string, 50> top = BuildRunNames(kTopRuns);
  static const std::array<std::string, 50> bottom = BuildRunNames(kBottomRuns);
  static const std::array<std::string, 50> shoes = BuildRunNames(kShoesRuns);
  switch (row) {
    case CHAREDIT_ROW_HAT:
      return hat[choice];
    case CHAREDIT_ROW_TOP:
      return top[choice];
    case CHAREDIT_ROW_BOTTOM:
      return bottom[choice];
    default:
      return shoes[choice];
  }
}

// Kind 0 is no hat, the others follow the runs of kHatRuns: choice 17 is kind 3. The kind picks
// both the head mesh and the range of hat textures.
int HatKind(int k) {
  if (k < 0) return 0;
  if (k < 10) return 1;
  if (k < 15) return 2;
  if (k < 20) return 3;
  if (k < 25) return 4;
  return 5;
}

// Polo shirts and T-shirts show the short-sleeved arm.
bool ShortSleeves(int t) { return t < 10 || (t >= 20 && t < 30); }

// Chinos 0, shorts 1, jeans and leather trousers 2.
int BottomKind(int u) { return u < 10 ? 0 : (u < 20 ? 1 : 2); }

std::uint16_t W(int v) { return static_cast<std::uint16_t>(v); }

void BuildCommon(const int* c, const int* v, int sex, CharaLook* look) {
  const int b = c[CHAREDIT_ROW_BODY], bv = v[CHAREDIT_ROW_BODY];
  // Body choice 4 gives build 1 and r 1. r then selects the face, hand, arm and eye values below.
  const int build = b / 3, r = b % 3;
  look->build = W(build);
  look->voice = W(c[CHAREDIT_ROW_VOICE]);
  look->part[4] = look->part[5] = look->part[6] = 0;
  look->texture[CHARA_TEX_TOOTH] = look->texture[CHARA_TEX_RIP] = 0;
  static constexpr int kFacePart[3][2] = {{0, 1}, {4, 5}, {2, 3}};
  // The mesh tells only the first variant from the other two, while the face texture has a value
  // for each of the three. The variant must be 0-2, as it indexes kFace directly.
  look->part[7] = W(kFacePart[r][bv == 0 ? 0 : 1]);
  static constexpr int kFace[2][3][3] = {{{0, 2, 3}, {12, 14, 15}, {6, 8, 9}},
                                         {{1, 4, 5}, {13, 16, 17}, {7, 10, 11}}};
  look->texture[CHARA_TEX_FACE] = look->texture[CHARA_TEX_KAO] = W(kFace[build][r][bv]);
  look->texture[CHARA_TEX_HAND] = W(r);
  look->texture[CHARA_TEX_EYE] = W(r == 1 ? 0 : 1);
  const int t = c[CHAREDIT_ROW_TOP];
  // One top of each sex takes arm texture 0. For the others short sleeves give 1-3 and long ones
  // 4-6: with r 2, top 25 gives 3 and top 12 gives 6.
  const bool bareArm = (sex == 0 && t == 21) || (sex == 1 && t == 29);
  look->texture[CHARA_TEX_ARM] = W(bareArm ? 0 : (ShortSleeves(t) ? 1 + r : 4 + r));
  look->texture[CHARA_TEX_SHOES] = W(c[CHAREDIT_ROW_SHOES]);

  // Head mesh: the hair's base head plus the hat kind.
  const int h = c[CHAREDIT_ROW_HAIR], hv = v[CHAREDIT_ROW_HAIR];
  const int k = c[CHAREDIT_ROW_HAT], kv = v[CHAREDIT_ROW_HAT], kind = HatKind(k);
  if (sex == 0) {
    static constexpr int kBase[5] = {0, 6, 12, 18, 24};
    if (h < 5)
      look->part[3] = W(kBase[h] + kind);
    else  // the soft mohican wears the skinhead's hatted heads
      look->part[3] = W(kind == 0 ? 30 : (kind == 5 ? 31 : 18 + kind));
  } else {
    static constexpr int kBase[6] = {0, 6, 12, 20, 26, 32};
    // Here each of the six hairs has its own heads, but the bases are not multiples of 6
    // throughout (hair 3 starts at 20), so they must come from the table. Hair 2 with hat 17 gives
    // 12 + 3 = 15.
    look->part[3] = W(kBase[h] + kind);
  }
  // The kinds fill separate ranges: kind 1 gives 0-29, kind 4 30-34, kinds 2 and 3 35-44, kind 5
  // 45-49 or, in its second variant, 50-54. Without a hat the texture stays unset.
  if (kind == 1) look->texture[CHARA_TEX_HAT] = W(k + 10 * kv);
  if (kind == 2 || kind == 3) look->texture[CHARA_TEX_HAT] = W(k + 25);
  if (kind == 4) look->texture[CHARA_TEX_HAT] = W(k + 10);
  if (kind == 5) look->texture[CHARA_TEX_HAT] = W(kv == 0 ? k + 20 : k + 25);

  // Three textures per hair, packed without a gap for hair 3, which has none: hairs 0-2 give 0-8,
  // hair 4 gives 9-11 and hair 5 gives 12-14.
  if (h <= 2) look->texture[CHARA_TEX_HAIR] = W(3 * h + hv);
  if (h == 4) look->texture[CHARA_TEX_HAIR] = W(9 + hv);
  if (h == 5) look->texture[CHARA_TEX_HAIR] = W(12 + hv);
  if (sex == 0) {
    if (h == 0) look->texture[CHARA_TEX_HAIRSKIN] = W(hv);
    if (h == 5) look->texture[CHARA_TEX_HAIRSKIN] = W(3 + hv);
  } else {
    if (h == 2) look->texture[CHARA_TEX_PONY] = W(hv);
    if (h == 4) look->texture[CHARA_TEX_TWIN] = W(hv);
  }
}

// The second variant of choices 20-24 takes textures 25-29, so choices 25-29 move up to 30-34.
// Skirts must not be passed in.
void BuildTrousers(int u, int uv, CharaLook* look) {
  if (u < 20)
    look->texture[CHARA_TEX_TROUSERS] = W(u);
  else if (u < 25)
    look->texture[CHARA_TEX_TROUSERS] = W(uv == 0 ? u : u + 5);  // the cuffed jeans
  else
    look->texture[CHARA_TEX_TROUSERS] = W(u + 5);
}

void BuildLookMan(const int* c, const int* v, CharaLook* look) {
  const int t = c[CHAREDIT_ROW_TOP], tv = v[CHAREDIT_ROW_TOP];
  const int u = c[CHAREDIT_ROW_BOTTOM], uv = v[CHAREDIT_ROW_BOTTOM];
  static constexpr int kBody01[6] = {0, 2, 4, 6, 8, 9};
  const int group = t < 40 ? t / 10 : (t < 45 ? 4 : 5);
  // Groups 0-2 have a second mesh for variant 1; the others ignore the variant. Top 12 in variant
  // 1 is group 1 and gives 2 + 1 = 3.
  look->part[0] = W(kBody01[group] + (group < 3 ? tv : 0));
  // Each group of ten below 40 has 20 textures, ten per variant: top 12 in variant 1 gives 20 + 2
  // + 10 = 32. Tops 40-49 give 80-89.
  const int shirt = t < 40 ? 20 * (t / 10) + t % 10 + 10 * tv : t + 40;
  look->texture[CHARA_TEX_SHIRT] = look->texture[CHARA_TEX_SHIRTARM] = W(shirt);
  if (group == 3) look->texture[CHARA_TEX_SHIRTINNER] = W(t - 30);
  if (group == 5) look->texture[CHARA_TEX_SHIRTINNER] = W(t - 25);
  const int q = BottomKind(u);
  // The lower body has to match the top as well as the trousers: q is the trouser kind and the top
  // shifts it by 0, 3 or 6. Top 12 in variant 1 over shorts gives 6 + 1 = 7.
  int body02 = q;
  if (group == 4)
    body02 = 6 + q;
  else if (tv == 1 && group == 1)
    body02 = 6 + q;
  else if (tv == 1 && (group == 0 || group == 2))
    body02 = 3 + q;
  look->part[1] = W(body02);
  BuildTrousers(u, uv, look);
  // Shorts 10-18 have five variants and give 7-11; choice 19 has none and takes a fixed texture.
  if (u >= 10 && u <= 18) look->texture[CHARA_TEX_LEG] = W(7 + uv);
  if (u == 19) look->texture[CHARA_TEX_LEG] = 0;
}

void BuildLookWoman(const int* c, const int* v, CharaLook* look) {
  const int t = c[CHAREDIT_ROW_TOP], tv = v[CHAREDIT_ROW_TOP];
  const int u = c[CHAREDIT_ROW_BOTTOM], uv = v[CHAREDIT_ROW_BOTTOM];
  const int r = c[CHAREDIT_ROW_BODY] % 3;
  const bool skirt = u >= 30;
  const int group = t < 40 ? t / 10 : (t < 45 ? 4 : 5);
  // The second column is for tops worn over a skirt. Group 1 adds its variant on top: top 12 in
  // variant 1 with a skirt gives 5 + 1 = 6.
  static constexpr int kBody01[6][2] = {{0, 2}, {3, 5}, {7, 9}, {10, 13}, {14, 15}, {16, 17}};
  look->part[0] = W(kBody01[group][skirt ? 1 : 0] + (group == 1 ? tv : 0));
  // Groups 0, 2 and 3 use a second set of ten textures with a skirt. Group 1 has the same textures
  // either way and spends its second ten on the variant, giving 20-39.
  int shirt = 0;
  switch (group) {
    case 0:
      shirt = skirt ? t + 10 : t;
      break;
    case 1:
      shirt = 20 + (t - 10) + 10 * tv;
      break;
    case 2:
      shirt = (skirt ? 50 : 40) + (t - 20);
      break;
    case 3:
      shirt = (skirt ? 70 : 60) + (t - 30);
      break;
    default:
      shirt = t + 40;
  }
  look->texture[CHARA_TEX_SHIRT] = look->texture[CHARA_TEX_SHIRTARM] = W(shirt);
  if (group == 3) look->texture[CHARA_TEX_SHIRTINNER] = W(skirt ? t - 20 : t - 30);
  if (group == 5) look->texture[CHARA_TEX_SHIRTINNER] = W(t - 25);
  if (skirt) {
    look->part[1] = W(uv <= 1 ? 6 : 7);
    look->texture[CHARA_TEX_SKIRT] = W(u - 30);
    // Five variants times three values of r give 0-14. Below, shorts use 15 and 22-26 of the same
    // texture slot, so the two do not collide.
    look->texture[CHARA_TEX_LEG] = W(3 * uv + r);
  } else {
    look->part[1] = W((tv == 1 ? 3 : 0) + BottomKind(u));
    BuildTrousers(u, uv, look);
    if (u >= 10 && u <= 18) look->texture[CHARA_TEX_LEG] = W(22 + uv);
    if (u == 19) look->texture[CHARA_TEX_LEG] = 15;
  }
}

void DrawRandom(CharEditSelection* sel) {
  const int sex = sel->sex;
  for (int row = CHAREDIT_ROW_BODY; row <= CHAREDIT_ROW_SHOES; ++row) {
    const int lo = CharEdit_GetChoiceMin(sex, row), hi = CharEdit_GetChoiceMax(sex, row);
    // Both ends are included: a hat has 31 outcomes, from -1 (none) to 29. The random source must
    // not return negative numbers, or the result could fall below the minimum.
    sel->choices[sex][row] = lo + CharEdit_Rand() % (hi - lo + 1);
    // The count depends on the choice just stored, so the choice must be drawn first. A variant
    // left from an earlier choice is always overwritten.
    const int count = CharEdit_GetVariantCount(*sel, row);
    if (count > 0) {
      CharEdit_Rand();  // one draw is thrown away before the variant's
      sel->variants[sex][row] = CharEdit_Rand() % count;
    } else {
      sel->variants[sex][row] = 0;
    }
  }
}

}  // namespace

void CharEdit_SetRand(CharEditRandFn fn) { g_fnRand = fn; }
// With no function set, the C library's generator is used.
int CharEdit_Rand() { return g_fnRand ? g_fnRand() : std::rand(); }

void CharEdit_InitSelection(CharEditSelection* sel) {
  *sel = CharEditSelection{};
  // Hat 0 is the first cap, so a bare head needs -1 in place of the default.
  sel->choices[0][CHAREDIT_ROW_HAT] = sel->choices[1][CHAREDIT_ROW_HAT] = -1;
}

// Rows without choices, and rows out of range, give -1, which is below the minimum of 0. A sex
// other than 1 counts as 0.
int CharEdit_GetChoiceMax(int sex, int row) {
  if (row < 0 || row >= kCharEditRows) return -1;
  return kChoiceCount[sex == 1 ? 1 : 0][row] - 1;
}

int CharEdit_GetChoiceMin(int, int row) { return row == CHAREDIT_ROW_HAT ? -1 : 0; }

// Depends on the choice currently stored for the row, so a changed choice can make the stored
// variant too large. 0 means the choice has a single look.
int CharEdit_GetVariantCount(const CharEditSelection& sel, int row) {
  if (row < 0 || row >= kCharEditRows) return 0;
  const int sex = sel.sex == 1 ? 1 : 0;
  const int c = sel.choices[sex][row];
  switch (row) {
    case CHAREDIT_ROW_BODY:
      return 3;
    case CHAREDIT_ROW_HAIR:
      return c == 3 ? 0 : 3;
    case CHAREDIT_ROW_HAT:
      if (c >= 0 && c <= 9) return 3;
      return c >= 25 && c <= 29 ? 2 : 0;
    case CHAREDIT_ROW_TOP:
      if (sex == 0) return c >= 0 && c <= 29 ? 2 : 0;
      return c >= 10 && c <= 19 ? 2 : 0;
    case CHAREDIT_ROW_BOTTOM:
      // Shorts stop at 18: choice 19 has no variants, and both look builders treat it apart.
      if (c >= 10 && c <= 18) return 5;
      if (c >= 20 && c <= 24) return 2;
      return sex == 1 && c >= 30 && c <= 39 ? 5 : 0;
    default:
      return 0;
  }
}

int CharEdit_GetCurVariantCount(const CharEditSelection& sel) {
  return CharEdit_GetVariantCount(sel, sel.row);
}

int CharEdit_GetCurVariant(const CharEditSelection& sel) {
  if (sel.row < 0 || sel.row >= kCharEditRows) return 0;
  return sel.variants[sel.sex == 1 ? 1 : 0][sel.row];
}

// The variant is stored unchecked, yet CharEdit_BuildLook indexes tables with some of them;
// callers must keep it below CharEdit_GetCurVariantCount.
void CharEdit_SetCurVariant(CharEditSelection* sel, int variant) {
  if (sel->row < 0 || sel->row >= kCharEditRows) return;
  sel->variants[sel->sex == 1 ? 1 : 0][sel->row] = variant;
}

int CharEdit_GetChoice(const CharEditSelection& sel, int sex, int row, bool viewOnly) {
  if (viewOnly || row < 0 || row >= kCharEditRows) return -1;
  return sel.choices[sex == 1 ? 1 : 0][row];
}

const char* CharEdit_GetChoiceName(const CharEditSelection& sel, int row) {
  const int sex = sel.sex == 1 ? 1 : 0;
  if (row < CHAREDIT_ROW_BODY || row > CHAREDIT_ROW_SHOES || row == CHAREDIT_ROW_VOICE) return kNone;
  const int c = sel.choices[sex][row];
  // This check protects the table reads below, which have none of their own. It also turns a hat
  // of -1 into the name for none.
  if (c < 0 || c > CharEdit_GetChoiceMax(sex, row)) return kNone;
  if (row == CHAREDIT_ROW_BODY) return kBodyNames[sex][c];
  if (row == CHAREDIT_ROW_HAIR) return kHairNames[sex][c];
  return RunName(row, c).c_str();
}

void CharEdit_BuildLook(const CharEditSelection& sel, CharaLook* look) {
  CharaLook tmp;
  // Every slot starts at 65535, and what no builder sets, such as the hat texture of a bare head,
  // keeps that value. Choices and variants must already be in range.
  std::memset(&tmp, 0xFF, sizeof tmp);
  const int sex = sel.sex == 1 ? 1 : 0;
  tmp.sex = W(sex);
  BuildCommon(sel.choices[sex], sel.variants[sex], sex, &tmp);
  if (sex == 0)
    BuildLookMan(sel.choices[0], sel.variants[0], &tmp);
  else
    BuildLookWoman(sel.choices[1], sel.variants[1], &tmp);
  std::memcpy(look, &tmp, sizeof tmp);
}

void CharEdit_Randomize(CharEditSelection* sel) { DrawRandom(sel); }

void CharEdit_CopyName(char out[kCharEditNameSize], const char* name) {
  std::memset(out, 0, kCharEditNameSize);
  // One byte less than the buffer is copied over zeros, so the result is always terminated; a null
  // name gives an empty one.
  if (name) std::strncpy(out, name, kCharEditNameSize - 1);
}

void CharEdit_NewGolfer(CharEditSelection* sel, char manName[kCharEditNameSize],
                        char womanName[kCharEditNameSize]) {
  sel->sex = 0;
  CharEdit_Randomize(sel);
  // The random draw fills only the side named by sex, so it is switched between the two. The
  // selection is left on sex 1.
  sel->sex = 1;
  CharEdit_Randomize(sel);
  // Men's names come from 104-184 and women's from 185-225, two ranges that do not overlap.
  const int man = 104 + CharEdit_Rand() % 81;
  CharEdit_CopyName(manName, MasterData::GetOpponentName(man));
  const int woman = 185 + CharEdit_Rand() % 41;
  CharEdit_CopyName(womanName, MasterData::GetOpponentName(woman));
}

void CharEdit_SelectFromLook(CharEditSelection* sel, const CharaLook& look) {
  sel->sex = look.sex == 1 ? 1 : 0;
  // Recovers just the sex and build: the body choice becomes 0 or 3, the first of its build. The
  // other rows and all variants keep what they held.
  sel->choices[sel->sex][CHAREDIT_ROW_BODY] = 3 * (look.build == 1 ? 1 : 0);
}
