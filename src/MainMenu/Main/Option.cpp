// The options screen.
#include "MainMenu/Main/Option.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "GameSystem/PlaySe.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/Crc32.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/MenuSlide.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "MainMenu/Other/MenuAttach.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "qmk/qmkBase/DebugPrint.h"
#include "qmk/Graphic/Graphic.h"

namespace {

// Drives a settings screen through the phases in m_nPhase: StartStep slides it in, MainStep reads
// the controllers, EndStep slides it out, and Draw paints it and finally switches to the next
// menu. MainStep hands an active controller to the list, panel or question reader according to
// m_nConfirm and m_nLevel. Opening copies the save block's options into m_asValue, and a later
// change updates that copy and the block together. GetNextMenu derives the destination from
// m_nKind and m_nLevel, so both must be set before StartMenu is called and must hold until Draw
// asks again.
constexpr MenuLayoutEntry Row(const char* name, int x, int y, int w, int h, float depth, float in,
                              std::uint8_t r = 255, std::uint8_t g = 255, std::uint8_t b = 255,
                              std::uint8_t a = 255) {
  return {name,
          static_cast<std::int16_t>(x),
          static_cast<std::int16_t>(y),
          static_cast<std::int16_t>(w),
          static_cast<std::int16_t>(h),
          depth,
          in,
          0,
          10,
          0,
          {r, g, b, a}};
}

// Indices into OptionLayout and m_aSprite, so they must follow any change in that table's order:
// 4-7 are the category rows, 8-11 their labels, 12-14 the panels and 15-23 the item rows, three to
// a panel.
constexpr int kBar = 2, kRowFirst = 4, kLabelFirst = 8, kPanelFirst = 12, kItemFirst = 15;
constexpr int kConfirmFrame = 24, kYesBox = 25, kNoBox = 26, kYesNo = 27, kFont = 28;
// A value starts 4 pixels below the top of its 24-pixel item row (176 + 4 = 180), which centres a
// glyph 16 high; the steps of 28 match kRowPitch.
constexpr float kValueX = 472.0f, kValueY[3] = {180.0f, 208.0f, 236.0f};
constexpr int kRowPitch = 28;

// Start offsets of the slide, x.
float SlideStart(int i) {
  // Title, caption bar and list come from the left, panels and item rows from the right. The
  // cursor bar, index 2, gets 0 because PlaceItems holds it at alpha 0 during the entry.
  if (i == 0) return -238.0f;
  if (i == 1) return -400.0f;
  if (i >= 3 && i <= 11) return -242.0f;
  if (i >= kPanelFirst && i <= 23) return 386.0f;
  return 0.0f;
}

const CColor kShadow(0, 0, 0, 153), kPanelRow(255, 255, 255, 153), kDark(38, 38, 38, 255),
    kLight(217, 217, 217, 255), kGrey(102, 102, 102, 255), kWhite(255, 255, 255, 255);

// Null until a game state exists, so callers test the result before using it.
CSaveData* Save() { return g_pGameState ? &g_pGameState->m_SaveData : nullptr; }

// The second addition keeps a step below zero in range, since % keeps the sign in C++: Wrap(-1, 4)
// gives -1, then 3, then 3. Count must be positive.
std::int16_t Wrap(int v, int count) { return static_cast<std::int16_t>(((v % count) + count) % count); }

}  // namespace

// Indexed by category, then item. The fourth row is null because the back entry has no panel, and
// Draw tests the category before reading here.
const char* const OptionCaption[4][3] = {
    {"ＢＧＭのオンオフを切り替えます。\n", "効果音のオンオフを切り替えます。\n",
     "ＢＧＭのテストができます。\n"},
    {"ショット単位をヤード/メートルから設定します。\n", "パット単位をフィート/メートルから設定します。\n",
     "スクリーンの明るさを設定します。\n"},
    {"システムデータをセーブします。\n", "システムデータをロードします。\n",
     "オートセーブのオンオフを設定します。\n"},
    {nullptr, nullptr, nullptr},
};
const char* const OptionListCaption[4] = {
    "サウンドオプションを変更します。\n",
    "プレイ中のオプションを変更します。\n",
    "セーブ/ロードやオートセーブの設定をします。\n",
    "メインメニューへもどります。\n",
};
const char* const OptionQuestion[2] = {"本ゲームのシステムデータを\nセーブしてもよろしいですか？\n",
                                       "本ゲームのシステムデータを\nロードしてもよろしいですか？\n"};

// The three groups of item rows share the same places (y 176, 204, 232); PlaceItems shows a group
// only while its panel is shown. The category rows start 0, 2, 4 and 6 frames into the entry, so
// they arrive one after another.
const MenuLayoutEntry OptionLayout[COption::kSprites] = {
    Row("06_000_option", 24, 36, 256, 32, 3.0f, 0),
    Row("06_011_parts_b05", 16, 74, 400, 72, 1.0f, 0),
    Row("05_079_kasan", 36, 154, 124, 42, 3.5f, 0, 255, 255, 255, 0),
    Row("06_001_parts_a01", 24, 146, 148, 124, 1.0f, 0),
    Row("06_002_parts_a02", 36, 154, 124, 26, 1.5f, 0, 0, 0, 0, 153),
    Row("same", 36, 182, 124, 26, 1.5f, 2, 0, 0, 0, 153),
    Row("same", 36, 210, 124, 26, 1.5f, 4, 0, 0, 0, 153),
    Row("same", 36, 238, 124, 26, 1.5f, 6, 0, 0, 0, 153),
    Row("06_main_sound", 44, 156, 108, 22, 2.0f, 0, 217, 217, 217, 255),
    Row("06_main_game", 44, 184, 108, 22, 2.0f, 2, 217, 217, 217, 255),
    Row("06_main_date", 44, 212, 108, 22, 2.0f, 4, 217, 217, 217, 255),
    Row("06_main_mainmenu", 44, 240, 108, 22, 2.0f, 6, 217, 217, 217, 255),
    Row("06_007_parts_b01", 296, 164, 320, 104, 1.0f, 20),
    Row("06_009_parts_b03", 296, 164, 320, 104, 1.0f, 20),
    Row("06_010_parts_b04", 296, 164, 320, 104, 1.0f, 20),
    Row("06_008_parts_b02", 306, 176, 300, 24, 1.5f, 20, 0, 0, 0, 153),
    Row("same", 306, 204, 300, 24, 1.5f, 20, 0, 0, 0, 153),
    Row("same", 306, 232, 300, 24, 1.5f, 20, 0, 0, 0, 153),
    Row("same", 306, 176, 300, 24, 1.5f, 20, 0, 0, 0, 153),
    Row("same", 306, 204, 300, 24, 1.5f, 20, 0, 0, 0, 153),
    Row("same", 306, 232, 300, 24, 1.5f, 20, 0, 0, 0, 153),
    Row("same", 306, 176, 300, 24, 1.5f, 20, 0, 0, 0, 153),
    Row("same", 306, 204, 300, 24, 1.5f, 20, 0, 0, 0, 153),
    Row("same", 306, 232, 300, 24, 1.5f, 20, 0, 0, 0, 153),
    Row("05_103_waku_cutam", 160, 170, 320, 120, 5.0f, 0),
    Row(nullptr, 256, 262, 64, 20, 5.1f, 0, 194, 17, 20, 217),
    Row(nullptr, 320, 262, 64, 20, 5.1f, 0, 194, 17, 20, 217),
    Row("05_104_yes_no", 256, 264, 128, 16, 5.2f, 0),
    Row("06_option_font", 0, 0, 128, 64, 0.1f, 0),
};

// The letters are keys to wider cells, not characters to spell with: ValueText prints "Y" and gets
// a single cell 48 pixels wide.
const MenuGlyph OptionGlyphs[21] = {
    {'0', 0, 0, 12, 16},   {'1', 12, 0, 12, 16},  {'2', 24, 0, 12, 16},  {'3', 36, 0, 12, 16},
    {'4', 48, 0, 12, 16},  {'5', 60, 0, 12, 16},  {'6', 72, 0, 12, 16},  {'7', 84, 0, 12, 16},
    {'8', 96, 0, 12, 16},  {'9', 108, 0, 12, 16}, {',', 120, 0, 8, 16},  {'Y', 0, 16, 48, 16},
    {'-', 18, 16, 8, 16},  {'+', 48, 16, 8, 16},  {' ', 56, 16, 8, 16},  {'M', 64, 16, 64, 16},
    {'F', 0, 32, 64, 16},  {'n', 64, 32, 32, 16}, {'f', 96, 32, 32, 16}, {'s', 0, 48, 64, 16},
    {'m', 64, 48, 64, 16},
};

COption::COption() {
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, OptionLayout, "COption", 0, kSprites);
  MenuLayout_ColourSprites(m_aSprite, OptionLayout, 0, kSprites);
  m_aSprite[kBar].SetDrawMode(10, 0);
  // The font sheet is built as a sprite just to load its texture for m_Glyphs, so the sprite
  // itself stays hidden; PlaceItems skips it too.
  m_aSprite[kFont].SetVisible(0);
  m_Glyphs.Init(m_aSprite[kFont].GetTexture(), OptionGlyphs, 21, 2.5f);
  for (CMenuTextEx& t : m_aText) {
    t.Load("menu/font/", "SelectFont", false);
    t.SetDepth(5.5f);
  }
}

COption::~COption() {
  // The sprites are detached before their textures are released, so nothing still attached refers
  // to a released texture.
  DetachAll();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
}

void COption::Sound(int bank, int id) { PlaySe(bank, id); }

void COption::PlayMusic(std::int32_t stream) {
  if (CMainMenu* menu = CMainMenu::GetInstance()) menu->PlayStream(stream);
}

void COption::StopMusic() {
  if (CMainMenu* menu = CMainMenu::GetInstance()) menu->StopStream();
}

void COption::ApplyGamma(float gamma) { SetDisplayGamma(gamma); }

// Without a save block the old screen values stay as they are. The music test track isn't stored
// and starts again at 0.
void COption::LoadValues() {
  const CSaveData* save = Save();
  if (!save) return;
  const SaveOptions& o = save->m_Options;
  m_asValue[0][0] = o.m_ucMusic;
  m_asValue[0][1] = o.m_ucSoundEffects;
  m_asValue[0][2] = 0;
  m_asValue[1][0] = o.m_ucShotUnit;
  // The block stores this unit from 1 while the screen counts from 0; ChangeValue adds the 1 back
  // when it writes.
  m_asValue[1][1] = static_cast<std::int16_t>(o.m_ucPuttUnit - 1);
  m_asValue[1][2] = o.m_cBrightness;
  m_asValue[2][0] = m_asValue[2][1] = 0;
  m_asValue[2][2] = o.m_ucAutoSave;
}

// Keeps the value within -20 to 20: 19 steps up to 20 and the next step gives 0; -19 steps down to
// -20 and the next gives 0.
std::int32_t COption::StepBrightness(std::int32_t value, int direction) {
  if (direction > 0) return value < 20 ? value + 1 : 0;
  return value >= -19 ? value - 1 : 0;
}

void COption::ChangeValue(int category, int item, int direction) {
  CSaveData* save = Save();
  std::int16_t& v = m_asValue[category][item];
  if (!save) return;
  SaveOptions& o = save->m_Options;
  // Flattens category and item into one number, as ValueText does: auto-save, category 2 item 2,
  // is case 8. Save and load are 6 and 7 and fall to the default, as left and right do nothing on
  // them.
  switch (category * 3 + item) {
    case 0:  // music
      v = Wrap(v + direction, 2);
      Sound(1, 4);
      o.m_ucMusic = v != 0;
      // Switching music back on resumes m_nStream, the track last started by the music test, or
      // kFirstStream if none was since the screen opened.
      if (v)
        PlayMusic(m_nStream);
      else
        StopMusic();
      break;
    case 1:  // effects: the byte first, so that switching them off is silent
      v = Wrap(v + direction, 2);
      o.m_ucSoundEffects = v != 0;
      Sound(1, 4);
      break;
    case 2:  // music test track
      // Only the number shown changes here; the track starts when DecideItem is called.
      v = Wrap(v + direction, kTracks);
      Sound(1, 4);
      break;
    case 3:
      v = Wrap(v + direction, 2);
      Sound(1, 4);
      o.m_ucShotUnit = static_cast<std::uint8_t>(v);
      break;
    case 4:
      v = Wrap(v + direction, 2);
      Sound(1, 4);
      o.m_ucPuttUnit = static_cast<std::uint8_t>(v + 1);
      break;
    case 5:
      v = static_cast<std::int16_t>(StepBrightness(v, direction));
      Sound(1, 4);
      o.m_cBrightness = static_cast<std::int8_t>(v);
      // The new level shows at once: -20 gives a gamma of 0.4, 0 gives 1.4 and 20 gives 2.4.
      ApplyGamma(GammaOf(v));
      break;
    case 8:
      v = Wrap(v + direction, 2);
      Sound(1, 4);
      o.m_ucAutoSave = v != 0;
      break;
    default:
      break;
  }
}

void COption::DecideItem(int category, int item) {
  const CSaveData* save = Save();
  if (category == 0 && item == 2) {
    const int track = m_asValue[0][2];
    // A track plays only with music on and its own bit set in the save block: track 5 needs bit
    // 705. Otherwise the press passes without sound, and Draw shows a track lacking its bit in
    // grey.
    if (save && save->m_Options.m_ucMusic && save->TestBit(700 + track)) {
      m_nStream = track;
      PlayMusic(track);
    }
    return;
  }
  if (category == 2 && item < 2) {
    m_nKind = item == 0 ? kKindSave : kKindLoad;
    m_nConfirm = 1;
    // The cursor starts on "no", so a second quick press of the decide button closes the question
    // without saving or loading.
    m_nChoice = 1;
    m_nPulse = 0;
    // GetNextMenu reads m_nKind and fills the memory-card request, so the kind is set first.
    // StartMenu receives the id while the question is still open, before the answer is known.
    StartMenu(GetNextMenu());
    Sound(1, 1);
  }
}

// Has side effects besides its result: it fills the shared request and updates m_nChanged. It runs
// once when the next menu is started and again in Draw at the switch, so it must give the same
// answer both times.
std::int32_t COption::GetNextMenu() {
  MenuSharedState* shared = g_pMenuSharedState;
  if (m_nKind == kKindSave || m_nKind == kKindLoad) {
    if (shared) {
      shared->m_nMcReturnId = 12;
      shared->m_nMcDataMask = m_nKind == kKindSave ? 8 : 68;
      shared->m_nMcExtra = 1;
    }
    return MENU_MEMORY_CARD;
  }
  // Outside a save, a load or a real departure there is no next menu, which 0 stands for.
  if (m_nLevel != kLevelLeave) return 0;
  m_nChanged = 0;
  CSaveData* save = Save();
  if (save && save->m_Options.m_ucAutoSave) {
    CCrc32 crc;
    // The checksum covers SAVE_DATA_SIZE - 8 bytes from m_dwSize on and is compared with the one
    // stored in m_aucCheck. An option changed and then changed back therefore counts as unchanged,
    // and leaving goes straight to the top menu.
    const std::uint64_t now = crc.Calc(&save->m_dwSize, static_cast<std::int32_t>(SAVE_DATA_SIZE - 8));
    std::uint64_t stored = 0;
    // Assembles the stored checksum with byte 0 lowest: bytes 34 12 followed by zeros
    // (hexadecimal) give 0x1234.
    for (int i = 7; i >= 0; --i) stored = (stored << 8) | save->m_aucCheck[i];
    m_nChanged = now != stored;
  }
  if (!m_nChanged) return MENU_TOP;
  if (shared) {
    shared->m_nMcReturnId = MENU_TOP;
    shared->m_nMcDataMask = 8;
    shared->m_nMcExtra = 1;
  }
  return MENU_MEMORY_CARD;
}

void COption::ValueText(int category, int item, char* out, int size) const {
  const std::int16_t v = m_asValue[category][item];
  // Starts with an empty string so that the save and load items, which have no value, print
  // nothing. The buffer must hold at least one character.
  out[0] = 0;
  switch (category * 3 + item) {
    case 0:
    case 1:
    case 8:
      std::snprintf(out, size, "%s", v ? "n" : "f");
      break;
    case 2:
    case 5:
      std::snprintf(out, size, "%d", v);
      break;
    case 3:
      // "M" is one glyph shared by both units but stands for opposite values: 1 for the shot unit
      // here, 0 for the putt unit below.
      std::snprintf(out, size, "%s", v ? "M" : "Y");
      break;
    case 4:
      std::snprintf(out, size, "%s", v ? "F" : "M");
      break;
    default:
      break;
  }
}

void COption::Open() {
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->SetMode(1, 2, 0);
    st->SetSlide(10, 0, 10, 0);
    st->m_nEquipCursorRow = -1;
  }
  m_nKind = kKindNone;
  m_nLevel = kLevelList;
  m_nCurrent = 0;
  m_nPrevious = -1;
  for (int c = 0; c < 3; ++c) {
    m_asItem[c] = 0;
    m_asPrevItem[c] = -1;
  }
  LoadValues();
  m_nConfirm = 0;
  m_nChoice = 1;
  m_nPulse = 0;
  m_nStream = kFirstStream;
  m_BarPulse.Reset();
  // The sound panel comes in with the screen; the others wait out of view until chosen.
  for (MenuPanelSlide& panel : m_aPanel) panel = MenuPanelSlide();
  m_aPanel[0].shown = 1;
  // Arms StartLeaving again, since it acts only while this flag is false.
  m_bLeaveSetUp = false;
  Attach();
}

void COption::StartStep() {
  if (m_nFrame == 0) Open();
  if (m_nFrame == 30 && g_pMenuGuideState) g_pMenuGuideState->m_bRefresh = 1;
  if (MenuGuide_StepFrame(m_nFrame, 30)) {
    m_nPhase = 1;
    // The count restarts for the main phase; PlaceItems therefore has to ignore the slide there,
    // or the entry would play again.
    m_nFrame = 0;
    AppLog("options: ready\n");
  }
}

void COption::ReadList(int c) {
  if (PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay)) {
    if (m_nCurrent < 3) {
      m_nLevel = kLevelPanel;
      Sound(1, 1);
    } else {
      m_nLevel = kLevelLeave;
      // A save or load question answered with "no" leaves m_nKind set. Without this reset, leaving
      // would go to the memory card for that declined request instead of following the kLevelLeave
      // path.
      m_nKind = kKindNone;
      StartMenu(GetNextMenu());
      m_nPhase = 2;
      Sound(1, 3);
    }
    return;
  }
  if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
    m_nKind = kKindNone;
    m_nLevel = kLevelLeave;
    StartMenu(GetNextMenu());
    m_nPhase = 2;
    Sound(1, 8);
    return;
  }
  if (PadRepeat(c, 0, 0, kFirstDelay, kRepeatDelay)) {
    m_nCurrent = Wrap(m_nCurrent - 1, kCategories);
    Sound(1, 0);
  } else if (PadRepeat(c, 1, 0, kFirstDelay, kRepeatDelay)) {
    m_nCurrent = Wrap(m_nCurrent + 1, kCategories);
    Sound(1, 0);
  }
}

void COption::ReadPanel(int c) {
  const int cat = m_nCurrent;
  // Each category keeps its own row, so going back to the list and into the panel again lands on
  // the item last used.
  std::int16_t& item = m_asItem[cat];
  if (PadRepeat(c, 0, 0, kFirstDelay, kRepeatDelay)) {
    item = Wrap(item - 1, 3);
    Sound(1, 0);
  } else if (PadRepeat(c, 1, 0, kFirstDelay, kRepeatDelay)) {
    item = Wrap(item + 1, 3);
    Sound(1, 0);
  } else if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
    m_nLevel = kLevelList;
    Sound(1, 2);
  } else if (PadRepeat(c, 2, 0, kFirstDelay, kRepeatDelay)) {
    ChangeValue(cat, item, -1);
  } else if (PadRepeat(c, 3, 0, kFirstDelay, kRepeatDelay)) {
    ChangeValue(cat, item, +1);
  } else if (PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay)) {
    DecideItem(cat, item);
  }
}

void COption::ReadConfirm(int c) {
  if (PadRepeat(c, 2, 0, kFirstDelay, kRepeatDelay) || PadRepeat(c, 3, 0, kFirstDelay, kRepeatDelay)) {
    m_nChoice ^= 1;
    Sound(1, 0);
  } else if (PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay)) {
    if (m_nChoice == 0) {
      // "Yes" leaves the screen with m_nKind still set, which makes GetNextMenu return the memory
      // card. "No" only closes the question.
      m_nPhase = 2;
      Sound(1, 1);
    } else {
      Sound(1, 2);
    }
    m_nConfirm = 0;
  } else if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
    Sound(1, 2);
    m_nConfirm = 0;
  }
}

void COption::MainStep() {
  const std::int16_t before = m_nCurrent;
  const std::int32_t levelBefore = m_nLevel;
  // The back entry, category 3, has no slot in m_asItem, so index 0 is read in its place; the
  // comparison below skips the item for that category.
  const std::int16_t itemBefore = m_asItem[m_nCurrent < 3 ? m_nCurrent : 0];
  for (int c = 0; c < 8 && m_nPhase == 1; ++c) {
    if (!MenuPad_IsActive(c)) continue;
    const int confirm = m_nConfirm, level = m_nLevel;
    if (confirm)
      ReadConfirm(c);
    else if (level == kLevelList)
      ReadList(c);
    else if (level == kLevelPanel)
      ReadPanel(c);
    // Once a press has changed the question, level or phase, the remaining controllers wait for
    // the next frame, so their presses aren't taken by a reader chosen for the old state.
    if (m_nConfirm != confirm || m_nLevel != level || m_nPhase != 1) break;
  }
  PadRepeatTick(0);
  if (m_nConfirm) m_nPulse = (m_nPulse + 1) % 60;
  if (m_nCurrent != before || m_nLevel != levelBefore ||
      (m_nCurrent < 3 && m_asItem[m_nCurrent] != itemBefore)) {
    m_BarPulse.Reset();
    if (m_nCurrent != before) {
      m_nPrevious = before;
      MenuPanelSlide_Move(m_aPanel, before, m_nCurrent);
    }
    if (CMenuGuideState* st = g_pMenuGuideState) {
      static const std::int32_t kList[4] = {3, 13, 0, 12}, kAction[4] = {3, 13, 0, 14}, kValue[2] = {3, 13};
      const int item = m_nCurrent < 3 ? m_asItem[m_nCurrent] : 0;
      // These are the items on which the decide button does something: the music test, save and
      // load. The others respond to left and right alone and get the two-entry guide row.
      const bool action =
          m_nLevel == kLevelPanel && ((m_nCurrent == 0 && item == 2) || (m_nCurrent == 2 && item < 2));
      if (m_nLevel == kLevelList)
        st->SetRow(m_nCurrent == 3 ? kAction : kList, 4);
      else if (action)
        st->SetRow(kAction, 4);
      else
        st->SetRow(kValue, 2);
    }
  }
  ++m_nFrame;
  // Runs after the frame count is raised, so the reset to 0 in StartLeaving stands and the exit
  // slide begins at its first frame.
  if (m_nPhase == 2) StartLeaving();
  StepPanels();
}

void COption::StartLeaving() {
  // The fade, the frame count and the panels' exit may be started just once per departure; a
  // second pass would restart them.
  if (m_bLeaveSetUp) return;
  m_bLeaveSetUp = true;
  m_BarPulse.BeginFade(10);
  m_nFrame = 0;
  MenuGuide_BeginLeave(30);
  for (MenuPanelSlide& panel : m_aPanel) panel.TurnOut();
}

void COption::EndStep() {
  StepPanels();
  // Setting m_bEnd makes Draw stop painting and start trying to switch menus.
  if (MenuGuide_StepFrame(m_nFrame, 20)) m_bEnd = 1;
}

void COption::StepPanels() {
  for (MenuPanelSlide& panel : m_aPanel) panel.Step();
}

void COption::PanelOffset(int p, float* dx, float* dy) const {
  if (m_nPhase == 0) {
    // Coming in with the screen: the layout's own slide.
    const MenuLayoutEntry& e = OptionLayout[kPanelFirst + p];
    *dx = MenuSlideOffset(SlideStart(kPanelFirst + p), m_nFrame, e.inStart, e.frames, false);
    *dy = 0.0f;
    return;
  }
  *dx = m_aPanel[p].OffsetX();
  *dy = m_aPanel[p].OffsetY();
}

void COption::PlaceItems() {
  const bool leaving = m_nPhase >= 2;
  const int frame = m_nFrame;
  for (int i = 0; i < kSprites; ++i) {
    if (i == kFont) continue;
    const MenuLayoutEntry& e = OptionLayout[i];
    // On the way in a sprite waits for its own start frame; on the way out they all start together
    // at frame 0.
    float dx = MenuSlideOffset(SlideStart(i), frame, leaving ? 0.0f : e.inStart, e.frames, leaving);
    if (m_nPhase == 1) dx = 0.0f;
    float x = e.x + dx, y = e.y;
    if (i >= kPanelFirst && i < kConfirmFrame) {
      // Sprite 13 is panel 1 itself; sprite 19 is an item row and gives (19 - 15) / 3 = 1, so both
      // move with panel 1.
      const int panel = i < kItemFirst ? i - kPanelFirst : (i - kItemFirst) / 3;
      float px = 0.0f, py = 0.0f;
      PanelOffset(panel, &px, &py);
      x = e.x + px;
      y = e.y + py;
      m_aSprite[i].SetVisible(m_aPanel[panel].shown);
    }
    if (i == kBar) {
      if (m_nLevel == kLevelPanel && m_nCurrent < 3) {
        x = 302.0f;
        y = 168.0f + kRowPitch * m_asItem[m_nCurrent];
        m_aSprite[i].SetSize(184.0f, 42.0f);
      } else {
        // The bar reaches 8 pixels above and below a 26-pixel category row: row 2 spans 210 to 236
        // and the bar 202 to 244. One sprite serves both levels, so its size is set on every pass.
        y = 146.0f + kRowPitch * m_nCurrent;
        m_aSprite[i].SetSize(124.0f, 42.0f);
      }
    }
    m_aSprite[i].SetPos(x, y);
  }
  // Row colours: the chosen row in the highlight colour.
  const CColor& highlight = m_aColor[5];
  for (int r = 0; r < 4; ++r) {
    const bool chosen = r == m_nCurrent;
    // With a panel open, the category row turns pale with a dark label, leaving the highlight
    // colour to the chosen item.
    m_aSprite[kRowFirst + r].SetColor(chosen ? (m_nLevel == kLevelPanel ? kPanelRow : highlight) : kShadow);
    m_aSprite[kLabelFirst + r].SetColor(chosen && m_nLevel == kLevelPanel ? kDark : kLight);
  }
  for (int k = 0; k < 9; ++k) {
    // k = 7 is item 1 of panel 2. On the back entry the panel test fails first, so m_asItem isn't
    // read with index 3.
    const bool chosen = m_nLevel == kLevelPanel && k / 3 == m_nCurrent && k % 3 == m_asItem[m_nCurrent];
    m_aSprite[kItemFirst + k].SetColor(chosen ? highlight : kShadow);
  }
  // The cursor bar pulses 0 -> 166 -> 0.
  // Leaving, the bar fades from where it stood.
  if (m_nPhase == 2)
    m_BarPulse.StepFade();
  else
    m_BarPulse.Step(4.15f, 166.0f);
  m_aSprite[kBar].SetAlpha8(static_cast<std::uint8_t>(m_nPhase >= 1 ? m_BarPulse.value : 0.0f));
  // The question.
  for (int i = kConfirmFrame; i <= kYesNo; ++i) m_aSprite[i].SetVisible(m_nConfirm ? 1 : 0);
  if (m_nConfirm) {
    // Runs from 1 at pulse 0 down to 0 at 30 and back towards 1 at 59, so the chosen box starts
    // fully visible when the question opens.
    const float pulse = 1.0f - std::sin(3.14159265f * static_cast<float>(m_nPulse) / 60.0f);
    m_aSprite[kYesBox].SetVisible(m_nChoice == 0);
    m_aSprite[kNoBox].SetVisible(m_nChoice == 1);
    m_aSprite[m_nChoice == 0 ? kYesBox : kNoBox].SetAlpha(pulse);
  }
}

void COption::Draw() {
  if (!m_bEnd) {
    if (m_bAttached) {
      PlaceItems();
      m_Glyphs.Begin();
      const CSaveData* save = Save();
      // The values of every shown panel, moving with it.
      for (int p = 0; p < 3; ++p) {
        // During a change of category two panels can be shown at once, the old one sliding out and
        // the new one in; both keep their values.
        if (!m_aPanel[p].shown) continue;
        float dx = 0.0f, dy = 0.0f;
        PanelOffset(p, &dx, &dy);
        for (int item = 0; item < 3; ++item) {
          char text[16];
          ValueText(p, item, text, sizeof text);
          CColor colour = kWhite;
          if (p == 0 && item == 2 && !(save && save->TestBit(700 + m_asValue[0][2]))) colour = kGrey;
          m_Glyphs.Print(text, kValueX + dx, kValueY[item] + dy, kGlyphCentre, colour);
        }
      }
      m_Glyphs.End();
      CMenuTextEx& caption = m_aText[0];
      caption.SetColor(kDark);
      const char* line = m_nLevel == kLevelPanel && m_nCurrent < 3
                             ? OptionCaption[m_nCurrent][m_asItem[m_nCurrent]]
                             : OptionListCaption[m_nCurrent & 3];
      if (m_nPhase == 1 && line)
        caption.PrintShadowEx(m_aColor[4], 26.0f, 78.0f, 374.0f, 64.0f, 0, "%s", line);
      // m_nKind indexes OptionQuestion, so kKindNone, which is -1, must not get through.
      if (m_nConfirm && m_nKind >= 0) {
        m_aText[1].SetColor(kWhite);
        m_aText[1].PrintShadowEx(m_aColor[4], 160.0f, 200.0f, 320.0f, 48.0f, 1, "%s",
                                 OptionQuestion[m_nKind]);
      }
    }
    return;
  }
  DetachAll();
  const std::int32_t next = GetNextMenu();
  // Until the next menu is ready this returns and a later Draw tries again; MenuCurrentId changes
  // only after that.
  if (!IsMenuReady(next)) return;
  MenuCurrentId = next;
  if (g_pMenuSharedState) g_pMenuSharedState->m_bBarsShown = 1;
}

void COption::Attach() {
  // Draw paints only with this flag set, so a failed attach leaves the screen undrawn.
  if (MenuAttach(m_aSprite, m_aText, m_Glyphs)) m_bAttached = true;
}

void COption::DetachAll() {
  MenuDetach(m_aSprite, m_aText, m_Glyphs);
  m_bAttached = false;
}
