// The shot result pane: loading, opening a message and the per-frame letters.
#include "Game/Inpane/Sub/InpaneResult.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Inpane/ColorFader.h"
#include "Game/Inpane/InpaneGlyphs.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

namespace {

// Flies the letters of a message to the middle of the screen one by one, lets them rest, and then
// ends the message in a way that depends on its id. Open turns the letter count into a schedule of
// frames, OpenTick advances the clock, and Refresh has DrawLetters work out the letter positions
// from it. The phase is 0 while letters arrive and rest, 1 while they fly out and 2 while they
// tumble. The message id must be set before Open, which reads it, and DrawLetters sets it to -1 at
// the end.
constexpr float kPi = 3.14159265f;
constexpr float kDegree = kPi / 180.0f;

const MenuLayoutEntry kSpriteRows[1] = {
    {nullptr, 0, 0, 168, 32, 3.0f, 0, 0, 0, 0, {255, 255, 255, 255}},
};
const PolyLayoutEntry kPolyRows[1] = {
    {"LargeAlphabet", 0, 0, 512, 256, 3.0f, 0, 0, 0, 0, 0xFFFFFFFFu, 3, 40},
};
constexpr InpaneVec2 kStateSlide = {-300, 0};

// The swing of the "!" of NICE SHOT! in degrees, by frames after the last letter landed.
constexpr float kWobble[17] = {-20, -40, -50, -40, -20, 0, 25, 8, -10, -5, 0, 5, 2, 0, 0, 0, 0};

// What a message does between the landing of its last letter and its end, as long as the phase is
// still 0.
enum Rest { REST_NONE, REST_RISE80, REST_RISE70, REST_WOBBLE };

// The ids are positions in kLists, so reordering that table silently changes which message rises
// or wobbles. Tumbling messages get REST_NONE because DrawLetters moves them itself.
Rest RestOf(int id) {
  switch (id) {
    case 0:
    case 1:
    case 6:
    case 7:
    case 8:
    case 15:
    case 16:
    case 17:
    case 18:
      return REST_RISE80;
    case 2:
    case 3:
    case CInpaneResult::kOverPar:
      return REST_RISE70;
    case 4:
      return REST_WOBBLE;
    default:
      return REST_NONE;
  }
}

bool Tumbles(int id) { return id == 5 || (id >= 9 && id <= 12) || id == 14; }
// These messages are cleared by the 140 frame rule in DrawLetters. The others get an end frame
// from Open instead.
bool EndsAtRest(int id) { return id != 4 && id != 13 && !Tumbles(id); }

// The cycling colour of a message, -1 for the kind colours.
int CycleOf(int id) {
  switch (id) {
    case 6:
    case 7:
    case 15:
    case 26:
    case 27:
      return 0;
    case 8:
    case 25:
      return 1;
    case 24:
      return 4;
    case 9:
    case 23:
    case 28:
    case 29:
      return 5;
    default:
      return -1;
  }
}

}  // namespace

CInpaneCore* InpaneResult_Make() { return GAME_NEW CInpaneResult; }

CInpaneResult::CInpaneResult() {
  AllocItems(1, 0, 1, 1);
  // Gives the over-par list an end mark from the start, so that Letters can return it before a
  // first Open has filled it.
  BuildOverPar(0);
}

CInpaneResult::~CInpaneResult() {
  Hide();
  Texture_Release(m_pSpriteTex[0]);
  Texture_Release(m_pPolyTex[0]);
}

void CInpaneResult::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, kSpriteRows, 0, 1);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolyRows, 0, 1);
}

void CInpaneResult::Show() {
  Hide();
  Open();
  m_RootNode.SetPriority(5000);
  m_RootNode.Set(0, 0, 1);
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
  m_RootNode.AddChild(&m_pSprite[0]);
  m_RootNode.AddChild(&m_pPoly[0]);
}

void CInpaneResult::Hide() { DetachDrawNodes(1, 0, 1); }

void CInpaneResult::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  // Clears the fall and spin left by an earlier tumbling message.
  for (ResultLetterMotion& m : m_Motion) m = {0, 0, {0, 0, 0, 1}, {0, 0, 0, 1}};
  m_fLetterScale = 1.0f;
  // Ids above kOverPar are folded onto it, since they have no list of their own. Nine strokes on a
  // par 4 give 5 over, and without a game state the text shows 0.
  if (m_nMessage >= kOverPar) {
    int over = 0;
    if (g_pGameState) {
      const CRoundState& round = g_pGameState->m_Round;
      const int hole = round.m_ucHole % 18;
      over = g_pGameState->m_Round.GetCurrentPlayer().m_asStrokes[hole] -
             MasterData::GetHolePar(round.m_ucCourse, hole);
    }
    // The list has to be built and the id settled before the letters are counted below, because
    // the whole schedule depends on that count.
    BuildOverPar(over);
    m_nMessage = kOverPar;
    m_fLetterScale = 1.2f;
  }
  const int n = LetterCount(Letters());
  m_nFlyFrames = 30;
  m_nClock = 0;
  // The last letter starts at 7 * (n - 1) and flies for 30 frames, which adds up to 7 * n + 23.
  // Three letters give 14 + 30 = 44.
  m_nHoldEnd = 7 * n + 23;
  // -1 means no fixed end. GIVE UP has six letters, so it holds until 65, ends at 265 and is
  // cleared at 266.
  m_nEndFrame = (m_nMessage == 4 || m_nMessage == 13 || Tumbles(m_nMessage)) ? m_nHoldEnd + 200 : -1;
  if (m_nMessage == 13) m_fLetterScale = 0.75f;
  m_nPhase = 0;
  m_pStateTween[0] = m_pSpriteTween[0] = m_pPolyTween[0] = 10;
  m_pStateOfs[0] = kStateSlide;
  m_pSpriteOfs[0] = m_pPolyOfs[0] = {};
  m_pState[0].SetTiming(0, 0, 0);
  m_pSprite[0].SetTiming(0, 0, 0);
  m_pPoly[0].SetTiming(0, 0, 0);
  m_pSprite[0].SetPos(0, 0);
}

void CInpaneResult::Close() {
  m_nFrame = 0;
  m_pState[0].SetTiming(0, 0, 0);
  m_pSprite[0].SetTiming(0, 0, 0);
  m_pPoly[0].SetTiming(0, 0, 0);
}

void CInpaneResult::Animate(bool closing) {
  StepTween(m_pState[0], m_pStateTween[0], m_pStateOfs[0], kStateSlide, m_nFrame, closing);
  StepTween(m_pSprite[0], m_pSpriteTween[0], m_pSpriteOfs[0], {}, m_nFrame, closing);
  StepTween(m_pPoly[0], m_pPolyTween[0], m_pPolyOfs[0], {}, m_nFrame, closing);
}

bool CInpaneResult::IsAnimDone() {
  return m_pState[0].m_fRemaining <= 0.0f && m_pSprite[0].m_fRemaining <= 0.0f &&
         m_pPoly[0].m_fRemaining <= 0.0f;
}

void CInpaneResult::Refresh() {
  m_pStatePos[0] = {m_pStateOfs[0].x - 320.0f, m_pStateOfs[0].y - 224.0f};
  m_pPolyPos[0] = {kPolyRows[0].x + m_pPolyOfs[0].x - 320.0f, kPolyRows[0].y + m_pPolyOfs[0].y - 224.0f};
  DrawLetters();
}

// A cycling message takes its colour from the cycle, but the alpha is set again afterwards from
// the fade and the letter's kind. Without that step the letters would not fade in with their
// flight.
CColor CInpaneResult::GetLetterColor(float fade, int kind) const {
  CColor out = LetterKindColor(kind, fade);
  const int cycle = CycleOf(m_nMessage);
  if (cycle >= 0) {
    GetCycleColor(&out, cycle);
    out.SetAlpha(fade * LetterKindAlpha(kind));
  }
  return out;
}

int CInpaneResult::PutLetterQuad(CMenuPoly* poly, const Vector4 c[4], const float cell[4],
                                 const CColor& colour, int q) {
  auto all = [&](auto test) { return test(c[0]) && test(c[1]) && test(c[2]) && test(c[3]); };
  // A quad is dropped only when all four corners lie beyond the same edge, so a letter partly in
  // view is kept. The last test drops letters the vertex buffer has no room for: quad 4 needs 30
  // vertices.
  if (all([](const Vector4& v) { return v.x < -320.0f; }) ||
      all([](const Vector4& v) { return v.x > 320.0f; }) ||
      all([](const Vector4& v) { return v.y < -224.0f; }) ||
      all([](const Vector4& v) { return v.y > 224.0f; }) ||
      6 * (q + 1) > static_cast<int>(poly->m_nVertexCount)) {
    // The count of two triangles per kept quad is written here too, so vertices left from an
    // earlier frame are not drawn.
    poly->m_nDrawCount = 2 * q;
    return q;
  }
  const float W = TexWidth(poly->GetTexture()), H = TexHeight(poly->GetTexture());
  const float uL = cell[0] / W, vT = cell[1] / H, uR = (cell[0] + cell[2]) / W, vB = (cell[1] + cell[3]) / H;
  // TL, BL, TR, BL, TR, BR.
  const int corner[6] = {0, 2, 1, 2, 1, 3};
  const float uv[4][2] = {{uL, vT}, {uR, vT}, {uL, vB}, {uR, vB}};
  const std::uint32_t packed = colour.ToPacked();
  for (int i = 0; i < 6; ++i) {
    const auto v = static_cast<std::uint32_t>(6 * q + i);
    const Vector4& p = c[corner[i]];
    const float xyz[3] = {p.x, p.y, kInpaneDepth};
    poly->SetXYZ(v, xyz);
    poly->SetUV(v, uv[corner[i]]);
    poly->SetColor32(v, packed);
  }
  poly->m_nDrawCount = 2 * (q + 1);
  return q + 1;
}

// Works on corners still centred on the letter, before DrawLetters moves them to their place, so
// the wobble turns the letter about a point of its own. Nothing happens before the last letter has
// landed.
void CInpaneResult::ApplyRest(int id, int i, float w, float h, float s0, Vector4 corners[4]) {
  const int r = m_nClock - m_nHoldEnd;
  if (r < 0) return;
  switch (RestOf(id)) {
    case REST_RISE80:
    case REST_RISE70: {
      const float height = RestOf(id) == REST_RISE80 ? 80.0f : 70.0f;
      // The rise starts fast and slows down: 15 frames in, a height of 80 has reached about 56.6,
      // and from frame 30 it stays at the full value.
      const float lift =
          r < 30 ? height * std::sin(static_cast<float>(r) * (1.0f / 30.0f) * kPi / 2) : height;
      for (int k = 0; k < 4; ++k) corners[k].y -= lift;
      break;
    }
    case REST_WOBBLE: {
      // Index 8 is the "!" of NICE SHOT!, the only letter that swings.
      if (i != 8) break;
      // Ends the swing and starts the fly-out, and also keeps r inside the 17 entries of kWobble.
      if (r >= 17) {
        m_nPhase = 1;
        break;
      }
      const float A = kWobble[r] * kDegree;
      if (A == 0.0f) break;
      // The pivot lies a little left of and below the centre: for a cell of 26 by 44 it is 2 left
      // and 12 down, before scaling.
      const float px = -(0.576923f - 0.5f) * w * s0, py = (0.5f - 0.227273f) * h * s0;
      const float cs = std::cos(A), sn = std::sin(A);
      for (int k = 0; k < 4; ++k) {
        const float dx = corners[k].x - px, dy = corners[k].y - py;
        corners[k].x = px + dx * cs - dy * sn;
        corners[k].y = py + dx * sn + dy * cs;
      }
      break;
    }
    case REST_NONE:
      break;
  }
}

void CInpaneResult::DrawLetters() {
  CMenuPoly& poly = m_pPoly[0];
  m_pSprite[0].SetVisible(0);
  poly.CMenuItemState::SetVisible(0);
  poly.m_nDrawCount = 0;
  if (m_nMessage == -1) return;
  const int id = m_nMessage, t = m_nClock, T = m_nHoldEnd;
  const float s0 = 1.5f * m_fLetterScale;
  const LetterRecord* list = Letters();
  int q = 0;
  // The limit of kMotions matters because the tumbling below indexes m_Motion by letter.
  for (int i = 0; list && list[i].cell != CELL_END && i < kMotions; ++i) {
    const LetterRecord& rec = list[i];
    // Each letter starts 7 frames after the one before, so the third begins at frame 14. The cap
    // holds it at the end of its path once it has landed.
    int d = t - 7 * i;
    if (d < 0) continue;
    d = std::min(d, m_nFlyFrames);
    // A quarter sine from 0 to 1, so the letter comes in fast and brakes: halfway through the
    // flight it has covered about 0.71 of the curve.
    const float a = std::sin(static_cast<float>(d) * (kPi / 2) / static_cast<float>(m_nFlyFrames));
    const float y0 = -20.0f - rec.y;
    // The curve runs from P1 to P2, and the outer two points only shape the bend. It ends at x = 0
    // and y = 0, which leaves a landed letter exactly at its list position.
    const Vector4 P0{-500, y0, -500, 1}, P1{-250, y0 * 0.5f, 0, 1}, P2{0, 0, 500, 1}, P3{-1000, 0, 1000, 1};
    Vector4 Q = CatmullRomPoint(P0, P1, P2, P3, a);
    const InpaneCell& cell = kBigLetterCell[std::clamp<int>(rec.cell, 0, kBigLetterCells - 1)];
    const float w = cell.width, h = cell.height;
    Vector4 corners[4] = {{-w * s0 / 2, -h * s0 / 2, 0, 1},
                          {w * s0 / 2, -h * s0 / 2, 0, 1},
                          {-w * s0 / 2, h * s0 / 2, 0, 1},
                          {w * s0 / 2, h * s0 / 2, 0, 1}};
    Matrix4 R;
    if (m_nPhase == 2) {
      ResultLetterMotion& m = m_Motion[i];
      // The fall is advanced once per draw and not from the clock, so an extra Refresh in a frame
      // would speed it up. After four draws the speed is 1.0 and the distance 0.25 + 0.5 + 0.75 +
      // 1.0 = 2.5.
      m.fallSpeed += 0.25f;
      m.fallDistance += m.fallSpeed;
      m.spinAngle.x = WrapAngle(m.spinAngle.x + m.spinRate.x);
      m.spinAngle.y = WrapAngle(m.spinAngle.y + m.spinRate.y);
      m.spinAngle.z = WrapAngle(m.spinAngle.z + m.spinRate.z);
      Matrix4 unit;
      MatUnit(unit);
      Matrix4 ry, rx;
      MatRotY(ry, unit, m.spinAngle.y);
      MatRotX(rx, ry, m.spinAngle.x);
      MatRotZ(R, rx, m.spinAngle.z);
      m.spinRate.x *= 1.05f;
      m.spinRate.y *= 1.05f;
      m.spinRate.z *= 1.05f;
      Q.y += m.fallDistance;
    }
    if (m_nPhase == 1) {
      // The letters leave in their reading order, 7 frames apart, each taking 10 frames. The shift
      // to the left grows from 0 through about 146 at step 5 to 500 at step 10.
      const int e = std::clamp(t - T - 7 * i - 17, 0, 10);
      const float out = (1.0f + std::sin(static_cast<float>(e) * kPi / 20 + 3 * kPi / 2)) * 500.0f;
      for (Vector4& c : corners) c.x -= out;
    } else if (m_nPhase == 2) {
      for (Vector4& c : corners) {
        Vector4 turned;
        MatApply(turned, R, c);
        c = turned;
      }
    } else {
      ApplyRest(id, i, w, h, s0, corners);
    }
    for (Vector4& c : corners) {
      // List x values count to the left and are therefore subtracted, while y is added. An x of 35
      // at scale 1.5 lands 52.5 left of the middle.
      c.x += Q.x - rec.x * s0;
      c.y += Q.y + rec.y * s0;
      c.w = 1.0f;
    }
    // The team results skip the fade and show their kind colours at full strength from the first
    // frame.
    const CColor colour =
        id >= 19 && id <= 22 ? LetterKindColor(rec.kind, 1.0f) : GetLetterColor(a, rec.kind);
    const float rect[4] = {static_cast<float>(cell.u), static_cast<float>(cell.v), w, h};
    q = PutLetterQuad(&poly, corners, rect, colour, q);
    poly.CMenuItemState::SetVisible(1);
  }
  const int r = t - T;
  // PAR holds from frame 44, so it is cleared at 184.
  if (EndsAtRest(id) && r >= 140 && m_nPhase == 0) m_nMessage = -1;
  // Runs after the letters are drawn, so the tumbling shows from the next draw on. Waiting for
  // phase 0 makes sure the random spins are rolled only once; they come out as -2 to 1 degrees for
  // x and z and -3 to 2 for y.
  if (Tumbles(id) && r > 0 && m_nPhase == 0) {
    m_nPhase = 2;
    for (ResultLetterMotion& m : m_Motion) {
      m.fallSpeed = m.fallDistance = 0.0f;
      m.spinRate.x = static_cast<float>(std::rand() % 4 - 2) * kDegree;
      m.spinRate.y = static_cast<float>(std::rand() % 6 - 3) * kDegree;
      m.spinRate.z = static_cast<float>(std::rand() % 4 - 2) * kDegree;
      m.spinAngle = {0, 0, 0, 1};
    }
  }
  if (m_nEndFrame != -1 && t > m_nEndFrame) m_nMessage = -1;
}
