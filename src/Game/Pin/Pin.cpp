// The pin's flag and pole: placement, turn by the wind direction and flag animation by wind speed.
#include "Game/Pin/Pin.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Game/GameData/GameState.h"
#include "Game/GameData/RoundCourse.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Utillty/MatrixRotation.h"

// Keeps the flag and its lower pole standing at the course's pin and matched to the hole's wind.
// Update moves and turns the flag, picks its animation, then copies the flag's matrix to the pole,
// so the flag's matrix is the one source for both. SetPosition, SetRotation and LoadFlagAnim
// return early when their input matches the stored state, unless forced.
CPin::CPin()
    : m_sAnim(-1),
      m_fYaw(0.0f),
      m_vPosition{0.0f, 0.0f, 0.0f, 1.0f},
      m_vBoxMin{},
      m_vBoxMax{},
      m_pPole(GAME_NEW CModelNode),
      m_pAnimPack(nullptr) {
  for (Matrix4& m : m_amMatrix) MatUnit(m);
}

CPin::~CPin() { delete m_pPole; }

bool CPin::LoadPole(const char* name) {
  const bool flag = m_Flag.LoadByName(name);
  std::string pole = name;
  // Only the last extension is cut: "a.gom" becomes "a_poul_under.gom", and a name without a dot
  // just gets the ending added.
  const std::size_t dot = pole.rfind('.');
  if (dot != std::string::npos) pole.erase(dot);
  pole += "_poul_under.gom";
  const bool under = m_pPole->LoadByName(pole.c_str());
  return flag && under;
}

void CPin::Update() {
  SetPosition(RoundCourse_GetPinPosition(), false);
  const HoleInfo* hole = g_pGameState->GetCurrentHoleInfo();
  SetRotation(-hole->m_fWindDir, false);
  // LoadFlagAnim reads the current pack, so the pack is swapped around that one call and put back
  // for later loads.
  CPackDir* previous = g_FileDevice.m_pCurPack;
  g_FileDevice.m_pCurPack = m_pAnimPack;
  LoadFlagAnim(static_cast<float>(hole->m_ucWindSpeed), false);
  g_FileDevice.m_pCurPack = previous;
  m_Flag.ApplyFrame();
  *m_pPole->GetMatrix() = *m_Flag.GetMatrix();
}

void CPin::SetRotation(float angle, bool force) {
  if (angle == m_fYaw && !force) return;
  m_fYaw = angle;
  Matrix4* m = m_Flag.GetMatrix();
  MatrixMulRotY(m, &angle, ROTMODE_REPLACE);
  // Row 3 is the translation; it is written again after the turn so the flag stays on the pin.
  m->m[3][0] = m_vPosition.x;
  m->m[3][1] = m_vPosition.y;
  m->m[3][2] = m_vPosition.z;
}

void CPin::SetPosition(const Vector4& point, bool force) {
  if (point.x == m_vPosition.x && point.z == m_vPosition.z && !force) return;
  m_vPosition = point;
  Matrix4* m = m_Flag.GetMatrix();
  m->m[3][0] = point.x;
  m->m[3][1] = point.y;
  m->m[3][2] = point.z;
  MatApply(m_vBoxMin, *m, m_Flag.m_vBounds[0]);
  MatApply(m_vBoxMax, *m, m_Flag.m_vBounds[1]);
}

void CPin::LoadFlagAnim(float windSpeed, bool force) {
  std::int16_t index = 3;
  if (windSpeed < 1.0f)
    index = 0;
  else if (windSpeed < 4.0f)
    index = 1;
  else if (windSpeed < 7.0f)
    index = 2;
  // Limits belong to the stronger step: wind 4.0 gives index 2 and "flag02.anm". The initial -1
  // matches no index, so the first call loads.
  if (index == m_sAnim && !force) return;
  m_sAnim = index;
  char name[16];
  std::snprintf(name, sizeof name, "flag%02d.anm", index);
  CPackDir* pack = g_FileDevice.m_pCurPack;
  // The animation is used in place in the pack's image, which the pack's holder keeps.
  void* anime = const_cast<void*>(pack ? pack->GetData(name) : nullptr);
  m_Flag.LoadWithTextureList(anime, 0, anime ? pack->GetFoundSize() : 0);
  m_Flag.m_Frame.m_fCurrent -= 2.0f;
}

void CPin::SetVisible(std::uint8_t visible) {
  m_Flag.SetShown(visible);
  m_pPole->SetShown(visible);
}
