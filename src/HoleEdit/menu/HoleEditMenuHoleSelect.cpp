// The hole-select page: its steps, input and questions.
#include "HoleEdit/menu/HoleEditMenuHoleSelect.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

#include "Game/GameData/GameState.h"
#include "Game/Overlay/ScreenFade.h"
#include "GameSystem/FrameHandshake.h"
#include "GameSystem/PlaySe.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/camera/HoleEditCamera.h"
#include "HoleEdit/menu/HoleEditPadInput.h"
#include "HoleEdit/menu/HoleEditServices.h"
#include "HoleEdit/queue/HoleEditOperation.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "HoleEdit/scene/HoleEditSky.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Thread/JobThread.h"
#include "Lib/Utillty/PadManager.h"
#include "MemoryCardEx/MemoryCardEx.h"
#include "qmk/console/ConsoleClock.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

using HoleEditPadInput::Pressed;
using HoleEditPadInput::Repeated;

// Runs the page as a step machine that advances once per Update. Run and the check for both
// courses come first, then Reload, and then the current m_nStep draws the panels and takes its
// input. Input either acts at once or opens a question, which slides in, waits in QuestionInput
// and slides out to m_nNextStep. Card work passes from StartCard to FinishCard, which goes back to
// browsing or offers the initial data. The courses and the selection live in EditCourseSet, while
// m_nReloadCount and g_bBusy spread the rebuilding of a hole over several frames.
constexpr int kSeBank = 1;
constexpr int kSeMove = 0, kSeConfirm = 1, kSeCancel = 2;
constexpr std::int32_t kMaskSave = 1, kMaskLoad = 2;

// Hex escapes keep the bytes the same whatever encoding the source is saved in. The size 5 is
// repeated in QuestionText, so both change together.
const char* const kQuestions[5] = {
    "\x8f\xe3\x8f\x91\x82\xab\x82\xb5\x82\xc4\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81"
    "\x48",
    "\x96\x7b\x93\x96\x82\xc9\x8d\xed\x8f\x9c\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48",
    "\x8f\x89\x8a\xfa\x83\x66\x81\x5b\x83\x5e\x82\xf0\x8d\xec\x90\xac\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81"
    "\x48",
    "\x83\x66\x81\x5b\x83\x5e\x82\xaa\x8d\x58\x90\x56\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7",
    "\x83\x5a\x81\x5b\x83\x75\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48",
};

}  // namespace

const char* HoleEditMenuHoleSelect::QuestionText(std::int32_t index) {
  return index >= 0 && index < 5 ? kQuestions[index] : "";
}

// A null previous page counts as the entry page. Each service pointer is tested because the page
// also works without it.
void HoleEditMenuHoleSelect::OnEnter(HoleEditMenuCore* previous) {
  const std::int32_t from = previous ? previous->m_nId : HOLE_EDIT_PAGE_ENTRY;
  if (from == HOLE_EDIT_PAGE_ENTRY) {
    // The load request is served first, once the page is open. The course flag stays set meanwhile
    // and makes the first Input after it rebuild the hole and request the sky.
    m_bCourseChanged = 1;
    m_bLoadRequest = 1;
  }
  m_bFrameSlides = from == HOLE_EDIT_PAGE_ENTRY || from == HOLE_EDIT_PAGE_EDIT ? 1 : 0;
  m_bLeaveAfter = 0;
  HoleEditServices& services = HoleEditGetServices();
  if (services.view) services.view->SelectCamera(1);
  if (services.resource)
    if (HoleEditPlacedObject* cursor = services.resource->GetMarker(0))
      if (cursor->m_pModel) cursor->m_pModel->Detach();
}

void HoleEditMenuHoleSelect::OnLeave(HoleEditMenuCore* next) {
  const std::int32_t to = next ? next->m_nId : HOLE_EDIT_PAGE_ENTRY;
  m_bFrameSlides = to == HOLE_EDIT_PAGE_ENTRY || to == HOLE_EDIT_PAGE_EDIT ? 1 : 0;
}

// Counts a pending reload down, one step per Update. With the count at 2 and g_bBusy set, the
// first call loads the hole at 1 and the second reaches 0 and clears g_bBusy. Setting the count
// back to 2 in between, as a held direction does, starts the sequence again.
void HoleEditMenuHoleSelect::Reload() {
  if (m_nReloadCount <= 0) return;
  --m_nReloadCount;
  if (m_nReloadCount == 0) {
    g_bBusy = 0;
  } else if (m_nReloadCount == 1) {
    // The hole is loaded only while g_bBusy is set. If it is clear, the flag is raised and the
    // count put back to 2, so that the load happens one Update later.
    if (!g_bBusy) {
      g_bBusy = 1;
      m_nReloadCount = 2;  // one more frame at 1
    } else if (EditCourseSet* set = EditCourseSet::Get()) {
      set->LoadHole();
      AppLog("hole select: course %c hole %d loaded\n", set->m_nCourse == 0 ? 'A' : 'B', set->m_nHole + 1);
      if (HoleEditOperation* queue = HoleEditGetServices().queue) queue->QueueRegionUpdate();
    }
  }
}

void HoleEditMenuHoleSelect::Update() {
  // After a false result this object may already be destroyed, so no member may be touched.
  if (!Run()) return;
  SetDrawState(true);
  EditCourseSet* set = EditCourseSet::Get();
  if (!set || !set->m_pCourse[0] || !set->m_pCourse[1]) return;
  Reload();
  std::int32_t frameAlpha = 255;
  switch (m_nStep) {
    case kBrowse:
      Browse(*set);
      break;
    case kCourseChange: {
      const std::int32_t t = m_nSlide;
      const float s = t * 0.05f;
      // The leaving course eases out over 500 units while the other follows from the opposite
      // side. At t = 10, s is 0.5 and out about 353.6: course 0 stands at -353.6 with alpha 180,
      // course 1 at 146.4 with alpha 127.
      const float out = std::sin(s * 1.5707964f) * 500.0f;
      const std::int32_t current = set->m_nCourse;
      const float direction = current == 0 ? -1.0f : 1.0f;
      DrawPanels(*set, current, out * direction,
                 static_cast<std::int32_t>(std::sin((1.0f - s) * 1.5707964f) * 255.0f));
      DrawPanels(*set, 1 - current, (500.0f - out) * -direction, t * 255 / 20);
      // The slide draws t = 0 to 20, so 21 frames. The selection flips only afterwards, because
      // both panels are placed relative to the course being left.
      if (++m_nSlide > 20) {
        set->m_nCourse = 1 - set->m_nCourse;
        m_nReloadCount = 2;
        g_bBusy = 1;
        m_nStep = kBrowse;
      }
      break;
    }
    case kSlideHole:
    case kSlideSave:
    case kSlideInitial: {
      // The panels dim as the question appears: m_nSlide 0 gives 255 and 10 gives 180, while the
      // question's alpha goes from 0 to 255. Closing runs the same values backwards.
      const std::int32_t dim =
          static_cast<std::int32_t>(std::sin((1.0f - m_nSlide * 0.05f) * 1.5707964f) * 255.0f);
      DrawPanels(*set, set->m_nCourse, 0.0f, dim);
      frameAlpha = dim;
      DrawQuestion(m_nSlide * 255 / 10);
      Slide(m_nStep == kSlideHole ? kAskHole : m_nStep == kSlideSave ? kAskSave : kAskInitial);
      break;
    }
    case kAskHole:
    case kAskSave:
    case kAskInitial:
      DrawPanels(*set, set->m_nCourse, 0.0f, 128);
      frameAlpha = 128;
      DrawQuestion(255);
      QuestionInput(*set);
      break;
    case kSave:
    case kLoad:
      DrawPanels(*set, set->m_nCourse, 0.0f, 128);
      frameAlpha = 128;
      StartCard(*set, m_nStep == kSave);
      break;
    case kSaving:
    case kLoading:
      DrawPanels(*set, set->m_nCourse, 0.0f, 128);
      frameAlpha = 128;
      FinishCard(*set, m_nStep == kSaving);
      break;
    default:
      m_nStep = kBrowse;
      break;
  }
  DrawFrame(frameAlpha);
  SetDrawState(false);
  // Both fades stop at -1, which is what Input waits for. A fade set to 3 already drops to 2 in
  // the same Update, so the next change is accepted four Updates after the last.
  if (m_nSettingFade >= 0) --m_nSettingFade;
  if (m_nSkyFade >= 0) --m_nSkyFade;
  if (m_nStep != kAskHole) ++m_nFrame;
}

void HoleEditMenuHoleSelect::Browse(EditCourseSet& set) {
  // The load waits for the opening frames to end. Clearing the request first makes it run once per
  // entry from page 0.
  if (m_nState == kOpen && m_bLoadRequest) {
    m_bLoadRequest = 0;
    AppLog("hole select: loading the course-edit data\n");
    m_nStep = kLoad;
    DrawPanels(set, set.m_nCourse, 0.0f, 255);
    return;
  }
  // Set by a "no" to the save question or by a successful save, when the question was asked on the
  // way out. Leaving waits until the question has closed and browsing is back.
  if (m_bLeaveAfter) {
    LeaveToEntry();
    m_bLeaveAfter = 0;
  }
  if (m_nState == kOpen) Input(set);
  DrawPanels(set, set.m_nCourse, 0.0f, 255);
}

void HoleEditMenuHoleSelect::LeaveToEntry() {
  if (ScreenFade* fade = HoleEditGetServices().fade) {
    fade->SetColor(ScreenFade::FADE_BLACK);
    fade->Start(ScreenFade::FADE_TO_OPAQUE, 30, 0, 0);
  }
  SwitchPage(HOLE_EDIT_PAGE_ENTRY);
}

// Starts a question from the closed position with "no" (1) preselected, so confirming without
// moving changes nothing. The caller sets m_bLeaveRequest itself for save questions.
void HoleEditMenuHoleSelect::AskQuestion(std::int32_t kind, std::int32_t step) {
  AppLog("hole select: question %d\n", kind);
  m_nQuestion = kind;
  m_nStep = step;
  m_bOpening = 1;
  m_nSlide = 0;
  m_nYesNo = 1;
}

// Handles one action per frame, the first match in the chain winning. The hole number at entry is
// kept so that the end can tell whether the cursor moved.
void HoleEditMenuHoleSelect::Input(EditCourseSet& set) {
  HoleEditServices& services = HoleEditGetServices();
  const std::int32_t hole = set.m_nHole;
  HoleEditData* current = set.GetCurrentHole();
  const bool marked = m_nMarkHole >= 0;
  if (Repeated(PAD_UP) || Repeated(PAD_DOWN)) {
    set.m_nHole = HoleAcross(hole);
    PlaySe(kSeBank, kSeMove);
  } else if (Repeated(PAD_RIGHT)) {
    set.m_nHole = HoleRight(hole);
    PlaySe(kSeBank, kSeMove);
  } else if (Repeated(PAD_LEFT)) {
    set.m_nHole = HoleLeft(hole);
    PlaySe(kSeBank, kSeMove);
  } else if (Pressed(PAD_R1)) {
    PlaySe(kSeBank, kSeMove);
    m_nStep = kCourseChange;
    m_nSlide = 0;
    // Returning here keeps the flag from being used before the course flips, so the sky requested
    // later is that of the new course.
    m_bCourseChanged = 1;
    return;
  } else if (Pressed(PAD_TRIANGLE)) {
    // The first press marks the current hole for a swap, also replacing a copy mark. The next one
    // swaps the marked hole with the current one; on the same hole SwapHole does nothing and the
    // mark is just dropped.
    if (!marked || m_nQuestion == kCopy) {
      m_nMarkHole = hole;
      m_nMarkCourse = set.m_nCourse;
      m_nQuestion = kSwap;
    } else {
      SwapHole();
      ClearMark();
    }
    PlaySe(kSeBank, kSeMove);
  } else if (Pressed(PAD_SQUARE) || (Pressed(PAD_CIRCLE) && marked && m_nQuestion == kCopy)) {
    // The first press marks the source and the second copies it to the current hole. A target that
    // is not created is filled at once, whereas a created one needs the overwrite question first.
    if (!marked || m_nQuestion != kCopy) {
      m_nMarkHole = hole;
      m_nMarkCourse = set.m_nCourse;
      m_nQuestion = kCopy;
    } else if (current && !current->m_bCreated) {
      CopyHole();
      ClearMark();
    } else {
      AskQuestion(kCopy, kSlideHole);
    }
    PlaySe(kSeBank, kSeMove);
  } else if (Pressed(PAD_SELECT)) {
    if (marked || !current || !current->m_bCreated) {
      ClearMark();
    } else {
      AskQuestion(kDelete, kSlideHole);
      PlaySe(kSeBank, kSeMove);
    }
  } else if (Repeated(PAD_R2) && m_nSettingFade < 0) {
    EditCourse& course = *set.m_pCourse[set.m_nCourse];
    m_nSettingOld = course.m_nCourseSetting;
    // Ten settings in a ring: 9 goes back to 0. The old and new values and the course are kept for
    // the fade.
    course.m_nCourseSetting = (course.m_nCourseSetting + 1) % 10;
    m_nSettingNew = course.m_nCourseSetting;
    m_nSettingCourse = set.m_nCourse;
    m_nSettingFade = 3;
    set.m_bUnsaved = 1;
    PlaySe(kSeBank, kSeMove);
  } else if (Repeated(PAD_L1) && m_nSkyFade < 0) {
    EditCourse& course = *set.m_pCourse[set.m_nCourse];
    m_nSkyOld = course.m_nSky;
    course.m_nSky = (course.m_nSky + 1) % 4;
    m_nSkyNew = course.m_nSky;
    m_nSkyCourse = set.m_nCourse;
    if (services.sky) services.sky->RequestSky(course.m_nSky);
    if (services.queue) services.queue->QueueRefresh();
    m_nSkyFade = 3;
    set.m_bUnsaved = 1;
    PlaySe(kSeBank, kSeMove);
  } else if (Pressed(PAD_L2)) {
    SwitchPage(HOLE_EDIT_PAGE_NAME);
    PlaySe(kSeBank, kSeConfirm);
  } else if (Pressed(PAD_CIRCLE)) {
    if (!marked) {
      SwitchPage(HOLE_EDIT_PAGE_EDIT);
      PlaySe(kSeBank, kSeConfirm);
    } else {
      SwapHole();
      ClearMark();
      PlaySe(kSeBank, kSeMove);
    }
  } else if (Pressed(PAD_CROSS)) {
    if (marked) {
      ClearMark();
    } else if (!set.m_bUnsaved) {
      AppLog("hole select: leaving\n");
      LeaveToEntry();
    } else {
      AskQuestion(kSaveQuestion, kSlideSave);
      // Remembers why the question was asked: the cross button leaves after the answer, while
      // START sets 0 and stays on the page.
      m_bLeaveRequest = 1;
    }
    PlaySe(kSeBank, kSeCancel);
  } else if (Pressed(PAD_START)) {
    AskQuestion(kSaveQuestion, kSlideSave);
    m_bLeaveRequest = 0;
    PlaySe(kSeBank, kSeConfirm);
  }
  // The load is left to Reload in the next Update instead of running here, so quick cursor moves
  // only re-arm the count.
  if (set.m_nHole != hole) {
    m_nReloadCount = 2;
    g_bBusy = 1;
    m_bCourseChanged = 0;
  }
  if (m_bCourseChanged) {
    m_nReloadCount = 2;
    g_bBusy = 1;
    if (services.sky) services.sky->RequestSky(set.m_pCourse[set.m_nCourse]->m_nSky);
    m_bCourseChanged = 0;
  }
}

// Moves m_nSlide between 0 and 10, one step per frame, taking 11 frames each way. Opening ends in
// openStep, closing in m_nNextStep. The last decrement leaves -1, hence the reset to 0.
void HoleEditMenuHoleSelect::Slide(std::int32_t openStep) {
  if (m_bOpening) {
    if (m_nSlide++ == 10) m_nStep = openStep;
  } else if (m_nSlide-- == 0) {
    m_nSlide = 0;
    m_nStep = m_nNextStep;
  }
}

// Left and right only flip the answer. Circle and cross both fall through to the common end, which
// starts the closing slide; any other input returns and keeps the question open.
void HoleEditMenuHoleSelect::QuestionInput(EditCourseSet& set) {
  if (Pressed(PAD_LEFT) || Pressed(PAD_RIGHT)) {
    m_nYesNo = 1 - m_nYesNo;
    AppLog("hole select: answer %s\n", m_nYesNo == 0 ? "yes" : "no");
    PlaySe(kSeBank, kSeMove);
    return;
  }
  const bool yes = m_nYesNo == 0;
  std::int32_t next = kBrowse;
  if (Pressed(PAD_CIRCLE)) {
    AppLog("hole select: question %d answered %s\n", m_nQuestion, yes ? "yes" : "no");
    PlaySe(kSeBank, kSeConfirm);
    if (m_nStep == kAskHole) {
      if (yes) {
        if (m_nQuestion == kCopy) CopyHole();
        if (m_nQuestion == kDelete) ClearHole();
        ClearMark();
      }
      m_nStep = kSlideHole;
    } else if (m_nStep == kAskSave) {
      m_nStep = kSlideSave;
      if (yes) {
        // The save begins only after the question has slid out, because kSave is entered through
        // m_nNextStep.
        next = kSave;
      } else {
        m_bLeaveAfter = m_bLeaveRequest;
      }
    } else {
      m_nStep = kSlideInitial;
      if (yes && LoadDefaultCourses(set)) {
        set.m_bUnsaved = 1;
        std::uint8_t clock[8] = {};
        ConsoleClockRead(clock);
        // StampDate expects year, month and day in that order, so the clock bytes are picked from
        // the highest index down.
        const std::uint8_t date[3] = {clock[7], clock[6], clock[5]};
        StampDate(set, date);
        m_bCourseChanged = 1;
        AppLog("hole select: the default courses are the initial data\n");
      }
    }
  } else if (Pressed(PAD_CROSS)) {
    PlaySe(kSeBank, kSeCancel);
    m_nStep = m_nStep == kAskHole ? kSlideHole : m_nStep == kAskSave ? kSlideSave : kSlideInitial;
  } else {
    return;
  }
  m_nNextStep = next;
  m_bOpening = 0;
  m_nSlide = 10;
}

// The card screen is asked to run for this frame only, so StartCard and FinishCard call this in
// each frame they wait.
void HoleEditMenuHoleSelect::RunCard(bool waiting) {
  HoleEditServices& services = HoleEditGetServices();
  if (!waiting) services.cardRun = 1;
}

void HoleEditMenuHoleSelect::StartCard(EditCourseSet& set, bool save) {
  CMemoryCardEx* card = HoleEditGetServices().card;
  // Without a card service the step still moves on; FinishCard then treats the null card as a
  // failed save or a missing load.
  if (!card) {
    m_nStep = save ? kSaving : kLoading;
    return;
  }
  // Starting needs either the card screen's UI already loaded or a job thread with no job.
  const bool ready = card->m_bUiLoaded || !g_JobThread.GetJob();
  if (card->m_nState == MC_STATE_IDLE && ready) {
    // The header is built before the save starts because FinishCard copies it into the game state
    // once the data is written.
    if (save) set.BuildHeader();
    card->SetDataMask(save ? kMaskSave : kMaskLoad);
    card->SetState(MC_STATE_LOAD_UI);
    m_nStep = save ? kSaving : kLoading;
  }
  // Holds the card back only while it is idle with its UI not loaded and another job is running.
  // After a start its state is no longer idle, so it runs at once.
  RunCard(card->m_nState == MC_STATE_IDLE && !card->m_bUiLoaded && g_JobThread.GetJob());
}

void HoleEditMenuHoleSelect::FinishCard(EditCourseSet& set, bool save) {
  CMemoryCardEx* card = HoleEditGetServices().card;
  // The result flags below are read only once the card is idle again.
  if (card && card->m_nState != MC_STATE_IDLE) {
    RunCard(false);
    return;
  }
  CGameState* state = g_pGameState;
  if (save) {
    const bool written = card && card->m_bWritten;
    if (written) {
      if (state) std::memcpy(state->m_aucEditHeader, set.m_aucHeader, EDIT_HEADER_SIZE);
      set.m_bUnsaved = 0;
      AppLog("hole select: saved\n");
      // Leaving after a failed save would drop the edits: the page stays then.
      m_bLeaveAfter = m_bLeaveRequest;
    } else {
      AppLog("hole editor: the course-edit data was not saved\n");
    }
    m_nStep = kBrowse;
    return;
  }
  if (card && card->m_bLoaded) {
    AppLog("hole select: course-edit data loaded\n");
    // The header is rebuilt from the courses just loaded, so the game state's copy matches them.
    set.BuildHeader();
    if (state) std::memcpy(state->m_aucEditHeader, set.m_aucHeader, EDIT_HEADER_SIZE);
    m_bCourseChanged = 1;
    m_nStep = kBrowse;
    return;
  }
  set.ClearAttachments();
  AppLog("hole select: no course-edit data; the initial data is offered\n");
  AskQuestion(kInitial, kSlideInitial);
}

// Loads the current hole right away rather than through the count. After a swap the other hole
// needs no loading, since only the current one is built behind the page.
void HoleEditMenuHoleSelect::AfterHoleChange(EditCourseSet& set) {
  set.LoadHole();
  set.m_bUnsaved = 1;
  if (HoleEditOperation* queue = HoleEditGetServices().queue) queue->QueueRegionUpdate();
}

void HoleEditMenuHoleSelect::CopyHole() {
  EditCourseSet* set = EditCourseSet::Get();
  if (!set || m_nMarkHole < 0) return;
  HoleEditData* from = set->GetHole(m_nMarkCourse, m_nMarkHole);
  HoleEditData* to = set->GetCurrentHole();
  // Copying a hole onto itself would give memcpy overlapping ranges, which is undefined; returning
  // here also leaves the unsaved flag alone.
  if (!from || !to || from == to) return;
  std::memcpy(static_cast<void*>(to), from, sizeof(HoleEditData));
  to->Detach();
  AfterHoleChange(*set);
}

void HoleEditMenuHoleSelect::SwapHole() {
  EditCourseSet* set = EditCourseSet::Get();
  if (!set || m_nMarkHole < 0) return;
  HoleEditData* a = set->GetHole(m_nMarkCourse, m_nMarkHole);
  HoleEditData* b = set->GetCurrentHole();
  if (!a || !b || a == b) return;
  // The old value is put back rather than 0, because a reload waiting at count 2 needs g_bBusy
  // still set to load in the next Update.
  const std::uint8_t busy = g_bBusy;
  g_bBusy = 1;
  auto temporary = std::make_unique<HoleEditData>();
  std::memcpy(static_cast<void*>(temporary.get()), a, sizeof(HoleEditData));
  std::memcpy(static_cast<void*>(a), b, sizeof(HoleEditData));
  std::memcpy(static_cast<void*>(b), temporary.get(), sizeof(HoleEditData));
  a->Detach();
  b->Detach();
  AfterHoleChange(*set);
  g_bBusy = busy;
}

void HoleEditMenuHoleSelect::ClearHole() {
  EditCourseSet* set = EditCourseSet::Get();
  HoleEditData* hole = set ? set->GetCurrentHole() : nullptr;
  if (!hole) return;
  if (hole->m_bCreated) {
    hole->m_bCreated = 0;
    // FLT_MAX in x marks a position as not set. Only the created flag and these positions are
    // reset; the hole's other fields keep their values.
    const Vector4 unset{FLT_MAX, 0, 0, 1};
    hole->m_vTee = unset;
    hole->m_vPin = unset;
    for (Vector4& target : hole->m_vTarget) target = unset;
  }
  AfterHoleChange(*set);
}

// Keeps g_bBusy raised while the file is read and taken over, then restores the caller's value on
// success and failure alike.
bool HoleEditMenuHoleSelect::LoadDefaultCourses(EditCourseSet& set) {
  const std::uint8_t busy = g_bBusy;
  g_bBusy = 1;
  std::size_t size = 0;
  const std::unique_ptr<std::uint8_t[]> file = ReadWholeFile("he/course.lza", &size);
  const bool ok = file && set.TakeDefaultCourses(file.get(), size);
  if (!ok) AppLog("hole editor: \"he/course.lza\" does not hold two edit courses; the courses stay empty\n");
  g_bBusy = busy;
  return ok;
}

void HoleEditMenuHoleSelect::StampDate(EditCourseSet& set, const std::uint8_t date[3]) {
  for (int k = 0; k < 2; ++k) {
    if (!set.m_pCourse[k]) continue;
    for (HoleEditData& hole : set.m_pCourse[k]->m_aHole) std::memcpy(hole.m_ucDate, date, 3);
  }
}
