// The ground shot effects: their looks, the spray's emission and flight, its sprites and the divot.
#include "Game/Effect/GroundShot.h"

#include <cmath>

#include "Game/Effect/ContactEffects.h"
#include "Game/Effect/EffectDrawState.h"
#include "Game/Effect/EffectRound.h"
#include "Game/GameData/GameState.h"
#include "GameRand.h"
#include "Lib/Collision/VectorHelpers.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/VertexArrayNode.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/MathUtil.h"
#include "Lib/Utillty/MatrixRotation.h"

namespace {

// Makes the spray of a strike from fairway, rough, sand or snow. Fire colours and launches the
// particles and lays down the divot mark; Step moves the live particles and writes them as sprites
// into three vertex nodes, which Draw then draws under a scoped drawing state. The four classes
// share this code and differ by their constant row, except that the sand one also feeds the bounce
// effect.
constexpr std::uint32_t kKindSprite = 6;
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

const char* const kTextures[6][2] = {
    {"effect/fairway_shotEx.tm2", "fairway_shotEx"}, {"effect/divot_00_Ex.tm2", "divot_00_Ex"},
    {"effect/divot_01_Ex.tm2", "divot_01_Ex"},       {"effect/rough_shotex.tm2", "rough_shotex"},
    {"effect/banker_shotex.tm2", "banker_shotex"},   {"effect/snow_shotEx.tm2", "snow_shotEx"},
};

const ShotColour kGrass[] = {
    {128, 128, 128, 128}, {31, 45, 80, 128}, {140, 140, 180, 128}, {64, 64, 84, 128}, {180, 180, 240, 128}};
const ShotColour kSand[] = {
    {245, 245, 180, 128}, {235, 208, 120, 128}, {192, 142, 98, 128}, {120, 98, 78, 128}, {84, 74, 64, 128}};
const ShotColour kSnow[] = {
    {128, 128, 128, 128}, {128, 138, 128, 128}, {108, 108, 118, 128}, {98, 96, 108, 128}};

// The three indices pick rows of kTextures, one for each node. The colour count must match its
// array, since Fire reads that many entries, and may not exceed the five that Fire's buffer holds.
const GroundShotRow kFairway{"CEFFairwayshot", {0, 1, 2}, kGrass, 5, 0.04f, 5.1f, 0.012f, 68, true};
const GroundShotRow kRough{"CEFRoughshot", {3, 1, 2}, kGrass, 5, 0.06f, 3.12f, 0.012f, 68, true};
const GroundShotRow kBunker{"CEFBankershot", {4, 1, 2}, kSand, 5, 0.18f, 7.18f, 0.0131f, 52, false};
const GroundShotRow kSnowRow{"CEFSnowshot", {5, 1, 2}, kSnow, 4, 0.18f, 7.18f, 0.0131f, 96, false};

// Sprites in each node. The third has two: a flying particle and the mark on the ground.
constexpr int kSprites[3] = {CEFCommonShot::kSpray, 1, 2};

bool IsZero(const Vector4& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Gives 0.7 to 1.0 in steps of 0.05; a remainder of 3 gives 0.85.
float Weight() { return static_cast<float>(GameRand() % 7) / 6.0f * 0.3f + 0.7f; }

// Drops the fraction, so 45 at 0.9 becomes 40. A factor above 1 could exceed 255 and wrap in the
// byte.
std::uint8_t Scale(std::uint8_t c, float f) { return static_cast<std::uint8_t>(TruncInt(c * f)); }

}  // namespace

float GetWeatherBrightness() {
  switch (g_pGameState->GetCurrentHoleInfo()->m_nWeather) {
    case 1:
      return 0.8f;
    case 2:
      return 0.7f;
    case 3:
      return 0.6f;
    default:
      return 1.0f;
  }
}

void ScaleEffectColours(ShotColour* colours, int count, float brightness) {
  const CRoundState& round = g_pGameState->m_Round;
  float greenBlue = 1.0f;
  if (round.m_ucCourse == 2 && round.m_ucCourseVariant == 0) greenBlue = 0.7f;
  if (round.m_ucCourse == 3 && round.m_ucCourseVariant == 0) {
    // The evening holes of the third course grow bluer, then darker.
    if (round.m_ucHole == 9)
      greenBlue = 0.9f;
    else if (round.m_ucHole == 10)
      greenBlue = 0.8f;
    else if (round.m_ucHole >= 11)
      greenBlue = 0.7f;
  }
  if (round.m_ucCourse == 4 && round.m_ucCourseVariant == 1) brightness *= 0.8f;
  for (int i = 0; i < count; ++i) {
    ShotColour& c = colours[i];
    // The tint comes before the brightness, and each drops its fraction. With a tint of 0.8 and a
    // brightness of 0.7, {245, 245, 180} becomes {245, 196, 144} and then {171, 137, 100}; red
    // escapes the tint.
    if (greenBlue != 1.0f) c.g = Scale(c.g, greenBlue), c.b = Scale(c.b, greenBlue);
    c = ShotColour{Scale(c.r, brightness), Scale(c.g, brightness), Scale(c.b, brightness),
                   Scale(c.a, brightness)};
  }
}

void CEFShotParticle::Update() {
  Vector4& w = m_vAngularVelocity;
  w.x *= 0.97f, w.y *= 0.97f, w.z *= 0.97f;
  m_vAngles.x += w.x, m_vAngles.y += w.y, m_vAngles.z += w.z;
  // One subtraction is enough, as EmitParticles gives at most about 0.31 radians a frame.
  for (float* a : {&m_vAngles.x, &m_vAngles.y, &m_vAngles.z})
    if (*a > kTwoPi) *a -= kTwoPi;
  Vector4& v = m_vVelocity;
  // Damping before gravity limits the fall: the speed settles at ten times the gravity, so 0.012
  // leads to 0.12 a frame.
  v.x *= 0.9f, v.y *= 0.9f, v.z *= 0.9f;
  v.y -= m_fGravity;
  m_vPosition.x += v.x, m_vPosition.y += v.y, m_vPosition.z += v.z;
  float ground = 0.0f;
  IEffectRound* round = GetEffectRound();
  if (round != nullptr && round->GetGroundHeight(m_vPosition.x, m_vPosition.z, &ground) &&
      ground > m_vPosition.y) {
    m_vPosition.y = ground;
    // Landing shortens what is left, from up to 68 frames to 22 for example. The velocity is kept,
    // so the particle still slides and, with its downward speed, goes on ageing.
    if (m_nLife > m_nMaxLife / 3) m_nLife = m_nMaxLife / 3;
  }
  // Age counts only while falling, so a rising particle does not fade. With 22 of 68 left, this
  // frame leaves 21 and an alpha of 78.
  if (v.y < 0.0f) {
    --m_nLife;
    int alpha = m_nMaxLife > 0 ? m_nLife * 255 / m_nMaxLife : 0;
    alpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
    m_ucA = static_cast<std::uint8_t>(alpha);
  }
}

CEFCommonShot::CEFCommonShot(const GroundShotRow& row) : m_Row(row) {
  for (int t = 0; t < 3; ++t)
    m_apTextures[t] = Texture_Load(kTextures[row.textures[t]][0], kTextures[row.textures[t]][1]);
  for (int n = 0; n < 3; ++n) {
    CVertexArrayNode* node = GAME_NEW CVertexArrayNode;
    const std::uint32_t counts[CEFCommonShot::kSpray] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    node->Setup(static_cast<std::uint32_t>(kSprites[n]), counts, kKindSprite, false);
    node->SetTexture(m_apTextures[n]);
    for (std::uint32_t v = 0; v < node->GetVertexCount(); ++v) {
      // A sprite is two opposite corners, so even vertices take (0, 0) and odd ones (1, 1).
      const float st[2] = {static_cast<float>(v & 1), static_cast<float>(v & 1)};
      const float xyzw[4] = {0, 0, 0, 1};
      node->SetUV(v, st);
      node->SetXYZ(v, xyzw);
      // Alpha 0 keeps the sprites invisible until a particle or the mark is written.
      node->SetRGBA(v, 128, 128, 128, 0);
    }
    m_apNodes[n] = node;
  }
}

CEFCommonShot::~CEFCommonShot() {
  for (TexRecord* texture : m_apTextures)
    if (texture) Texture_Release(texture);
  for (CVertexArrayNode* node : m_apNodes) delete node;
}

void CEFCommonShot::Fire(const Vector4& position, const Vector4& direction) {
  ShotColour colours[5];
  for (int i = 0; i < m_Row.colourCount; ++i) colours[i] = m_Row.colours[i];
  ScaleEffectColours(colours, m_Row.colourCount, GetWeatherBrightness());
  for (int i = 0; i < kSpray; ++i) {
    // The colours repeat along the spray: with five, particle 7 takes colour 2. Particles from
    // kSpray on are not coloured here.
    const ShotColour& c = colours[i % m_Row.colourCount];
    m_aParticles[i].m_ucR = c.r, m_aParticles[i].m_ucG = c.g, m_aParticles[i].m_ucB = c.b;
  }
  EmitParticles(position, direction, m_aParticles, kParticles, m_Row.size, m_Row.speed, m_Row.gravity,
                m_Row.life);
  PlaceDivotMark(position, m_apNodes[2]);
}

void CEFCommonShot::EmitParticles(const Vector4& origin, const Vector4& direction, CEFShotParticle* particles,
                                  int n, float size, float speed, float gravity, std::int32_t life) {
  const Vector4 up{0, 1, 0, 1};
  Vector4 side{direction.z, 0.0f, -direction.x, 1.0f};
  // The side vector is zero for a vertical direction, and normalising it would divide by zero.
  if (!IsZero(side)) Vec4_Normalize3(side);
  Vector4 d = direction;
  if (!IsZero(d)) Vec4_Normalize3(d);
  // Taken from the direction before normalising, so a faster launch throws the spray faster.
  const float length = Vec3_Length(direction);
  for (int i = 0; i < n; ++i) {
    CEFShotParticle& p = particles[i];
    p.m_vPosition = origin;
    p.m_nLife = p.m_nMaxLife = life;
    // Forward gets 0.42 to 0.6 and up 0.07 to 0.1. The two side weights work against each other
    // and leave at most 0.105 to either side.
    const float w[4] = {0.6f * Weight(), 0.1f * Weight(), 0.35f * Weight(), 0.35f * Weight()};
    const float scale = 0.25f * length * speed;
    p.m_vVelocity = Vector4{(w[0] * d.x + w[1] * up.x + w[2] * side.x - w[3] * side.x) * scale,
                            (w[0] * d.y + w[1] * up.y + w[2] * side.y - w[3] * side.y) * scale,
                            (w[0] * d.z + w[1] * up.z + w[2] * side.z - w[3] * side.z) * scale, 1.0f};
    const int axis = GameRand() % 3;
    // The weight drawn for the velocity is used again for the turn: 0.6 starts at -1.885 radians
    // and spins by 0.307 a frame.
    const float k = w[axis];
    p.m_vAngles = Vector4{0, 0, 0, 1};
    p.m_vAngularVelocity = Vector4{0, 0, 0, 1};
    float* angle = axis == 0 ? &p.m_vAngles.x : (axis == 1 ? &p.m_vAngles.y : &p.m_vAngles.z);
    float* spin =
        axis == 0 ? &p.m_vAngularVelocity.x : (axis == 1 ? &p.m_vAngularVelocity.y : &p.m_vAngularVelocity.z);
    *angle = k * -kPi;
    *spin = (2.0f * k + 1.0f) * 0.13962634f;
    // One factor from 0.7 to 1.0 scales both size and gravity, so smaller pieces also fall more
    // slowly.
    const float f = static_cast<float>(GameRand() % 9) * 0.125f * 0.3f + 0.7f;
    p.m_vHalfSize = Vector4{size * f, size * f, 0.0f, 1.0f};
    p.m_fGravity = gravity * f;
    p.m_ucA = 128;
  }
}

void CEFCommonShot::WriteParticle(CEFShotParticle& particle, CVertexArrayNode* node, int sprite) {
  // A dead particle's vertices can stay as they are: the update that took its life to 0 also wrote
  // alpha 0.
  if (particle.m_nLife <= 0) return;
  particle.Update();
  Vector4 h = particle.m_vHalfSize;
  h.w = 1.0f;
  const float angles[3] = {particle.m_vAngles.x, particle.m_vAngles.y, particle.m_vAngles.z};
  // Turns the half diagonal instead of the sprite, which makes it shrink and flip as if tumbling:
  // half a turn about x changes (h, h, 0) to (h, -h, 0).
  for (int a = 0; a < 3; ++a) {
    if (angles[a] == 0.0f) continue;
    Matrix4 turn;
    if (a == 0) MatrixMulRotX(&turn, &angles[a], ROTMODE_REPLACE);
    if (a == 1) MatrixMulRotY(&turn, &angles[a], ROTMODE_REPLACE);
    if (a == 2) MatrixMulRotZ(&turn, &angles[a], ROTMODE_REPLACE);
    Vec4_Transform(&h, &turn);
  }
  const Vector4& p = particle.m_vPosition;
  const float lo[4] = {p.x - h.x, p.y - h.y, p.z - h.z, 1.0f};
  const float hi[4] = {p.x + h.x, p.y + h.y, p.z + h.z, 1.0f};
  const auto v = static_cast<std::uint32_t>(2 * sprite);
  node->SetXYZ(v, lo);
  node->SetXYZ(v + 1, hi);
  // Halved because the GS takes 128 as opaque; 255 becomes 127.
  node->SetRGBA(v, particle.m_ucR, particle.m_ucG, particle.m_ucB, particle.m_ucA / 2);
  node->SetRGBA(v + 1, particle.m_ucR, particle.m_ucG, particle.m_ucB, particle.m_ucA / 2);
}

// Writes vertices 2 and 3, so the node must have a second sprite. The 0.001 lifts the mark off the
// plane of the origin.
void CEFCommonShot::PlaceDivotMark(const Vector4& origin, CVertexArrayNode* node) {
  const float lo[4] = {origin.x - 0.06f, origin.y + 0.001f, origin.z - 0.06f, 1.0f};
  const float hi[4] = {origin.x + 0.06f, origin.y + 0.001f, origin.z + 0.06f, 1.0f};
  node->SetXYZ(2, lo);
  node->SetXYZ(3, hi);
  node->SetRGBA(2, 128, 128, 128, 128);
  node->SetRGBA(3, 128, 128, 128, 128);
}

void CEFCommonShot::Step() {
  if (!IsVisible()) return;
  for (int i = 0; i < kSpray; ++i) WriteParticle(m_aParticles[i], m_apNodes[0], i);
  WriteParticle(m_aParticles[15], m_apNodes[1], 0);
  // Uses sprite 0 of the third node, which leaves the mark in sprite 1 alone.
  WriteParticle(m_aParticles[16], m_apNodes[2], 0);
}

void CEFCommonShot::Draw() {
  if (!IsVisible()) return;
  const int count = GetDrawnNodeCount();
  // Must live until the nodes are drawn, as its destructor puts the former state back.
  EffectDrawState state(EFFECT_ZTEST_GEQUAL, GS_BLEND_ALPHA, false);
  for (int n = 0; n < count; ++n) m_apNodes[n]->Draw();
}

CEFFairwayshot::CEFFairwayshot() : CEFCommonShot(kFairway) {}
CEFRoughshot::CEFRoughshot() : CEFCommonShot(kRough) {}
CEFSnowshot::CEFSnowshot() : CEFCommonShot(kSnowRow) {}
CEFBankershot::CEFBankershot() : CEFCommonShot(kBunker) {}

void CEFBankershot::Fire(const Vector4& position, const Vector4& direction) {
  CEFCommonShot::Fire(position, direction);
  if (m_pBound == nullptr) return;
  const int weather = g_pGameState->GetCurrentHoleInfo()->m_nWeather;
  // In weather 2 and 3 the dust gets half the numbers, 0.175 and 2.0 instead of 0.35 and 4.0.
  if (weather == 2 || weather == 3) {
    m_pBound->Add(position, Vector4{0.175f, 0, 0, 1}, Vector4{0, 0, 0, 2.0f}, BOUND_DUST_RAIN);
    return;
  }
  m_pBound->Add(position, Vector4{0.35f, 0, 0, 1}, Vector4{0, 0, 0, 4.0f},
                weather == 1 ? BOUND_DUST_CLOUDY : BOUND_DUST_FINE);
}

void CEFBankershot::Stop() {
  // The ball's bounces go into this same effect, so they are cleared with the dust.
  if (m_pBound != nullptr) m_pBound->Clear();
}
