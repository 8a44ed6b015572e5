// The edit page's new-hole set-up (par, then the generation settings, then editing) and the par and
// generation windows that the main wheel opens later.
#include <cfloat>

#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/menu/HoleEditPageEdit.h"
#include "HoleEdit/menu/HoleEditPageInput.h"
#include "HoleEdit/queue/HoleEditOperation.h"
#include "Lib/Thread/JobThread.h"
#include "qmk/qmkBase/qmkDebug.h"

using namespace HoleEditPageInput;

namespace {

constexpr std::int32_t kSettingRows = 4;
constexpr std::int32_t kSetupEndFrames = 30;  // the editor opens over 31 frames after the set-up

}  // namespace

std::int32_t HoleEditPageEdit::NextPar(std::int32_t par, std::int32_t step) {
  if (step > 0) return par >= 5 || par < 3 ? 3 : par + 1;
  return par <= 3 || par > 5 ? 5 : par - 1;
}

std::int32_t HoleEditPageEdit::NextSetting(std::int32_t row, std::int32_t value, std::int32_t step) {
  if (row == kSettingRows - 1) return value ? 0 : 1;
  if (step > 0) return value >= 2 || value < 0 ? 0 : value + 1;
  return value <= 0 || value > 2 ? 2 : value - 1;
}

void HoleEditPageEdit::NewHoleSteps(EditCourseSet& set, HoleEditData& hole) {
  DrawCourseSettingPanel(set, 0.0f);
  switch (m_nStep) {
    case 0:
      ParInput(set, hole);
      DrawHolePanel(set, hole, 0.0f);
      DrawParWindow(hole, 0.0f);
      break;
    case 1:
      // The par window leaves to the left while the generation window comes in from the right.
      DrawParWindow(hole, WindowOffset() - kWindowTravel);
      DrawHolePanel(set, hole, 0.0f);
      DrawGenerationWindow(set, WindowOffset());
      Slide();
      break;
    default:
      GenerationInput(set, hole);
      DrawHolePanel(set, hole, 0.0f);
      DrawGenerationWindow(set, 0.0f);
      break;
  }
}

void HoleEditPageEdit::SetupWindowStep(EditCourseSet& set, HoleEditData& hole) {
  switch (m_nStep) {
    case 21:
      DrawParWindow(hole, -WindowOffset());
      Slide();
      break;
    case 22:
      ParInput(set, hole);
      DrawParWindow(hole, 0.0f);
      break;
    case 23:
      DrawGenerationWindow(set, WindowOffset());
      Slide();
      break;
    default:
      GenerationInput(set, hole);
      DrawGenerationWindow(set, 0.0f);
      break;
  }
}

void HoleEditPageEdit::SetupEndStep(const EditCourseSet& set, const HoleEditData& hole) {
  // The set-up's panels leave to the left while the editor opens.
  const std::int32_t c = m_nCounter < 0 ? 0 : m_nCounter > kSetupEndFrames ? kSetupEndFrames : m_nCounter;
  const float out = -kWindowTravel * static_cast<float>(kSetupEndFrames - c) / kSetupEndFrames;
  DrawCourseSettingPanel(set, out);
  DrawHolePanel(set, hole, out);
  Slide();
}

float HoleEditPageEdit::WindowOffset() const {
  // How far the opening window still is out: all the way at counter 10, in place at 0.
  return kWindowTravel * static_cast<float>(kSlideFrames - WindowSlide()) / kSlideFrames;
}

void HoleEditPageEdit::ParInput(EditCourseSet& set, HoleEditData& hole) {
  if (m_nState != kOpen) return;
  const std::int32_t step = Repeated(PAD_RIGHT) ? 1 : Repeated(PAD_LEFT) ? -1 : 0;
  if (step != 0 && m_nParCursor == 0) {
    // Written into the record at once: the hole counts as changed, so that leaving it stores the par.
    hole.m_nPar = NextPar(hole.m_nPar, step);
    hole.m_bModified = 1;
    AppLog("hole editor: par %d\n", hole.m_nPar);
    Sound(0);
  } else if (Pressed(PAD_CIRCLE)) {
    if (!m_bNewHole) return;
    OpenWindow(1);
    AppLog("hole editor: the generation settings of the new hole\n");
    Sound(0);
  } else if (Pressed(PAD_CROSS)) {
    if (m_bNewHole) {
      // The hole stays created, on its default terrain.
      StoreAndLeave(set);
    } else {
      CloseWindow(21);
    }
    Sound(0);
  }
}

void HoleEditPageEdit::GenerationInput(EditCourseSet& set, HoleEditData& hole) {
  if (m_nState != kOpen) return;
  std::int32_t* settings = set.m_anGenerate;
  auto change = [&](std::int32_t step) {
    settings[m_nGenRow] = NextSetting(m_nGenRow, settings[m_nGenRow], step);
    AppLog("hole editor: generation settings %d %d %d %d\n", settings[0], settings[1], settings[2],
           settings[3]);
    Sound(0);
  };
  if (Repeated(PAD_UP)) {
    m_nGenRow = (m_nGenRow + kSettingRows - 1) % kSettingRows;
    AppLog("hole editor: generation row %d\n", m_nGenRow);
    Sound(0);
  } else if (Repeated(PAD_DOWN)) {
    m_nGenRow = (m_nGenRow + 1) % kSettingRows;
    AppLog("hole editor: generation row %d\n", m_nGenRow);
    Sound(0);
  } else if (Repeated(PAD_RIGHT)) {
    change(1);
  } else if (Repeated(PAD_LEFT)) {
    change(-1);
  } else if (Pressed(PAD_TRIANGLE)) {
    if (m_bNewHole) {
      const Vector4 unset{FLT_MAX, 0, 0, 1};
      hole.m_vTee = unset;
      hole.m_vPin = unset;
      for (Vector4& target : hole.m_vTarget) target = unset;
    }
    // One generation at a time: while a job runs, the press queues nothing.
    if (g_JobThread.GetJob()) {
      AppLog("hole editor: a job runs, no generation is queued\n");
      return;
    }
    Sound(1);
    if (HoleEditOperation* queue = Queue())
      queue->QueueAutoGenerate(settings[0], settings[1], settings[2], settings[3]);
  } else if (Pressed(PAD_CIRCLE)) {
    if (!m_bNewHole) return;
    m_bNewHole = 0;
    m_nStep = 3;
    m_nCounter = kSetupEndFrames;
    m_bForward = 1;
    m_nWheelTurn = 0;
    AppLog("hole editor: the set-up ends, course %c hole %d is edited\n", set.m_nCourse == 0 ? 'A' : 'B',
           set.m_nHole + 1);
  } else if (Pressed(PAD_CROSS)) {
    CloseWindow(m_bNewHole ? 1 : 23);
    Sound(0);
  }
}
