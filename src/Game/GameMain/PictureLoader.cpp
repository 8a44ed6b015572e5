// The picture loader.
#include "Game/GameMain/PictureLoader.h"

void CPictureLoader::SetActive(bool on) {
  m_bBusy = on ? 1 : 0;
  // Going idle clears whatever job is set, even one this loader never gave.
  g_JobThread.SetJob(on ? this : nullptr);
}

CPictureLoader* GetPictureLoader() {
  static CPictureLoader loader;
  return &loader;
}
