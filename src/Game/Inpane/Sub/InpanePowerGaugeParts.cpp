// The power gauge's parts, refreshed every frame: lie band, bar, ground profile and flag, distance
// labels, carry text, stick model, accuracy mark, shot-kind icon and stick trail.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraRound.h"
#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Inpane/Sub/InpanePowerGauge.h"
#include "Game/ShotInput/ShotInputMgr.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Lib/Utillty/MatrixRotation.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

// Works out the gauge's moving parts from the round, the ball, the ground and the swing input,
// writing vertices, texture coordinates, colours and matrices into the pane's sprites and polys.
// Refresh calls the update methods after setting m_pPolyPos, which most of the poly parts start
// from; sprites add m_pSpriteOfs instead, so both follow the slide. The bar, profile and labels
// share one direction: the ball's end is at the right and the club's full distance at the left.
// Carry text is laid out from the glyph table here, whose entries give each character's place and
// width in the font texture.
const InpaneCarryGlyph kCarryGlyph[CInpanePowerGauge::kCarryGlyphs] = {
    {'0', 0, 0, 38, 32},   {'1', 52, 0, 24, 32},  {'2', 76, 0, 38, 32},  {'3', 114, 0, 38, 32},
    {'4', 152, 0, 38, 32}, {'5', 190, 0, 38, 32}, {'6', 228, 0, 38, 32}, {'7', 266, 0, 38, 32},
    {'8', 304, 0, 38, 32}, {'9', 342, 0, 38, 32}, {'y', 380, 0, 41, 32}, {'f', 421, 0, 39, 32},
    {'m', 460, 0, 52, 32}, {'.', 38, 0, 14, 32},
};

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kYards = 1.0936133f;
constexpr float kFeet = 3.28084f;
constexpr int kPutter = 13;
constexpr int kKindPutt = 3;
constexpr int kEditCourse = 7;
constexpr int kNoResultItem = 2;  // the first equipped item that shows neither lie band nor accuracy
constexpr float kProfileWidth = 276.0f;
// Twenty samples leave nineteen gaps, hence the division by 19 and the step of 276 / 19 =
// 14.526316 pixels in UpdateProfile.
constexpr int kSamples = 20;
constexpr int kTrailPoints = 32;

// Dereferences g_pGameState without a test. UpdateLieBand and UpdateStick test it themselves
// because they can run before Refresh has done so.
CRoundState& Round() { return g_pGameState->m_Round; }

// Either sign of a putt is enough, the club kind or the club itself. Some methods below test the
// club kind alone, so the two checks are not interchangeable.
bool IsPutt() { return Round().m_nClubKind == kKindPutt || Round().m_nClub == kPutter; }

float TextureWidth(const TexRecord* t) { return TexRecord_GetTexWidth(t); }
float TextureHeight(const TexRecord* t) { return TexRecord_GetTexHeight(t); }

// Returns null for a character outside the table, a space or a minus sign for example, and
// PutCarryText then skips it.
const InpaneCarryGlyph* FindCarryGlyph(char c) {
  for (const InpaneCarryGlyph& g : kCarryGlyph)
    if (g.code == c) return &g;
  return nullptr;
}

// Yaw of a horizontal direction, radians.
float Yaw(float x, float z) { return std::atan2(x, z); }

}  // namespace

// Takes metres and converts by the player's option: 100 m gives "109.4y" for shot unit 0 and
// "100.0m" for 1. A unit that matches neither test leaves the text empty, so nothing is drawn.
void CInpanePowerGauge::FormatCarry(char* out, int size, float v, bool putt) {
  out[0] = '\0';
  const SaveOptions& o = g_pGameState->m_SaveData.m_Options;
  if (putt) {
    if (o.m_ucPuttUnit == 1) std::snprintf(out, size, "%3.1fm", v);
    if (o.m_ucPuttUnit == 2) std::snprintf(out, size, "%3.1ff", v * kFeet);
  } else {
    if (o.m_ucShotUnit == 0) std::snprintf(out, size, "%3.1fy", v * kYards);
    if (o.m_ucShotUnit == 1) std::snprintf(out, size, "%3.1fm", v);
  }
}

void CInpanePowerGauge::FormatLabel(char* out, int size, float v, bool putt) {
  out[0] = '\0';
  const SaveOptions& o = g_pGameState->m_SaveData.m_Options;
  if (putt) {
    if (o.m_ucPuttUnit == 1) std::snprintf(out, size, "%.1fm", v);
    if (o.m_ucPuttUnit == 2) std::snprintf(out, size, "%.1ff", v * kFeet);
  } else {
    // Yards are rounded to the nearest and metres are cut: 200 m is 218.7 yards and reads "219y",
    // while 150.75 m reads "150m".
    if (o.m_ucShotUnit == 0) std::snprintf(out, size, "%dy", static_cast<int>(v * kYards + 0.5f));
    if (o.m_ucShotUnit == 1) std::snprintf(out, size, "%dm", static_cast<int>(v));
  }
}

float CInpanePowerGauge::FlagAlpha(float degreesOff) {
  // At 20 degrees the sum is exactly 1, at 30 it is 0.5 and at 40 it reaches 0; the clamp holds it
  // flat outside that stretch, and the sign of the angle does not matter.
  return std::clamp(2.0f - std::fabs(degreesOff) / 20.0f, 0.0f, 1.0f);
}

void CInpanePowerGauge::UpdateLieBand() {
  if (!g_pGameState) return;
  CMenuSprite& s = m_pSprite[SPRITE_LIE_BAND];
  const CColor band(208, 96, 34, 160);
  if (Round().GetCurrentPlayer().m_asItem[0] == kNoResultItem) {
    s.SetAlpha(0.0f);
    s.SetVisible(0);
    return;
  }
  // Only the alpha is dropped here; SetColor below brings it back to 160 once the band is wanted
  // again.
  if (Round().m_ucInstantReplay || Round().m_nClubKind == kKindPutt) {
    s.SetAlpha(0.0f);
    return;
  }
  if (Round().m_ucShotInputFlag) {
    // The band keeps the width it had at the swing.
    s.SetColor(band);
    return;
  }
  const int p = Round().GetLieClubPercent();
  // For 100 percent f is 0.78125, g is 0.586 and h is 18.75, so the band is 37.5 pixels wide
  // around the sprite's centre. The texture is cropped by the same g, so its pattern is cut at the
  // sides rather than squeezed.
  const float f = static_cast<float>(2 * p) / 256.0f;
  const float g = 0.75f * f;
  const float h = 64.0f * g * 0.5f;
  const Vector4 corners[4] = {{-h, -32.0f, kInpaneDepth, 1.0f},
                              {-h, 32.0f, kInpaneDepth, 1.0f},
                              {h, -32.0f, kInpaneDepth, 1.0f},
                              {h, 32.0f, kInpaneDepth, 1.0f}};
  const float uv[4][2] = {
      {0.5f - g / 2, 0.05f}, {0.5f - g / 2, 1.0f}, {0.5f + g / 2, 0.05f}, {0.5f + g / 2, 1.0f}};
  for (int i = 0; i < 4; ++i) {
    s.SetVertex(i, corners[i]);
    s.SetUV(i, uv[i]);
  }
  s.SetColor(band);
}

void CInpanePowerGauge::UpdatePowerBar() {
  CMenuPoly& bar = m_pPoly[POLY_BAR];
  const float r = Round().m_Shot.m_fPowerRatio;
  // The bar is cut from the left and grows from the right end: a ratio of 0.25 gives a cut of
  // 202.5 and leaves the last 67.5 of 270 pixels. The texture starts at the same cut, so the
  // pattern stays still while the edge moves. The ratio is not clamped here.
  const float cut = (1.0f - r) * 270.0f;
  const float x = m_pPolyPos[POLY_BAR].x, y = m_pPolyPos[POLY_BAR].y;
  const float p0[3] = {x + cut, y, kInpaneDepth}, p1[3] = {x + 270.0f, y + 16.0f, kInpaneDepth};
  bar.SetXYZ(0, p0);
  bar.SetXYZ(1, p1);
  const float w = TextureWidth(bar.GetTexture()), h = TextureHeight(bar.GetTexture());
  const float uv0[2] = {cut / w, 0.0f}, uv1[2] = {270.0f / w, 16.0f / h};
  bar.SetUV(0, uv0);
  bar.SetUV(1, uv1);
}

void CInpanePowerGauge::UpdateProfile() {
  CMenuSprite& flag = m_pSprite[SPRITE_FLAG];
  ICameraRound* world = GetCameraRound();
  const CBall* ball = world ? world->GetBall() : nullptr;
  const float D = Round().GetClubDistance();
  // Written as a negated test so that a NaN distance is refused along with zero and below; D is a
  // divisor further down.
  if (!ball || !(D > 0.0f)) {
    flag.SetVisible(0);
    return;
  }
  const Vector4 P = ball->m_vPosition;
  Matrix4 m;
  float angle = Round().m_Shot.m_fAimAngle;
  MatrixMulRotY(&m, &angle, ROTMODE_REPLACE);
  // The third row of the yaw matrix is the direction of the aim, level with the ground.
  const Vector4 d{m.m[2][0], m.m[2][1], m.m[2][2], 0.0f};
  const bool edit = Round().m_ucCourse == kEditCourse;
  auto height = [&](float x, float z, float own) {
    const float h = world->GetGroundHeight(x, z);
    // FLT_MAX is the answer for a point with no ground. The edit course then counts as height 0,
    // other courses as the ball's own height, so one gap cannot spoil the scale.
    if (h != FLT_MAX) return h;
    return edit ? 0.0f : own;
  };
  float heights[kSamples];
  float lowest = FLT_MAX;
  for (int i = 0; i < kSamples; ++i) {
    const float t = static_cast<float>(i) * D / 19.0f;
    heights[i] = height(P.x + d.x * t, P.z + d.z * t, P.y + d.y * t);
    lowest = std::min(lowest, heights[i]);
  }
  // One scale serves both axes, so slopes keep their true steepness: with D at 138 m, k is 2 and a
  // rise of 3 m is 6 pixels.
  const float k = kProfileWidth / D;
  const float x0 = m_pPolyPos[POLY_PROFILE].x, y0 = m_pPolyPos[POLY_PROFILE].y;
  std::uint8_t r, g, b, lineA, fillA;
  CColor(0.8705882f, 0.3137255f, 0.0031372549f, 1.0f).GetBytes(&r, &g, &b, &lineA);
  CColor(0.8705882f, 0.3137255f, 0.0031372549f, 0.2f).GetBytes(&r, &g, &b, &fillA);
  CMenuPoly& fill = m_pPoly[POLY_PROFILE];
  CMenuPoly& line = m_pPoly[POLY_PROFILE_LINE];
  for (int j = 0; j < kSamples; ++j) {
    const float X = x0 + static_cast<float>(j) * 14.526316f;
    // Samples are read backwards, so the far end, sample 19, lands at the left and the ball at the
    // right. Heights count from the lowest sample, and the extra 5 pixels keep a strip of fill
    // under even that one.
    const float top = y0 - (heights[kSamples - 1 - j] - lowest) * k - 5.0f;
    const float pTop[3] = {X, top, kInpaneDepth}, pBottom[3] = {X, y0, kInpaneDepth};
    const auto jj = static_cast<std::uint32_t>(j);
    line.SetXYZ(jj, pTop);
    line.SetRGBA(jj, r, g, b, lineA);
    fill.SetXYZ(2 * jj, pTop);
    fill.SetXYZ(2 * jj + 1, pBottom);
    fill.SetRGBA(2 * jj, r, g, b, fillA);
    fill.SetRGBA(2 * jj + 1, r, g, b, fillA);
  }
  // The pin flag on the profile.
  const Vector4 pin = world->GetCupPoint();
  const float dx = pin.x - P.x, dy = pin.y - P.y, dz = pin.z - P.z;
  const float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (dist > D) {
    flag.SetVisible(0);
    return;
  }
  // The ground is taken at the pin's distance along the aim, not under the pin itself, so the flag
  // stands on the drawn profile even when the aim is off.
  const float qh = height(P.x + d.x * dist, P.z + d.z * dist, P.y + d.y * dist);
  // The difference of two yaws can pass half a turn, so it is wrapped: a pin at 170 degrees and an
  // aim at -170 give 340, which becomes -20 and shows the flag fully.
  float off = (Yaw(dx, dz) - Yaw(d.x, d.z)) * 180.0f / kPi;
  while (off > 180.0f) off -= 360.0f;
  while (off < -180.0f) off += 360.0f;
  // The flag's 16 pixels are taken off the width so that it stays inside the profile: at rest a
  // pin at distance D stands at 148 and one at the ball at 408. Adding 320 and 224 turns the
  // poly's centred coordinates back into the sprite's.
  const int x = static_cast<int>((1.0f - dist / D) * (kProfileWidth - 16.0f) + x0 + 320.0f);
  const int y = static_cast<int>(y0 + 224.0f - (qh - lowest) * k - 2.0f - 24.0f);
  flag.SetVisible(1);
  flag.SetAlpha(FlagAlpha(off));
  flag.SetPos(static_cast<float>(x) + m_pSpriteOfs[SPRITE_FLAG].y,
              static_cast<float>(y) + m_pSpriteOfs[SPRITE_FLAG].x);
}

void CInpanePowerGauge::UpdateScaleLabels() {
  CMenuPoly& labels = m_pPoly[POLY_LABELS];
  float x = m_pPolyPos[POLY_LABELS].x;
  const float y = m_pPolyPos[POLY_LABELS].y;
  const float D = Round().GetClubDistance();
  const bool putt = IsPutt();
  labels.m_nDrawCount = 0;
  int quad = 0;
  for (int k = 0; k < 4; ++k) {
    char text[32];
    // Labels run from the full distance down to a quarter; with D at 200 m they stand for 200,
    // 150, 100 and 50 m. Passing quad on lets each label's glyphs follow the last one's in the
    // same poly.
    FormatLabel(text, sizeof text, static_cast<float>(4 - k) * D * 0.25f, putt);
    quad = PutDigitText(&labels, x, y, text, quad, 2, 0.75f, 0, static_cast<unsigned>(kInpaneDepth));
    x += 66.0f;
  }
}

void CInpanePowerGauge::UpdateCarry() {
  CInpaneMgr* mgr = CInpaneMgr::GetCurrent();
  const int player = Round().m_cCurPlayer;
  // The player number indexes the manager's snapshots, so anything outside 0 to 3 is turned away
  // first.
  if (!mgr || player < 0 || player >= 4) return;
  mgr->UpdateCarry(player);
  float v = mgr->m_Snapshot[player].m_fCarry;
  // The negated test also catches NaN. The limit applies to metres, before conversion, so the
  // longest yard text is "1093.5y", seven characters, which fits the poly's eight quads.
  if (!(v < 1000.0f)) v = 999.9f;
  char text[32];
  FormatCarry(text, sizeof text, v, IsPutt());
  PutCarryText(&m_pPoly[POLY_CARRY], m_pPolyPos[POLY_CARRY].x, m_pPolyPos[POLY_CARRY].y, text, 0, 2, 0.75f,
               true);
}

int CInpanePowerGauge::PutCarryText(CMenuPoly* poly, float x, float y, const char* text, int first, int align,
                                    float scale, bool fixedOne) {
  const InpaneCarryGlyph* glyphs[16];
  int n = 0;
  float width = 0.0f;
  auto advance = [&](const InpaneCarryGlyph& g) {
    return (fixedOne && g.code == '1' ? 38.0f : static_cast<float>(g.width)) * scale;
  };
  for (const char* c = text; *c && n < 16; ++c) {
    const InpaneCarryGlyph* g = FindCarryGlyph(*c);
    if (!g) continue;
    glyphs[n++] = g;
    width += advance(*g);
  }
  // Only the quads the poly was made with.
  n = std::min(n, static_cast<int>(poly->m_nPrimCount) - first);
  // A first quad beyond the poly's count would make n negative; at zero nothing is written and
  // first is returned unchanged.
  if (n < 0) n = 0;
  float pen = align == 1 ? x - width / 2.0f : align == 2 ? x - width : x;
  const float T = TextureWidth(poly->GetTexture());
  for (int i = 0; i < n; ++i) {
    const InpaneCarryGlyph& g = *glyphs[i];
    const auto q = static_cast<std::uint32_t>(first + i);
    const float step = advance(g);
    // With fixedOne a '1' takes a full 38-pixel cell and sits at its right side, 10.5 pixels in at
    // scale 0.75, so the number does not shift as its digits change.
    const float left = pen + (fixedOne && g.code == '1' ? (38.0f - g.width) * scale : 0.0f);
    const float p0[3] = {left, y, kInpaneDepth}, p1[3] = {pen + step, y + 32.0f * scale, kInpaneDepth};
    const float uv0[2] = {(g.u + 0.5f) / T, 0.05f}, uv1[2] = {(g.u + static_cast<float>(g.width)) / T, 1.0f};
    poly->SetXYZ(2 * q, p0);
    poly->SetXYZ(2 * q + 1, p1);
    poly->SetUV(2 * q, uv0);
    poly->SetUV(2 * q + 1, uv1);
    const bool unit = g.code == 'f' || g.code == 'm' || g.code == 'y';
    const std::uint32_t colour = unit ? 0x80FF00FFu : 0xD9D9D9FFu;
    poly->SetColor32(2 * q, colour);
    poly->SetColor32(2 * q + 1, colour);
    pen += step;
  }
  poly->m_nDrawCount = first + n;
  return first + n;
}

void CInpanePowerGauge::UpdateStick() {
  const InpaneVec2& dial = m_pSpriteOfs[SPRITE_DIAL];
  m_StickOffset.SetPos(-static_cast<int>(dial.y) - 138, -static_cast<int>(dial.x) - 94);
  if (!g_pGameState) return;
  const float s0 = Round().m_Shot.m_afSwingS[0], s1 = Round().m_Shot.m_afSwingS[1];
  m_StickModel.SetShown(1);
  m_StickModel.m_vScale = Vector4{2.5f, 2.5f, 2.5f, 1.0f};
  // Full deflection, 127, tilts the model by 25 degrees: s1 moves the X angle from 90 to 65 and s0
  // the Z angle from 0 to -25.
  m_StickModel.m_vRotationDeg = Vector4{90.0f - 25.0f * s1 / 127.0f, 0.0f, -25.0f * s0 / 127.0f, 0.0f};
  m_StickModel.m_vTranslation = Vector4{s0 * 0.1f / 127.0f, s1 * 0.1f / 127.0f, 0.0f, 1.0f};
  Matrix4* m = m_StickModel.GetMatrix();
  MatrixSetScale(m, &m_StickModel.m_vScale);
  MatrixMulRotZDeg(m, &m_StickModel.m_vRotationDeg.z, ROTMODE_AFTER);
  MatrixMulRotYDeg(m, &m_StickModel.m_vRotationDeg.y, ROTMODE_AFTER);
  MatrixMulRotXDeg(m, &m_StickModel.m_vRotationDeg.x, ROTMODE_AFTER);
  // The translation is written straight into the last row after scale and rotations, so neither of
  // them alters it.
  m->m[3][0] = m_StickModel.m_vTranslation.x;
  m->m[3][1] = m_StickModel.m_vTranslation.y;
  m->m[3][2] = 0.0f;
  m->m[3][3] = 1.0f;
}

void CInpanePowerGauge::UpdateAccuracyMark() {
  CMenuSprite& s = m_pSprite[SPRITE_ACCURACY];
  if (Round().GetCurrentPlayer().m_asItem[0] == kNoResultItem) {
    s.SetVisible(0);
    return;
  }
  if (!Round().m_ucShotInputFlag || Round().m_nClubKind == kKindPutt || Round().m_nClub == kPutter) {
    s.SetVisible(0);
    m_nAccuracyPop = 0;
    return;
  }
  // The class indexes a table of five textures, so it is clamped; if the chosen texture is null
  // the sprite keeps the one it had.
  const int rating = std::clamp(Round().m_nAccuracyClass, 0, 4);
  if (m_pAccuracyTex[rating]) s.SetTexture(m_pAccuracyTex[rating]);
  s.SetVisible(1);
  // One swell per swing: the scale is 1 at count 0, about 1.25 at 7 and 8, and 1 again at 15,
  // where the count stops. The count returns to 0 while no shot is being input.
  const float scale = 1.0f + 0.25f * std::sin(static_cast<float>(m_nAccuracyPop) * kPi / 15.0f);
  // About the mark's centre: its layout row (404, 348, 128 x 24) plus the slide.
  Matrix4& m = s.m_Matrix;
  MatUnit(m);
  m.m[0][0] = m.m[1][1] = scale;
  m.m[3][0] = 404.0f + m_pSpriteOfs[SPRITE_ACCURACY].y - 320.0f + 64.0f;
  m.m[3][1] = 348.0f + m_pSpriteOfs[SPRITE_ACCURACY].x - 224.0f + 12.0f;
  m_nAccuracyPop = std::min(m_nAccuracyPop + 1, 15);
}

void CInpanePowerGauge::UpdateShotKindIcon() {
  CMenuSprite& s = m_pSprite[SPRITE_SHOT_KIND];
  const int kind = Round().m_nClubKind, sub = Round().m_nSubKind;
  TexRecord* texture = nullptr;
  bool shown = false;
  if (kind == 1) {
    texture = m_pShotKindTex[3];
    shown = true;
  } else if (kind == 2 && sub >= 1 && sub <= 3) {
    texture = m_pShotKindTex[sub - 1];
    shown = true;
  }
  // A missing texture does not hide the icon: it is shown with the texture it already had, because
  // shown depends on the kinds alone.
  if (texture) s.SetTexture(texture);
  s.SetVisible(shown ? 1 : 0);
}

void CInpanePowerGauge::UpdateStickTrail() {
  CMenuPoly& trail = m_pPoly[POLY_TRAIL];
  trail.CMenuItemState::SetVisible(0);
  if (!Round().m_ucShotInputFlag || Round().m_nClubKind == kKindPutt) return;
  const CShotInputMgr* mgr = CShotInputMgr::GetCurrent();
  const CShotInput* input = mgr ? mgr->GetActive() : nullptr;
  if (!input) return;
  trail.CMenuItemState::SetVisible(1);
  const InpaneVec2& ofs = m_pSpriteOfs[SPRITE_FRAME];
  int points = 0;
  // Walks the ring of stick samples from m_usIndexAtA up to, but not including, m_usHistoryIndex,
  // wrapping at kHistory. The cap of 32 keeps the oldest points and drops the later ones.
  for (int i = input->m_usIndexAtA % CShotInput::kHistory;
       i != input->m_usHistoryIndex && points < kTrailPoints; i = (i + 1) % CShotInput::kHistory) {
    const float x = input->m_acHistory[i][0], y = input->m_acHistory[i][1];
    // The origin (458, 412) is the centre of the 64-pixel dial at (426, 380). A sample of 127 lies
    // about 22.6 pixels out, and y is negated because the screen counts downwards.
    const float p[3] = {x * 0.17777778f + 458.0f - 320.0f + ofs.y, -y * 0.17777778f + 412.0f - 224.0f + ofs.x,
                        kInpaneDepth};
    trail.SetXYZ(static_cast<std::uint32_t>(points), p);
    trail.SetColor32(static_cast<std::uint32_t>(points), 0xFFFFFF80u);
    ++points;
  }
  // Each line joins two points, so the count is one less than the points; with none or one,
  // nothing is drawn.
  trail.m_nDrawCount = std::max(points - 1, 0);
}
