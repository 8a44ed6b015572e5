// The golfer's model node: capture, placement on the ground with the slope's tilt, and its solver.
#include "CharaIK/CharaIK.h"

#include <cfloat>
#include <cmath>

#include "CharaIK/CharaIKMath.h"
#include "Lib/Collision/CollisionComponent.h"
#include "Lib/Collision/Map/HeightMap.h"
#include "Lib/HiG/HiBaseMatrixData.h"
#include "Lib/Memory/MainHeap.h"

using namespace charaik;

namespace {
// Stands a golfer model on sampled ground, then lets a solver adjust its pose. SetModelId comes
// before Init, which picks the solver kind; SetGrip comes before CapturePose, which measures the
// feet and club-link point in model space. Update turns those points by the facing, reads the
// ground beneath them, writes the model matrix and runs motion, then solver.
constexpr float kTiltLimit = 1.2217305f;  // 70 degrees
// How far above where a blocker query begins it looks: a standing golfer's height.
constexpr float kBlockerSpan = 2.0f;
}  // namespace

CCharaIK::CCharaIK() { m_Model.SetPoseHeld(1); }

CCharaIK::~CCharaIK() { delete m_pSolver; }

// A new solver does not take over the old one's mode, hold or targets; the stored grip reaches it
// at the next CapturePose.
void CCharaIK::Init() {
  delete m_pSolver;
  if (m_nModelId == kMachineModel)
    m_pSolver = GAME_NEW CCharaIKChainSolver(this, m_nModelId);
  else
    m_pSolver = GAME_NEW CCharaIKSolver(this, m_nModelId);
  if (!m_pSolver) return;
  m_pSolver->Bind();
  m_pSolver->SetHeightMap(m_pHeightMap);
  m_pSolver->SetOffsets(SoleOffsetY(m_nModelId), ToeOffsetY(m_nModelId));
}

void CCharaIK::BindSolver() {
  if (m_pSolver) m_pSolver->Bind();
}

// The map is borrowed: the destructor frees only the solver, so the map must outlive its use here
// and there.
void CCharaIK::SetHeightMap(CHeightMap* map) {
  m_pHeightMap = map;
  if (m_pSolver) m_pSolver->SetHeightMap(map);
}

void CCharaIK::BuildGroundMap(CCollisionComponent& set, const Vector4& centre, float scale, float reach,
                              bool fresh, bool blocker) {
  if (!m_pHeightMap) return;
  const float half = m_nModelId == kMachineModel ? 2.5f : 2.0f;
  const bool blocks = blocker || set.m_instanceMode;
  // With centre.y 10 and reach 1, ground is read from 9 to 11 and blockers from 11 to 13.
  const float low = blocks ? centre.y + reach : centre.y - reach;
  const float high = blocks ? low + kBlockerSpan : centre.y + reach;
  const Vector4 origin{centre.x - half, low, centre.z - half, 1.0f};
  const Vector4 size{2.0f * half, high - low, 2.0f * half, 1.0f};
  m_pHeightMap->Build(set, scale, 0.2f, origin, size, nullptr, 0, fresh, blocker);
}

float CCharaIK::SetGrip(const Vector4& point, int kind) {
  float offset[3];
  GripOffset(kind, offset);
  const float scale = HandScale(m_nModelId);
  m_vGrip = Vector4{(point.x + offset[0]) * scale, (point.y + offset[1]) * scale,
                    (point.z + offset[2]) * scale, 1.0f};
  if (!m_pSolver) return 1.0f;
  m_pSolver->m_vGripTarget = m_vGrip;
  return 0.0f;
}

void CCharaIK::CapturePose() {
  const bool machine = m_nModelId == kMachineModel;
  HiPBaseMatrixRecord* link = FindMatrix("clublink");
  HiPBaseMatrixRecord* left = FindMatrix(machine ? "Layer06" : "Bip01_L_Foot");
  HiPBaseMatrixRecord* right = FindMatrix(machine ? "Layer5" : "Bip01_R_Foot");
  // A missing bone leaves the earlier captured points in place.
  if (!link || !left || !right) return;
  m_pClubLinkBone = link;
  // The pose in the model's own space, whatever matrix the model was last drawn under.
  const Matrix4 toModel = Inverse(*GetMatrix());
  m_vFootL = Position(Mul(left->world, toModel));
  m_vFootR = Position(Mul(right->world, toModel));
  m_vClubLink = Point(Mul(link->world, toModel), m_vGrip);
  m_vClubLink.y = 0.0f;
  // x 0.5 with z 0.2 takes the quarter turn, x 0.2 with z 0.9 does not. The feet turn along, so
  // they keep their place relative to the club link.
  if (m_vClubLink.z < m_vClubLink.x || m_vClubLink.z < 0.0f) {
    const Matrix4 turn = RotX(1.5707964f);
    m_vClubLink = Point(turn, m_vClubLink);
    m_vFootL = Point(turn, m_vFootL);
    m_vFootR = Point(turn, m_vFootR);
  }
  SetParentMatrix(GetMatrix());
  if (m_pSolver) m_pSolver->m_vGripTarget = m_vGrip;
}

void CCharaIK::Update(const Vector4& position, float facing) {
  m_bTiltLimited = 0;
  const bool machine = m_nModelId == kMachineModel;
  const Matrix4 r = RotY(facing);
  const float depth = FootDepthScale(m_nModelId);
  auto place = [&](const Vector4& foot) {
    const Vector4 local{foot.x - m_vClubLink.x, foot.y - m_vClubLink.y, foot.z * depth - m_vClubLink.z, 1.0f};
    return Add(Point(r, local), position);
  };
  Vector4 l = place(m_vFootL), rt = place(m_vFootR);
  const Vector4 c = Add(l, Scale(Sub(rt, l), 0.5f));
  // StancePull slides this point from position (0) to the midpoint of the feet (1). It must stay
  // off the line through the feet, because the three points span the ground plane below.
  Vector4 cp = Add(position, Scale(Sub(c, position), StancePull(m_nModelId)));

  // Ground heights under the feet and the stance centre; missing ground never wins.
  auto ground = [&](const Vector4& p) {
    Vector4 q{p.x, p.y + 2.0f, p.z, 1.0f};
    if (m_pHeightMap)
      m_pHeightMap->GetHeight(q);
    else
      q.y = FLT_MAX;
    return q.y;
  };
  const float gl = ground(l), gr = ground(rt), gc = ground(cp);
  float h = position.y;
  if (machine) {
    if (gc != FLT_MAX) h = gc;
  } else {
    // The body takes the lowest height found. With position.y 5, gl 4.8, gr 5.1 and no centre
    // ground, h is 4.8.
    for (float g : {gl, gr, gc})
      if (g < h) h = g;
  }
  // A point without ground lies level with the body.
  l.y = gl != FLT_MAX ? gl : h;
  rt.y = gr != FLT_MAX ? gr : h;
  cp.y = gc != FLT_MAX ? gc : h;

  const Vector4 up{0, 1, 0, 0};
  const Vector4 n = Normalise(Cross(Sub(l, cp), Sub(rt, cp)));
  float t = -SafeAcos(Dot(n, up)) * (machine ? 0.8f : 0.3f);
  // The flag reports and does not clamp: 0.8 of the slope passes 70 degrees once the slope is
  // above 87.5.
  if (machine && std::fabs(t) > kTiltLimit) m_bTiltLimited = 1;
  Matrix4 tilt = Identity();
  // On level ground this is zero and has no direction, so the tilt stays identity. On a 20 degree
  // slope a golfer leans 6 degrees, the machine model 16.
  const Vector4 axis = Cross(up, n);
  // The body leans with the ground by that part of its slope.
  if (Dot(axis, axis) > 1e-12f) tilt = RotAxis(Normalise(axis), -t);
  // Facing comes first and tilt second, since the tilt axis is in world space.
  Matrix4 world = Mul(r, tilt);
  // Must be taken before the translation row is filled. It brings the club link's x and z, at
  // model height 0, exactly over position whatever the facing or tilt.
  const Vector4 shift = Point(world, Vector4{-m_vClubLink.x, 0.0f, -m_vClubLink.z, 1.0f});
  world.m[3][0] = position.x + shift.x;
  world.m[3][1] = h + shift.y;
  world.m[3][2] = position.z + shift.z;
  *GetMatrix() = world;
  SetParentMatrix(GetMatrix());

  if (!m_pSolver) return;
  // Only mode 8 keeps a point given to SetTorsoTarget; other modes overwrite it on each update.
  if (m_pSolver->m_nMode != 8) m_pSolver->m_vTorsoTarget = position;
  // A model out of the scene is not drawn: its pose is left alone.
  if (GetParent() == nullptr) return;
  m_Model.UpdateMotion();
  m_pSolver->Solve();
}

void CCharaIK::SetMode(int mode) {
  if (m_pSolver && m_pSolver->m_nMode != mode) m_pSolver->m_nMode = mode;
}

int CCharaIK::GetMode() const { return m_pSolver ? m_pSolver->m_nMode : -1; }

void CCharaIK::SetHold(bool hold) {
  if (m_pSolver) m_pSolver->m_bHold = hold ? 1 : 0;
}

bool CCharaIK::GetHold() const { return m_pSolver && m_pSolver->m_bHold; }

void CCharaIK::SetTorsoTarget(const Vector4& point) {
  if (m_pSolver) m_pSolver->m_vTorsoTarget = point;
}

void CCharaIK::ResetHeadTurn() {
  if (m_pSolver) m_pSolver->ResetHeadTurn();
}

void CCharaIK::RecaptureRest() {
  if (m_pSolver) m_pSolver->RecaptureRest();
}

bool CCharaIK::IsTiltLimited() const { return m_bTiltLimited || (m_pSolver && m_pSolver->m_bFailed); }

Vector4 CCharaIK::GetClubLinkPosition() { return Point(*GetMatrix(), m_vClubLink); }

// Follows the bone as posed, whereas GetClubLinkPosition carries the captured point by the model
// matrix. Without the bone it gives the model's origin.
Vector4 CCharaIK::GetClubLinkPoint() {
  HiPBaseMatrixRecord* link = m_pClubLinkBone ? m_pClubLinkBone : FindMatrix("clublink");
  return link ? Position(link->world) : Position(*GetMatrix());
}
