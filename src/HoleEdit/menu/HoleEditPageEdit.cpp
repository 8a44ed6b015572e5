// The edit page's frame, step machine, wheels and undo key.
#include "HoleEdit/menu/HoleEditPageEdit.h"

#include <cfloat>
#include <cmath>

#include "GameSystem/PlaySe.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/camera/HoleEditCamera.h"
#include "HoleEdit/menu/HoleEditErrorWindow.h"
#include "HoleEdit/menu/HoleEditPageInput.h"
#include "HoleEdit/menu/HoleEditServices.h"
#include "HoleEdit/menu/HoleEditTestPlay.h"
#include "HoleEdit/queue/HoleEditOperation.h"
#include "HoleEdit/scene/HoleEdit.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "Lib/Utillty/PadManager.h"
#include "qmk/qmkBase/qmkDebug.h"

using namespace HoleEditPageInput;

// Runs the edit page as a state machine around m_nStep. Update clears the last frame's requests,
// then hands the hole to NewHoleSteps or to Dispatch, which draws header and wheels, runs the
// current step, turns the wheel and reads the undo key in that order. OpenWindow and CloseWindow
// set step, counter and direction together; Slide then moves the counter and picks the next step.
// Captions and markers are requests that Update puts on screen at the end of the frame, so a step
// must ask for them again every frame.
HoleEditPageEdit::HoleEditPageEdit() {
  // x = FLT_MAX is the mark for "no point chosen", which FirstPointSet tests; the member has no
  // initialiser in the class, so it must be set here.
  m_vFirstPoint = Vector4{FLT_MAX, 0, 0, 1};
  if (HoleEdit* scene = HoleEdit::GetInstance()) scene->m_nObjectKind = m_nObjectKind;
  if (HoleEditResource* resource = HoleEditGetServices().resource) resource->HidePreviews();
}

HoleEditPageEdit::~HoleEditPageEdit() { HidePreview(); }

void HoleEditPageEdit::OnEnter(HoleEditMenuCore*) {
  HoleEditServices& services = HoleEditGetServices();
  EditCourseSet* set = EditCourseSet::Get();
  HoleEditData* hole = set ? set->GetCurrentHole() : nullptr;
  // m_bCreated is set at once, so entering the same hole again takes the other branch. m_bNewHole
  // keeps its initial 1 here, which sends Update to NewHoleSteps instead of Dispatch.
  if (hole && !hole->m_bCreated) {
    hole->m_bCreated = 1;
    hole->m_bModified = 1;
    if (services.resource) services.resource->DetachObjects();
    if (services.queue) {
      services.queue->SetReattachPending();
      services.queue->QueueRegionUpdate();
    }
    // The new hole's set-up runs first: its par, then the generation settings.
    m_nStep = 0;
    AppLog("hole editor: course %c hole %d is new, its set-up opens at par %d\n",
           set->m_nCourse == 0 ? 'A' : 'B', set->m_nHole + 1, hole->m_nPar);
  } else {
    // Step 3 waits for the page to be fully open and then goes on to the main wheel at step 4.
    // m_nPrevStep is not 2 on a fresh page, so the set-up's closing part is passed over.
    m_nStep = 3;
    m_bNewHole = 0;
  }
  if (set)
    AppLog("hole editor: editing course %c hole %d\n", set->m_nCourse == 0 ? 'A' : 'B', set->m_nHole + 1);
  if (services.view) services.view->SelectCamera(0);
}

// The tools opened from the tool wheel return to step 6, the polygon message to painting at 16,
// and the main wheel's windows to step 4. The rest step back by one, as 5 does to 4. A new window
// step needs its own case unless the step before it is its parent.
std::int32_t HoleEditPageEdit::BackStep(std::int32_t step) {
  switch (step) {
    case 7:
    case 9:
    case 11:
    case 13:
    case 15:
    case 19:
      return 6;
    case 17:
      return 16;
    case 21:
    case 23:
    case 25:
    case 27:
      return 4;
    default:
      return step - 1;
  }
}

Vector4 HoleEditPageEdit::Cursor() const {
  HoleEditViewCtrl* view = HoleEditGetServices().view;
  // Without a free camera the cursor falls back to the origin, so callers get a usable point but
  // can't tell that it is not a real ground position.
  if (!view || !view->Free()) return Vector4{0, 0, 0, 1};
  Vector4 p = view->Free()->m_vGround;
  p.w = 1.0f;
  return p;
}

void HoleEditPageEdit::Sound(std::int32_t id) {
  ++m_nSounds;
  m_nLastSound = id;
  PlaySe(1, id);
}

HoleEditOperation* HoleEditPageEdit::Queue() const { return HoleEditGetServices().queue; }

bool HoleEditPageEdit::FirstPointSet() const { return m_vFirstPoint.x != FLT_MAX; }
void HoleEditPageEdit::ClearFirstPoint() { m_vFirstPoint = Vector4{FLT_MAX, 0, 0, 1}; }

void HoleEditPageEdit::Update() {
  if (!Run()) return;
  const std::int32_t stepBefore = m_nStep;
  SetDrawState(true);
  // The preview is taken down every frame, so it stays visible just as long as the running step
  // puts it back.
  HidePreview();
  m_bCaptionShown = 0;
  m_Markers.Clear();
  EditCourseSet* set = EditCourseSet::Get();
  HoleEditData* hole = set ? set->GetCurrentHole() : nullptr;
  if (set && hole) {
    if (m_bNewHole)
      NewHoleSteps(*set, *hole);
    else
      Dispatch(*set, *hole);
    if (Pressed(PAD_START)) {
      // The toggle comes after Dispatch has read the flag, so the area guide appears or goes on
      // the next frame.
      set->m_aucHeader[EDIT_HEADER_AREA_GUIDE] ^= 1;
      Sound(0);
    }
    DrawCaptions();
    HoleEditOperation* queue = Queue();
    // While objects wait to be attached again the tee, pin and target markers are left out; the
    // cursor marker, set in Dispatch, is not affected.
    if (!queue || !queue->ReattachPending()) PlaceMarkers(*hole);
  }
  m_View.Show(m_Markers, hole ? hole->GetWork() : nullptr);
  // Written only when the step changed, so m_nPrevStep holds the step that was left and not last
  // frame's step. Step 3 relies on this to recognise that it was reached from step 2.
  if (m_nStep != stepBefore) m_nPrevStep = stepBefore;
  SetDrawState(false);
  ++m_nFrame;
}

void HoleEditPageEdit::Dispatch(EditCourseSet& set, HoleEditData& hole) {
  DrawHeader(set, hole);
  DrawWheels(hole);
  RunStep(set, hole);
  AdvanceWheelTurn();
  UndoInput(hole);
  const Vector4 cursor = Cursor();
  // Tested after RunStep, so the cursor marker already shows on the frame in which step 3 moves on
  // to 4.
  if (m_nStep >= 4) {
    m_Markers.points[0].shown = true;
    m_Markers.points[0].pos = cursor;
  }
  if (set.m_aucHeader[EDIT_HEADER_AREA_GUIDE]) {
    HoleEditMarkers::Rect& guide = m_Markers.areaGuide;
    guide.shown = true;
    // A square of 40 by 40 centred on the cursor, flat at the cursor's height.
    guide.a = Vector4{cursor.x - 20.0f, cursor.y, cursor.z - 20.0f, 1};
    guide.b = Vector4{cursor.x + 20.0f, cursor.y, cursor.z + 20.0f, 1};
    const std::uint8_t white[4] = {255, 255, 255, 64};
    for (int i = 0; i < 4; ++i) guide.color[i] = white[i];
    guide.priority = 130;
  }
}

void HoleEditPageEdit::RunStep(EditCourseSet& set, HoleEditData& hole) {
  // Opening a tool other than the object tool forgets what select could take back.
  if ((m_nStep == 7 || m_nStep == 9 || m_nStep == 11 || m_nStep == 15 || m_nStep == 19) && m_bForward)
    hole.m_bUndo = 0;
  // The tools' button guide fades out while their window slides and in while the tool runs.
  if (m_nStep == 7 || m_nStep == 9 || m_nStep == 11 || m_nStep == 15) {
    // The fade counts between 0 and 10 and a slide lasts 11 frames, so a full guide is gone before
    // its window has closed.
    if (m_nGuideFade > 0) --m_nGuideFade;
  } else if (m_nStep == 8 || m_nStep == 10 || m_nStep == 12 || m_nStep == 16) {
    if (m_nGuideFade < 10) ++m_nGuideFade;
  }
  switch (m_nStep) {
    case 3:
      if (m_nPrevStep == 2)
        SetupEndStep(set, hole);
      else if (m_nState == kOpen)
        m_nStep = 4;
      break;
    case 4:
      // The cursor changes when a turn ends, so the old entry's caption stays up during the turn.
      ShowCaption(164 + m_nMenuCursor);
      // Input waits for the turn to finish. This also keeps the step from changing in mid-turn,
      // which AdvanceWheelTurn needs, since it picks the wheel by step.
      if (m_nState == kOpen && m_nWheelTurn == 0) MainWheelInput(set);
      break;
    case 5:
      Slide();
      break;
    case 6:
      ShowCaption(168 + m_nToolCursor);
      if (m_nWheelTurn == 0) ToolWheelInput();
      break;
    case 7:
      DrawRaiseWindow();
      DrawGuideStrip();
      Slide();
      break;
    case 8:
      DrawRaiseWindow();
      DrawGuideStrip();
      RaiseTool();
      break;
    case 9:
      DrawGuideStrip();
      Slide();
      break;
    case 10:
      DrawGuideStrip();
      SmoothTool();
      break;
    case 11:
      DrawLevelWindow();
      DrawGuideStrip();
      Slide();
      break;
    case 12:
      DrawLevelWindow();
      DrawGuideStrip();
      LevelTool(hole);
      break;
    case 13:
      DrawObjectWindow();
      Slide();
      break;
    case 14:
      ObjectTool(set, hole);
      break;
    case 15:
      m_bCheckPolygons = 0;
      DrawPaintWindow();
      DrawGuideStrip();
      Slide();
      break;
    case 16:
      PaintTool(hole);
      break;
    case 17:
      DrawPolygonMessage();
      Slide();
      break;
    case 18:
      DrawPolygonMessage();
      PolygonMessageInput();
      break;
    case 19:
      DrawFlattenWindow();
      Slide();
      break;
    case 20:
      DrawFlattenWindow();
      FlattenTool();
      break;
    case 21:
    case 22:
    case 23:
    case 24:
      SetupWindowStep(set, hole);
      break;
    case 25:
      HoleEditErrorWindow::Draw(*this, m_nErrorBits, WindowSlide());
      Slide();
      break;
    case 26:
      HoleEditErrorWindow::Draw(*this, m_nErrorBits, kSlideFrames);
      if (HoleEditErrorWindow::CloseInput()) CloseWindow(25);
      break;
    case 27:
      HoleEditTestPlay::Draw(*this, m_nYesNo, WindowSlide(), m_nFrame);
      Slide();
      break;
    case 28:
      HoleEditTestPlay::Draw(*this, m_nYesNo, kSlideFrames, m_nFrame);
      if (HoleEditTestPlay::QuestionInput(*this, m_nYesNo) == HoleEditTestPlay::kClose) CloseWindow(27);
      break;
    default:
      // Steps whose windows the editor does not have yet return to the main wheel.
      m_nStep = 4;
      break;
  }
}

void HoleEditPageEdit::Slide() {
  if (m_nState != kOpen) return;
  if (m_bForward) {
    // Opening tests 10, 9 .. 0 and moves on at 0, leaving the counter at -1; closing tests 0 .. 10
    // and leaves it at 11. WindowSlide clamps both overshoots.
    const std::int32_t before = m_nCounter--;
    if (before < 1) ++m_nStep;
  } else {
    const std::int32_t before = m_nCounter++;
    if (before >= kSlideFrames) {
      if (m_nStep == 17) m_bCheckPolygons = 0;
      m_nStep = BackStep(m_nStep);
    }
  }
}

std::int32_t HoleEditPageEdit::WindowSlide() const {
  const std::int32_t c = m_nCounter < 0 ? 0 : m_nCounter > kSlideFrames ? kSlideFrames : m_nCounter;
  return kSlideFrames - c;
}

void HoleEditPageEdit::OpenWindow(std::int32_t step) {
  m_nStep = step;
  m_nCounter = kSlideFrames;
  m_bForward = 1;
}

void HoleEditPageEdit::CloseWindow(std::int32_t step) {
  m_nStep = step;
  m_nCounter = 0;
  m_bForward = 0;
}

void HoleEditPageEdit::AdvanceWheelTurn() {
  // Both wheels share m_nWheelTurn and m_nWheelCount; the step alone decides whose cursor moves.
  std::int32_t& cursor = m_nStep == 6 ? m_nToolCursor : m_nMenuCursor;
  const std::int32_t before = cursor;
  const std::int32_t entries = m_nStep == 6 ? 6 : 4;
  if (m_nWheelTurn == 1) {
    if (++m_nWheelCount >= kWheelFrames) {
      // Adding entries before the modulo keeps the result from going negative: from entry 0 of 4,
      // (0 + 4 - 1) % 4 gives 3.
      cursor = (cursor + entries - 1) % entries;
      m_nWheelTurn = 0;
      m_nWheelCount = 0;
    }
  } else if (m_nWheelTurn == 2) {
    // This direction counts down, from 0 to -8, because DrawWheel takes the sign of the count as
    // the direction in which the icons travel.
    if (--m_nWheelCount <= -kWheelFrames) {
      cursor = (cursor + 1) % entries;
      m_nWheelTurn = 0;
      m_nWheelCount = 0;
    }
  }
  if (cursor != before) AppLog("hole editor: %s wheel on entry %d\n", m_nStep == 6 ? "tool" : "main", cursor);
}

void HoleEditPageEdit::StoreAndLeave(EditCourseSet& set) {
  // The hole is stored before the page switch, so leaving by the cross button keeps the edits.
  set.StoreHole(set.m_nCourse, set.m_nHole);
  AppLog("hole editor: course %c hole %d stored, back to the hole select\n", set.m_nCourse == 0 ? 'A' : 'B',
         set.m_nHole + 1);
  SwitchPage(HOLE_EDIT_PAGE_HOLE_SELECT);
}

void HoleEditPageEdit::MainWheelInput(EditCourseSet& set) {
  if (Pressed(PAD_CROSS)) {
    StoreAndLeave(set);
    Sound(2);
  } else if (Pressed(PAD_CIRCLE)) {
    switch (m_nMenuCursor) {
      case 0:
        OpenWindow(5);
        Sound(0);
        break;
      case 1:
        if (const HoleEditData* hole = set.GetCurrentHole())
          AppLog("hole editor: the par window opens at par %d\n", hole->m_nPar);
        OpenWindow(21);
        Sound(0);
        break;
      case 2:
        OpenWindow(23);
        Sound(0);
        break;
      default:
        // The hole is stored and checked: a playable one asks whether to play it, else the reasons.
        OpenWindow(HoleEditTestPlay::Check(m_nErrorBits, m_nYesNo) ? 27 : 25);
        Sound(0);
        break;
    }
  } else if (Repeated(PAD_R1) || Repeated(PAD_RIGHT)) {
    m_nWheelTurn = 2;
    m_nWheelCount = 0;
    Sound(0);
  } else if (Repeated(PAD_L1) || Repeated(PAD_LEFT)) {
    m_nWheelTurn = 1;
    m_nWheelCount = 0;
    Sound(0);
  }
}

void HoleEditPageEdit::ToolWheelInput() {
  if (Pressed(PAD_CROSS)) {
    CloseWindow(5);
    Sound(0);
  } else if (Pressed(PAD_CIRCLE)) {
    // Indexed by the tool wheel's entry, and not in step order: entry 4 opens flatten at 19 and
    // entry 5 paint at 15.
    static const std::int32_t kToolStep[6] = {7, 9, 11, 13, 19, 15};
    if (m_nToolCursor == 3) {
      for (std::int32_t& fade : m_nHintFade) fade = 0;
      AppLog("hole editor: the object tool opens\n");
    }
    // A point left over from an earlier tool must not count as the first corner of the next one.
    ClearFirstPoint();
    OpenWindow(kToolStep[m_nToolCursor]);
    Sound(0);
  } else if (Repeated(PAD_R1) || Repeated(PAD_RIGHT)) {
    m_nWheelTurn = 2;
    m_nWheelCount = 0;
    Sound(0);
  } else if (Repeated(PAD_L1) || Repeated(PAD_LEFT)) {
    m_nWheelTurn = 1;
    m_nWheelCount = 0;
    Sound(0);
  }
}

void HoleEditPageEdit::UndoInput(HoleEditData& hole) {
  // Undo is taken on the tool wheel and in running tools, not during slides or while the polygon
  // message is up.
  switch (m_nStep) {
    case 6:
    case 8:
    case 10:
    case 12:
    case 14:
    case 16:
    case 20:
      break;
    default:
      return;
  }
  if (!Pressed(PAD_SELECT) || !hole.m_bUndo) return;
  // The grids are exchanged and the undo state kept, so that a second press redoes.
  if (HoleEditOperation* queue = Queue()) queue->QueueUndo(false);
  Sound(2);
}

void HoleEditPageEdit::PlaceMarkers(const HoleEditData& hole) {
  // The height is read from the hole each frame, so the markers follow ground that has just been
  // reshaped. Slot 0 is the cursor, 1 the pin, 2 the tee and 3 to 6 the targets.
  auto place = [&](int index, const Vector4& at) {
    HoleEditMarkers::Point& point = m_Markers.points[index];
    point.shown = true;
    point.pos = Vector4{at.x, hole.GetHeight(at), at.z, 1};
  };
  if (hole.m_vTee.x != FLT_MAX) place(2, hole.m_vTee);
  // Targets are filled from the front: the first unset one ends the loop, and entries after a gap
  // are not shown.
  for (int t = 0; t < 4 && hole.m_vTarget[t].x != FLT_MAX; ++t) place(3 + t, hole.m_vTarget[t]);
  if (hole.m_vPin.x != FLT_MAX) place(1, hole.m_vPin);
}

void HoleEditPageEdit::ShowCaption(std::int32_t texture) {
  m_bCaptionShown = 1;
  // A caption asked for again while it is fading out keeps its slot and brightens from where it
  // is.
  if (m_nCaption[m_nCaptionSlot] == texture) return;
  // A new caption takes the next of three slots, so the old ones can fade out beside it. A fourth
  // change in quick succession overwrites the oldest.
  m_nCaptionSlot = (m_nCaptionSlot + 1) % 3;
  m_nCaption[m_nCaptionSlot] = texture;
  m_nCaptionFade[m_nCaptionSlot] = 1;
}
