// The course select screen: its steps, the pad, the step ranges and what it writes when it leaves.
#include "MainMenu/Main/CourseSelect.h"

#include <cstdio>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameData/SaveData.h"
#include "GameSystem/PlaySe.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Main/MenuIds.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Runs the course select as a chain of steps (course, variant, options, handicap), each with its
// own cursor. StartStep resets the screen and slides the items in, MainStep takes input, EndStep
// slides them out, and Draw calls Finish, which writes the round. HandlePad changes cursors and
// steps but not what is shown; ApplyInput compares them with the previous values on the next frame
// and updates colours, pictures and ranges. An edit course detours through LoadEditCourse before
// the ending. m_nPhase becomes 1 when the entrance is over and 2 when a choice ends the screen.
constexpr int kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kBack = 5, kConfirm = 7;
constexpr std::int32_t kHoleCounts[4] = {3, 6, 9, 18};
constexpr std::int32_t kGuideEntries[4] = {3, 13, 0, 12};
constexpr int kLastMarkNumber = 999 - 41;

// Modes with a choice of options (the others have only the round option).
bool HasOptions(int mode) {
  return mode == 0 || mode == 1 || mode == 2 || mode == 3 || mode == 5 || mode == 9;
}

std::uint32_t ReadU32(const std::uint8_t* at) {
  std::uint32_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// Moves a cursor by one within [low, high], wrapping from one end to the other.
std::uint16_t Step(std::uint16_t value, int delta, std::uint16_t low, std::uint16_t high) {
  // Worked in int so that 0 - 1 gives -1 and wraps to high instead of becoming 65535. In a range
  // of 0 to 6, left from 0 gives 6 and right from 6 gives 0; when low equals high the value stays
  // there.
  int v = value + delta;
  if (v < low) v = high;
  if (v > high) v = low;
  return static_cast<std::uint16_t>(v);
}

}  // namespace

int CCourseSelect::GameMode() { return g_pGameState ? g_pGameState->m_Round.m_nGameMode : 0; }

bool CCourseSelect::MultiStroke() {
  return g_pGameState && g_pGameState->m_Round.m_nGameMode == GAMEMODE_STROKE &&
         g_pGameState->m_Round.m_nPlayStyle == 1;
}

bool CCourseSelect::EditCourseExists(int k) {
  return g_pGameState && (k == 0 || k == 1) && g_pGameState->m_aucEditHeader[k] != 0;
}

std::int32_t CCourseSelect::EditMarkNumber(int k) {
  if (!g_pGameState || (k != 0 && k != 1)) return -1;
  // A's number sits at bytes 4 to 7 and B's at 8 to 11. Read unsigned, a stored negative becomes
  // huge and fails the single bound below; the largest number let through is 958, as 41 + 958 =
  // 999 still has three digits.
  const std::uint32_t n = ReadU32(g_pGameState->m_aucEditHeader + 4 + 4 * k);
  // The header is outside data: a number whose texture name would not be "29_%03d_bmark" is no mark.
  return n <= static_cast<std::uint32_t>(kLastMarkNumber) ? static_cast<std::int32_t>(n) : -1;
}

void CCourseSelect::EditCourseName(int k, char* out, int size) {
  if (size <= 0) return;
  out[0] = 0;
  if (!g_pGameState || (k != 0 && k != 1)) return;
  // The two names follow 12 other bytes and take 64 each, so A starts at 12 and B at 76. A name
  // that fills its 64 bytes has no terminator, hence the loop's own bound.
  const std::uint8_t* name = g_pGameState->m_aucEditHeader + 12 + kEditNameBytes * k;
  int n = 0;
  for (int i = 0; i < kEditNameBytes && name[i] != 0;) {
    const std::uint8_t b = name[i];
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    const int width = lead ? 2 : 1;
    // A lead byte without its second byte inside the 64 ends the name.
    if (lead && (i + 1 >= kEditNameBytes || name[i + 1] == 0)) break;
    // Stops while there is still room for the terminator and never splits a pair: with 2 bytes
    // left, a two-byte character is dropped rather than halved.
    if (n + width >= size) break;
    for (int j = 0; j < width; ++j) out[n++] = static_cast<char>(name[i + j]);
    i += width;
  }
  out[n] = 0;
}

CCourseSelect::CCourseSelect() { BuildItems(); }

// Needs m_nStep to be COURSE_STEP_BACK already, so HandlePad sets the step before asking. A
// decided course gives -1 here, and Finish picks the target itself.
std::int32_t CCourseSelect::GetNextMenu() const {
  if (m_nStep != COURSE_STEP_BACK) return -1;
  const std::int16_t item = g_pMenuSharedState ? g_pMenuSharedState->m_nTopItem : -1;
  return item == 0 ? 13 : item == 1 ? 14 : -1;
}

void CCourseSelect::Init() {
  if (CMenuGuideState* guide = g_pMenuGuideState) {
    guide->SetMode(1, 2, 0);
    guide->m_nEquipCursorRow = static_cast<std::int16_t>(65535);
    guide->SetSlide(10, 0, 10, 0);
    guide->SetRow(kGuideEntries, 4, false);
  }
  for (int c = 0; c < kEditCourse; ++c)
    m_abCourseOpen[c] = g_pGameState && CSaveData::IsCourseOpen(c) ? 1 : 0;
  m_abCourseOpen[kEditCourse] = 0;
  const bool training = GameMode() == GAMEMODE_TRAINING;
  // In training the choice is the first hole, 0 to 17; in other modes it is an index into
  // kHoleCounts, where 3 means 18 holes.
  m_nHoleChoice = training ? 0 : 3;
  m_nHoleChoiceHigh = training ? 17 : 3;
  m_nOption = 0;
  for (std::uint16_t& h : m_anHandicap) h = 0;
  for (int i = 0; i < 4; ++i) m_anCursor[i] = m_anPreviousCursor[i] = 0;
  m_anCursor[0] = m_anPreviousCursor[0] = static_cast<std::uint16_t>(MasterData::GetAvailableCourse(0));
  // Previous equals current here, so ApplyInput finds no change on its first run and starts no
  // stray fade.
  m_nStep = m_nPreviousStep = COURSE_STEP_COURSE;
  m_nNextMenu = -1;
  m_bEditLoadActive = 0;
  m_nEditLoadState = 0;
  SetStepRange();
  ShowCourseName();
  ShowMarks();
  for (int m = 0; m < kMarks; ++m) {
    m_anMarkAlpha[m] = 0;
    m_aMarkFade[m] = Fade{};
  }
  for (int p = 0; p < kPictures; ++p) {
    m_anPictureAlpha[p] = 0;
    m_aPictureFade[p] = Fade{};
  }
  m_fSwingAngle = 0.0f;
  m_nSwingDirection = 1;
  m_fGlowLevel = 0.0f;
  m_nGlowDirection = 0;
  m_nGlowFadeRemaining = 0;
  m_Highlight = CColor(0, 0, 0, 153);
  // Every entry slides in from the side again, also after the screen left and came back.
  ResetTimings();
  for (int i = 0; i < kItems; ++i) {
    // SlideItems squares the speed and takes a hundredth: 10 gives 100 x 0.01 = 1, the full slide
    // distance, which is the offset set on the next line.
    m_afSpeed[i] = 10.0f;
    m_afOffsetX[i] = CourseSelectSlide(i);
    m_afOffsetY[i] = 0.0f;
    m_anAlphaOffset[i] = 0;
  }
  ShowStepGlow();
  m_aSprite[kHoleLabel].SetVisible(training ? 0 : 1);
  m_aSprite[kFirstHoleLabel].SetVisible(training ? 1 : 0);
}

// Attaching happens once until DetachItems clears m_bAttached. Marks from kMark on are left out
// because DrawMarks shows them through its own quads. Without a menu layer nothing is attached and
// m_bAttached stays false, which the text drawing checks.
void CCourseSelect::AttachItems() {
  CMainMenu* menu = CMainMenu::GetInstance();
  CSceneNode* layer = menu ? menu->GetLayer(3) : nullptr;
  if (layer && !m_bAttached) {
    for (int i = 0; i < kSprites; ++i)
      if (i < kMark) m_aSprite[i].SetParent(layer);
    for (CMenuFontOut& g : m_aGlyph) g.SetParent(layer);
    for (CMenuText& t : m_aText) t.SetParent(layer);
    m_bAttached = true;
  }
  m_anCursor[1] = m_anPreviousCursor[1] = 0;
  const bool edit = GameMode() != GAMEMODE_TRAINING && (EditCourseExists(0) || EditCourseExists(1));
  m_abCourseOpen[kEditCourse] = edit ? 1 : 0;
  SetEditItemsVisible(edit);
  // Init set the range before m_bEditTab was known; now its top can become 7.
  SetStepRange();
}

void CCourseSelect::SetStepRange() {
  const bool edit = m_anCursor[0] == kEditCourse;
  switch (m_nStep) {
    case COURSE_STEP_COURSE:
      m_nRangeLow = 0;
      m_nRangeHigh = m_bEditTab ? 7 : 6;
      break;
    case COURSE_STEP_VARIANT:
      m_nRangeLow = 0;
      m_nRangeHigh = 1;
      // With one edit course the range shrinks to it and the cursor is forced onto it, so B alone
      // gives 1 to 1.
      if (edit && EditCourseExists(0) != EditCourseExists(1)) {
        const std::uint16_t only = EditCourseExists(0) ? 0 : 1;
        m_nRangeLow = m_nRangeHigh = m_anCursor[1] = only;
      }
      break;
    case COURSE_STEP_OPTIONS:
      if (HasOptions(GameMode())) {
        m_nRangeLow = 0;
        m_nRangeHigh = edit ? 0 : 1;
        if (edit) m_anCursor[2] = 0;
      } else {
        m_nRangeLow = m_nRangeHigh = m_anCursor[2] = 1;
      }
      break;
    case COURSE_STEP_HANDICAP: {
      const int players = g_pGameState ? g_pGameState->m_Round.m_ucPlayerCount : 1;
      m_nRangeLow = 0;
      m_nRangeHigh = static_cast<std::uint16_t>(players > 1 ? players - 1 : 0);
      break;
    }
    default:
      break;
  }
}

void CCourseSelect::StartStep() {
  // Init clears the edit course's open flag and AttachItems may set it again, so their order
  // matters. The mark pack is requested here and built later by MainStep, once the loader is done.
  if (m_nFrame == 0) {
    Init();
    if (!m_bMarksLoaded && MenuLoader) {
      char name[CMenuCoreThread::kNameSize];
      std::snprintf(name, sizeof name, "%sCourseSelectFlag.lza", MenuGetDataPath());
      MenuLoader->Request(MENU_LOAD_SCREEN, name, -1);
    }
    AttachItems();
  }
  const int f = m_nFrame;
  if (g_pMenuGuideState) g_pMenuGuideState->m_nScreenFrame = static_cast<std::int16_t>(f);
  SlideItems(0);
  if (f == 20) FadeMarks(-1, CurrentMark(), f);
  StepMarkFades();
  if (f >= 20 && f <= 29) PulseHighlight();
  ++m_nFrame;
  const bool guideDone = !g_pMenuGuideState || g_pMenuGuideState->m_nFrameRemaining <= 0;
  // The flag mark fades in from frame 20; the screen waits for it too.
  if (SlidesDone() && guideDone && PictureFadesDone() && f > 20) {
    m_nPhase = 1;
    ColourRows();
    ColourTabs();
  }
}

void CCourseSelect::MainStep() {
  // While the edit course loads, pads, glow and swing stand still. LoadEditCourse ends this
  // itself, by setting m_nPhase to 2 or by returning to the course step.
  if (m_bEditLoadActive) {
    LoadEditCourse();
    return;
  }
  if (!m_bMarksLoaded && MenuLoader && MenuLoader->IsDone() && MenuLoader->Mode() == MENU_LOAD_IDLE &&
      MenuLoader->RequestedId() == -1)
    BuildMarks();
  // ApplyInput comes before HandlePad, which overwrites the previous cursors when it reads the
  // pads; a move made now is shown on the next frame.
  ApplyInput();
  UpdateGlow();
  SwingMarks();
  StepMarkFades();
  HandlePad();
  if (m_nStep == COURSE_STEP_COURSE && m_anCursor[0] == kEditCourse) {
    // With only one edit course the variant follows it; the previous cursor keeps the old value.
    if (EditCourseExists(0) && !EditCourseExists(1)) m_anCursor[1] = 0;
    if (!EditCourseExists(0) && EditCourseExists(1)) m_anCursor[1] = 1;
  }
  // HandlePad has already ended the screen with the edit course chosen. The phase goes back to 1
  // until the load has succeeded; going back needs no course and skips this. The early return
  // above keeps a finished load from starting again.
  if (m_nPhase >= 2 && m_nStep != COURSE_STEP_BACK && m_anCursor[0] == kEditCourse) {
    m_bEditLoadActive = 1;
    m_nPhase = 1;
  }
}

void CCourseSelect::ApplyInput() {
  if (m_nStep >= 0 && m_nStep <= 3 && m_anCursor[m_nStep] != m_anPreviousCursor[m_nStep]) {
    ColourRows();
    ColourTabs();
    m_fGlowLevel = 0.0f;
    m_nGlowDirection = 0;
    if (m_nStep <= COURSE_STEP_VARIANT) {
      // One cursor moved, so the other's current value is also its old one. Between open courses 2
      // and 3 with variant 1, picture 5 fades out and 7 fades in.
      const int oldCourse = m_nStep == 0 ? m_anPreviousCursor[0] : m_anCursor[0];
      const int oldVariant = m_nStep == 1 ? m_anPreviousCursor[1] : m_anCursor[1];
      ShowCourseName();
      CrossFadePictures(PictureOf(oldCourse, oldVariant), PictureOf(m_anCursor[0], m_anCursor[1]));
      const int from = oldCourse < kEditCourse ? oldCourse : kEditCourse + (oldVariant & 1);
      if (from != CurrentMark()) FadeMarks(from, CurrentMark(), m_nFrame);
    }
  }
  if (m_nStep != m_nPreviousStep && m_nStep >= 0) {
    ColourRows();
    ColourTabs();
    SetStepRange();
    ShowStepGlow();
    m_fGlowLevel = 0.0f;
    m_nGlowDirection = 0;
  }
}

void CCourseSelect::HandlePad() {
  CMenuGuideState* guide = g_pMenuGuideState;
  if ((guide && guide->m_bWarningRequest) || m_nStep == COURSE_STEP_BACK || m_nPhase >= 2) return;
  for (int i = 0; i < 4; ++i) m_anPreviousCursor[i] = m_anCursor[i];
  m_nPreviousStep = m_nStep;
  const int mode = GameMode();
  int only = -1;
  if (g_pMenuSharedState && g_pMenuSharedState->m_nSinglePlay == 1 && g_pGameState) {
    const int port = g_pGameState->m_aPlayer[0].m_sPad;
    // In single play only player 0's pad counts, and a port outside 0 to 7 falls back to 0.
    // Otherwise the value stays -1 and each active pad is read.
    only = port >= 0 && port < 8 ? port : 0;
  }
  for (int c = 0; c < 8; ++c) {
    if ((only >= 0 && c != only) || !MenuPad_IsActive(c)) continue;
    // An earlier pad in this loop may have ended the screen; m_nStep would then be -1 or 4 and
    // index outside the four cursors.
    if (m_nPhase >= 2 || m_nStep < COURSE_STEP_COURSE || m_nStep > COURSE_STEP_HANDICAP) break;
    auto held = [&](int button) { return PadRepeat(c, button, 0, kFirstDelay, kRepeatDelay); };
    auto pressed = [&](int button) { return PadRepeat(c, button, 1, kFirstDelay, kRepeatDelay); };
    std::uint16_t& cursor = m_anCursor[m_nStep];
    switch (m_nStep) {
      case COURSE_STEP_COURSE: {
        const int delta = held(kLeft) ? -1 : held(kRight) ? 1 : 0;
        if (delta != 0) {
          // The search ends on an open course or the edit course; after one pass the cursor stays.
          std::uint16_t at = cursor;
          // With only 0 and 3 open in a range of 0 to 6, right from 3 tries 4, 5 and 6, wraps and
          // stops at 0.
          for (int n = 0; n <= m_nRangeHigh - m_nRangeLow; ++n) {
            at = Step(at, delta, m_nRangeLow, m_nRangeHigh);
            if (at == kEditCourse || m_abCourseOpen[at]) break;
          }
          if (at == kEditCourse || m_abCourseOpen[at]) cursor = at;
          PlaySe(1, 0);
        } else if (pressed(kConfirm)) {
          if (m_abCourseOpen[cursor]) {
            // In modes with options the edit course leaves the option row out of reach, so a 1 set
            // earlier for another course is cleared here.
            if (cursor == kEditCourse) m_nOption = 0;
            m_nStep = COURSE_STEP_VARIANT;
            PlaySe(1, 1);
          } else {
            PlaySe(1, 2);
          }
        } else if (pressed(kBack)) {
          m_nStep = COURSE_STEP_BACK;
          if (GetNextMenu() >= 0) StartMenu(GetNextMenu());
          m_nPhase = 2;
          BeginEnd();
          PlaySe(1, 8);
        }
        break;
      }
      case COURSE_STEP_VARIANT: {
        const int delta = held(kLeft) ? -1 : held(kRight) ? 1 : 0;
        if (delta != 0) {
          if (m_nRangeLow != m_nRangeHigh) {
            cursor = Step(cursor, delta, m_nRangeLow, m_nRangeHigh);
            PlaySe(1, 0);
          }
        } else if (pressed(kConfirm)) {
          if (mode == GAMEMODE_SUDDENDEATH && m_anCursor[0] == kEditCourse) {
            m_nStep = COURSE_STEP_DECIDED;
            m_nPhase = 2;
            BeginEnd();
            PlaySe(1, 3);
          } else {
            m_nStep = COURSE_STEP_OPTIONS;
            PlaySe(1, 1);
          }
        } else if (pressed(kBack)) {
          m_nStep = COURSE_STEP_COURSE;
          PlaySe(1, 2);
        }
        break;
      }
      case COURSE_STEP_OPTIONS: {
        const int vertical = held(kUp) ? -1 : held(kDown) ? 1 : 0;
        const int delta = vertical == 0 ? (held(kLeft) ? -1 : held(kRight) ? 1 : 0) : 0;
        if (vertical != 0) {
          if (HasOptions(mode)) {
            cursor = Step(cursor, vertical, m_nRangeLow, m_nRangeHigh);
            if (m_anCursor[0] != kEditCourse) PlaySe(1, 0);
          }
        } else if (delta != 0) {
          // Left and right move the value by one and wrap within its range, as the handicaps do.
          if (cursor == 0) {
            m_nHoleChoice = Step(static_cast<std::uint16_t>(m_nHoleChoice), delta, 0,
                                 static_cast<std::uint16_t>(m_nHoleChoiceHigh));
          } else {
            m_nOption ^= 1;
          }
          PlaySe(1, 4);
        } else if (pressed(kConfirm)) {
          if (MultiStroke()) {
            m_nStep = COURSE_STEP_HANDICAP;
            PlaySe(1, 1);
          } else {
            m_nStep = COURSE_STEP_DECIDED;
            m_nPhase = 2;
            BeginEnd();
            PlaySe(1, 3);
          }
        } else if (pressed(kBack)) {
          m_nStep = COURSE_STEP_VARIANT;
          PlaySe(1, 2);
        }
        break;
      }
      case COURSE_STEP_HANDICAP: {
        const int vertical = held(kUp) ? -1 : held(kDown) ? 1 : 0;
        const int delta = vertical == 0 ? (held(kLeft) ? -1 : held(kRight) ? 1 : 0) : 0;
        if (vertical != 0) {
          if (m_nRangeLow != m_nRangeHigh) {
            cursor = Step(cursor, vertical, m_nRangeLow, m_nRangeHigh);
            PlaySe(1, 0);
          }
        } else if (delta != 0) {
          // The row picks the player, and the mask keeps the index within the four handicaps.
          // Values wrap within 0 to 9, so left from 0 gives 9.
          std::uint16_t& h = m_anHandicap[cursor & 3];
          h = Step(h, delta, 0, 9);
          PlaySe(1, 4);
        } else if (pressed(kConfirm)) {
          m_nStep = COURSE_STEP_DECIDED;
          m_nPhase = 2;
          BeginEnd();
          PlaySe(1, 3);
        } else if (pressed(kBack)) {
          m_nStep = COURSE_STEP_OPTIONS;
          PlaySe(1, 2);
        }
        break;
      }
      default:
        break;
    }
  }
  PadRepeatTick(0);
}

void CCourseSelect::BeginEnd() {
  // Refills the frame counts that the entrance used up; without this SlideItems would move nothing
  // on the way out. For an edit course it runs before the load, and LoadEditCourse brings the
  // items back if that fails.
  ResetTimings();
  m_nFrame = 0;
  if (CMenuGuideState* guide = g_pMenuGuideState) {
    guide->SetMode(1, 2, 1);
    guide->SetTiming(0, 30, 10);
    guide->SetSlide(10, 0, 10, 1);
  }
  FadeMarks(CurrentMark(), -1, 0);
  StartGlowFade();
}

void CCourseSelect::EndStep() {
  const int f = m_nFrame;
  if (g_pMenuGuideState) g_pMenuGuideState->m_nScreenFrame = static_cast<std::int16_t>(f);
  SlideItems(1);
  StepMarkFades();
  StepGlowFade();
  ++m_nFrame;
  // This comes on top of the 16 that StepMarkFades takes from the fading mark, so from 255 it
  // loses 29 a frame and is gone after nine frames.
  for (std::int32_t& a : m_anMarkAlpha) a = a > 13 ? a - 13 : 0;
  const bool guideDone = !g_pMenuGuideState || g_pMenuGuideState->m_nFrameRemaining < 1;
  if (SlidesDone() && PictureFadesDone() && m_nGlowFadeRemaining <= 0 && guideDone && f > 19) m_bEnd = 1;
}

void CCourseSelect::Draw() {
  UpdateItems();
  FadePictures();
  // ShadeMarks goes before DrawMarks, which copies vertex colour 0 from the sprites.
  ShadeMarks();
  DrawMarks();
  DrawDescription();
  DrawOptions();
  DrawHandicaps();
  DrawEditName();
  if (!m_bEnd) return;
  DetachItems();
  // Polled on each Draw until the target menu is ready; once Finish has stored a next menu of 0 or
  // more it is not run again.
  if (m_nNextMenu < 0 && IsMenuReady(GetNextMenu())) Finish();
}

void CCourseSelect::Finish() {
  CGameState* state = g_pGameState;
  const int course = m_anCursor[0];
  MenuReturnPoint.m_nCourse = course;
  if (state) {
    CRoundState& round = state->m_Round;
    // These fields are written on the way back too, so the last cursor position stays in the
    // round.
    round.m_ucCourse = static_cast<std::uint8_t>(course);
    round.m_ucCourseVariant = static_cast<std::uint8_t>(m_anCursor[1]);
    round.m_ucByte8 = static_cast<std::uint8_t>(m_nOption);  // the round option
    std::uint8_t first = 0;
    // Training sets 18 holes and starts at the chosen one: choice 4, shown as 5, makes the first
    // hole 4. Other modes start at hole 0, and choice 1 gives 6 holes.
    if (round.m_nGameMode == GAMEMODE_TRAINING) {
      round.m_ucHoleCount = 18;
      first = static_cast<std::uint8_t>(m_nHoleChoice);
    } else {
      round.m_ucHoleCount = static_cast<std::uint8_t>(kHoleCounts[m_nHoleChoice & 3]);
    }
    round.m_ucHole = first;
    round.SetFirstHole(first);
  }
  std::int32_t next = -1;
  if (m_nStep == COURSE_STEP_DECIDED) {
    if (state && MultiStroke()) {
      for (int p = 0; p < state->m_Round.m_ucPlayerCount && p < 4; ++p)
        state->m_aPlayer[p].m_sAfterTotal = static_cast<std::int16_t>(m_anHandicap[p]);  // the handicap
    }
    next = GameMode() == GAMEMODE_MATCH ? MENU_VERSUS : MENU_ROUND;
  } else {
    next = GetNextMenu();
  }
  m_nNextMenu = next;
  AppLog("course select: course %d, variant %d, %d holes from %d; menu id %d\n", course, m_anCursor[1],
         state ? state->m_Round.m_ucHoleCount : 0, state ? state->m_Round.m_ucFirstHole : 0, next);
  if (next >= 0) MenuCurrentId = next;
}
