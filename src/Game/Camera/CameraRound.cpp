// The round registered for the game cameras.
#include "Game/Camera/CameraRound.h"

namespace {
ICameraRound* g_pCameraRound = nullptr;
}  // namespace

ICameraRound* GetCameraRound() { return g_pCameraRound; }
void SetCameraRound(ICameraRound* round) { g_pCameraRound = round; }
