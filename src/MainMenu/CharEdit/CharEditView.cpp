// The editor's camera points and the golfer's turn. The points keep the golfer on the right of the
// picture: the camera's x runs with its distance.
#include "MainMenu/CharEdit/CharEditView.h"

#include <cmath>

#include "GameSystem/PadQuery.h"

namespace {

// Moves the camera and the golfer once per frame, each from state kept by the caller. Both updates
// work alike: a changed row stores the present position as the start and rewinds t, and
// CharEdit_MoveWeight then eases from there to the table's value over 20 frames. A row of -1 in
// the state marks the first call, which takes the target at once. The stick acts only when the
// golfer's eased turn is over.
constexpr float kPi = 3.14159265f;
constexpr float kStickTurn = 0.8f;

CharEditPoint Add(const CharEditPoint& a, const CharEditPoint& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

CharEditPoint Blend(const CharEditPoint& a, const CharEditPoint& b, float w) {
  return {a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w, a.z + (b.z - a.z) * w};
}

}  // namespace

// Zoom levels: 0 the row's view, 1 closer, 2 wider; the closing row is the same wide view at each.
const CharEditPoint kCharEditCameraTable[2][kCharEditCameraRows][kCharEditZoomLevels] = {
    {
        {{-1.200f, 0.950f, 3.400f}, {-0.900f, 0.950f, 2.550f}, {-1.560f, 0.950f, 4.420f}},  // name
        {{-1.200f, 0.950f, 3.400f}, {-0.900f, 0.950f, 2.550f}, {-1.560f, 0.950f, 4.420f}},  // sex
        {{-1.130f, 0.950f, 3.200f}, {-0.847f, 0.950f, 2.400f}, {-1.468f, 0.950f, 4.160f}},  // body
        {{-0.777f, 1.350f, 2.200f}, {-0.582f, 1.350f, 1.650f}, {-1.010f, 1.350f, 2.860f}},  // voice
        {{-0.565f, 1.500f, 1.600f}, {-0.424f, 1.500f, 1.200f}, {-0.734f, 1.500f, 2.080f}},  // hair
        {{-0.600f, 1.550f, 1.700f}, {-0.450f, 1.550f, 1.275f}, {-0.780f, 1.550f, 2.210f}},  // hat
        {{-0.777f, 1.200f, 2.200f}, {-0.582f, 1.200f, 1.650f}, {-1.010f, 1.200f, 2.860f}},  // top
        {{-0.847f, 0.700f, 2.400f}, {-0.635f, 0.700f, 1.800f}, {-1.101f, 0.700f, 3.120f}},  // bottom
        {{-0.671f, 0.300f, 1.900f}, {-0.503f, 0.300f, 1.425f}, {-0.872f, 0.300f, 2.470f}},  // shoes
        {{-1.200f, 0.950f, 3.400f}, {-0.900f, 0.950f, 2.550f}, {-1.560f, 0.950f, 4.420f}},  // done
        {{-1.553f, 0.950f, 4.400f}, {-1.553f, 0.950f, 4.400f}, {-1.553f, 0.950f, 4.400f}},  // closing
    },
    {
        {{-1.200f, 0.893f, 3.400f}, {-0.900f, 0.893f, 2.550f}, {-1.560f, 0.893f, 4.420f}},  // name
        {{-1.200f, 0.893f, 3.400f}, {-0.900f, 0.893f, 2.550f}, {-1.560f, 0.893f, 4.420f}},  // sex
        {{-1.130f, 0.893f, 3.200f}, {-0.847f, 0.893f, 2.400f}, {-1.468f, 0.893f, 4.160f}},  // body
        {{-0.777f, 1.269f, 2.200f}, {-0.582f, 1.269f, 1.650f}, {-1.010f, 1.269f, 2.860f}},  // voice
        {{-0.565f, 1.410f, 1.600f}, {-0.424f, 1.410f, 1.200f}, {-0.734f, 1.410f, 2.080f}},  // hair
        {{-0.600f, 1.457f, 1.700f}, {-0.450f, 1.457f, 1.275f}, {-0.780f, 1.457f, 2.210f}},  // hat
        {{-0.777f, 1.128f, 2.200f}, {-0.582f, 1.128f, 1.650f}, {-1.010f, 1.128f, 2.860f}},  // top
        {{-0.847f, 0.658f, 2.400f}, {-0.635f, 0.658f, 1.800f}, {-1.101f, 0.658f, 3.120f}},  // bottom
        {{-0.671f, 0.282f, 1.900f}, {-0.503f, 0.282f, 1.425f}, {-0.872f, 0.282f, 2.470f}},  // shoes
        {{-1.200f, 0.893f, 3.400f}, {-0.900f, 0.893f, 2.550f}, {-1.560f, 0.893f, 4.420f}},  // done
        {{-1.553f, 0.893f, 4.400f}, {-1.553f, 0.893f, 4.400f}, {-1.553f, 0.893f, 4.400f}},  // closing
    },
};

// A lower camera makes the golfer appear higher in the picture. This shift and the small woman's
// add up, giving -0.14 in y when both apply.
const CharEditPoint kCharEditVariantShift = {0.0f, -0.08f, 0.0f};
const CharEditPoint kCharEditSmallWomanShift = {0.0f, -0.06f, 0.0f};

const float kCharEditRowTurn[10] = {-27.0f, -27.0f, -27.0f, -15.0f, -50.0f,
                                    -35.0f, -20.0f, -27.0f, -45.0f, -27.0f};

int CharEdit_NextZoom(int zoom, int button) {
  if (button == 18) return zoom == 0 ? 2 : zoom - 1;
  if (button == 19) return zoom == 2 ? 0 : zoom + 1;
  return zoom;
}

// A quarter sine starts fast and settles gently: t = 1 gives about 0.08, t = 10 about 0.71. From
// frame 20 on it returns exactly 1, so the move ends on its target without rounding.
float CharEdit_MoveWeight(int t) {
  if (t >= kCharEditMoveFrames) return 1.0f;
  if (t <= 0) return 0.0f;
  return std::sin(static_cast<float>(t) / kCharEditMoveFrames * kPi / 2.0f);
}

void CharEdit_UpdateCamera(CharEditCamera* camera, int row, int zoomButton, bool variants, int sex,
                           int build) {
  CharEditCamera& c = *camera;
  // The new zoom is kept in a local until it has been compared with c.zoom; stored earlier, the
  // change would go unnoticed and no move would start.
  const int zoom = CharEdit_NextZoom(c.zoom, zoomButton);
  row = row < 0 ? 0 : (row >= kCharEditCameraRows ? kCharEditCameraRows - 1 : row);
  const bool first = c.row < 0;
  if (first || row != c.row || zoom != c.zoom || variants != c.variants) {
    // Starting from the point last shown, rather than the old target, lets a move be interrupted
    // halfway without a jump.
    c.from = c.point;
    c.t = 0;
  }
  // A new golfer on screen: the camera is on it at once.
  if (first || sex != c.sex || build != c.build) c.t = kCharEditMoveFrames;
  c.row = row;
  c.zoom = zoom;
  c.variants = variants;
  c.sex = sex;
  c.build = build;
  // Any sex other than 1 uses the man's points. Between zoom levels only x and z change, by about
  // 0.75 for level 1 and 1.3 for level 2, so the golfer keeps the same side of the picture.
  CharEditPoint target = kCharEditCameraTable[sex == 1 ? 1 : 0][row][zoom];
  if (variants) target = Add(target, kCharEditVariantShift);
  if (sex == 1 && build == 1) target = Add(target, kCharEditSmallWomanShift);
  c.target = target;
  // Counting before blending makes the first frame of a move use t = 1, so it already shows
  // movement. A new golfer arrives here with t at 20, where the weight of 1 makes c.from
  // irrelevant.
  if (c.t < kCharEditMoveFrames) ++c.t;
  c.point = Blend(c.from, target, CharEdit_MoveWeight(c.t));
}

// Both -180 and 180 are left as they are. An angle of 190 becomes -170.
float CharEdit_WrapDegrees(float degrees) {
  while (degrees > 180.0f) degrees -= 360.0f;
  while (degrees < -180.0f) degrees += 360.0f;
  return degrees;
}

float CharEditTurn::Angle() const { return CharEdit_WrapDegrees(orientation + player); }

void CharEdit_UpdateTurn(CharEditTurn* turn, int row, float stick, bool clear) {
  CharEditTurn& t = *turn;
  // The turn has only the ten list rows, one fewer than the camera, so a closing row of 10 is held
  // at 9.
  row = row < 0 ? 0 : (row > 9 ? 9 : row);
  if (t.row < 0) {
    t.orientation = kCharEditRowTurn[row];
    t.t = kCharEditMoveFrames;
  } else if (row != t.row) {
    // The player's turn becomes where the move starts from.
    t.orientation = CharEdit_WrapDegrees(t.orientation + t.player);
    t.player = 0.0f;
    t.from = t.orientation;
    t.t = 0;
  }
  t.row = row;
  if (t.t < kCharEditMoveFrames) {
    ++t.t;
    // The short way round.
    const float delta = CharEdit_WrapDegrees(kCharEditRowTurn[row] - t.from);
    // From 170 to a row turn of -45 the plain difference is -215, which wraps to 145. The golfer
    // turns on to 315, and the outer wrap brings that back to -45.
    t.orientation = CharEdit_WrapDegrees(t.from + delta * CharEdit_MoveWeight(t.t));
  } else {
    t.player = CharEdit_WrapDegrees(t.player + StickDeadZone(stick) * kStickTurn);
  }
  // Coming last, the clear also wins over stick movement read on the same frame. It removes only
  // the player's part and leaves the row's orientation alone.
  if (clear) t.player = 0.0f;
}
