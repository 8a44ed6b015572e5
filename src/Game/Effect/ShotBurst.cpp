// The streak bursts, the club-head ribbon and the launch glints.
#include "Game/Effect/ShotBurst.h"

#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Effect/EffectDrawState.h"
#include "Game/Effect/EffectRound.h"
#include "Game/GameData/RandSlot.h"
#include "Lib/Collision/VectorHelpers.h"
#include "Lib/Effect/FlyingLine.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/VertexArrayNode.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/MathUtil.h"
#include "Lib/Utillty/MatrixRotation.h"

namespace {

// Builds the strike visuals from the ball's launch data and the club's positions.
// CNormalShot::Fire just adds streaks to the flying lines. CPowerShot runs by state: once Prepare
// has left idle, Step feeds club positions to the ribbon, Fire adds glints and streaks, and Draw
// shows ribbon and glints until Reset returns to idle. Ribbon and glints also advance their
// animation in their Draw, and each alternates between two sets of nodes. All the randomness comes
// from one shared effect slot, so adding or reordering draws changes the later values.
constexpr std::uint32_t kKindStrip = 4;
constexpr float kPi = 3.1415927f;
constexpr float kAngleStep = 0.00019175345f;  // 2 pi / 32767

float Draw8() { return static_cast<float>(RandSlot(g_RandomSeedSlots, RANDSLOT_EFFECT)); }
// Draws run from 0 to 32767, so the angle spans -pi to pi.
float RandomAngle() { return Draw8() * kAngleStep - kPi; }

bool IsZero(const Vector4& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

void TurnZ(Vector4& v, float angle) {
  Matrix4 turn;
  MatrixMulRotZ(&turn, &angle, ROTMODE_REPLACE);
  Vec4_Transform(&v, &turn);
}

constexpr std::uint32_t kStreakA = 0x8080FF00u;  // (128, 128, 255), alpha 0
constexpr std::uint32_t kStreakB = 0x8080FF40u;  // alpha 64

}  // namespace

void ShotBurst_AddStreaks(CFlyingLine* lines, int n, float length) {
  IEffectRound* round = GetEffectRound();
  CBall* ball = round ? round->GetBall() : nullptr;
  if (lines == nullptr || ball == nullptr) return;
  const Vector4 p = ball->m_Info.m_vStart;
  Vector4 d = ball->m_Info.m_vLaunchVelocity;
  if (!IsZero(d)) Vec4_Normalize3(d);
  // The shot's frame; with no launch it collapses and every streak has no direction.
  const Vector4 up{0, 1, 0, 1};
  Vector4 side, up2;
  // Side and up2 are left unnormalised, so their length is the cosine of the launch's elevation.
  // At 60 degrees both are 0.5 long and the spread of the streaks is narrower than for a flat
  // launch.
  Vec3_Cross(side, up, d);
  Vec3_Cross(up2, side, d);
  Matrix4 frame;
  MatUnit(frame);
  const Vector4* rows[3] = {&side, &up2, &d};
  for (int r = 0; r < 3; ++r)
    frame.m[r][0] = rows[r]->x, frame.m[r][1] = rows[r]->y, frame.m[r][2] = rows[r]->z;
  for (int i = 0; i < n; ++i) {
    // 0.0018311106 times 32767 is 60, so each tilt lies between -30 and 30 degrees.
    const float a = Draw8() * 0.0018311106f - 30.0f;
    const float b = Draw8() * 0.0018311106f - 30.0f;
    Matrix4 turn;
    MatrixMulRotXDeg(&turn, &a, ROTMODE_REPLACE);
    MatrixMulRotYDeg(&turn, &b, ROTMODE_AFTER);
    Vector4 direction{0, 0, 1, 1};
    Vec4_Transform(&direction, &turn);
    // The rows of the frame are side, up2 and d, so an untilted (0, 0, 1) comes out as the launch
    // direction itself.
    Vec4_Transform(&direction, &frame);
    // s lies between 0.16 and 0.24. The value passed after it scales with it, from -0.008 to
    // -0.012.
    const float s = Draw8() * 2.4414808e-6f + 0.16f;
    lines->AddLine(p, direction, kStreakA, kStreakB, length, 80, 20, s, -0.05f * s, 0.0f);
  }
}

void CNormalShot::Fire() { ShotBurst_AddStreaks(m_pFlyingLine, 64, 0.3f); }

CGradationLine::CGradationLine() {
  m_pTexture = Texture_Load("effect/gradationline.tm2", "gradationline");
  for (CVertexArrayNode*& node : m_apNodes) {
    node = GAME_NEW CVertexArrayNode;
    node->SetupSingle(kTriangles, kKindStrip, false);
    node->SetTexture(m_pTexture);
    node->SetSegVertexCount(0, 0);
  }
}

CGradationLine::~CGradationLine() {
  for (CVertexArrayNode* node : m_apNodes) delete node;
  if (m_pTexture) Texture_Release(m_pTexture);
}

void CGradationLine::Reset() {
  // The stored points are left in place, since a count of zero already keeps Draw from reading
  // them.
  m_sHead = 0;
  m_sCount = 0;
  m_fPhase = RandomAngle();
  m_fPhaseSpeed = Draw8() * (0.03f - 0.01f) / 32767.0f + 0.01f;
}

void CGradationLine::Store(const Vector4& g, const Vector4& side) {
  m_avPoint[m_sHead] = g;
  m_avSide[m_sHead] = side;
  m_sHead = static_cast<std::int16_t>((m_sHead + 1) % kRing);
  // Once the ring is full the count swings between 47 and 48.
  ++m_sCount;
  if (m_sCount > kRing) m_sCount = kRing - 1;
}

void CGradationLine::AddPoint(const Vector4& g, const Vector4& h) {
  const Vector4 shaft{g.x - h.x, g.y - h.y, g.z - h.z, 1.0f};
  const Vector4 up{0, 1, 0, 1};
  Vector4 side;
  Vec3_Cross(side, shaft, up);
  side.w = 1.0f;
  // The first point is stored once with a zero side, which gives the ribbon a pointed end. Later
  // points are stored twice, so the count after each call runs 1, 3, 5 and so on up to 47. Side is
  // not normalised: its length is the horizontal reach of the shaft, and a vertical shaft gives no
  // width.
  const bool had = m_sCount > 0;
  if (had) Store(g, side);
  Store(g, had ? side : Vector4{0, 0, 0, 1});
}

void CGradationLine::Draw() {
  CVertexArrayNode* node = m_apNodes[m_sBuffer];
  const int count = m_sCount;
  const float pulse = (1.0f + std::sin(m_fPhase)) / 2.0f;
  for (int k = 0; k < count; ++k) {
    // Walks from the newest entry (k = 0) to the oldest. The head is the next slot to write, so
    // with head 0 the newest is slot 47; adding kRing - 1 keeps the sum from going negative.
    const int at = (m_sHead - k + kRing - 1) % kRing;
    const Vector4& q = m_avPoint[at];
    const Vector4& n = m_avSide[at];
    const float w = (0.8f - static_cast<float>(k) * 0.020408163f) * 0.12f;
    const float a[4] = {q.x + n.x * w, q.y + n.y * w, q.z + n.z * w, 1.0f};
    const float b[4] = {q.x - n.x * w, q.y - n.y * w, q.z - n.z * w, 1.0f};
    // Alpha falls with age and follows the pulse, which lies between 0 and 1. At full pulse with
    // 47 entries the newest gets 255 and the oldest 255 / 47, truncated to 5.
    const int alpha = TruncInt(255.0f * (m_aucColour[0] / 255.0f) * static_cast<float>(count - k) /
                               static_cast<float>(count) * pulse);
    // Twin entries take v 0 and 1. The step between twins covers no area, so each visible stretch
    // between two positions spans the whole texture in v.
    const float v = static_cast<float>(k & 1);
    const float st0[2] = {0.0f, v};
    const float st1[2] = {0.5f, v};
    node->SetXYZ(2 * k, a);
    node->SetXYZ(2 * k + 1, b);
    node->SetUV(2 * k, st0);
    node->SetUV(2 * k + 1, st1);
    node->SetRGBA(2 * k, 255, 255, 255, static_cast<std::uint8_t>(alpha));
    node->SetRGBA(2 * k + 1, 255, 255, 255, static_cast<std::uint8_t>(alpha));
  }
  if (count > 0) {
    // A strip of 2 * count vertices has 2 * count - 2 triangles: 47 points give 94 vertices and 92
    // triangles. A single point gives zero.
    node->SetSegVertexCount(0, static_cast<std::uint32_t>(2 * count - 2));
    node->Draw();
  }
  m_sBuffer ^= 1;
  m_fPhase += m_fPhaseSpeed;
}

CBlurLights::CBlurLights() {
  m_pTexture = Texture_Load("effect/blurlight.tm2", "blurlight");
  for (CVertexArrayNode*& node : m_apNodes) {
    node = GAME_NEW CVertexArrayNode;
    node->SetupSingle(2, kKindStrip, false);
    node->SetTexture(m_pTexture);
  }
}

CBlurLights::~CBlurLights() {
  // The pool is declared after the list and so is destroyed before it; the list lets go of the
  // records while they still exist.
  m_List.Init();
  for (CVertexArrayNode* node : m_apNodes) delete node;
  if (m_pTexture) Texture_Release(m_pTexture);
}

void CBlurLights::Clear() {
  // Flags and list must be cleared together, because Add takes any record whose flag is 0 and
  // links it again.
  for (BlurLight& light : m_aPool) light.m_bInUse = 0;
  m_List.Clear();
}

void CBlurLights::Add(const Vector4& origin, float scale, float peakAlpha) {
  BlurLight* light = nullptr;
  for (int i = kPool - 1; i >= 0 && light == nullptr; --i)
    if (!m_aPool[i].m_bInUse) light = &m_aPool[i];
  if (light == nullptr) return;
  const float turn = RandomAngle();
  const float corners[4][2] = {{-0.02f, -0.02f}, {0.02f, -0.02f}, {-0.02f, 0.02f}, {0.02f, 0.02f}};
  // All corners turn by the same angle, so the glint starts as a square 0.04 wide around its
  // origin.
  for (int c = 0; c < 4; ++c) {
    light->m_avCorner[c] = Vector4{corners[c][0], corners[c][1], 0.0f, 1.0f};
    TurnZ(light->m_avCorner[c], turn);
  }
  scale = scale < 0.4f ? 0.4f : (scale > 1.0f ? 1.0f : scale);
  light->m_vVelocity = Vector4{0.0f, -0.4f * scale, 0.0f, 1.0f};
  // The turn lies between -90 and 90 degrees from straight down, so the moving corner never rises.
  // Scale affects just this speed, 0.16 to 0.4 per draw.
  TurnZ(light->m_vVelocity, Draw8() * (kAngleStep / 2.0f) - kPi / 2.0f);
  light->m_vVelocity.w = 1.0f;
  light->m_dwColour = 0xFFFFFF80u;
  light->m_fPeakAlpha = peakAlpha;
  light->m_vOrigin = origin;
  light->m_fProgress = 0.0f;
  light->m_fRate = Draw8() * (0.07f - 0.05f) / 32767.0f + 0.05f;
  light->m_fAngle = RandomAngle();
  light->m_bInUse = 1;
  m_List.InsertAfter(nullptr, light);
}

void CBlurLights::Draw() {
  static const float kUV[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  int i = 0;
  CLinkNode* n = m_List.GetHead();
  while (n != nullptr && i < kPool) {
    // The successor is read first because the light may be removed from the list below.
    CLinkNode* next = n->next;
    auto* light = static_cast<BlurLight*>(n);
    CVertexArrayNode* node = m_apNodes[m_sBuffer * kPool + i];
    Matrix4 m;
    MatUnit(m);
    m.m[3][0] = light->m_vOrigin.x, m.m[3][1] = light->m_vOrigin.y, m.m[3][2] = light->m_vOrigin.z;
    node->SetMatrix(m);
    node->SetFlag(1);
    // A peak of 0.2 starts at alpha 51 and is down to 25 at half progress.
    const int alpha = TruncInt((1.0f - light->m_fProgress) * light->m_fPeakAlpha * 255.0f);
    for (std::uint32_t v = 0; v < 4; ++v) {
      const Vector4& c = light->m_avCorner[v];
      const float xyzw[4] = {c.x, c.y, c.z, 1.0f};
      node->SetXYZ(v, xyzw);
      node->SetUV(v, kUV[v]);
      node->SetRGBA(v, 255, 255, 255, static_cast<std::uint8_t>(alpha));
    }
    node->Draw();
    light->m_fProgress += light->m_fRate;
    if (light->m_fProgress > 1.0f) light->m_fProgress = 1.0f;
    // Only the first corner moves, so the square stretches into a streak.
    light->m_avCorner[0].x += light->m_vVelocity.x;
    light->m_avCorner[0].y += light->m_vVelocity.y;
    light->m_avCorner[0].z += light->m_vVelocity.z;
    // Retires the light one step before its progress would reach 1, when it would be drawn with
    // alpha 0. With rates of 0.05 to 0.07 a glint lasts about 14 to 19 draws.
    if (light->m_fProgress + light->m_fRate >= 1.0f) {
      light->m_bInUse = 0;
      m_List.Remove(light);
    }
    ++i;
    n = next;
  }
  m_sBuffer ^= 1;
}

CPowerShot::CPowerShot() { Reset(); }

void CPowerShot::Reset() {
  m_Ribbon.Reset();
  m_Glints.Clear();
  m_sState = kIdle;
}

void CPowerShot::Fire() {
  m_sState = kFired;
  // Clearing frees all 16 records for the 16 glints added below. The ribbon is kept, so the trail
  // of the downswing carries on through the strike.
  m_Glints.Clear();
  IEffectRound* round = GetEffectRound();
  CBall* ball = round ? round->GetBall() : nullptr;
  const Vector4 start = ball ? ball->m_Info.m_vStart : Vector4{0, 0, 0, 1};
  for (int i = 0; i < CBlurLights::kPool; ++i) {
    Vector4 at = start;
    // Scatters each glint by up to 0.021 along each axis.
    at.x += Draw8() * 1.2817774e-6f - 0.021f;
    at.y += Draw8() * 1.2817774e-6f - 0.021f;
    at.z += Draw8() * 1.2817774e-6f - 0.021f;
    m_Glints.Add(at, 1.0f, 0.2f);
  }
  ShotBurst_AddStreaks(m_pFlyingLine, 32, 0.5f);
}

void CPowerShot::Step() {
  if (m_sState == kIdle) return;
  IEffectRound* round = GetEffectRound();
  Vector4 g, h;
  // Both positions are needed for the shaft's direction; if either call fails, no point is added
  // in this step.
  if (round != nullptr && round->GetClubLinkPosition(&g) && round->GetClubLinkPoint(&h))
    m_Ribbon.AddPoint(g, h);
}

void CPowerShot::Draw() {
  if (m_sState == kIdle) return;
  EffectDrawState state(EFFECT_ZTEST_GEQUAL, GS_BLEND_ADD_ALPHA, GsState_IsAlphaTest());
  m_Ribbon.Draw();
  m_Glints.Draw();
}
