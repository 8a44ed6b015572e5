// The mission result screen.
#include "Game/Result/ResultMission.h"

#include <algorithm>
#include <cmath>

#include "Game/GameData/GameState.h"
#include "Game/Inpane/ColorFader.h"
#include "Game/Inpane/InpaneGlyphs.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameSystem/PadQuery.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

namespace {

// Shows a completed mission's banner: two fixed lines of big letters and a stage number worked out
// from the round's mission id. Load and Open give each letter slot its piece of the letter page,
// and Refresh places and colours the used slots anew each time it runs. The counter m_nPulse
// drives the look: it runs 0 to 30 for one swell in size, then Close restarts it at 60 so that
// ClosingStep can count it down as a fade. The slot order set in SetGlyphUVs must match the one
// Refresh walks, since both index the same lists.
constexpr MenuLayoutEntry kSprites[1] = {
    {"Mission_Title", 0, 16, 126, 32, 3.0f, 10, 30, 10, 0, {255, 255, 255, 255}}};
constexpr InpaneVec2 kSpriteStart[1] = {{-600, 0}};
constexpr PolyLayoutEntry kPolys[CResultMission::kPolyCount] = {
    {"LargeAlphabet", 0, -70, 512, 256, 4.0f, 30, 10, 90, 0, 0xFFFFFFFFu, 6, 16},
    {"same", 0, -10, 512, 256, 4.0f, 30, 10, 90, 0, 0xFFFFFFFFu, 6, 18},
    {"same", -64, 70, 512, 256, 4.0f, 30, 10, 90, 0, 0xFFFFFFFFu, 6, 2},
};
constexpr InpaneVec2 kPolyStart[CResultMission::kPolyCount] = {{-640, 0}, {640, 0}, {-640, 0}};
// MISSION / COMPLETE
constexpr int kLine1[] = {12, 8, 18, 18, 8, 14, 13, -1};
constexpr int kLine2[] = {2, 14, 12, 15, 11, 4, 19, 4, -1};
constexpr const int* kLines[2] = {kLine1, kLine2};
constexpr float kLineShift[2] = {160.0f, 80.0f};
// Digits 0-9: 0, 1 and 2 borrow O, I and Z.
constexpr int kDigitCells[10] = {14, 8, 25, 28, 29, 30, 31, 32, 33, 34};
constexpr float kPi = 3.14159265358979f;

// Counts cells up to the -1, so a list without that end mark would be read past its end.
int Length(const int* cells) {
  int n = 0;
  while (cells[n] >= 0) ++n;
  return n;
}

}  // namespace

// Mission 37 gives 37 / 10 + 1 = 4; the clamp keeps the result within 1 to 10, which is what the
// two-digit cell list can show.
int ResultMission_Stage(int missionId) { return std::clamp(missionId, 0, 99) / 10 + 1; }

void ResultMission_StageCells(int stage, int cells[3]) {
  // Stage 10 is the one two-digit case, so its digits are written out and the list fills all three
  // cells.
  if (stage >= 10) {
    cells[0] = kDigitCells[1];
    cells[1] = kDigitCells[0];
    cells[2] = -1;
  } else {
    cells[0] = kDigitCells[stage % 10];
    cells[1] = -1;
  }
}

CResultMission::CResultMission() {
  Layout layout;
  layout.sprites = kSprites;
  layout.spriteStart = kSpriteStart;
  layout.spriteCount = 1;
  layout.polys = kPolys;
  layout.polyStart = kPolyStart;
  layout.polyCount = kPolyCount;
  AllocItems(layout);
}

CResultMission::~CResultMission() {
  Texture_Release(m_pSpriteTex[0]);
  for (int i = 0; i < kPolyCount; ++i) Texture_Release(m_pPolyTex[i]);
}

void CResultMission::Load() {
  CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, kSprites, 0, 1);
  SetupPolys(m_pPoly, m_pPolyTex, kPolys, 0, kPolyCount);
  SetGlyphUVs();
}

void CResultMission::SetGlyphUVs() {
  int stage[3];
  ResultMission_StageCells(ResultMission_Stage(g_pGameState->m_Round.GetMissionId()), stage);
  const int* lists[kPolyCount] = {kLine1, kLine2, stage};
  for (int p = 0; p < kPolyCount; ++p) {
    CMenuPoly& poly = m_pPoly[p];
    const TexRecord* atlas = poly.GetTexture();
    const float w = TexRecord_GetTexWidth(atlas, static_cast<float>(kBigLetterPageWidth));
    const float h = TexRecord_GetTexHeight(atlas, static_cast<float>(kBigLetterPageHeight));
    const int n = Length(lists[p]);
    // Walks every slot of the item, not just the letters: MISSION uses 7 of its 16, and a
    // one-digit stage leaves one of its two spare. Refresh touches only used slots, so the spares
    // keep the clear colour given here.
    for (int k = 0; k < static_cast<int>(kPolys[p].count); ++k) {
      if (k >= n) {
        // Spare slots stay transparent.
        poly.SetColor32(2 * k, 0xFFFFFF00u);
        poly.SetColor32(2 * k + 1, 0xFFFFFF00u);
        continue;
      }
      const InpaneCell& cell = kBigLetterCell[lists[p][k]];
      const float uv0[2] = {cell.u / w, cell.v / h};
      const float uv1[2] = {(cell.u + cell.width) / w, (cell.v + cell.height) / h};
      poly.SetUV(2 * k, uv0);
      poly.SetUV(2 * k + 1, uv1);
    }
  }
}

void CResultMission::Open() {
  StandardOpen();
  m_nPulse = 0;
  SetGlyphUVs();
}

void CResultMission::OpeningStep() {
  Animate(0);
  ++m_nFrame;
  // The swell waits for frame 90 of the opening; if the slide ends sooner, OpenTick carries the
  // same counter on to 30.
  if (m_nFrame >= 90 && m_nPulse < 30) ++m_nPulse;
  if (IsAnimDone()) m_nState = STATE_OPEN;
}

void CResultMission::OpenTick() {
  if (m_nPulse < 30) ++m_nPulse;
  // Only a count of exactly 1 confirms, so larger counts do not trigger the close.
  if (GetPadButtonFrames(7) != 1) return;
  m_nState = STATE_CLOSING;
  Close();
  m_nNextScreen = RESULT_GET;
  GameSe_Play(1, 3, 0);
}

void CResultMission::Close() {
  StandardClose();
  // Reuses the pulse as a fade counter: 60 * 4.25 is 255, full alpha, and ClosingStep takes one
  // off each step.
  m_nPulse = 60;
}

void CResultMission::ClosingStep() {
  CResultCore::ClosingStep();
  if (m_nPulse > 0) --m_nPulse;
}

float CResultMission::BannerScale() const {
  if (m_nState == STATE_CLOSING) return 1.0f;
  // Half a sine wave: pulse 0 gives 1.0, pulse 15 gives the peak of 2.0, and pulse 30 is back at
  // 1.0, where the counter stops.
  return 1.0f + std::sin(static_cast<float>(m_nPulse) * kPi / 30.0f);
}

std::uint8_t CResultMission::BannerAlpha() const {
  if (m_nState == STATE_CLOSING) return static_cast<std::uint8_t>(static_cast<int>(m_nPulse * 4.25f) & 0xFF);
  return 255;
}

void CResultMission::Refresh() {
  if (!m_bAttached) return;
  PlaceSprite(0);
  CColor cycle;
  GetCycleColor(&cycle, 1);
  // The packed colour keeps alpha in its low byte, so the cycling colour's own alpha is replaced
  // by the fade's.
  const std::uint32_t colour = (cycle.ToPacked() & 0xFFFFFF00u) | BannerAlpha();
  const float s = BannerScale();
  int stage[3];
  ResultMission_StageCells(ResultMission_Stage(g_pGameState->m_Round.GetMissionId()), stage);
  const int* lists[kPolyCount] = {kLine1, kLine2, stage};
  for (int p = 0; p < kPolyCount; ++p) {
    CMenuPoly& poly = m_pPoly[p];
    const float baseX = kPolys[p].x + m_pPolyOfs[p].x;
    const float y = kPolys[p].y + m_pPolyOfs[p].y;
    // The pen marks a letter's centre, not its left edge, so letters swell about their own middles
    // while the spacing stays unscaled.
    float pen = p < 2 ? baseX - kLineShift[p] : baseX + 64.0f;
    const int n = Length(lists[p]);
    // The step to the next letter reads cell k + 1, which is valid for the last letter because the
    // -1 follows it. Widths of 40 and 50 would step 0.4 * 90 = 36.
    for (int k = 0; k < n; ++k) {
      const InpaneCell& cell = kBigLetterCell[lists[p][k]];
      const float hw = cell.width * s * 0.5f, hh = cell.height * s * 0.5f;
      const float p0[3] = {pen - hw, y - hh, kInpaneDepth};
      const float p1[3] = {pen + hw, y + hh, kInpaneDepth};
      poly.SetXYZ(2 * k, p0);
      poly.SetXYZ(2 * k + 1, p1);
      poly.SetColor32(2 * k, colour);
      poly.SetColor32(2 * k + 1, colour);
      // Line letters step by their mean width; the digits by their own.
      if (p < 2)
        pen += lists[p][k + 1] >= 0 ? 0.4f * (cell.width + kBigLetterCell[lists[p][k + 1]].width) : 0.0f;
      else
        pen += cell.width;
    }
  }
}
