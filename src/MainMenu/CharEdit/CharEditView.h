#pragma once
// How the editor looks at its golfer: a camera point per list row and zoom level that the view eases
// toward over 20 frames, and the golfer's turn, eased to each row's own orientation and then turned by
// the player's stick.

// The camera's rows: the ten list rows and the closing view.
constexpr int kCharEditCameraRows = 11;
constexpr int kCharEditZoomLevels = 3;
constexpr int kCharEditMoveFrames = 20;

struct CharEditPoint {
  float x, y, z;
};

// Camera points by sex (man, woman), row and zoom level: the golfer stands at the origin and the
// camera looks down the negative z axis from its point, the golfer on the right of the picture.
extern const CharEditPoint kCharEditCameraTable[2][kCharEditCameraRows][kCharEditZoomLevels];
// Added to the point while the row shows its variant panel: the golfer stands above the panel.
extern const CharEditPoint kCharEditVariantShift;
// Added for a woman of build 1.
extern const CharEditPoint kCharEditSmallWomanShift;
// The golfer's orientation (degrees about the vertical axis) on each list row.
extern const float kCharEditRowTurn[10];

// The zoom level after button 18 (0 -> 2 -> 1 -> 0) or button 19 (0 -> 1 -> 2 -> 0).
int CharEdit_NextZoom(int zoom, int button);
// The weight of frame t of a move: sin((t / 20) x pi/2), 1 from frame 20 on.
float CharEdit_MoveWeight(int t);

struct CharEditCamera {
  int row = -1;
  int zoom = 0;
  bool variants = false;
  int sex = -1, build = -1;  // of the golfer on screen
  int t = kCharEditMoveFrames;
  CharEditPoint from{}, point{}, target{};
};

// One frame of the camera. zoomButton is 18 or 19 on the frame after its press, else 0. The point
// follows the golfer shown (sex and build of the last mark): a new golfer puts it on its target at once.
void CharEdit_UpdateCamera(CharEditCamera* camera, int row, int zoomButton, bool variants, int sex,
                           int build);

struct CharEditTurn {
  int row = -1;
  int t = kCharEditMoveFrames;
  float from = 0.0f;
  float orientation = 0.0f;  // of the row, eased
  float player = 0.0f;       // the player's own turn on top of it
  // Degrees about the vertical axis, within -180 ... 180.
  float Angle() const;
};

// One frame of the turn: stick is the first analog axis of controller 0 as read, clear is button 6 on
// the frame after its press.
void CharEdit_UpdateTurn(CharEditTurn* turn, int row, float stick, bool clear);
// An angle brought into -180 ... 180 degrees.
float CharEdit_WrapDegrees(float degrees);
