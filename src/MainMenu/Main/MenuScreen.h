#pragma once
// The base of every club-house screen: a task-list node whose Exec runs one of three steps (enter,
// run, leave) and then draws; the menus' standard colours, the cursor keys' auto-repeat, and the
// request of the next screen from the archive loader.
#include <cstdint>

#include "Lib/Utillty/Color.h"
#include "qmk/Thread/PriorityList.h"

class CMenuScreen : public CPriorityNode {
 public:
  static constexpr int kColorCount = 17;
  static constexpr int kFirstDelay = 24;
  static constexpr int kRepeatDelay = 6;

  CMenuScreen();
  ~CMenuScreen() override = default;

  void Reset();
  // The task list's call: one frame.
  void Update() override { Exec(); }
  virtual void Exec();
  virtual void StartStep() {}
  virtual void MainStep() {}
  virtual void EndStep() {}
  virtual void Draw() {}

  // Asks the loader for the id's screen unless it exists already (then it only counts as done).
  void StartMenu(std::int32_t id);
  // A negative id is always ready; else the loader is done and idle and the id's screen exists.
  static bool IsMenuReady(std::int32_t id);
  // Single: true on the frame after the press; else a held key answers at once, after the first
  // delay and then every repeat delay (directions 0-3 also on the stick, 22, 23, 20, 21).
  bool PadRepeat(int controller, int button, int single, int firstDelay, int repeatDelay);
  // Once per frame after the tests.
  void PadRepeatTick(int hold);

  std::int16_t m_nCurrent = 0;
  std::int16_t m_nPrevious = -1;
  std::int16_t m_nCursor3 = 0;
  std::int32_t m_anCursorWord[2] = {};
  std::int32_t m_bEnd = 0;
  std::int32_t m_nRepeatDelay = 0;
  std::int32_t m_nFrame = 0;
  std::uint8_t m_bKeySeen = 0;
  std::uint16_t m_nPhase = 0;
  CColor m_aColor[kColorCount];
  std::int32_t m_nRequestedId = -1;
};

// The controller is ready and enabled for the menus.
bool MenuPad_IsActive(int controller);
