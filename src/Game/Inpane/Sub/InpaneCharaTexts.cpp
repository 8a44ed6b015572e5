// The golfer face pane's refreshed parts: faces, standings and strokes, vitality gauges, computer
// tags and the pulsing player tags.
#include <cmath>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Inpane/Sub/InpaneChara.h"
#include "Game/Inpane/Sub/InpaneCharaLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

namespace {

// Writes the moving and changing parts of the pane on every refresh. UpdateFaces first turns
// layout rows and slide offsets into m_pPolyPos, and the texts, gauges and computer tags then
// place themselves by the face positions found there, so it must come before them. Players are
// mapped to blocks by BlockSlotOf, and their values come from the snapshots of the current
// CInpaneMgr. UpdateTags runs last and decides which blocks are visible.
constexpr float kPi = 3.1415927f;
constexpr auto kZ = static_cast<unsigned>(kInpaneDepth);

// Needs a game state: UpdateFaces returns before the text and gauge updates when there is none,
// and UpdateTags tests for itself.
const CRoundState& Round() { return g_pGameState->m_Round; }

bool IsMatch(int mode) { return mode == GAMEMODE_MATCH || mode == GAMEMODE_FINAL_TOURNAMENT; }

// A sprite is two vertices holding opposite corners, so sprite 3 owns vertices 6 and 7.
void SetCorners(CMenuPoly& poly, int sprite, float x0, float y0, float x1, float y1) {
  const float a[3] = {x0, y0, kInpaneDepth}, b[3] = {x1, y1, kInpaneDepth};
  poly.SetXYZ(static_cast<std::uint32_t>(2 * sprite), a);
  poly.SetXYZ(static_cast<std::uint32_t>(2 * sprite + 1), b);
}

void SetSpriteUV(CMenuPoly& poly, int sprite, float u0, float v0, float u1, float v1) {
  const float a[2] = {u0, v0}, b[2] = {u1, v1};
  poly.SetUV(static_cast<std::uint32_t>(2 * sprite), a);
  poly.SetUV(static_cast<std::uint32_t>(2 * sprite + 1), b);
}

void SetSpriteColor(CMenuPoly& poly, int sprite, std::uint32_t rgba) {
  poly.SetColor32(static_cast<std::uint32_t>(2 * sprite), rgba);
  poly.SetColor32(static_cast<std::uint32_t>(2 * sprite + 1), rgba);
}

}  // namespace

std::uint32_t CInpaneChara::GaugeColor(float g) {
  if (g < 25.0f) return 0xD02000FFu;
  return g < 70.0f ? 0xFF8000FFu : 0x40FF40FFu;
}

float CInpaneChara::TagScale(int pulse, bool onTurn) {
  if (!onTurn || pulse >= 30) return 1.0f;
  // Half a sine wave over 30 frames: pulse 0 gives 1.0, pulse 15 gives 1.25, and the scale is back
  // at 1.0 by pulse 30, where it rests until the counter wraps.
  return 1.0f + 0.25f * std::sin(static_cast<float>(pulse) * 0.033333335f * kPi);
}

void CInpaneChara::StandingText(char* out, int size, int i, const PlayerSnapshot& snap, int dispMode) {
  // Modes without a branch below leave the text empty, which UpdateTexts takes as nothing to draw.
  out[0] = '\0';
  const int mode = Round().m_nGameMode;
  if (mode == GAMEMODE_STROKE || mode == GAMEMODE_TOURNAMENT) {
    int v = snap.m_sTotal;
    // The score card and the hole out show the total before the hole.
    const bool before = dispMode == 3 || (dispMode == 7 && g_pGameState->m_aPlayer[i].m_ucHoledOut);
    // A previous total of -100 means there is none, and the current total stays. With a previous
    // total of 2 and a current one of 3, the score card shows "+2".
    if (before && snap.m_sPrevTotal != -100) v = snap.m_sPrevTotal;
    if (v > 0)
      std::snprintf(out, size, "+%d", v);
    else if (v == 0)
      std::snprintf(out, size, "@%d", 0);
    else
      std::snprintf(out, size, "-%d", -v);
  } else if (IsMatch(mode)) {
    const int v = snap.m_sTotal;
    // The mark tells who leads and the number is written without a sign: 2 gives "2>", -1 gives
    // "1<" and 0 gives "=".
    if (v > 0)
      std::snprintf(out, size, "%d>", v);
    else if (v < 0)
      std::snprintf(out, size, "%d<", -v);
    else
      std::snprintf(out, size, "=");
  } else if (mode == GAMEMODE_SKINS) {
    std::snprintf(out, size, "%dp", static_cast<int>(snap.m_nSkinsMoney));
  } else if (mode == GAMEMODE_SURVIVAL && i == 0) {
    const int beaten = Round().m_nStrokeLogCount;
    std::snprintf(out, size, "%dw", beaten < 0 ? 0 : beaten);
  }
}

void CInpaneChara::StrokeText(char* out, int size, int i, const PlayerSnapshot& snap) {
  out[0] = '\0';
  const int mode = Round().m_nGameMode;
  // In a foursome only the two players returned by GetTeamPlayer show a stroke count.
  if (mode == GAMEMODE_FOURSOME && i != Round().GetTeamPlayer(0) && i != Round().GetTeamPlayer(1)) return;
  if (mode == GAMEMODE_SUDDENDEATH && snap.m_sOutOfFirst != 0) return;
  // The remainder keeps the index inside 18 holes, so hole number 18 reads entry 0 again.
  const int n = snap.m_asStrokes[Round().m_ucHole % 18];
  // The player on turn sees the stroke about to be played.
  if (i == Round().m_cCurPlayer)
    std::snprintf(out, size, "%d[]", n + 1 > 99 ? 99 : n + 1);
  else
    std::snprintf(out, size, "%d[", n);
}

void CInpaneChara::Refresh() {
  for (int i = 0; i < kTags; ++i)
    m_pSprite[i].SetPos(kCharaTagRows[i].x + m_pSpriteOfs[i].x, kCharaTagRows[i].y + m_pSpriteOfs[i].y);
  UpdateFaces();
  UpdateTags();
}

void CInpaneChara::UpdateFaces() {
  // Moves the origin from the top left corner to the middle of the screen: the first face at 16,
  // 112 becomes -304, -112, and its slide of -200 starts it at -504.
  for (int j = 0; j < kPolys; ++j)
    m_pPolyPos[j] = {kCharaPolyRows[j].x + m_pPolyOfs[j].x - 320.0f,
                     kCharaPolyRows[j].y + m_pPolyOfs[j].y - 224.0f};
  const int count = PlayerCount();
  for (int i = 0; i < count; ++i) {
    const int s = BlockSlotOf(i, count);
    CMenuPoly& face = m_pPoly[POLY_FACE0 + s];
    const InpaneVec2 p = m_pPolyPos[POLY_FACE0 + s];
    // The texture goes by player and the string by slot, so in a round of two the second player's
    // face is drawn by the third face string.
    face.SetTexture(m_pPolyTex[POLY_FACE0 + i]);
    SetCorners(face, 0, p.x, p.y, p.x + kFaceSize, p.y + kFaceSize);
  }
  if (!g_pGameState) return;
  UpdateTexts();
  UpdateGauges();
  UpdateComTags();
}

void CInpaneChara::UpdateTexts() {
  const CInpaneMgr* mgr = CInpaneMgr::GetCurrent();
  if (!mgr) return;
  const int count = PlayerCount();
  const bool match = IsMatch(Round().m_nGameMode);
  CMenuPoly& poly = m_pPoly[POLY_TEXT];
  int n = 0;
  char text[32];
  for (int i = 0; i < count; ++i) {
    // Match play writes for the first two players only: players 0 and 1 use slots 0 and 2, while
    // player 2 would get slot 4 and is skipped below.
    const int s = match ? 2 * i : BlockSlotOf(i, count);
    if (s >= kPlayers) continue;
    const InpaneVec2 p = m_pPolyPos[POLY_FACE0 + s];
    // Left blocks write to the right of the face, right blocks to the left of it.
    const float x = s < 2 ? p.x + kFaceSize : p.x - 8.0f;
    // With the slide finished, slot 0 writes from x -256 with align 0 and slot 2 at x 248 with
    // align 2.
    const int align = s < 2 ? 0 : 2;
    StandingText(text, sizeof text, i, mgr->m_Snapshot[i], mgr->m_nDispMode);
    // All texts share one string, and n carries the next free sprite from call to call. An empty
    // text leaves n unchanged, so no gap appears.
    if (text[0] != '\0') n = PutDigitText(&poly, x, p.y + 10.0f, text, n, align, 1.0f, 0, kZ);
    StrokeText(text, sizeof text, i, mgr->m_Snapshot[i]);
    if (text[0] != '\0') n = PutDigitText(&poly, x, p.y + 30.0f, text, n, align, 1.0f, 0, kZ);
  }
  if (count > 0) poly.m_nDrawCount = n;
}

void CInpaneChara::UpdateGauges() {
  const CInpaneMgr* mgr = CInpaneMgr::GetCurrent();
  if (!mgr) return;
  const int count = PlayerCount();
  CMenuPoly& poly = m_pPoly[POLY_GAUGE];
  for (int i = 0; i < count; ++i) {
    const int s = BlockSlotOf(i, count);
    const InpaneVec2 p = m_pPolyPos[POLY_FACE0 + s];
    const float g = mgr->m_Snapshot[i].m_fGauge;
    // A right block's bar ends under the face's right edge.
    const float x = s < 2 ? p.x : p.x - 48.0f, y = p.y + 46.0f;
    // Each player owns two sprites, 2i for the frame and 2i + 1 for the fill. In slot 2 the face
    // starts at 256, so the bar runs from 208 to 304, the face's right edge.
    SetCorners(poly, 2 * i, x, y, x + 96.0f, y + 8.0f);
    SetSpriteUV(poly, 2 * i, 1.0f / 256.0f, 0.05f, 0.75f, 0.5f);
    SetSpriteColor(poly, 2 * i, 0xFFFFFFFFu);
    // A gauge of 50 fills 48 of the 96 units. The texture coordinates stay fixed, so the fill
    // picture is squeezed rather than cut.
    SetCorners(poly, 2 * i + 1, x, y, x + 96.0f * g * 0.01f, y + 8.0f);
    SetSpriteUV(poly, 2 * i + 1, 1.0f / 256.0f, 0.51f, 0.75f, 1.0f);
    SetSpriteColor(poly, 2 * i + 1, GaugeColor(g));
  }
}

void CInpaneChara::UpdateComTags() {
  const CInpaneMgr* mgr = CInpaneMgr::GetCurrent();
  if (!mgr) return;
  const int count = PlayerCount();
  CMenuPoly& poly = m_pPoly[POLY_COM];
  int k = 0;
  for (int i = 0; i < count; ++i) {
    // Port -1 marks a computer golfer. Sprites are counted by k rather than by player, so tags for
    // players 1 and 3 take sprites 0 and 1 and the draw count covers just those.
    if (mgr->m_Snapshot[i].m_sPort != -1) continue;
    const InpaneVec2 p = m_pPolyPos[POLY_FACE0 + BlockSlotOf(i, count)];
    SetCorners(poly, k, p.x + 20.0f, p.y - 8.0f, p.x + 52.0f, p.y + 8.0f);
    SetSpriteColor(poly, k, kCharaPlayerColors[i]);
    ++k;
  }
  poly.m_nDrawCount = k;
}

void CInpaneChara::UpdateTags() {
  const int count = PlayerCount();
  const int current = g_pGameState ? Round().m_cCurPlayer : -1;
  for (int i = 0; i < count; ++i) {
    const int s = BlockSlotOf(i, count);
    CMenuSprite& tag = m_pSprite[s];
    const float k = TagScale(m_nPulse, i == current);
    const float x = kCharaTagRows[s].x + m_pSpriteOfs[s].x, y = kCharaTagRows[s].y + m_pSpriteOfs[s].y;
    // Scaled about its centre.
    MatUnit(tag.m_Matrix);
    tag.m_Matrix.m[0][0] = tag.m_Matrix.m[1][1] = tag.m_Matrix.m[2][2] = k;
    // The translation is the tag's centre: at x 6 with a width of 32 it is 6 + 16 - 320 = -298.
    tag.m_Matrix.m[3][0] = x + tag.GetWidth() / 2.0f - 320.0f;
    tag.m_Matrix.m[3][1] = y + tag.GetHeight() / 2.0f - 224.0f;
    // The colour follows the player, not the slot, because in a round of two the second player
    // sits in the third slot, whose row has another colour.
    tag.SetColor(CColor(kCharaPlayerColors[i]));
  }
  if (count == 2) {
    for (int s = 0; s < kTags; ++s) {
      m_pSprite[s].SetVisible(0);
      m_pPoly[POLY_FACE0 + s].CMenuItemState::SetVisible(0);
    }
    for (int i = 0; i < count; ++i) {
      // Slot 2 must also take the second player's tag picture in place of the third's.
      m_pSprite[2 * i].SetTexture(m_pSpriteTex[i]);
      m_pSprite[2 * i].SetVisible(1);
      m_pPoly[POLY_FACE0 + 2 * i].CMenuItemState::SetVisible(1);
    }
    return;
  }
  // Outside a round of two, slot and player are the same number: three players light slots 0 to 2,
  // and a count of 0 hides every block.
  for (int s = 0; s < kTags; ++s) {
    const std::uint8_t on = s < count ? 1 : 0;
    m_pSprite[s].SetVisible(on);
    m_pPoly[POLY_FACE0 + s].CMenuItemState::SetVisible(on);
  }
}
