// The current camera and fog of the model layer.
#include "Lib/HiG/HiGView.h"

namespace {

// Borrowed, not owned: the setter must pass null before the object goes, since the getter returns
// the pointer unchecked.
const HiGViewVolume* g_pCamera = nullptr;
const HiGViewFog* g_pFog = nullptr;

}  // namespace

void HiGView_SetCamera(const HiGViewVolume* camera) { g_pCamera = camera; }

const HiGViewVolume* HiGView_GetCamera() { return g_pCamera; }

void HiGView_SetFog(const HiGViewFog* fog) { g_pFog = fog; }

const HiGViewFog* HiGView_GetFog() { return g_pFog; }

// Asks the fog object on each call, so a changed range needs no second HiGView_SetFog.
float HiGView_FogNear() { return g_pFog ? g_pFog->FogNear() : kHiGDefaultFogNear; }

float HiGView_FogFar() { return g_pFog ? g_pFog->FogFar() : kHiGDefaultFogFar; }
