// The top menu.
#include "MainMenu/Main/TopMenu.h"

#include <algorithm>
#include <cmath>

#include "Game/GameData/GameState.h"
#include "GameSystem/PlaySe.h"
#include "GameSystem/RoundLoadNote.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "qmk/qmkBase/DebugPrint.h"

// Runs the two-page top menu: a group chosen on the first page opens its own entries on the
// second, and an entry there leads to a set-up, resume or data screen. StartStep slides the items
// in, MainStep reads the pads and slides between pages, and EndStep moves the items out and waits
// for the guide bars. Whenever the cursor or page changes, the screen it points at is requested
// early through NextMenuId. After the exit, Draw waits for that screen and WriteChoice stores the
// choice. These three values outlive the screen, so that Restore can put the cursor back.
std::int32_t TopMenuLastPage = 0, TopMenuLastEntry = 0, TopMenuLastGroup = 0;

namespace {

// Rows are 32 apart from y = 120, so row 3 stands at 216. The 10 is the number of frames the label
// takes to slide.
constexpr MenuLayoutEntry Label(const char* name, int row) {
  return {
      name, 40, static_cast<std::int16_t>(120 + 32 * row), 128, 24, 3.0f, 0, 0, 10, 0, {255, 255, 255, 255}};
}
// The icons come in after the lists, so the screen's arrival spans the bars' 20 frames.
constexpr MenuLayoutEntry Icon(const char* name, bool shadow) {
  // The shadow is the icon's own picture in dark grey, 42 to the right and slightly lower in
  // depth; it ignores the name, which is why the table passes null.
  return shadow ? MenuLayoutEntry{"same", 466, 120, 128, 128, 2.0f, 10, 0, 10, 0, {38, 38, 38, 255}}
                : MenuLayoutEntry{name, 424, 120, 128, 128, 2.1f, 10, 0, 10, 0, {255, 255, 255, 255}};
}
// Marks 0 to 5 form the row above the list and 6 to 11 the row below. Mark 7 is the second of the
// lower row: x = 40 + 24 = 64, y = 314.
constexpr MenuLayoutEntry Mark(const char* name, int k) {
  return {name,
          static_cast<std::int16_t>(40 + 24 * (k % 6)),
          static_cast<std::int16_t>(k < 6 ? 106 : 314),
          16,
          8,
          3.0f,
          0,
          0,
          10,
          0,
          {255, 255, 255, 255}};
}
constexpr MenuLayoutEntry Panel(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, float depth,
                                std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return {nullptr, x, y, w, h, depth, 0, 0, 10, 0, {r, g, b, a}};
}
// Row 0 gives 146, two below the bottom of its label, which starts at 120 and is 24 high.
constexpr MenuLayoutEntry Underline(int row) {
  return Panel(40, static_cast<std::int16_t>(146 + 32 * row), 128, 2, 2.9f, 111, 167, 165, 255);
}

// The menu ids of the data screens: course records, items, rivals, replays.
constexpr std::int32_t kDataIds[4] = {22, 20, 18, 24};
// Labels 0 to 5 are the first page. Each group's labels follow the one before: 6 + 5 = 11, 11 + 6
// = 17, and 17 + 4 = 21 ends them.
constexpr int kGroupFirst[3] = {6, 11, 17};
constexpr int kGroupCount[3] = {5, 6, 4};
constexpr int kFirstUnderline = 54;  // underlines of the 21 labels follow in label order
constexpr int kBall = 36, kHighlight = 53;
constexpr int kArrow = 22, kModeTitle = 23, kFirstIcon = 24;
// As wide as the two title pictures together, so a list moved by this much is out of view.
constexpr float kPageShift = 640.0f;

const std::int32_t kGuideFirstPlay[6] = {44, 45, 1, 13, 0, 12};
const std::int32_t kGuideFirstOther[6] = {44, 45, 1, 13, 0, 14};
const std::int32_t kGuideSecond[4] = {3, 13, 0, 14};

const CColor kHighlightColor(111, 167, 165, 255);

const char* const kFirstText[6] = {
    "１人プレイ専用モードです\n",
    "２人～４人までプレイ\nできるモードです\n",
    "入手したアイテムの情報や\nコースレコードが見れます\n",
    "オリジナルコースが\nつくれます\n",
    "オリジナルプレイヤーが\nつくれます\n",
    "プレイ中の設定を\nカスタマイズできます\n",
};
const char* const kSingleText[5] = {
    "さまざまな大会に参加して\nグランドスラムをめざします\n",
    nullptr,  // stroke play: two texts
    "出題される課題を\n次々とクリアしていきます\n",
    "続々と出現するライバル\nプレイヤーをたおして\n 新記録をめざします\n",
    "各ゴルフコースの\n練習ができます\n",
};
const char* const kSingleStroke[2] = {"各ゴルフコースを\nラウンドできます\n \n",
                                      "最終ホールまでラウンドする\nことで、記録が更新されます\n"};
const char* const kMultiText[6] = {
    "ゴルフコースをラウンドして\nスコアを競う単純で\n基本的なルールです\n（２人～４人用）\n",
    "ホールごとに勝敗をつけ\n勝ちホール数の多い\nプレイヤーの勝利となる\nルールです\n（２人専用）\n",
    "ホールごとに決められた\n賞金を取り合い\nもっとも賞金の多い\nプレイヤーが\n "
    "勝利となるルールです\n（２人～４人用）\n",
    "２チームに分かれ\nそのチームのベストスコアの\nトータルで勝敗を決める\nルールです\n（３人～４人用）\n",
    "２人対２人のチームに分かれ\n交互にボールをショットして\nスコアを競うルールです\n（４人専用）\n",
    "ホールごとに打数の多い\nプレイヤーが脱落し\n 勝敗が決定した時点で\n終了するルールです\n "
    "（２人～４人用）\n",
};
const char* const kDataText[4] = {
    "プレイ中に更新した\n各コースレコードを\n 確認できます\n",
    "プレイ中に入手した\n各アイテムを確認できます\n",
    "トーナメントに登場した\nライバル達の\nプロフィールを\n見ることができます\n",
    "プレイ中に更新した\n各リプレイデータが見れます\n",
};

constexpr float kBoxX = 168.0f, kBoxY = 165.0f, kBoxW = 220.0f, kBoxH = 116.0f;

bool IsLabel(int i) { return i >= 0 && i <= 20; }
bool IsUnderline(int i) { return i >= kFirstUnderline && i < kFirstUnderline + 21; }
// The label an item belongs to for the page shift (-1: none).
int LabelOf(int i) {
  if (IsLabel(i)) return i;
  // Item 57 is the underline of label 3, so both get the same page shift and stay together.
  if (IsUnderline(i)) return i - kFirstUnderline;
  return -1;
}

CGameState* State() { return g_pGameState; }

// Without a game state the answer is no, and the entry leads to its normal set-up screen.
bool Suspended(int style, std::int32_t mode) {
  return State() && State()->HasSuspendedRound(style, mode) != 0;
}

}  // namespace

// The position in this table is the item's number everywhere: in TopMenuMotions, in the constants
// above and in the fixed ranges of the constructor. A row added in the middle moves them all, and
// the underlines must keep the order of the labels.
const MenuLayoutEntry TopMenuLayout[CMenuTop::kEntries] = {
    Label("00_005_single", 0),
    Label("00_006_multi", 1),
    Label("00_007_data", 2),
    Label("00_008_course", 3),
    Label("00_009_charactor", 4),
    Label("00_010_option", 5),
    Label("00_068_tournament", 0),
    Label("00_012_stroke", 1),
    Label("00_013_mission", 2),
    Label("00_014_survival", 3),
    Label("00_016_training", 4),
    Label("00_012_stroke", 0),
    Label("00_035_muchplay", 1),
    Label("00_036_skins", 2),
    Label("00_037_bestball", 3),
    Label("00_038_ballforsam", 4),
    Label("00_039_sadondesu", 5),
    Label("00_041_courserecord", 0),
    Label("00_042_item", 1),
    Label("00_069_rival", 2),
    Label("00_063_replay", 3),
    {"00_017_menu", 24, 68, 96, 24, 3.0f, 0, 0, 10, 0, {255, 255, 255, 255}},
    {"00_018_yajirusi", 124, 68, 24, 24, 3.0f, 0, 0, 10, 0, {255, 255, 255, 255}},
    {"00_020_modeselect", 152, 68, 144, 24, 3.0f, 0, 0, 10, 0, {255, 255, 255, 255}},
    Icon("00_045_singleicon", false),
    Icon(nullptr, true),
    Icon("00_046_multiicon", false),
    Icon(nullptr, true),
    Icon("00_047_dataicon", false),
    Icon(nullptr, true),
    Icon("00_048_courseicon", false),
    Icon(nullptr, true),
    Icon("00_049_charactoricon", false),
    Icon(nullptr, true),
    Icon("00_050_optionicon", false),
    Icon(nullptr, true),
    {"00_019_ball", 20, 124, 16, 16, 3.5f, 0, 0, 10, 0, {255, 255, 255, 255}},
    Mark("00_021_parts", 0),
    Mark("same", 1),
    Mark("same", 2),
    Mark("same", 3),
    Mark("same", 4),
    Mark("same", 5),
    Mark("same", 6),
    Mark("same", 7),
    Mark("same", 8),
    Mark("same", 9),
    Mark("same", 10),
    Mark("same", 11),
    {"00_062_edge", 160, 148, 240, 8, 1.1f, 0, 0, 10, 0, {255, 255, 255, 255}},
    {"00_062_edge2", 160, 296, 240, 8, 1.1f, 0, 0, 10, 0, {255, 255, 255, 255}},
    Panel(160, 156, 240, 140, 0.5f, 0, 0, 0, 153),     // 51 description box
    Panel(16, 100, 176, 232, 0.4f, 0, 0, 0, 102),      // 52 list panel
    Panel(32, 118, 152, 28, 2.5f, 255, 255, 255, 96),  // 53 highlight bar
    Underline(0),
    Underline(1),
    Underline(2),
    Underline(3),
    Underline(4),
    Underline(5),
    Underline(0),
    Underline(1),
    Underline(2),
    Underline(3),
    Underline(4),
    Underline(0),
    Underline(1),
    Underline(2),
    Underline(3),
    Underline(4),
    Underline(5),
    Underline(0),
    Underline(1),
    Underline(2),
    Underline(3),
    Panel(416, 112, 8, 8, 2.2f, 217, 178, 62, 255),
    Panel(600, 112, 8, 8, 2.2f, 217, 178, 62, 255),
    Panel(416, 296, 8, 8, 2.2f, 217, 178, 62, 255),
    Panel(600, 296, 8, 8, 2.2f, 217, 178, 62, 255),
    Panel(424, 268, 170, 2, 2.2f, 111, 167, 165, 255),
    Panel(424, 276, 170, 2, 2.2f, 217, 178, 62, 255),
};

// Each row is the item's distance from its resting place, in x, y and alpha, before it comes in
// and after it has left. AnimateItems takes it away on arrival and adds it on leaving; -255 hides
// even a fully opaque item.
const TopMenuMotion TopMenuMotions[CMenuTop::kEntries] = {
    // 0-20 labels: in from the left.
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    // 21-23 titles: down from above.
    {0, -40, -255},
    {0, -40, -255},
    {0, -40, -255},
    // 24-35 icons: in from the right.
    {160, 0, -255},
    {160, 0, -255},
    {160, 0, -255},
    {160, 0, -255},
    {160, 0, -255},
    {160, 0, -255},
    {160, 0, -255},
    {160, 0, -255},
    {160, 0, -255},
    {160, 0, -255},
    {160, 0, -255},
    {160, 0, -255},
    // 36 ball, 37-48 marks, 49-50 edges: fade.
    {-160, 0, -255},
    {0, 0, -255},
    {0, 0, -255},
    {0, 0, -255},
    {0, 0, -255},
    {0, 0, -255},
    {0, 0, -255},
    {0, 0, -255},
    {0, 0, -255},
    {0, 0, -255},
    {0, 0, -255},
    {0, 0, -255},
    {0, 0, -255},
    {0, -20, -255},
    {0, 20, -255},
    // 51-53 panels and the highlight, 54-74 underlines, 75-80 the icon frame.
    {0, 0, -255},
    {0, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {-160, 0, -255},
    {160, 0, -255},
    {160, 0, -255},
    {160, 0, -255},
    {160, 0, -255},
    {160, 0, -255},
    {160, 0, -255},
};

CMenuTop::CMenuTop() {
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, TopMenuLayout, "CMenuTop", 0, kEntries);
  // The lower scroll marks point down: their picture turned over through the texture coordinates.
  for (int i = 43; i <= 48; ++i) {
    if (!m_aSprite[i].GetTexture()) continue;
    // The second coordinate runs from 0.95 down to 0.05, which turns the picture over; the first
    // runs the usual way.
    const float first[2] = {0.05f, 0.95f}, second[2] = {0.95f, 0.05f};
    m_aSprite[i].SetUVRect(first, second);
  }
  MenuLayout_ColourSprites(m_aSprite, TopMenuLayout, 0, kEntries);
  // Sprites beyond the table have no layout row, so they are hidden once and for all here.
  for (int i = kEntries; i < kSprites; ++i) m_aSprite[i].SetVisible(0);
  for (CMenuTextEx& t : m_aText) {
    t.Load("menu/font/", "SelectFont", false);
    t.SetColor(CColor(217, 217, 217, 255));
    t.SetDepth(1.0f);
    t.SetAlignH(1);
    t.SetAlignV(1);
    t.SetSpacing(0.0f, 2.0f);
    t.SetClipRect(171.0f, 391.0f, 0.0f, 448.0f);
  }
}

CMenuTop::~CMenuTop() {
  // Sprites and texts come off the layer first, so nothing in the scene still shows a texture when
  // it is released.
  DetachAll();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
}

// Turns a second-page entry into the round's game mode; the tables are needed because menu order
// and mode numbers differ. In the second group, entry 2 gives mode 5. Stroke play is mode 0 in
// both groups, told apart by the play style. The data group and entries out of range give -1.
std::int32_t CMenuTop::RuleMode(int group, int entry) {
  static const std::int32_t kSingle[5] = {6, 0, 7, 8, 9};
  static const std::int32_t kMulti[6] = {0, 1, 5, 2, 3, 4};
  if (group == 0 && entry >= 0 && entry < 5) return kSingle[entry];
  if (group == 1 && entry >= 0 && entry < 6) return kMulti[entry];
  return -1;
}

int CMenuTop::EntryCount() const {
  if (Page() == 1 && Group() >= 0 && Group() < 3) return kGroupCount[Group()];
  return 6;
}

int CMenuTop::FirstEntry() const {
  if (Page() == 1 && Group() >= 0 && Group() < 3) return kGroupFirst[Group()];
  return 0;
}

// A positive result is a menu that can be requested ahead, -1 means leaving with nothing to
// request, and 0 means the entry has no screen of its own, as with the first three on page one.
// WriteChoice makes the same decisions again when it sets the menu id, so the two must be changed
// together.
std::int32_t CMenuTop::NextMenuId() const {
  const int entry = m_nCurrent;
  if (Page() == 1) {
    switch (Group()) {
      case 0:
        return Suspended(0, RuleMode(0, entry)) ? MENU_RESUME : 13;
      case 1:
        // A suspended round of this rule comes first, before the team and player screens are
        // considered.
        if (Suspended(1, RuleMode(1, entry))) return MENU_RESUME;
        return entry == 3 || entry == 4 ? 36 : 35;
      case 2:
        return entry >= 0 && entry < 4 ? kDataIds[entry] : 0;
      default:
        return 0;
    }
  }
  if (Page() == 0) {
    if (m_bQuit) return -1;
    if (entry == 3) return -1;  // the hole editor is written directly on leaving
    if (entry == 4) return 7;
    if (entry == 5) return 12;
    return 0;
  }
  if (Page() == -1) return MENU_TITLE;
  return 0;
}

// The alpha offset is below 0 until an item has fully arrived: ten steps of 25.5 take it from -255
// to exactly 0.
bool CMenuTop::Selectable(int index) const {
  return m_aSprite[index].IsVisible() && m_afAlpha[index] >= 0.0f;
}

void CMenuTop::RequestGuide() const {
  CMenuGuideState* st = g_pMenuGuideState;
  if (!st) return;
  if (Page() == 1)
    st->SetRow(kGuideSecond, 4);
  else
    st->SetRow(m_nCurrent < 3 ? kGuideFirstPlay : kGuideFirstOther, 6);
}

void CMenuTop::Restore() {
  // Leaving for the title stored page -1, which becomes the first page here.
  const std::int32_t page = TopMenuLastPage == 1 ? 1 : 0;
  SetPage(page);
  if (page == 0) {
    m_nCurrent = static_cast<std::int16_t>(std::clamp<std::int32_t>(TopMenuLastEntry, 0, 5));
    // The first three entries are the groups; from the others there is no group to remember, so 0
    // stands in.
    m_nCursor3 = static_cast<std::int16_t>(m_nCurrent < 3 ? m_nCurrent : 0);
  } else {
    // The group has to be known before the entry is clamped, since its size sets the limit: the
    // data group allows entries 0 to 3.
    m_nCursor3 = static_cast<std::int16_t>(std::clamp<std::int32_t>(TopMenuLastGroup, 0, 2));
    m_nCurrent =
        static_cast<std::int16_t>(std::clamp<std::int32_t>(TopMenuLastEntry, 0, kGroupCount[m_nCursor3] - 1));
  }
  m_nPrevious = -1;
  // Marking the page as already shown keeps MainStep from treating the restored page as a page
  // change.
  m_nShownPage = page;
}

// Places labels and underlines for the current page. On page two the first list stands 640 to the
// left and the chosen group at 0, while the other groups wait 640 to the right. The remaining
// items have no label and keep a shift that is not touched here.
void CMenuTop::PlacePageShift() {
  for (int i = 0; i < kEntries; ++i) {
    const int label = LabelOf(i);
    if (label < 0) continue;
    float target = 0.0f;
    if (label < 6) {
      target = Page() == 1 ? -kPageShift : 0.0f;
    } else {
      const int group = label < 11 ? 0 : label < 17 ? 1 : 2;
      target = Page() == 1 && group == Group() ? 0.0f : kPageShift;
    }
    // With no page change running, the lists jump straight to their places, as when the screen
    // opens.
    if (m_nPageFrame <= 0) {
      m_afShift[i] = target;
    } else {
      // A page change slides the lists the rest of the way in the frames left.
      m_afShift[i] += (target - m_afShift[i]) / static_cast<float>(m_nPageFrame);
    }
  }
}

void CMenuTop::Attach() {
  CMainMenu* menu = CMainMenu::GetInstance();
  CSceneNode* layer = menu ? menu->GetLayer(3) : nullptr;
  if (!layer) return;
  for (int i = 0; i < kEntries; ++i) {
    // Taking each item off first means a second call moves it to the layer instead of adding to an
    // existing parent.
    m_aSprite[i].Detach();
    m_aSprite[i].SetParent(layer);
  }
  for (CMenuTextEx& t : m_aText) {
    t.Detach();
    t.SetParent(layer);
  }
  m_bAttached = true;
}

void CMenuTop::DetachAll() {
  for (CMenuSprite& s : m_aSprite) s.Detach();
  for (CMenuTextEx& t : m_aText) t.Detach();
  m_bAttached = false;
}

// Moves the items one frame: direction 0 brings them in, 1 sends them out. A label starts at x
// offset -160 and takes 10 frames, so each call moves it 16 to the right and adds 25.5 to its
// alpha. The offsets keep their values between calls, so leaving begins exactly where arriving
// ended.
void CMenuTop::AnimateItems(int direction) {
  const float s = direction == 0 ? -1.0f : 1.0f;
  for (int i = 0; i < kEntries; ++i) {
    CMenuSprite& item = m_aSprite[i];
    // An item waits for its own start frame and stops when its frames are used up; the icons,
    // starting at 10, move in frames 10 to 19.
    if (item.GetStart(direction) > static_cast<float>(m_nFrame) || item.m_fRemaining <= 0.0f) continue;
    // A duration of 0 counts as one frame, which avoids dividing by zero.
    const float d = item.m_fDuration > 0.0f ? item.m_fDuration : 1.0f;
    const TopMenuMotion& m = TopMenuMotions[i];
    m_afOffset[i][0] += s * m.dx / d;
    m_afOffset[i][1] += s * m.dy / d;
    m_afAlpha[i] = std::clamp(m_afAlpha[i] + s * m.alpha / d, -255.0f, 255.0f);
    item.m_fRemaining -= 1.0f;
  }
}

bool CMenuTop::ItemsMoving() const {
  for (int i = 0; i < kEntries; ++i)
    if (m_aSprite[i].m_fRemaining > 0.0f) return true;
  return false;
}

void CMenuTop::StartStep() {
  CMenuGuideState* st = g_pMenuGuideState;
  if (m_nFrame == 0) {
    // The page and cursor have to be restored first, because the shift, the guide row and the next
    // menu below are chosen from them.
    Restore();
    m_bBusy = 0;
    m_bQuit = 0;
    m_bEnd = 0;
    // Zero makes PlacePageShift set the lists at once, without a slide left over from an earlier
    // visit.
    m_nPageFrame = 0;
    m_fPulse = 0.0f;
    for (int i = 0; i < kEntries; ++i) {
      const MenuLayoutEntry& e = TopMenuLayout[i];
      const TopMenuMotion& m = TopMenuMotions[i];
      m_afOffset[i][0] = m.dx;
      m_afOffset[i][1] = m.dy;
      m_afAlpha[i] = m.alpha;
      m_aSprite[i].SetTiming(e.inStart, e.outStart, e.frames);
    }
    PlacePageShift();
    Attach();
    RequestGuide();
    if (st) {
      // The title screen clears this flag when it hands over, so coming from there gives mode 0
      // here and not 2.
      const bool barsShown = g_pMenuSharedState && g_pMenuSharedState->m_bBarsShown;
      st->SetMode(1, barsShown ? 2 : 0, 0);
      st->SetSlide(10, 0, 10, 0);
    }
    const std::int32_t next = NextMenuId();
    if (next > 0) StartMenu(next);
    // A round that could not load its course came back here: the warning box says so.
    if (TakeRoundNotLoaded() && st) {
      st->m_nWarningKind = kWarningRoundNotLoaded;
      st->m_bWarningRequest = 1;
    }
  }
  if (st) st->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  AnimateItems(0);
  ++m_nFrame;
  // The icons finish last, so input opens after 20 calls, when the frame counter stands at 20.
  if (!ItemsMoving()) {
    m_nPhase = 1;
    AppLog("top menu: ready\n");
  }
}

// Steps the cursor up or down, wrapping round and passing over entries that can't be selected.
// From entry 0 of 6, a step of -1 gives (0 - 1 + 6) % 6 = 5. At most one full round is tried,
// which ends on the starting entry, so a list with no other choice stays put without a sound.
void CMenuTop::Move(int step) {
  const int count = EntryCount(), first = FirstEntry();
  int n = m_nCurrent;
  for (int tries = 0; tries < count; ++tries) {
    n = (n + step + count) % count;
    if (Selectable(first + n)) break;
  }
  if (n == m_nCurrent || !Selectable(first + n)) return;
  // The first three entries and the last three have different guide rows, so a new row is needed
  // just when the cursor crosses between them.
  const bool guideChanges = Page() == 0 && (n < 3) != (m_nCurrent < 3);
  m_nPrevious = m_nCurrent;
  m_nCurrent = static_cast<std::int16_t>(n);
  if (guideChanges) RequestGuide();
  // The screen under the new entry is requested now, which shortens the wait after confirming.
  const std::int32_t next = NextMenuId();
  if (next > 0) StartMenu(next);
  PlaySe(1, 0);
}

// Reads the active controllers in order. Confirm, cancel and the way to the title end the reading,
// so one frame can't act on two such presses; up and down do not, and a second controller may move
// the cursor again.
void CMenuTop::ReadPads() {
  for (int c = 0; c < 8; ++c) {
    if (!MenuPad_IsActive(c)) continue;
    if (PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay)) {
      // The groups open the second page and stay on this screen. The busy flag shuts out further
      // input until the slide is over.
      if (Page() == 0 && m_nCurrent < 3) {
        SetPage(1);
        m_bBusy = 1;
        PlaySe(1, 3);
        return;
      }
      const std::int32_t next = NextMenuId();
      // Both a menu number and -1 leave the screen, but -1 has nothing to request; 0 ignores the
      // press and goes on to the next controller.
      if (next != 0) {
        if (next > 0) StartMenu(next);
        m_nPhase = 2;
        PlaySe(1, 3);
        // Whoever confirms plays as the first player, whichever port the controller is in.
        if (State()) State()->m_aPlayer[0].m_sPad = static_cast<std::int16_t>(c);
        return;
      }
      continue;
    }
    if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
      // Cancel goes back one page, and on the first page it leaves for the quit confirmation.
      if (Page() == 1) {
        SetPage(0);
        m_bBusy = 1;
        PlaySe(1, 2);
      } else {
        m_bQuit = 1;
        m_nPhase = 2;
        PlaySe(1, 8);
      }
      return;
    }
    if (Page() == 0 && PadRepeat(c, 6, 1, kFirstDelay, kRepeatDelay)) {
      SetPage(-1);
      m_nPhase = 2;
      PlaySe(1, 8);
      return;
    }
    if (PadRepeat(c, 0, 0, kFirstDelay, kRepeatDelay)) Move(-1);
    if (PadRepeat(c, 1, 0, kFirstDelay, kRepeatDelay)) Move(1);
  }
}

// Does the work of a page change that ReadPads has merely noted with SetPage: it places the
// cursor, starts the slide, and renews the guide row and the requested menu.
void CMenuTop::ChangedPage() {
  const std::int32_t page = Page();
  m_nShownPage = page;
  if (page == 1) {
    // The cursor still holds the group's number here; it must be saved before being reset, or the
    // way back would lose the group.
    m_nCursor3 = m_nCurrent;
    m_nPrevious = m_nCurrent;
    m_nCurrent = 0;
    // The cursor starts on the first entry that can be selected, or stays on 0 when none can.
    for (int n = 0; n < EntryCount(); ++n)
      if (Selectable(FirstEntry() + n)) {
        m_nCurrent = static_cast<std::int16_t>(n);
        break;
      }
  } else if (page != 0) {
    return;  // leaving to the title
  }
  m_nPageFrame = kPageFrames;
  RequestGuide();
  const std::int32_t next = NextMenuId();
  if (next > 0) StartMenu(next);
}

void CMenuTop::MainStep() {
  for (CMenuTextEx& t : m_aText) t.SetColor(CColor(217, 217, 217, 255));
  // The warning box takes the keys while it is open.
  const CMenuGuideState* st = g_pMenuGuideState;
  // Input is skipped during a page slide, but the repeat counter below still runs.
  if (!m_bBusy && !(st && st->m_bWarningRequest)) ReadPads();
  PadRepeatTick(0);
  if (Page() != m_nShownPage) ChangedPage();
  if (m_nPageFrame > 0) {
    // Placed before the counter goes down, so the last call divides by 1 and lands exactly on the
    // target. With 4 frames left and 640 to go, the steps are 160 each, an even speed.
    PlacePageShift();
    if (--m_nPageFrame == 0 && m_bBusy) {
      m_bBusy = 0;
      if (Page() == 0) {
        // Back on the first page the cursor stands on the group it came from.
        m_nCurrent = m_nCursor3;
        RequestGuide();
        const std::int32_t next = NextMenuId();
        if (next > 0) StartMenu(next);
      }
    }
  }
  // Runs from 0 to 1 in 60 frames and wraps, one glow of the highlight bar.
  m_fPulse = std::fmod(m_fPulse + 1.0f / 60.0f, 1.0f);
  // Done in the same frame as the key press, so EndStep finds the timings and the frame counter
  // already reset.
  if (m_nPhase == 2) StartExit();
}

// Arms every item for its way out with the layout's timing. The start values are 0 there, so the
// items leave together instead of the icons following the lists.
void CMenuTop::StartExit() {
  for (int i = 0; i < kEntries; ++i) {
    const MenuLayoutEntry& e = TopMenuLayout[i];
    m_aSprite[i].SetTiming(e.inStart, e.outStart, e.frames);
  }
  m_nFrame = 0;
  const std::int32_t next = NextMenuId();
  if (next > 0) StartMenu(next);
  CMenuGuideState* st = g_pMenuGuideState;
  if (!st) return;
  // Going to the title gives the guide bars another mode and their own timing; towards other menus
  // mode 2 is used, as when the bars were already shown.
  if (Page() == -1) {
    st->SetMode(1, 0, 1);
    st->SetTiming(0, 30, 10);
  } else {
    st->SetMode(1, 2, 1);
  }
  st->SetSlide(10, 0, 10, 1);
}

void CMenuTop::EndStep() {
  CMenuGuideState* st = g_pMenuGuideState;
  if (st) st->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  AnimateItems(1);
  ++m_nFrame;
  // The bars are looked at after the items have gone, so the exit lasts as long as the slower of
  // the two.
  if (ItemsMoving()) return;
  if (st) {
    // Start plus length of the guide's fade, in frames of this screen.
    const float guideEnd = st->m_afFadeTiming[1] + st->m_afFadeTiming[3];
    if (static_cast<float>(m_nFrame) < guideEnd) return;
    // The bars finish their own leave before the next screen comes, which does not drive them.
    if (st->m_bFrameRequest || st->m_nFrameRemaining > 0) return;
  }
  // From now on Draw takes the items off the layer and waits for the next menu.
  m_bEnd = 1;
}

// Writes the choice for the following screens and switches the current menu. Draw calls it once
// the next menu is ready, so the state is not touched while the items are still leaving. A missing
// game or shared state is skipped, and the menu id is set all the same.
void CMenuTop::WriteChoice() {
  CGameState* game = State();
  MenuSharedState* shared = g_pMenuSharedState;
  const int entry = m_nCurrent;
  if (Page() == 0) {
    if (shared) shared->m_nTopItem = static_cast<std::int16_t>(entry);
    // Quit is tested before the entry, because the cursor may stand on any entry when cancel is
    // pressed.
    if (m_bQuit)
      MenuCurrentId = MENU_QUIT_CONFIRM;
    else if (entry == 3)
      MenuCurrentId = MENU_HOLE_EDIT;
    else if (entry == 4)
      MenuCurrentId = 7;
    else if (entry == 5)
      MenuCurrentId = 12;
  } else if (Page() == -1) {
    MenuCurrentId = MENU_TITLE;
  } else {
    if (shared) {
      shared->m_nTopItem = Group();
      shared->m_nCurrentPlayer = 0;
      // Colour choices from an earlier set-up must not carry over into the new one.
      for (std::int16_t& v : shared->m_anColorVariant) v = 0;
    }
    CRoundState* round = game ? &game->m_Round : nullptr;
    switch (Group()) {
      case 0: {
        const std::int32_t mode = RuleMode(0, entry);
        if (round) {
          round->m_nPlayStyle = 0;
          // Single play has no screen that counts players, so the count is fixed at 1 here; the
          // multiplayer branch leaves it unwritten.
          round->m_ucPlayerCount = 1;
          round->m_nGameMode = mode;
        }
        if (shared) {
          shared->m_nPlayerCount = 1;
          shared->m_anPlayerSlot[0] = 0;
          shared->m_anPlayerControl[0] = -1;
          shared->m_nSinglePlay = 1;
        }
        // The same test as in NextMenuId, so the menu entered is the one that was requested and
        // waited for.
        MenuCurrentId = Suspended(0, mode) ? MENU_RESUME : 13;
        break;
      }
      case 1: {
        const std::int32_t mode = RuleMode(1, entry);
        if (round) round->m_nPlayStyle = 1;
        if (shared) shared->m_nSinglePlay = 0;
        if (round) round->m_nGameMode = mode;
        if (Suspended(1, mode)) {
          MenuCurrentId = MENU_RESUME;
        } else if (entry == 3 || entry == 4) {
          // Variant 1 makes the team set-up show two slots a team instead of three.
          if (shared) shared->m_nTeamSelectVariant = static_cast<std::uint8_t>(entry == 4 ? 1 : 0);
          MenuCurrentId = 36;
        } else {
          if (shared) shared->m_nPlayerSelectVariant = entry == 1 ? 1 : 0;
          MenuCurrentId = 35;
        }
        break;
      }
      default:
        // Of the data screens, replays alone need the round prepared: single style, one player and
        // the replay mode.
        if (entry == 3 && round) {
          round->m_nPlayStyle = 0;
          round->m_nGameMode = kGameModeReplay;
          round->m_ucPlayerCount = 1;
        }
        MenuCurrentId = kDataIds[std::clamp(entry, 0, 3)];
        break;
    }
  }
  // Stored on each way out, including quit and the title, and read by Restore on the next visit.
  TopMenuLastPage = Page();
  TopMenuLastEntry = entry;
  TopMenuLastGroup = Group();
  AppLog("top menu: page %d, group %d, entry %d -> menu id %d\n", static_cast<int>(Page()),
         static_cast<int>(Group()), entry, static_cast<int>(MenuCurrentId));
}

void CMenuTop::PrintDescription() {
  // Nothing is printed before the texts are on the layer or while leaving for the title, where no
  // entry is chosen.
  if (!m_bAttached || Page() < 0) return;
  CMenuTextEx& text = m_aText[0];
  const int index = FirstEntry() + m_nCurrent;
  // The text fades with its label: an alpha offset of -255 gives 0, and 0 gives 1.
  const float alpha = std::clamp((255.0f + m_afAlpha[index]) / 255.0f, 0.0f, 1.0f);
  text.SetColor(CColor(0.9f, 0.9f, 0.9f, alpha));
  const CColor& shadow = m_aColor[1];
  float x = kBoxX, y = kBoxY;
  if (Page() == 0) {
    // On the first page the text also takes its label's offset and page shift, so it slides away
    // with the list; on the second it stays in the box.
    x += m_afOffset[index][0] + m_afShift[index];
    y += m_afOffset[index][1];
    text.PrintShadowEx(shadow, x, y, kBoxW, kBoxH, 1, "%s", kFirstText[m_nCurrent]);
    return;
  }
  const char* body = nullptr;
  switch (Group()) {
    case 0:
      // Stroke play prints two texts at their own heights, which is why its place in kSingleText
      // is null.
      if (m_nCurrent == 1) {
        text.PrintShadowEx(shadow, x, 151.0f, kBoxW, kBoxH, 1, "%s", kSingleStroke[0]);
        text.PrintShadowEx(shadow, x, 186.0f, kBoxW, kBoxH, 1, "%s", kSingleStroke[1]);
        return;
      }
      body = kSingleText[m_nCurrent];
      break;
    case 1:
      body = kMultiText[m_nCurrent];
      break;
    default:
      body = kDataText[m_nCurrent];
      break;
  }
  if (body) text.PrintShadowEx(shadow, x, y, kBoxW, kBoxH, 1, "%s", body);
}

void CMenuTop::Draw() {
  // The large icon of the entry (or the group) under the cursor shows; the breadcrumb on page two.
  const int iconOf = Page() == 1 ? Group() : m_nCurrent;
  // Icon and shadow are neighbours in the table: group 2 shows items 28 and 29 and hides the other
  // ten.
  for (int k = 0; k < 6; ++k) {
    const std::uint8_t on = k == iconOf ? 1 : 0;
    m_aSprite[kFirstIcon + 2 * k].SetVisible(on);
    m_aSprite[kFirstIcon + 2 * k + 1].SetVisible(on);
  }
  m_aSprite[kArrow].SetVisible(Page() == 1 ? 1 : 0);
  m_aSprite[kModeTitle].SetVisible(Page() == 1 ? 1 : 0);
  const int current = FirstEntry() + m_nCurrent;
  // The ball and the bar have one sprite each and follow the chosen label's row. For row 0 this is
  // 120, and the 4 and -2 below give 124 and 118, their heights in the layout.
  const float rowY = static_cast<float>(TopMenuLayout[current].y);
  for (int i = 0; i < kEntries; ++i) {
    const MenuLayoutEntry& e = TopMenuLayout[i];
    CMenuSprite& s = m_aSprite[i];
    float x = e.x + m_afOffset[i][0] + m_afShift[i];
    float y = e.y + m_afOffset[i][1];
    if (i == kBall) y = rowY + 4.0f + m_afOffset[i][1];
    if (i == kHighlight) y = rowY - 2.0f + m_afOffset[i][1];
    s.SetPos(x, y);
    // The offset is added to the item's own alpha, so a faint item shows later: the description
    // box, at 153, stays at 0 for four steps and reaches 25 on the fifth.
    float alpha = std::clamp(e.color[3] + m_afAlpha[i], 0.0f, 255.0f);
    if (i == kHighlight) {
      // The bar glows toward the highlight colour and back.
      const float t = 0.5f - 0.5f * std::cos(m_fPulse * 2.0f * 3.14159265f);
      // Blends from white to the highlight colour and back with the cosine. At rest the bar's 96
      // becomes 96 / 255 x 0.6, about 0.23, so the label stays readable.
      CColor c(1.0f + (kHighlightColor.r - 1.0f) * t, 1.0f + (kHighlightColor.g - 1.0f) * t,
               1.0f + (kHighlightColor.b - 1.0f) * t, alpha / 255.0f * 0.6f);
      s.SetColor(c);
      // The colour set here already holds the alpha, and the plain alpha below would undo the 0.6.
      continue;
    }
    s.SetAlpha8(static_cast<std::uint8_t>(alpha));
  }
  PrintDescription();
  if (!m_bEnd) return;
  DetachAll();
  // Tried again each frame until the next menu has loaded; the items are off the layer meanwhile.
  if (IsMenuReady(NextMenuId())) WriteChoice();
}
