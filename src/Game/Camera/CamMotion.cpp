// Camera 34: the golfer's motion path.
#include "Game/Camera/CamMotion.h"

#include <cstdio>

#include "Game/Camera/CameraGolferFrame.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/CameraShot.h"
#include "Game/Character/Character.h"
#include "Game/Character/CharacterModelId.h"
#include "Game/GameData/GameState.h"
#include "Lib/File/FileDevice.h"

namespace {
// The motion pack is current while the path loads.
class MotionPackCurrent {
 public:
  // The current pack is one global pointer on the file device, so it is held only for the scope
  // that loads the path. The destructor sets null instead of the earlier value, so two of these
  // must not nest: the inner one's end would leave the outer one without a pack.
  MotionPackCurrent() { g_FileDevice.m_pCurPack = CCharacter::GetMotionPack(); }
  ~MotionPackCurrent() { g_FileDevice.m_pCurPack = nullptr; }
  MotionPackCurrent(const MotionPackCurrent&) = delete;
  MotionPackCurrent& operator=(const MotionPackCurrent&) = delete;
};
}  // namespace

// motion[0] is not read here; the character comes in through characterId and passes through
// GetCharacterFileNo. With file number 3 and motions {x, 1, 5, 0} the name is "c03_105_0.cam".
// snprintf cuts a name that does not fit and still ends it with a zero.
void CCamMotion::MakePathName(int characterId, const std::int32_t motion[4], char* buffer, int size) {
  std::snprintf(buffer, static_cast<std::size_t>(size), "c%02d_%01d%02d_%01d.cam",
                GetCharacterFileNo(characterId), motion[1], motion[2], motion[3]);
}

void CCamMotion::SetMotionNumbers(const std::int32_t values[4]) {
  for (int i = 0; i < 4; ++i) m_anMotion[i] = values[i];
}

bool CCamMotion::Start(CCamera* previous) {
  // Saved before it is overwritten, because Stop restores the far plane from this copy.
  m_fSavedFar = m_Projection.m_fFar;
  m_Projection.m_fFar = 4000.0f;
  Matrix4 from;
  PreviousCameraToWorld(previous, &from);
  MatCopy(m_mKeptView, from);
  CGameCamera::Start(previous);
  ICameraRound* round = GetCameraRound();
  Matrix4 framing;
  Camera_FrameGolfer(round, m_Projection.m_fFov, kCameraAspect, &framing);
  SetCameraToWorld(framing);

  // Slot 0 of what SetMotionNumbers stored is overwritten here, so just the last three numbers of
  // the caller reach the name. They must be set before Start, which loads the path at once.
  m_anMotion[0] = g_pGameState ? g_pGameState->m_Round.GetCurrentPlayer().m_sCharaId : 0;
  MakePathName(m_anMotion[0], m_anMotion, m_szPath, static_cast<int>(sizeof m_szPath));
  {
    MotionPackCurrent pack;
    LoadPlug(m_szPath);
  }
  SetPlugValue(0);
  SetPlugMode(1);
  // The path's own field of view replaces the camera's, as the product of its first two
  // parameters. With no path loaded the old value stays, matching the framing placed above.
  if (HasPlugCamera()) {
    float a = 0, b = 0, c = 0, d = 0;
    m_Plug.GetCameraParams(&a, &b, &c, &d);
    m_Projection.m_fFov = a * b;
  }
  UpdateProjection();
  SetPlugMode(0);
  m_nLength = static_cast<std::int32_t>(GetPlugAnimLength());
  // However close the path comes, golfer and club stay drawn.
  if (round) round->SetGolferNearHiding(false);
  return false;
}

void CCamMotion::Stop(CCamera* next) {
  m_Projection.m_fFar = m_fSavedFar;
  ReleasePlug();
  CCamera::Reset();
  SetPlugMode(0);
  if (ICameraRound* round = GetCameraRound()) round->SetGolferNearHiding(true);
  CGameCamera::Stop(next);
}

void CCamMotion::Move() {
  // Without a path the framing of the golfer stays.
  if (!HasPlugCamera()) return;
  // Stepping ends two frames before the end: with a length of 60 the last step is taken at frame
  // 57. The matrix is still read on later calls, so a held or skipped path goes on following the
  // golfer's matrix.
  if (!IsSkipped() && static_cast<std::int32_t>(GetPlugFrame()) < m_nLength - 2) m_Plug.UpdateMotion();
  ICameraRound* round = GetCameraRound();
  Matrix4 golfer, pathView, world;
  // Identity stands in when there is no round, which leaves the path in its own coordinates.
  MatUnit(golfer);
  if (round) round->GetGolferMatrix(&golfer);
  MatUnit(pathView);
  m_Plug.GetCameraMatrix(&pathView);
  Camera_PathToWorld(pathView, golfer, &world);
  // Kept 0.2 above the ground under the eye.
  float ground = 0.0f;
  const float x = world.m[3][0], y = world.m[3][1], z = world.m[3][2];
  // The probe starts 1 above the eye, so ground that already covers the eye by less than that is
  // still found. An eye at 5.0 over ground at 4.9 goes up to 5.1; its direction is left as the
  // path gave it.
  if (Camera_Probe(round, x, z, y + 1.0f, y - 100.0f, &ground) && y < ground + 0.2f)
    world.m[3][1] = ground + 0.2f;
  SetCameraToWorld(world);
}
