// The versus introduction's background.
#include "GameSystem/VsBack.h"

#include <GameRand.h>

#include "GameSystem/VsThunder.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"

namespace {

// Builds and animates a storm backdrop under one blend-state node that carries the streaks, the
// cloud strip and the bolts as children. The constructor fills in what stays fixed, such as the
// streaks' UVs and the clouds' positions and colours; Update then moves the streaks, scrolls the
// clouds through their UVs alone and renews dead bolts. Several nodes are members linked by
// address, so the tree has to be unlinked before the object goes, which the destructor does first.
constexpr std::uint32_t kTriangles = 3, kTriangleStrip = 4;
// The index ties a texture to its user: 0 for the streaks, 1 for the clouds, 3 for the bolts.
const char* const kTextures[4][2] = {
    {"VS/VSBack_Line.tm2", "VSBack_Line"},
    {"VS/VSBack_Cloud02.tm2", "VSBack_Cloud00"},
    {"VS/VSBack_Cloud01.tm2", "VSBack_Cloud01"},
    {"VS/VSBack_Thunder.tm2", "VSBack_Thunder"},
};
// The warm tint of the storm.
constexpr std::uint8_t kTint[3] = {0x60, 0x40, 0x10};
// A cloud band's vertices as (x, depth), the first and last doubled so the bands join in one strip.
constexpr float kBand[8][2] = {{-50, 30}, {-50, 30},  {50, 30},  {-50, 0},
                               {50, 0},   {-50, -50}, {50, -50}, {50, -50}};
// V follows the depth, 0 at 30, 0.5 at 0 and 1 at -50, and U follows x, so one texture covers a
// band once.
constexpr float kBandV[8] = {0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f};
constexpr float kBandU[8] = {0, 0, 1, 0, 1, 0, 1, 1};
// A streak's two triangles as (x, depth) offsets.
constexpr float kQuad[6][2] = {{-0.5f, -10}, {0.5f, -10}, {-0.5f, 10}, {0.5f, -10}, {0.5f, 10}, {-0.5f, 10}};
constexpr float kQuadUV[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};

}  // namespace

CVsBack::CVsBack(CSceneNode* layer, const Vector4& view) {
  m_BlendA.SetPriority(-5000);
  // Priorities -5000 and 5000 bracket the drawn children, which lie between 998 and 1000.
  m_BlendB.SetPriority(5000);
  m_BlendA.AddChild(&m_BlendB);
  for (int i = 0; i < 2; ++i) {
    m_Depth[i].Set(1, 1, 2);
    m_Depth[i].SetPriority(i == 0 ? -5000 : 5000);
    m_BlendA.AddChild(&m_Depth[i]);
  }
  if (layer) layer->AddChild(&m_BlendA);
  for (int i = 0; i < 4; ++i) m_apTexture[i] = Texture_Load(kTextures[i][0], kTextures[i][1]);
  Matrix4 unit;
  MatUnit(unit);

  // Two triangles per streak make 120 vertices in all; streak s owns vertices 6s to 6s + 5.
  m_Lines.SetupSingle(kStreaks * 2, kTriangles, false);
  m_Lines.SetMatrix(unit);
  if (m_apTexture[0]) m_Lines.SetTexture(m_apTexture[0]);
  m_Lines.SetPriority(1000);
  for (int s = 0; s < kStreaks; ++s) {
    // First delays of 0 to 239 frames keep the streaks from starting together.
    m_aStreak[s].delay = GameRand() % 240;
    m_aStreak[s].life = 0;
    for (int v = 0; v < 6; ++v) m_Lines.SetUV(static_cast<std::uint32_t>(6 * s + v), kQuadUV[v]);
  }
  // Alpha 0 hides every streak until StepStreak gives it a running life.
  m_Lines.SetColorAll(kTint[0], kTint[1], kTint[2], 0);
  m_BlendA.AddChild(&m_Lines);

  // Four bands of 8 vertices make a strip of 32, which is 30 triangles.
  m_Clouds.SetupSingle(30, kTriangleStrip, false);
  m_Clouds.SetMatrix(unit);
  if (m_apTexture[1]) m_Clouds.SetTexture(m_apTexture[1]);
  m_Clouds.SetPriority(999);
  for (int k = 0; k < 4; ++k)
    for (int v = 0; v < 8; ++v) {
      // Even bands lie at y -10 and odd ones at 10, so each cloud layer has one band below and one
      // above.
      const float xyzw[4] = {kBand[v][0], k % 2 == 0 ? -10.0f : 10.0f, kBand[v][1], 1.0f};
      const auto i = static_cast<std::uint32_t>(8 * k + v);
      m_Clouds.SetXYZ(i, xyzw);
      // Only the middle row, at depth 0, is visible; the band fades out towards both ends.
      m_Clouds.SetRGBA(i, kTint[0], kTint[1], kTint[2], kBand[v][1] == 0.0f ? 0x80 : 0);
    }
  PlaceClouds();
  m_BlendA.AddChild(&m_Clouds);

  for (CVsThunder*& bolt : m_apBolt) {
    bolt = GAME_NEW CVsThunder(16, m_apTexture[3], view);
    bolt->SetPriority(998);
    bolt->m_aucColour[0] = kTint[0];
    bolt->m_aucColour[1] = kTint[1];
    bolt->m_aucColour[2] = kTint[2];
    bolt->m_aucColour[3] = 0x80;
    bolt->m_fJitter = 3.0f;
    bolt->m_fJitterGrowth = 0.5f;
    const int sx = GameRand() % 600 - 300;
    const int sz = -300 - GameRand() % 300;
    // The end strays from the start by -99 to +100 in depth: a draw of 150 puts it 50 further
    // back.
    const int ez = sz - GameRand() % 200 + 100;
    const int ex = sx + GameRand() % 200 - 100;
    bolt->m_vStart = {static_cast<float>(sx), 100.0f, static_cast<float>(sz), 1.0f};
    bolt->m_vEnd = {static_cast<float>(ex), -50.0f, static_cast<float>(ez), 1.0f};
    bolt->m_nAge = 0;
    // Lives of 30 to 119 frames keep the bolts from all dying at once.
    bolt->m_nLife = GameRand() % 90 + 30;
    bolt->Generate();
    m_BlendA.AddChild(bolt);
  }
}

CVsBack::~CVsBack() {
  DetachNodes();
  for (CVsThunder*& bolt : m_apBolt) {
    delete bolt;
    bolt = nullptr;
  }
  m_Lines.Release();
  m_Clouds.Release();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
}

// The scene calls this as it leaves and the destructor calls it again, so it has to stand being
// run more than once.
void CVsBack::DetachNodes() {
  m_BlendA.DetachChildren();
  m_BlendA.Detach();
}

// Layer 0 moves 0.002 a frame and wraps after about 500 frames, layer 1 moves 0.007 and wraps
// after about 143. Taking off 1 instead of resetting to 0 keeps the fraction, so the scroll stays
// even.
float CVsBack::NextCloudOffset(int layer, float offset) {
  offset += static_cast<float>(layer) * 0.005f + 0.002f;
  if (offset >= 1.0f) offset -= 1.0f;
  return offset;
}

void CVsBack::StepStreak(int i) {
  VsStreak& s = m_aStreak[i];
  if (s.delay > 0) --s.delay;
  // Both counters at 0 mean the pause is over, and the streak starts and moves in this same call.
  if (s.delay == 0 && s.life == 0) {
    s.life = GameRand() % 30 + 90;
    // x lies between 5 and 19.85, and odd streaks are mirrored to the left, so the middle stays
    // free.
    float x = static_cast<float>(GameRand() % 100) * 0.15f + 5.0f;
    if (i % 2 == 1) x = -x;
    // Streaks 0 to 10 run above the view, 11 to 19 below it.
    s.position = {x, i <= 10 ? 10.0f : -10.0f, 0.0f, 1.0f};
    s.velocity = {0.0f, 0.0f, static_cast<float>(GameRand() % 10) * 0.1f + 0.5f, 1.0f};
  }
  const auto first = static_cast<std::uint32_t>(6 * i);
  if (s.life <= 0) {
    for (std::uint32_t v = 0; v < 6; ++v) m_Lines.SetRGBA(first + v, kTint[0], kTint[1], kTint[2], 0);
    return;
  }
  s.position.x += s.velocity.x;
  s.position.y += s.velocity.y;
  s.position.z += s.velocity.z;
  for (std::uint32_t v = 0; v < 6; ++v) {
    const float xyzw[4] = {s.position.x + kQuad[v][0], s.position.y - 0.5f, s.position.z + kQuad[v][1], 1.0f};
    m_Lines.SetXYZ(first + v, xyzw);
    m_Lines.SetRGBA(first + v, kTint[0], kTint[1], kTint[2], 0x20);
  }
  // A pause of 0 to 59 frames follows; with 0 the streak starts again on the next call.
  if (--s.life == 0) s.delay = GameRand() % 60;
}

void CVsBack::PlaceClouds() {
  for (int k = 0; k < 4; ++k) {
    // Bands 0 and 1 share the first layer's offset, bands 2 and 3 the second's.
    const float o = m_afCloud[k < 2 ? 0 : 1];
    for (int v = 0; v < 8; ++v) {
      const float st[2] = {kBandU[v], o + kBandV[v]};
      m_Clouds.SetUV(static_cast<std::uint32_t>(8 * k + v), st);
    }
  }
}

void CVsBack::NewBoltEnds(CVsThunder& bolt) {
  const int sx = GameRand() % 600 - 300;
  const int sz = -300 - GameRand() % 300;
  const int ex = sx + GameRand() % 200 - 100;
  // A wider spread than in the constructor: the end lies -249 to +250 from the start in depth.
  const int ez = sz - GameRand() % 500 + 250;
  bolt.m_vStart = {static_cast<float>(sx), 100.0f, static_cast<float>(sz), 1.0f};
  bolt.m_vEnd = {static_cast<float>(ex), -50.0f, static_cast<float>(ez), 1.0f};
  bolt.m_nAge = 0;
  bolt.m_nLife = GameRand() % 90 + 30;
  bolt.Generate();
}

void CVsBack::Update() {
  for (int i = 0; i < kStreaks; ++i) StepStreak(i);
  for (int k = 0; k < 2; ++k) m_afCloud[k] = NextCloudOffset(k, m_afCloud[k]);
  PlaceClouds();
  for (CVsThunder* bolt : m_apBolt) {
    if (!bolt) continue;
    // Renewed before the step, so a dead bolt is already running again in this frame.
    if (bolt->m_bDead) NewBoltEnds(*bolt);
    bolt->Step();
  }
}
