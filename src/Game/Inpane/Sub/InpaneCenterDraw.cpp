// The centre message's three parts: the player header, the flying letters and the zooming picture.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/Inpane/ColorFader.h"
#include "Game/Inpane/InpaneGlyphs.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Inpane/Sub/InpaneCenter.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

namespace {

// Draws the message parts that DrawMessage selects, from the clock, the hold end and the wave
// values it passes in. The header and the picture follow those alphas and slides, while the
// letters compute their own flight and exit from the clock. Header texts share one digit poly, and
// the letters share another, so each piece of text is appended at the index the previous one
// returned.
constexpr float kPi = 3.14159265f;

}  // namespace

void CInpaneCenter::DrawHeader(const int alpha[3], const float slide[3]) {
  const CInpaneMgr* mgr = CInpaneMgr::GetCurrent();
  const int p = mgr ? std::clamp(mgr->m_nSnapPlayer, 0, 3) : 0;
  const int hole = g_pGameState ? g_pGameState->m_Round.m_ucHole % 18 : 0;
  // The stroke about to be played is one more than the count in the snapshot; without a manager it
  // is taken as the first. The cap at 99 keeps it to two digits.
  const int n = std::min(mgr ? mgr->m_Snapshot[p].m_asStrokes[hole] + 1 : 1, 99);
  CColor c;
  GetPlayerBaseColor(&c, p);
  c.SetAlphaByte(static_cast<std::uint8_t>(alpha[0]));
  CMenuPoly& digits = m_pPoly[POLY_DIGITS];
  m_pSprite[SPRITE_PLAYER].SetPos(200 + slide[0], 160);
  m_pSprite[SPRITE_PLAYER].SetColor(c);
  m_pSprite[SPRITE_PLAYER].SetVisible(1);
  char text[8];
  std::snprintf(text, sizeof text, "%d", p + 1);
  // Polys are centred while sprites count from the top left: (48, -64) is (368, 160) there, level
  // with the player sprite at y = 160. The returned g is where the stroke number continues below.
  const int g = PutBigText(&digits, 48 + slide[0], -64, text, 0, 0, 1.0f, 0);
  digits.CMenuItemState::SetVisible(1);
  // Each glyph takes two vertices, and the colour is written to the second of the pair.
  for (int j = 0; j < g; ++j) digits.SetColor32(static_cast<std::uint32_t>(2 * j + 1), c.ToPacked());
  c.SetAlphaByte(static_cast<std::uint8_t>(alpha[1]));
  CColor white(255, 255, 255, alpha[1]);
  if (n <= 1) {
    m_pSprite[SPRITE_TEE].SetPos(240 + slide[1], 224);
    m_pSprite[SPRITE_TEE].SetColor(c);
    m_pSprite[SPRITE_TEE].SetVisible(1);
  } else {
    CMenuSprite& suffix = m_pSprite[SPRITE_SUFFIX];
    suffix.SetPos(260 + slide[1], 224);
    suffix.SetColor(white);
    suffix.SetVisible(1);
    suffix.SetTexture(m_pSuffixTex[SuffixOf(n)]);
    std::snprintf(text, sizeof text, "%d", n);
    const int end = PutBigText(&digits, slide[1] - 50, 0, text, g, 2, 1.0f, 0);
    for (int j = g; j < end; ++j) digits.SetColor32(static_cast<std::uint32_t>(2 * j + 1), c.ToPacked());
  }
  m_pSprite[SPRITE_SHOT].SetPos(320 + slide[1], 224);
  m_pSprite[SPRITE_SHOT].SetColor(white);
  m_pSprite[SPRITE_SHOT].SetVisible(1);
}

void CInpaneCenter::DrawLetters(const LetterRecord* list) {
  const int t = m_nClock, T = m_nHoldEnd;
  CMenuPoly& poly = m_pPoly[POLY_LETTERS];
  poly.m_nDrawCount = 0;
  int q = 0;
  for (int i = 0; list[i].cell != CELL_END; ++i) {
    const LetterRecord& r = list[i];
    // Letter i waits 4i frames, then holds at the end of its flight because d is capped.
    int d = t - 4 * i;
    if (d < 0) continue;
    d = std::min(d, m_nFlyFrames);
    const float a = std::sin(static_cast<float>(d) * (kPi / 2) / static_cast<float>(m_nFlyFrames));
    const float y0 = -20.0f - r.y;
    const Vector4 P0{-500, y0, -500, 1}, P1{-250, y0 * 0.5f, 0, 1}, P2{0, 0, 500, 1}, P3{-1000, 0, 1000, 1};
    // The spline runs from P1 to P2, with P0 and P3 only shaping the bend. Depth goes from 0 to
    // 500, so PutLetter3D shrinks the letter from double to normal size as it lands at (-r.x,
    // r.y).
    const Vector4 Q = CatmullRomPoint(P0, P1, P2, P3, a);
    float offset = -static_cast<float>(r.x), fade = a;
    if (m_bLeaving) {
      // The exit runs from T + 140 to T + 170. Until then e is 0, which leaves the letter in place
      // and opaque; at e = 15, c is about 0.29, a shift of 59 to the left at fade 0.71.
      const int e = std::clamp(t - T - 140, 0, 30);
      const float c = 1.0f - std::sin(static_cast<float>(e) * kPi / 60 + kPi / 2);
      offset -= 200.0f * c;
      fade = 1.0f - c;
    } else if (t >= T) {
      m_bLeaving = 1;
    }
    const Vector4 position{Q.x + offset, Q.y + r.y, Q.z, 1};
    const InpaneCell& cell = kBigLetterCell[std::clamp<int>(r.cell, 0, kBigLetterCells - 1)];
    const float rect[4] = {static_cast<float>(cell.u), static_cast<float>(cell.v),
                           static_cast<float>(cell.width), static_cast<float>(cell.height)};
    q = PutLetter3D(&poly, position, rect, GetLetterColor(fade, r.kind), 0.75f, q);
    poly.CMenuItemState::SetVisible(1);
  }
}

void CInpaneCenter::DrawPicture(int alpha, float slide) {
  // The id must be 5 to 7 here, as k indexes three-entry tables; DrawMessage checks this before
  // calling.
  const int t = m_nClock, T = m_nHoldEnd, k = m_nMessage - 5;
  const float a = static_cast<float>(alpha) / 255.0f;
  // The angle reaches 3pi/4, so the zoom overshoots: 0 at alpha 0, about 1.41 at two thirds and
  // back to 1 at full alpha.
  float zoom = std::sin(a * 2.3561945f) * 1.4142135f, cx = 0.0f;
  const float cy = 80.0f;
  // On the way out the falling alpha would run the zoom backwards, so the size is fixed at 1 and
  // the picture slides away instead.
  if (t > T + 120) {
    zoom = 1.0f;
    cx = slide;
  }
  static constexpr float kSize[3][2] = {{248, 48}, {264, 48}, {280, 48}};
  const float w = kSize[k][0], h = kSize[k][1];
  CMenuPoly& poly = m_pPoly[POLY_PICTURE];
  // Three pictures of different widths share this poly, so texture, coordinates and corners are
  // set together on each draw.
  poly.SetTexture(m_pPuttTex[k], true);
  const float uv0[2] = {0.0005f, 0.005f};
  const float uv1[2] = {w / TexWidth(m_pPuttTex[k]), h / TexHeight(m_pPuttTex[k])};
  const float p0[3] = {cx - w * zoom / 2, cy - h * zoom / 2, kInpaneDepth};
  const float p1[3] = {cx + w * zoom / 2, cy + h * zoom / 2, kInpaneDepth};
  poly.SetUV(0, uv0);
  poly.SetUV(1, uv1);
  poly.SetXYZ(0, p0);
  poly.SetXYZ(1, p1);
  poly.SetColorAll(CColor(1.0f, 1.0f, 1.0f, a).ToPacked());
  poly.CMenuItemState::SetVisible(1);
}
