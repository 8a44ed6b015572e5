// The saved-character screen.
#include "MainMenu/CharEdit/CharData.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "Game/GameData/GameState.h"
#include "Game/GameData/CharGrowth.h"
#include "GameSystem/PlaySe.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Thread/JobThread.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// in and out are the frames at which the row starts sliding in and out. By default the title comes
// in before the other rows, at 10 against 20, and leaves after them, at 20 against 10.
constexpr MenuLayoutEntry Row(const char* name, int x, int y, int w, int h, float depth, std::uint8_t r,
                              std::uint8_t g, std::uint8_t b, std::uint8_t a, float in = 20, float out = 10) {
  return {name,
          static_cast<std::int16_t>(x),
          static_cast<std::int16_t>(y),
          static_cast<std::int16_t>(w),
          static_cast<std::int16_t>(h),
          depth,
          in,
          out,
          10,
          0,
          {r, g, b, a}};
}
// Slots are 62 apart but 64 wide, so neighbours overlap by 2: slot 2 starts at x 141. Only slot 0
// carries the texture name.
constexpr MenuLayoutEntry Slot(const char* name, int k, float depth, std::uint8_t r, std::uint8_t g,
                               std::uint8_t b, std::uint8_t a) {
  return Row(k == 0 ? name : "same", 17 + 62 * k, 106, 64, 48, depth, r, g, b, a);
}
// Glyphs 0..3 are the numbers on the slot pictures, glyph 4 the level on the plate below.
constexpr MenuLayoutEntry Glyph(int k) {
  return k < 4 ? Row(k == 0 ? "05_038_font" : "same", 62 + 62 * k, 138, 18, 16, 2.0f, 38, 38, 38, 255)
               : Row("same", 217, 216, 18, 16, 2.0f, 217, 217, 217, 255);
}

const MenuLayoutEntry kGlyphLayout[CCharData::kGlyphs] = {Glyph(0), Glyph(1), Glyph(2), Glyph(3), Glyph(4)};
// A slot number needs one digit, the level two; Draw must not give a glyph row more than this.
constexpr std::uint32_t kGlyphCounts[CCharData::kGlyphs] = {1, 1, 1, 1, 2};

// kSlotBack repeats the colour of the slot rows in CharDataLayout, so a slot that loses the cursor
// looks as it was built.
const CColor kSlotBack(87, 133, 131, 217), kGrey(217, 217, 217, 255), kDark(38, 38, 38, 255);
constexpr int kStandardColor = 5;
constexpr float kPi = 3.14159265f;

// The slide vector of each row: title, slot frame and pictures, name plate and level, question window.
float SlideVector(int row) {
  if (row == CCharData::kTitle) return -500.0f;
  // Relies on the row order: everything from the frame up to the name plate, thus all slot
  // pictures, moves as one block.
  if (row >= CCharData::kFrame && row < CCharData::kNamePlate) return -275.0f;
  if (row == CCharData::kNamePlate || row == CCharData::kLevelFrame) return -300.0f;
  if (row == CCharData::kQuestion) return 268.0f;
  // Rows not named above stay in place.
  return 0.0f;
}

CGameState* State() { return g_pGameState; }

}  // namespace

// One entry per sprite, in the order of the row constants that also index m_aSprite, m_afOffset
// and m_asStep; moving an entry means moving its constant.
const MenuLayoutEntry CharDataLayout[CCharData::kSprites] = {
    Row("05_053_characterdata", 14, 18, 248, 24, 5.0f, 218, 218, 218, 255, 10, 20),
    Row("03_070_waku", 11, 78, 264, 88, 3.0f, 255, 255, 255, 255),
    Slot("03_071_sitaji", 0, 0.0f, 87, 133, 131, 217),
    Slot("03_071_sitaji", 1, 0.0f, 87, 133, 131, 217),
    Slot("03_071_sitaji", 2, 0.0f, 87, 133, 131, 217),
    Slot("03_071_sitaji", 3, 0.0f, 87, 133, 131, 217),
    Slot("03_072_charadata", 0, 2.0f, 255, 255, 255, 255),
    Slot("03_072_charadata", 1, 2.0f, 255, 255, 255, 255),
    Slot("03_072_charadata", 2, 2.0f, 255, 255, 255, 255),
    Slot("03_072_charadata", 3, 2.0f, 255, 255, 255, 255),
    Slot("03_073_nodata", 0, 2.0f, 255, 255, 255, 255),
    Slot("03_073_nodata", 1, 2.0f, 255, 255, 255, 255),
    Slot("03_073_nodata", 2, 2.0f, 255, 255, 255, 255),
    Slot("03_073_nodata", 3, 2.0f, 255, 255, 255, 255),
    Row("05_060_name_01", 11, 185, 184, 56, 0.0f, 255, 255, 255, 255),
    Row("05_105_waku", 183, 185, 72, 56, 0.0f, 255, 255, 255, 255),
    Row("01_055_kasan", 10, 100, 64, 56, 1.0f, 255, 255, 255, 0),
    Row("02_073_parts_f05", 372, 93, 320, 104, 0.0f, 255, 255, 255, 255),
    Row("05_103_waku_cutam", 160, 172, 320, 104, 4.0f, 255, 255, 255, 255),
    Row(nullptr, 257, 238, 37, 18, 4.0f, 217, 217, 217, 217, 0, 0),
    Row(nullptr, 329, 238, 54, 18, 4.0f, 217, 217, 217, 217, 0, 0),
};

CCharData::CCharData() {
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, CharDataLayout, "CCharData", 0, kSprites);
  // Larger than the layout's 64 x 56, so that the glow reaches past the 64 x 48 slot on all sides.
  m_aSprite[kGlow].SetSize(82.0f, 64.0f);
  m_aSprite[kGlow].SetDrawMode(10, 0);
  m_aSprite[kPrompt].SetSize(274.0f, 74.0f);
  // Text 0 writes the prompt and the delete question, text 1 the character's name.
  m_aText[0].Load("menu/font/", "SelectFont", false);
  m_aText[0].SetDepth(5.0f);
  m_aText[0].SetColor(kDark);
  m_aText[1].Load("menu/font/", "CharFont", false);
  m_aText[1].SetDepth(2.0f);
  m_aText[1].SetColor(kGrey);
  MenuLayout_BuildFontOuts(m_aGlyph, m_apGlyphTexture, kGlyphCounts, kGlyphLayout, m_apGlyphData, 0, kGlyphs);
}

CCharData::~CCharData() {
  // The sprites leave the scene before their textures are released, so nothing attached refers to
  // a released texture.
  DetachAll();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
  MenuLayout_ReleaseFontOuts(m_apGlyphTexture, m_apGlyphData, static_cast<int>(std::size(m_apGlyphTexture)));
}

void CCharData::Sound(int bank, int id) { PlaySe(bank, id); }

bool CCharData::SlotUsed(int slot) const {
  // True also means that State() is not null and the slot is within 0..3; Draw depends on this
  // when it reads the character.
  return State() && slot >= 0 && slot < kSlots && State()->m_SaveData.IsCustomSlotUsed(slot);
}

// Row 0 is for an empty slot, 1 for a used one, 2 for the score card; other values change nothing.
void CCharData::SetGuideRow(int row) {
  static const std::int32_t kEmptyRow[4] = {3, 13, 0, 12};
  static const std::int32_t kUsedRow[8] = {3, 13, 0, 12, 2, 15, 1, 40};
  static const std::int32_t kCardRow[8] = {3, 13, 6, 41, 4, 42, 2, 43};
  CMenuGuideState* st = g_pMenuGuideState;
  if (!st) return;
  if (row == 0) st->SetRow(kEmptyRow, 4);
  if (row == 1) st->SetRow(kUsedRow, 8);
  if (row == 2) st->SetRow(kCardRow, 8);
}

// Shows exactly one of the two pictures per slot. It has to run again whenever a slot's in-use
// flag changes.
void CCharData::UpdatePictures() {
  for (int k = 0; k < kSlots; ++k) {
    m_aSprite[kOccupied + k].SetVisible(SlotUsed(k) ? 1 : 0);
    m_aSprite[kEmpty + k].SetVisible(SlotUsed(k) ? 0 : 1);
  }
}

void CCharData::Setup() {
  CMenuGuideState* st = g_pMenuGuideState;
  MenuSharedState* shared = g_pMenuSharedState;
  if (st) {
    st->SetMode(1, 2, 0);
    st->SetEnd(1, 0, 0);
    st->SetSlide(10, 0, 10, 0);
    st->m_nEquipCursorRow = -1;
    st->m_bResetComparison = 1;
  }
  // Step 10 is the far end of the slide, step 0 the resting place.
  for (std::int16_t& s : m_asStep) s = 10;
  // Takes up the cursor that BeginLeave stored, held to 0..3. The flag is cleared so that the
  // restore happens once per request.
  if (shared && shared->m_bCharDataRestore) {
    const std::int32_t c = shared->m_nCharDataCursor;
    m_nSlot = static_cast<std::int16_t>(c < 0 ? 0 : c > 3 ? 3 : c);
    shared->m_bCharDataRestore = 0;
  }
  // Equal values keep the first MainStep from seeing a cursor move.
  m_nPrevSlot = m_nSlot;
  SetGuideRow(SlotUsed(m_nSlot) ? 1 : 0);
  UpdatePictures();
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = CharDataLayout[i];
    m_aSprite[i].SetTiming(e.inStart, e.outStart, e.frames);
    // Starts at the full slide distance, matching step 10, so the first draw does not flash the
    // rows at rest.
    m_afOffset[i] = SlideVector(i);
  }
  m_CursorColor = kSlotBack;
  if (st) {
    // The previous character must be saved before the next line replaces it.
    st->m_nPreviousChara = st->m_nShownChara;
    // Saved characters have the ids 13..16: slot 2 is character 15.
    st->m_nShownChara = static_cast<std::int16_t>(m_nSlot + 13);
    st->m_nShownPlayer = m_nSlot;
    st->m_bRefresh = 1;
  }
  if (shared) shared->m_nCurrentPlayer = m_nSlot;
  if (State()) State()->m_aPlayer[0].m_sCharaId = static_cast<std::int16_t>(m_nSlot + 13);
  m_nMode = kChoosing;
  ShowQuestion(false);
  Attach();
  AppLog("saved characters: slot %d of %d%s%s%s%s\n", m_nSlot, kSlots, SlotUsed(0) ? " 1" : "",
         SlotUsed(1) ? " 2" : "", SlotUsed(2) ? " 3" : "", SlotUsed(3) ? " 4" : "");
}

// The popup easing: the step counter runs 10 -> 0 over the item's frames from its start frame.
void CCharData::Slide(int direction) {
  const float d = direction == 0 ? 1.0f : -1.0f;
  for (int i = 0; i < kSprites; ++i) {
    CMenuSprite& s = m_aSprite[i];
    // A row waits for its start frame and stops once its remaining frames are used up.
    if (s.GetStart(direction) > float(m_nFrame) || s.m_fRemaining <= 0.0f) continue;
    // Direction 0 counts down to rest, the other one back up. The step is a whole number, so a
    // duration of 10 frames moves it by exactly 1 each time.
    m_asStep[i] = static_cast<std::int16_t>(float(m_asStep[i]) - 10.0f / s.m_fDuration * d);
    // Squaring the step slows the row as it nears rest: the title stands at -500 for step 10, -125
    // for step 5 and 0 for step 0.
    m_afOffset[i] = SlideVector(i) * 0.01f * float(m_asStep[i]) * float(m_asStep[i]);
    s.m_fRemaining -= 1.0f;
  }
}

// True when neither a sprite nor the guide has frames left; a missing guide does not hold the
// screen up.
bool CCharData::Settled() const {
  for (const CMenuSprite& s : m_aSprite)
    if (s.m_fRemaining > 0.0f) return false;
  const CMenuGuideState* st = g_pMenuGuideState;
  return !st || st->m_nFrameRemaining <= 0;
}

// Phase 0: frame 0 sets everything up, the rows slide in, the chosen slot changes colour, and
// phase 1 starts once all is at rest.
void CCharData::StartStep() {
  CMenuGuideState* st = g_pMenuGuideState;
  if (m_nFrame == 0) Setup();
  if (st) st->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  Slide(0);
  if (m_nFrame >= 20 && m_nFrame < 30) {
    // The chosen slot warms up to the standard colour in ten steps.
    const float t = float(m_nFrame - 19) / 10.0f;
    // t is 0.1 at frame 20 and 1.0 at frame 29, so the last step lands on the standard colour
    // itself.
    const CColor& to = m_aColor[kStandardColor];
    m_CursorColor = CColor(kSlotBack.r + (to.r - kSlotBack.r) * t, kSlotBack.g + (to.g - kSlotBack.g) * t,
                           kSlotBack.b + (to.b - kSlotBack.b) * t, kSlotBack.a + (to.a - kSlotBack.a) * t);
  }
  if (m_nFrame == 30 && st) st->m_bRefresh = 1;
  ++m_nFrame;
  // The frame test makes sure that frame 30, with its refresh request, has run even if all rows
  // are already at rest.
  if (!Settled() || m_nFrame < 31) return;
  m_nPhase = 1;
  AppLog("saved characters: ready\n");
}

void CCharData::ShowQuestion(bool shown) {
  // All three are detached first, so calling this again after a change of m_nChoice swaps the
  // lights and leaves just one attached. m_nChoice must be set before the call.
  for (int row : {int(kQuestion), int(kYesLight), int(kNoLight)}) m_aSprite[row].Detach();
  if (!shown || !m_bAttached) return;
  CMainMenu* menu = CMainMenu::GetInstance();
  CSceneNode* layer = menu ? menu->GetLayer(3) : nullptr;
  if (!layer) return;
  m_aSprite[kQuestion].SetParent(layer);
  m_aSprite[m_nChoice == kYes ? kYesLight : kNoLight].SetParent(layer);
}

void CCharData::Input() {
  CMenuGuideState* st = g_pMenuGuideState;
  // Leaving or an open score card blocks input, but the repeat timers still advance.
  if (m_nPhase == 2 || (st && st->m_bScoreCardRequest)) {
    PadRepeatTick(0);
    return;
  }
  // A decision breaks out of the loop, so one frame acts on a single decision; a cursor move
  // continues, so another pad may still act.
  for (int c = 0; c < 8; ++c) {
    if (!MenuPad_IsActive(c)) continue;
    if (m_nMode == kChoosing) {
      // The mode stays kChoosing here, and that is how Leave later tells a chosen slot from the
      // way back.
      if (PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay)) {
        m_bLeave = 1;
        Sound(1, 3);
        break;
      }
      if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
        m_nMode = kBackwards;
        m_bLeave = 1;
        Sound(1, 8);
        break;
      }
      if (SlotUsed(m_nSlot) && PadRepeat(c, 4, 1, kFirstDelay, kRepeatDelay)) {
        m_nMode = kDeleteQuestion;
        // Starts on no, so pressing the accept button twice in a row deletes nothing.
        m_nChoice = kNo;
        m_nCounter = 0;
        ShowQuestion(true);
        Sound(1, 3);
        break;
      }
      // The score card takes its player from the round, so the slot becomes the current player and
      // gets its saved character's id.
      if (SlotUsed(m_nSlot) && PadRepeat(c, 6, 1, kFirstDelay, kRepeatDelay)) {
        SetGuideRow(2);
        if (st) st->m_bScoreCardRequest = 1;
        if (State()) {
          State()->m_Round.m_cCurPlayer = static_cast<std::int8_t>(m_nSlot);
          State()->m_aPlayer[m_nSlot].m_sCharaId = static_cast<std::int16_t>(m_nSlot + 13);
        }
        AppLog("saved characters: star score card of slot %d\n", m_nSlot);
        Sound(1, 3);
        break;
      }
      if (PadRepeat(c, 2, 0, kFirstDelay, kRepeatDelay)) {
        // Adding kSlots - 1 in place of subtracting 1 keeps the remainder from going negative:
        // slot 0 goes to 3.
        m_nSlot = static_cast<std::int16_t>((m_nSlot + kSlots - 1) % kSlots);
        Sound(1, 0);
      } else if (PadRepeat(c, 3, 0, kFirstDelay, kRepeatDelay)) {
        m_nSlot = static_cast<std::int16_t>((m_nSlot + 1) % kSlots);
        Sound(1, 0);
      }
      continue;
    }
    if (m_nMode != kDeleteQuestion) break;
    if (PadRepeat(c, 7, 1, kFirstDelay, kRepeatDelay)) {
      if (m_nChoice == kYes) {
        m_nCounter = 0;
        // Clearing the flag is the whole deletion here. SlotUsed is false from now on, so the
        // guide row and the pictures are brought up to date right after it.
        if (State()) State()->m_SaveData.GetCustomCharacter(m_nSlot)->m_ucInUse = 0;
        SetGuideRow(0);
        if (st) st->m_bRefresh = 1;
        UpdatePictures();
        AppLog("saved characters: slot %d deleted\n", m_nSlot);
        Sound(1, 1);
      } else {
        Sound(1, 2);
      }
      m_nMode = kChoosing;
      ShowQuestion(false);
      break;
    }
    if (PadRepeat(c, 5, 1, kFirstDelay, kRepeatDelay)) {
      m_nMode = kChoosing;
      ShowQuestion(false);
      Sound(1, 2);
      break;
    }
    // With two answers, either direction simply switches to the other one.
    if (PadRepeat(c, 2, 0, kFirstDelay, kRepeatDelay) || PadRepeat(c, 3, 0, kFirstDelay, kRepeatDelay)) {
      m_nChoice = m_nChoice == kYes ? kNo : kYes;
      // Restarting the count shows the newly chosen light at full strength.
      m_nCounter = 0;
      ShowQuestion(true);
      Sound(1, 4);
    }
  }
  // Runs once per frame after all pads have been asked, not once per pad.
  PadRepeatTick(0);
}

// Phase 1: input comes first, so that a cursor move reaches the guide, the glow and a possible
// leave in the same frame.
void CCharData::MainStep() {
  Input();
  CMenuGuideState* st = g_pMenuGuideState;
  if (st) {
    st->m_nPreviousChara = st->m_nShownChara;
    st->m_nShownChara = static_cast<std::int16_t>(m_nSlot + 13);
  }
  // Guide and refresh follow only a real move, found by comparing with the slot of the last frame.
  if (m_nSlot != m_nPrevSlot) {
    m_aSprite[kBack + m_nPrevSlot].SetColor(kSlotBack);
    if (st) {
      st->m_bRefresh = 1;
      st->m_nShownPlayer = m_nSlot;
    }
    SetGuideRow(SlotUsed(m_nSlot) ? 1 : 0);
    m_nPrevSlot = m_nSlot;
    AppLog("saved characters: cursor %d\n", m_nSlot);
  }
  if (m_nMode == kChoosing) {
    // The glow climbs to 166 and falls back to 0 in steps of 4.15, about 40 frames each way.
    m_fGlow += m_bGlowDown ? -4.15f : 4.15f;
    if (m_fGlow >= 166.0f) {
      m_fGlow = 166.0f;
      m_bGlowDown = 1;
    } else if (m_fGlow <= 0.0f) {
      m_fGlow = 0.0f;
      m_bGlowDown = 0;
    }
  } else {
    m_fGlow = 0.0f;
  }
  // Drives the 60-frame pulse of the chosen answer in Draw.
  if (m_nMode == kDeleteQuestion) m_nCounter = (m_nCounter + 1) % 60;
  if (m_bLeave) BeginLeave();
}

void CCharData::BeginLeave() {
  // Kept for Setup, which reads it when the screen is entered with the restore flag set.
  if (MenuSharedState* shared = g_pMenuSharedState) shared->m_nCharDataCursor = m_nSlot;
  // The star card may have lent the job thread out: the loader gets it back for the next screen.
  if (MenuLoader && g_JobThread.GetJob() != MenuLoader) g_JobThread.SetJob(MenuLoader);
  // Comes after the loader has the job thread back, since the next screen's loading depends on it.
  StartMenu(NextMenu());
  m_nPhase = 2;
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = CharDataLayout[i];
    // The slide in used up the remaining frames; the timing is set anew so that Slide(1) can run,
    // with m_nFrame counting from 0 again.
    m_aSprite[i].SetTiming(e.inStart, e.outStart, e.frames);
  }
  m_nFrame = 0;
  if (CMenuGuideState* st = g_pMenuGuideState) {
    st->SetMode(1, 2, 1);
    st->SetTiming(0, 30, 10);
    st->SetEnd(1, 0, 1);
    st->SetSlide(10, 0, 10, 1);
  }
  m_bLeave = 0;
  AppLog("saved characters: leaving for menu %d with slot %d\n", NextMenu(), m_nSlot);
}

// Phase 2: slides the rows out, then waits for the guide to come to rest and for its frame request
// to clear. Only then does m_bEnd let Draw hand over to the next menu.
void CCharData::EndStep() {
  CMenuGuideState* st = g_pMenuGuideState;
  if (st) st->m_nScreenFrame = static_cast<std::int16_t>(m_nFrame);
  Slide(1);
  ++m_nFrame;
  if (!Settled()) return;
  if (st && st->m_bFrameRequest) return;
  if (st) st->m_bHide = 1;
  m_bEnd = 1;
}

void CCharData::Draw() {
  // Leave returns without effect until the next menu is ready, so this branch repeats on each draw
  // until then.
  if (m_bEnd) {
    DetachAll();
    Leave();
    return;
  }
  if (!m_bAttached) return;
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = CharDataLayout[i];
    // Slides are horizontal; y stays at the layout's value.
    m_aSprite[i].SetPos(float(e.x) + m_afOffset[i], float(e.y));
  }
  // The chosen slot shows the blend from StartStep during phase 0 and the standard colour
  // afterwards.
  for (int k = 0; k < kSlots; ++k)
    m_aSprite[kBack + k].SetColor(k == m_nSlot ? (m_nPhase == 0 ? m_CursorColor : m_aColor[kStandardColor])
                                               : kSlotBack);
  const MenuLayoutEntry& glow = CharDataLayout[kGlow];
  // Replaces the position set in the loop above, moving the glow 62 per slot: x 196 for slot 3. It
  // is invisible outside phase 1.
  m_aSprite[kGlow].SetPos(float(glow.x) + 62.0f * float(m_nSlot), float(glow.y));
  m_aSprite[kGlow].SetAlpha8(static_cast<std::uint8_t>(m_nPhase == 1 ? m_fGlow : 0.0f));
  // Numbers, level and name borrow the offsets of the frame and the plate, so they travel with the
  // pictures they lie on.
  const float slotSlide = m_afOffset[kFrame], plateSlide = m_afOffset[kNamePlate];
  for (int k = 0; k < kSlots; ++k) {
    CMenuFontOut& g = m_aGlyph[k];
    g.SetVisible(SlotUsed(k) ? 1 : 0);
    if (!SlotUsed(k)) continue;
    char text[4];
    std::snprintf(text, sizeof text, "%d", k + 1);
    g.SetString(text);
    g.SetRGBA(38, 38, 38, 255);
    g.SetPos(float(kGlyphLayout[k].x) + slotSlide, float(kGlyphLayout[k].y), 0);
  }
  const bool used = SlotUsed(m_nSlot);
  m_aGlyph[4].SetVisible(used ? 1 : 0);
  if (used) {
    const CustomCharacter* c = State()->m_SaveData.GetCustomCharacter(m_nSlot);
    char text[8];
    // Two glyphs: a damaged points word shows 99 like the set-up screen.
    std::snprintf(text, sizeof text, "%d", Growth_LevelShown(c->m_usPoints));
    m_aGlyph[4].SetString(text);
    m_aGlyph[4].SetRGBA(217, 217, 217, 255);
    m_aGlyph[4].SetPos(217.0f + plateSlide, 216.0f, 0);
    char name[33];
    // At most 32 bytes are read, so a name that fills its field without a terminator is still
    // handled.
    std::snprintf(name, sizeof name, "%.32s", c->m_szName);
    m_aText[1].SetColor(kGrey);
    m_aText[1].SetAlignH(1);
    m_aText[1].Print(101.0f + plateSlide, 210.0f, 0.0f, "%s\n", name);
  }
  CMenuText& prompt = m_aText[0];
  prompt.SetColor(kDark);
  prompt.SetAlignH(0);
  prompt.Print(382.0f + m_afOffset[kPrompt], 120.0f, 0.0f, "使用するファイルを選んで下さい\n");
  if (m_nMode == kDeleteQuestion) {
    // Falls from 1 at count 0 to 0 at count 30 and rises again, so light and answer text pulse
    // together.
    const float a = 1.0f - std::sin(float(m_nCounter) * kPi / 60.0f);
    CMenuSprite& light = m_aSprite[m_nChoice == kYes ? kYesLight : kNoLight];
    light.SetColor(CColor(1.0f, 1.0f, 1.0f, a));
    prompt.SetAlignH(1);
    prompt.SetAlignV(1);
    prompt.SetColor(kGrey);
    prompt.Print(320.0f + m_afOffset[kQuestion], 213.0f, 0.0f, "データを削除してもよろしいですか？\n");
    prompt.SetScale(18.0f);
    prompt.SetColor(CColor(0.0f, 0.0f, 0.0f, a));
    prompt.Print((m_nChoice == kYes ? 274.0f : 356.0f) + m_afOffset[kQuestion], 246.0f, 0.0f, "%s\n",
                 m_nChoice == kYes ? "はい" : "いいえ");
    // The same text object prints the prompt at the next draw, which does not set scale or
    // vertical alignment itself; without this reset the question's values would carry over.
    prompt.SetColor(kDark);
    prompt.SetScale(16.0f);
    prompt.SetAlignH(0);
    prompt.SetAlignV(0);
  }
}

void CCharData::Leave() {
  // Tried again from Draw until the next menu has finished loading.
  if (!IsMenuReady(NextMenu())) return;
  if (m_nMode == kBackwards) {
    MenuCurrentId = MENU_TOP;
    if (g_pMenuSharedState) g_pMenuSharedState->m_bBarsShown = 1;
    return;
  }
  if (CGameState* s = State()) {
    // The slot number doubles as the player index, so slot 2 plays as player 2 with character 15.
    s->m_Round.m_cCurPlayer = static_cast<std::int8_t>(m_nSlot);
    s->m_aPlayer[m_nSlot].m_sCharaId = static_cast<std::int16_t>(m_nSlot + 13);
    s->m_aPlayer[m_nSlot].m_sVariant = 0;
    s->m_Round.m_nPlayStyle = 0;
  }
  MenuCurrentId = 5;
}

void CCharData::Attach() {
  CMainMenu* menu = CMainMenu::GetInstance();
  CSceneNode* layer = menu ? menu->GetLayer(3) : nullptr;
  // Set even without a layer; ShowQuestion therefore looks the layer up again for itself.
  m_bAttached = true;
  if (!layer) return;
  for (int i = 0; i < kSprites; ++i) {
    // The question and its lights stay out of the scene until ShowQuestion attaches them.
    if (i == kQuestion || i == kYesLight || i == kNoLight) continue;
    m_aSprite[i].Detach();
    m_aSprite[i].SetParent(layer);
  }
  for (CMenuText& t : m_aText) {
    t.Detach();
    t.SetParent(layer);
  }
  for (CMenuFontOut& g : m_aGlyph) {
    g.Detach();
    g.SetParent(layer);
  }
}

// Covers the question rows too, since they are part of m_aSprite, so an open question vanishes
// with the rest.
void CCharData::DetachAll() {
  for (CMenuSprite& s : m_aSprite) s.Detach();
  for (CMenuText& t : m_aText) t.Detach();
  for (CMenuFontOut& g : m_aGlyph) g.Detach();
  m_bAttached = false;
}
