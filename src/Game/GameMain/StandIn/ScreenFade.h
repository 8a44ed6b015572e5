#pragma once
// Stand-in for the round's screen fade until the camera library lands: it counts a fade's frames
// and answers when it has finished, but draws nothing, so the picture shows through at once.
#include <cstdint>

class ScreenFade {
 public:
  // The fade colour: index 0-2 of its table.
  void SetColor(int index) { m_nColor = index; }
  // direction 1 towards opaque, 2 towards transparent, over `frames` frames.
  void Start(int direction, int frames, int a, int b);
  bool IsFinished() const { return m_nLeft <= 0; }
  // One step per frame.
  void Update() {
    if (m_nLeft > 0) --m_nLeft;
  }

  std::int32_t m_nColor = 0;
  std::int32_t m_nDirection = 0;
  std::int32_t m_nLeft = 0;
};
