// The edit page's terrain tools: raise and lower under a round brush, smooth and level a rectangle,
// and flatten every area of one surface.
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "HoleEdit/BuiltGroundHeight.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/menu/HoleEditPageEdit.h"
#include "HoleEdit/menu/HoleEditPageInput.h"
#include "HoleEdit/queue/HoleEditOperation.h"

using namespace HoleEditPageInput;

// Runs the terrain tools one frame at a time: a handler sets up its markers, reads the pad and
// hands any terrain change to the operation queue. Without a queue the change is skipped, but the
// tool state and sounds carry on. Smooth and level share m_vFirstPoint: pressing circle fixes one
// corner, and releasing it queues the rectangle up to the cursor and clears the point. Set heights
// are integers in fiftieths of a metre, limited by kHeightMax.
std::int32_t HoleEditPageEdit::HeightFromGround(float metres) {
  const float units = metres * 50.0f;
  // The negated test also sends NaN to 0. Both limits are tested before the cast, because
  // converting a float outside the integer's range is undefined. 1.5 m gives 75; 0.03 m gives 1.5,
  // cut to 1.
  if (!(units > 0.0f)) return 0;
  if (units >= static_cast<float>(kHeightMax)) return kHeightMax;
  return static_cast<std::int32_t>(units);
}

void HoleEditPageEdit::ShowRectangle() {
  HoleEditMarkers::Rect& cells = m_Markers.cells;
  cells.shown = true;
  // Until a first point is set both corners are the cursor, so the marker covers just the spot
  // where the rectangle would start.
  cells.a = FirstPointSet() ? m_vFirstPoint : Cursor();
  cells.b = Cursor();
  const std::uint8_t red[4] = {255, 0, 0, 96};
  for (int i = 0; i < 4; ++i) cells.color[i] = red[i];
  cells.priority = 131;
}

void HoleEditPageEdit::ShowHeightBalloon() {
  HoleEditMarkers::Text& balloon = m_Markers.balloon;
  const Vector4 cursor = Cursor();
  balloon.shown = true;
  balloon.pos = cursor;
  std::snprintf(balloon.text, sizeof balloon.text, "%.1fm", cursor.y);
}

void HoleEditPageEdit::RaiseTool() {
  HoleEditMarkers::Circle& brush = m_Markers.brush;
  brush.shown = true;
  brush.pos = Cursor();
  brush.radius = m_nBrushSize;
  brush.priority = 130;
  ShowHeightBalloon();

  // The size stays within 1 to 9, which makes the queued radius 4 to 36. The marker was filled
  // above, so it shows a new size one frame later than the radius uses it.
  if (Repeated(PAD_RIGHT) && m_nBrushSize < 9) {
    ++m_nBrushSize;
    Sound(0);
  } else if (Repeated(PAD_LEFT) && m_nBrushSize > 1) {
    --m_nBrushSize;
    Sound(0);
  }
  if (Repeated(PAD_UP)) {
    m_nHeightStep += 5;
    // Landing exactly on the limit still sounds; only a step that had to be cut back is silent.
    // The lower end works alike: 10 to 5 sounds, 5 to 0 is put back to 5 without a sound.
    if (m_nHeightStep > kHeightMax)
      m_nHeightStep = kHeightMax;
    else
      Sound(0);
  } else if (Repeated(PAD_DOWN)) {
    m_nHeightStep -= 5;
    if (m_nHeightStep < 5)
      m_nHeightStep = 5;
    else
      Sound(0);
  }
  HoleEditOperation* queue = Queue();
  const float radius = static_cast<float>(m_nBrushSize) * 4.0f;
  if (Pressed(PAD_CROSS)) {
    CloseWindow(7);
    Sound(0);
  } else if (Pressed(PAD_CIRCLE)) {
    if (queue) queue->QueueRaise(Cursor(), static_cast<float>(m_nHeightStep), radius);
    Sound(0);
  } else if (Pressed(PAD_TRIANGLE)) {
    // Lowering is the same operation with a negative step.
    if (queue) queue->QueueRaise(Cursor(), -static_cast<float>(m_nHeightStep), radius);
    Sound(0);
  }
}

void HoleEditPageEdit::SmoothTool() {
  ShowRectangle();
  ShowHeightBalloon();
  if (!FirstPointSet()) {
    if (Pressed(PAD_CROSS)) {
      CloseWindow(9);
      Sound(0);
    } else if (Pressed(PAD_CIRCLE)) {
      m_vFirstPoint = Cursor();
      Sound(0);
    }
    // While a corner is set cross is not read, so the tool closes only between rectangles. Pressed
    // needs the second held frame, so a one-frame tap sets no corner.
    return;
  }
  if (!Released(PAD_CIRCLE)) return;
  if (HoleEditOperation* queue = Queue()) queue->QueueSmooth(m_vFirstPoint, Cursor());
  ClearFirstPoint();
  Sound(0);
}

void HoleEditPageEdit::LevelTool(const HoleEditData& hole) {
  ShowRectangle();
  ShowHeightBalloon();
  // With a corner set the height keys are not read, so the height queued on release is the one
  // chosen before the rectangle was begun.
  if (FirstPointSet()) {
    if (!Released(PAD_CIRCLE)) return;
    if (HoleEditOperation* queue = Queue())
      queue->QueueSetHeight(m_vFirstPoint, Cursor(), static_cast<std::int16_t>(m_nLevelHeight));
    ClearFirstPoint();
    Sound(0);
    return;
  }
  // Held for 64 frames the height runs on every frame.
  auto triggers = [](int button) { return Counter(button) >= 64 ? true : Repeated(button); };
  if (Pressed(PAD_CROSS)) {
    CloseWindow(11);
    Sound(0);
  } else if (triggers(PAD_UP)) {
    if (m_nLevelHeight < kHeightMax) {
      // A height taken from the ground need not be a multiple of five, so the last step is
      // shortened: going down, 3 becomes 0 and not -2.
      m_nLevelHeight = m_nLevelHeight + 5 > kHeightMax ? kHeightMax : m_nLevelHeight + 5;
      Sound(0);
    }
  } else if (triggers(PAD_DOWN)) {
    if (m_nLevelHeight > 0) {
      m_nLevelHeight = m_nLevelHeight - 5 < 0 ? 0 : m_nLevelHeight - 5;
      Sound(0);
    }
  } else if (Pressed(PAD_CIRCLE)) {
    m_vFirstPoint = Cursor();
    Sound(0);
  } else if (Pressed(PAD_TRIANGLE)) {
    m_nLevelHeight = HeightFromGround(GetBuiltGroundHeight(hole, Cursor()));
    Sound(0);
  }
}

void HoleEditPageEdit::FlattenTool() {
  HoleEditOperation* queue = Queue();
  if (Repeated(PAD_DOWN)) {
    m_nFlattenChoice = (m_nFlattenChoice + 1) % 4;
    Sound(0);
  } else if (Repeated(PAD_UP)) {
    // Adding 3 modulo 4 steps back by one without going negative: 0 becomes 3, and 3 becomes 2.
    m_nFlattenChoice = (m_nFlattenChoice + 3) % 4;
    Sound(0);
  } else if (Pressed(PAD_CIRCLE)) {
    if (queue) {
      switch (m_nFlattenChoice) {
        case 0:
          queue->QueueLevelGreen();
          break;
        case 1:
          queue->QueueSmoothFairway();
          break;
        case 2:
          queue->QueueLevelPond();
          break;
        default:
          queue->QueueLevelTee();
          break;
      }
    }
    Sound(1);
  } else if (Pressed(PAD_CROSS)) {
    CloseWindow(19);
    Sound(0);
  }
}
