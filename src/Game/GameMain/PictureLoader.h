#pragma once
// The picture loader: a background job with a busy flag that the hole settings pane and some in-play
// and result screens wait on. Nothing gives it work, so it stays idle and every wait passes at once.
// Its first construction clears the job thread's current job: it is made at start-up, never while the
// round's load job runs.
#include <cstdint>

#include "Lib/Thread/JobThread.h"

class CPictureLoader : public CJob {
 public:
  CPictureLoader() { Reset(); }
  void Exec() override {}
  // Busy and the job thread's current job when on; idle and no current job when off.
  void SetActive(bool on);
  void Reset() { SetActive(false); }

  std::uint8_t m_bBusy = 0;
};

// The one loader; the first call makes it.
CPictureLoader* GetPictureLoader();
