// The star score card.
#include "MainMenu/OtherTask/StarScoreCard.h"

#include <algorithm>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Inpane/ColorFader.h"
#include "GameSystem/PlaySe.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/StateNodes.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Lib/Utillty/PadManager.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "qmk/qmkBase/DebugPrint.h"

// Shows which of a course's 18 holes have their stars in the save data, two per hole, for the
// current player's character. Update opens the card on the record's request, then runs it through
// opening, shown and closing, and the request is cleared only when everything has slid out. Input
// changes just m_nCourse and m_nSituation; Build reads the grid afresh each frame, so a change
// shows in the same frame. This table, kSlide and the offset, step, corner and texture arrays
// share one index, so their order must stay the same.
const PolyLayoutEntry StarScorePolys[8] = {
    {nullptr, 0, 56, 640, 328, 0.0f, 0, 0, 10, 0, 0x00000080u, 6, 1},
    {"StarScoreCard", 64, 128, 512, 128, 6.0f, 0, 10, 10, 0, 0xFFFFFFFFu, 6, 2},
    {"StarScoreFont", 64, 128, 256, 32, 6.1f, 0, 10, 10, 0, 0xD9D9D9FFu, 6, 48},
    {"StarScoreStar", 0, 0, 22, 22, 6.1f, 0, 10, 10, 0, 0xD08000FFu, 6, 36},
    {"StarScoreSignL", 24, 200, 48, 40, 6.2f, 10, 0, 10, 0, 0xFFFFFFFFu, 6, 1},
    {"StarScoreSignR", 568, 200, 48, 40, 6.2f, 10, 0, 10, 0, 0xFFFFFFFFu, 6, 1},
    {"StarScoreCourse", 72, 64, 256, 56, 6.0f, 10, 0, 10, 0, 0xFFFFFFFFu, 6, 1},
    {"StarScoreSituation", 290, 64, 128, 56, 6.0f, 10, 0, 10, 0, 0xFFFFFFFFu, 6, 1},
};

namespace {

// Horizontal distance from which each poly slides in, negative from the left. The backdrop has 0:
// it fades instead of moving. The digits' 600 also carries the back nine, so the two halves of the
// card come in from opposite sides.
constexpr float kSlide[CStarScoreCard::kPolys] = {0, -600, 600, -600, -200, 200, -600, -600};
constexpr std::uint16_t kZ = 65535;
// The digit glyphs: "0"-"9" in cells of 16 x 24 texels along the top of the font picture.
constexpr int kDigitW = 16, kDigitH = 24;

void SetRect(CMenuPoly& poly, int sprite, float x, float y, float w, float h) {
  const float a[3] = {x - 320.0f, y - 224.0f, float(kZ)};
  const float b[3] = {x + w - 320.0f, y + h - 224.0f, float(kZ)};
  poly.SetXYZ(static_cast<std::uint32_t>(2 * sprite), a);
  poly.SetXYZ(static_cast<std::uint32_t>(2 * sprite + 1), b);
}

void SetUVs(CMenuPoly& poly, int sprite, float u0, float v0, float u1, float v1) {
  const float a[2] = {u0, v0}, b[2] = {u1, v1};
  poly.SetUV(static_cast<std::uint32_t>(2 * sprite), a);
  poly.SetUV(static_cast<std::uint32_t>(2 * sprite + 1), b);
}

void SetSpriteColor(CMenuPoly& poly, int sprite, const CColor& c) {
  // Each channel is clamped before scaling so that a value above 1 can't spill into its
  // neighbour's byte; 0.5 becomes 127. Red is the top byte and alpha the lowest, as in the table's
  // colours.
  const auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
  const std::uint32_t rgba = byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
  for (int v = 0; v < 2; ++v) poly.SetColor32(static_cast<std::uint32_t>(2 * sprite + v), rgba);
}

}  // namespace

CStarScoreCard::CStarScoreCard() : m_pState(g_pMenuGuideState) {
  m_apDepth[0] = GAME_NEW CDepthStateNode;
  m_apDepth[1] = GAME_NEW CDepthStateNode;
  m_pText = GAME_NEW CMenuTextEx;
  m_pPoly = GAME_NEW CMenuPoly[kPolys];
  // The cycling colours are otherwise set up only by a round's display; the club house may come first.
  InitCycleColors();
  Load();
}

CStarScoreCard::~CStarScoreCard() {
  // Everything is taken out of the scene tree before the nodes and their textures go.
  Detach();
  Unload();
  delete m_pText;
  delete[] m_pPoly;
  delete m_apDepth[0];
  delete m_apDepth[1];
}

void CStarScoreCard::Sound(int bank, int id) { PlaySe(bank, id); }

void CStarScoreCard::Load() {
  g_FileDevice.m_pCurPack = MenuCommonPack.IsValid() ? &MenuCommonPack : nullptr;
  for (int i = 0; i < kPolys; ++i) {
    const PolyLayoutEntry& e = StarScorePolys[i];
    // A row without a name loads no picture, so the backdrop is drawn in its plain colour.
    if (e.name) {
      char file[64];
      std::snprintf(file, sizeof file, "data/%s.tm2", e.name);
      m_apTexture[i] = Texture_Load(file, e.name);
    }
    CMenuPoly& p = m_pPoly[i];
    p.Setup(e.count, static_cast<std::uint32_t>(e.kind));
    p.SetPriority(static_cast<int>(e.depth * 1000.0f));
    if (m_apTexture[i]) p.SetTexture(m_apTexture[i]);
    p.SetColorAll(e.color);
  }
  g_FileDevice.m_pCurPack = nullptr;
  m_pText->Load("menu/font/", "SelectFont", false);
  m_pText->SetFixedPitch(true);
  m_pText->SetDepth(10.0f);
  // The card picture holds the front nine above the back nine.
  SetUVs(m_pPoly[kCard], 0, 0.0f, 0.0f, 1.0f, 0.5f);
  SetUVs(m_pPoly[kCard], 1, 0.0f, 0.5f, 1.0f, 1.0f);
  for (int i = kSignL; i < kPolys; ++i) SetUVs(m_pPoly[i], 0, 0.0f, 0.0f, 1.0f, 1.0f);
  for (int s = 0; s < kStarCount; ++s) SetUVs(m_pPoly[kStars], s, 0.0f, 0.0f, 1.0f, 1.0f);
  SetUVs(m_pPoly[kBackdrop], 0, 0.0f, 0.0f, 1.0f, 1.0f);
}

void CStarScoreCard::Unload() {
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
}

void CStarScoreCard::Update() {
  CMenuGuideState* st = m_pState;
  if (!st) return;
  // The request stays set while the card is open; the test for a closed card at rest keeps it from
  // being opened again each frame.
  if (st->m_bScoreCardRequest && m_bClosed && m_nState == kClosing) Open();
  if (m_bClosed) return;
  switch (m_nState) {
    case kOpening:
      OpeningStep();
      break;
    case kShown:
      ShownStep();
      break;
    default:
      ClosingStep();
      break;
  }
  // The last closing step has just detached the nodes, so there is nothing left to build.
  if (!m_bClosed) Draw();
}

void CStarScoreCard::Open() {
  Setup();
  CMainMenu* menu = CMainMenu::GetInstance();
  CSceneNode* layer = menu ? menu->GetLayer(3) : nullptr;
  // Detaching comes before the test for the layer, so without a layer the card runs unseen instead
  // of hanging on an old parent.
  Detach();
  m_apDepth[0]->SetPriority(10000);
  m_apDepth[0]->Set(0, 0, 1);
  m_apDepth[1]->SetPriority(10000);
  m_apDepth[1]->Set(0, 1, 2);
  if (!layer) return;
  // The first depth node carries the second one, the text and all polys, so this one link brings
  // the whole card into the layer.
  m_apDepth[0]->SetParent(layer);
  m_apDepth[1]->SetParent(m_apDepth[0]);
  m_pText->SetParent(m_apDepth[0]);
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].SetParent(m_apDepth[0]);
  AppLog("star score card: character %d\n", ShownCharacter());
}

void CStarScoreCard::Detach() {
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].Detach();
  m_pText->Detach();
  m_apDepth[1]->Detach();
  m_apDepth[0]->Detach();
}

void CStarScoreCard::Setup() {
  m_nState = kOpening;
  m_bClosed = 0;
  m_nFrame = m_nPulse = 0;
  // The card starts on course 0 each time it opens, without asking whether that course is open.
  m_nCourse = m_nPrevCourse = 0;
  m_nSituation = 0;
  m_ucBackdropAlpha = 0;
  for (int i = 0; i < kPolys; ++i) {
    m_aOffset[i][0] = kSlide[i];
    m_aOffset[i][1] = 0.0f;
    const PolyLayoutEntry& e = StarScorePolys[i];
    m_pPoly[i].SetTiming(e.inStart, e.outStart, e.frames);
    m_asStep[i] = 10;
  }
}

void CStarScoreCard::OpeningStep() {
  ++m_nFrame;
  // The backdrop gains 16 per frame and reaches 128 on frame 8, before the signs and plates begin
  // to move.
  m_ucBackdropAlpha = static_cast<std::uint8_t>(std::min(m_nFrame * 16, 128));
  MoveStep(0);
  // The frame is counted before moving, so polys that start at 0 move on frames 1 to 10 and those
  // that start at 10 on frames 10 to 19. The card therefore settles on its 19th step.
  if (!IsSettled()) return;
  m_nState = kShown;
  m_nPulse = 0;
  m_ucBackdropAlpha = 128;
}

void CStarScoreCard::ShownStep() {
  m_nPulse = (m_nPulse + 1) % 60;
  Input();
}

void CStarScoreCard::Close() {
  m_nState = kClosing;
  m_nFrame = m_nPulse = 0;
  // Opening has used up the remaining frames, so the timing is set again. The start values swap
  // roles on the way out: signs and plates leave first, and the card halves follow from frame 10.
  for (int i = 0; i < kPolys; ++i) {
    const PolyLayoutEntry& e = StarScorePolys[i];
    m_pPoly[i].SetTiming(e.inStart, e.outStart, e.frames);
  }
}

void CStarScoreCard::ClosingStep() {
  ++m_nFrame;
  // Runs from 112 on the first closing frame down to 0 on the eighth, so the backdrop has gone
  // before the card halves leave. The max holds it at 0 afterwards, where a negative value would
  // wrap in the byte.
  m_ucBackdropAlpha = static_cast<std::uint8_t>(std::max((8 - m_nFrame) * 16, 0));
  MoveStep(1);
  if (!IsSettled()) return;
  m_bClosed = 1;
  Detach();
  if (m_pState) m_pState->m_bScoreCardRequest = 0;
}

// The backdrop counts as well: it does not move, but its remaining frames still have to run out.
bool CStarScoreCard::IsSettled() const {
  for (int i = 0; i < kPolys; ++i)
    if (m_pPoly[i].m_fRemaining > 0.0f) return false;
  return true;
}

void CStarScoreCard::MoveStep(int direction) {
  const float s = direction == 0 ? 1.0f : -1.0f;
  for (int i = 0; i < kPolys; ++i) {
    CMenuPoly& p = m_pPoly[i];
    if (p.GetStart(direction) > float(m_nFrame) || p.m_fRemaining <= 0.0f) continue;
    m_asStep[i] = static_cast<std::int16_t>(float(m_asStep[i]) - (10.0f / p.m_fDuration) * s);
    // The squared step gives a slide that slows towards the rest position: for the card, step 10
    // is -600, step 5 is -150 and step 0 is 0. The step is cut to a whole number, which suits the
    // table's 10 frames, worth exactly 1 each.
    m_aOffset[i][0] = kSlide[i] * 0.01f * float(m_asStep[i]) * float(m_asStep[i]);
    p.m_fRemaining -= 1.0f;
  }
}

std::int32_t CStarScoreCard::StepCourse(std::int32_t course, int direction) {
  std::int32_t c = course;
  // Seven steps make one pass: back at the start with nothing else open, the card stays there.
  for (int n = 0; n < 7; ++n) {
    // Adding 6 modulo 7 steps back by one without going negative: from 0 it gives 6. Closed
    // courses are passed over, so going forward from 5 with 6 closed and 0 open returns 0. The
    // result stays within 0 to 6, which leaves out the edit course, 7.
    c = (c + (direction < 0 ? 6 : 1)) % 7;
    if (CSaveData::IsCourseOpen(c)) return c;
  }
  return course;
}

// Position of star k in row r and column c, measured from the front half's corner. The 118 is the
// column's centre, shared with the hole numbers, and 11 is half of the star's 22 pixels.
void CStarScoreCard::StarOffset(int r, int c, int k, float* x, float* y) {
  *x = float(c * 40 + 118 - 11);
  *y = float(r * 96 + 28) + (k == 0 ? 25.0f : 0.0f);
}

// Gives -1 without a game state or when the current player is not one of the places 0 to 3, which
// keeps the player array from being read out of range.
int CStarScoreCard::ShownCharacter() {
  if (!g_pGameState) return -1;
  const int p = g_pGameState->m_Round.m_cCurPlayer;
  return p >= 0 && p < 4 ? g_pGameState->m_aPlayer[p].m_sCharaId : -1;
}

void CStarScoreCard::Input() {
  if (m_nState != kShown) return;
  // Any ready pad may steer the card. The first one with a fresh press ends the loop, so at most
  // one action happens per frame.
  for (int c = 0; c < 8; ++c) {
    const CPad& pad = g_PadManager.pads[c];
    if (!pad.IsReady()) continue;
    if (PadHeldFrames(pad, 5) == 1) {
      static const std::int32_t kRow[8] = {3, 13, 0, 12, 2, 15, 1, 40};
      // The guide row is requested before the slide out begins, so it need not wait for the card
      // to be gone.
      if (m_pState) m_pState->SetRow(kRow, 8);
      Close();
      Sound(1, 8);
      return;
    }
    if (PadHeldFrames(pad, 4) == 1) {
      m_nSituation = 1 - m_nSituation;
      Sound(1, 7);
      return;
    }
    if (PadHeldFrames(pad, 10) == 1 || PadHeldFrames(pad, 12) == 1) {
      m_nPrevCourse = m_nCourse;
      // If both buttons are pressed in the same frame, 10 wins and the card steps back.
      m_nCourse = StepCourse(m_nCourse, PadHeldFrames(pad, 10) == 1 ? -1 : 1);
      m_nPulse = 0;
      Sound(1, 3);
      return;
    }
  }
}

void CStarScoreCard::Draw() {
  // The colours move on before Build reads them for the stars.
  TickCycleColors();
  Build();
}

void CStarScoreCard::Build() {
  for (int i = 0; i < kPolys; ++i) {
    const PolyLayoutEntry& e = StarScorePolys[i];
    m_aCorner[i][0] = float(e.x) + m_aOffset[i][0];
    m_aCorner[i][1] = float(e.y) + m_aOffset[i][1];
  }
  // Backdrop: the alpha byte is halved into the graphics range like every packed colour.
  SetRect(m_pPoly[kBackdrop], 0, 0.0f, 56.0f, 640.0f, 336.0f);
  // Only the low byte is set, so the colour is black with the current alpha.
  for (std::uint32_t v = 0; v < 2; ++v) m_pPoly[kBackdrop].SetColor32(v, m_ucBackdropAlpha);
  // The card halves: the front nine with poly 1, the back nine 96 pixels lower with poly 2.
  const float rowCorner[2][2] = {{m_aCorner[kCard][0], m_aCorner[kCard][1]},
                                 {m_aCorner[kDigits][0], m_aCorner[kDigits][1] + 96.0f}};
  // The halves are 128 pixels high but stand 96 apart, at y 128 and 224 when at rest, so the
  // second overlaps the first by 32.
  SetRect(m_pPoly[kCard], 0, rowCorner[0][0], rowCorner[0][1], 512.0f, 128.0f);
  SetRect(m_pPoly[kCard], 1, rowCorner[1][0], rowCorner[1][1], 512.0f, 128.0f);
  // Hole numbers, centred on their columns.
  const TexRecord* font = m_apTexture[kDigits];
  const float fw = TexRecord_GetTexWidth(font, 256.0f);
  const float fh = TexRecord_GetTexHeight(font, 32.0f);
  int digits = 0;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 9; ++c) {
      char text[4];
      const int n = std::snprintf(text, sizeof text, "%d", r * 9 + c + 1);
      // Half the text's width is taken off the column's centre: at rest hole 1 starts at 64 + 118
      // - 8 = 174 and hole 10 at 64 + 118 - 16 = 166. Following rowCorner keeps the numbers on
      // their half while it slides.
      float x = rowCorner[r][0] + float(c * 40 + 118) - float(n * kDigitW) / 2.0f;
      const float y = rowCorner[r][1] + 4.0f;
      for (int k = 0; k < n && digits < 48; ++k, ++digits) {
        const int d = text[k] - '0';
        SetRect(m_pPoly[kDigits], digits, x, y, float(kDigitW), float(kDigitH));
        // The half texel at the left and top keeps the neighbouring glyph from bleeding in; a 3
        // runs from 48.5 to 64 texels.
        SetUVs(m_pPoly[kDigits], digits, (float(d * kDigitW) + 0.5f) / fw, 0.5f / fh,
               float((d + 1) * kDigitW) / fw, float(kDigitH) / fh);
        x += float(kDigitW);
      }
    }
  // Holes 1 to 18 need 27 digits of the 48 sprites, so the rest must not be drawn.
  m_pPoly[kDigits].m_nDrawCount = digits;
  // Stars: star 0 stands 25 pixels below star 1.
  int stars = 0;
  const int chara = ShownCharacter();
  const CSaveData* save = g_pGameState ? &g_pGameState->m_SaveData : nullptr;
  for (int r = 0; r < 2 && save; ++r)
    for (int c = 0; c < 9; ++c)
      for (int k = 0; k < 2; ++k) {
        // Stars that are not set take no sprite; the set ones are packed from sprite 0, so the
        // draw count below covers exactly these.
        if (!save->GetCustomGrid(chara, m_nCourse, r * 9 + c, m_nSituation, k) || stars >= kStarCount)
          continue;
        float x = 0.0f, y = 0.0f;
        StarOffset(r, c, k, &x, &y);
        // StarOffset already includes the 96 pixels of the second row, as does rowCorner, so one
        // of them is taken off again. At rest, star 0 of hole 12 (row 1, column 2) stands at x 64
        // + 187 = 251 and y 224 - 96 + 149 = 277.
        SetRect(m_pPoly[kStars], stars, rowCorner[r][0] + x, rowCorner[r][1] - float(r * 96) + y, 22.0f,
                22.0f);
        CColor colour;
        GetCycleColor(&colour, 1);
        SetSpriteColor(m_pPoly[kStars], stars, colour);
        ++stars;
      }
  m_pPoly[kStars].m_nDrawCount = stars;
  for (int i = kSignL; i < kPolys; ++i) {
    const PolyLayoutEntry& e = StarScorePolys[i];
    SetRect(m_pPoly[i], 0, m_aCorner[i][0], m_aCorner[i][1], float(e.width), float(e.height));
  }
  m_pText->SetColor(CColor(0, 0, 0, 255));
  m_pText->SetAlignH(0);
  m_pText->SetAlignV(0);
  // The texts are placed from their plates' corners, so they slide along with them.
  m_pText->Print(m_aCorner[kCoursePlate][0] + 6.0f, m_aCorner[kCoursePlate][1] + 28.0f, 0.0f, "%s",
                 MasterData::GetCourseName(m_nCourse));
  m_pText->Print(m_aCorner[kSituationPlate][0] + 56.0f, m_aCorner[kSituationPlate][1] + 28.0f, 0.0f, "%s",
                 m_nSituation == 0 ? "Ａ" : "Ｂ");
}
