#pragma once
// What the edit page shows over the hole this frame: it fills these requests while it runs its
// steps, and the marker view turns them into the overlay and cursor nodes under the 3D camera.
#include <cstdint>

#include "qmk/console/VuMath.h"

struct HoleEditMarkers {
  // A rectangle of cells between two opposite corners (hole coordinates, x and z used).
  struct Rect {
    bool shown = false;
    Vector4 a{0, 0, 0, 1};
    Vector4 b{0, 0, 0, 1};
    std::uint8_t color[4] = {255, 255, 255, 64};
    std::int32_t priority = 128;
  };
  // A flat circle round the grid point nearest pos, radius in grid steps of 4 m.
  struct Circle {
    bool shown = false;
    Vector4 pos{0, 0, 0, 1};
    std::int32_t radius = 1;
    std::int32_t priority = 128;
  };
  // A cross over the grid point nearest pos.
  struct Cross {
    bool shown = false;
    Vector4 pos{0, 0, 0, 1};
    std::int32_t priority = 128;
  };
  // A number read-out anchored at a point: a callout (balloon) or a centred label.
  struct Text {
    bool shown = false;
    char text[256] = {};
    Vector4 pos{0, 0, 0, 1};
    std::int32_t offsetY = 0;
    std::int32_t priority = 128;
  };
  // A callout with one of the editor's menu pictures.
  struct Icon {
    bool shown = false;
    std::int32_t texture = 0;
    Vector4 pos{0, 0, 0, 1};
    std::int32_t offsetY = 0;
    std::int32_t priority = 128;
  };
  // A line strip through points of the hole, one colour on every vertex.
  struct Strip {
    bool shown = false;
    Vector4 points[20] = {};
    std::int32_t count = 0;
    std::uint8_t color[4] = {255, 255, 255, 128};
    std::int32_t priority = 128;
  };
  // One 3D marker by cursor kind: 0 the edit cursor, 1 pin, 2 tee, 3-6 targets 1-4.
  struct Point {
    bool shown = false;
    Vector4 pos{0, 0, 0, 1};
  };

  Rect areaGuide;    // the square round the cursor while the area guide is on
  Rect cells;        // the tools' rectangle or cell marker
  Circle brush;      // the raise-and-lower brush
  Cross cross;       // a marked grid point
  Text balloon;      // the height read-out
  Icon icon;         // surface name or object name
  Text labels[7];    // route lengths
  Point points[7];   // cursor, pin, tee, targets
  Strip box;         // the box round the object under the cursor or held
  Strip route;       // tee, targets and pin joined

  void Clear() { *this = HoleEditMarkers{}; }
};
