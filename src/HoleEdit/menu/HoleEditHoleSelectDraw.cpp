// The hole-select page's panels, frame and question window.
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/menu/HoleEditMenuHoleSelect.h"
#include "HoleEdit/menu/HoleEditServices.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "Menu/Main/MenuText.h"

namespace {

// Draws the hole-select page from the course set and the page's own state, which it reads without
// changing. DrawPanels draws the four panels of one course, all shifted by the same horizontal
// offset, while the frame and the question window are separate calls. Pictures are fetched by
// number through one lookup that gives null when there are no resources, and the sprite is then
// drawn untextured. Sprite positions are relative to the screen centre; text printed with the font
// needs 320 and 224 added.
TexRecord* Tex(std::int32_t index) {
  HoleEditResource* resource = HoleEditGetServices().resource;
  return resource ? resource->GetTexture(index) : nullptr;
}

// Only alpha is clamped to 0-255; the colour parts must already be in range.
CColor Rgba(int r, int g, int b, std::int32_t alpha) {
  return CColor(r, g, b, alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
}
CColor White(std::int32_t alpha) { return Rgba(255, 255, 255, alpha); }

// A pulse of 60 frames between half and full alpha.
std::int32_t Pulse(std::int32_t frame, std::int32_t alpha) {
  // With alpha 255, frame 0 gives 191, frame 15 the full 255 and frame 45 the low point of 127.
  const float p = 0.5f + 0.5f * std::sin(static_cast<float>(frame % 60) / 60.0f * 6.2831855f);
  return static_cast<std::int32_t>(alpha * (0.5f + 0.5f * p));
}

// Indexed by course, then by upper and lower gradient colour, then by red, green and blue.
const int kCourseColour[2][2][3] = {{{227, 23, 11}, {128, 14, 9}}, {{58, 130, 184}, {27, 57, 82}}};

// Panel places (top-left, centred coordinates).
constexpr float kCourseX = -300.0f, kCourseY = -150.0f;
// Top-left corner of hole 0's cell; the other cells are stepped from here.
constexpr float kGridX = -282.0f, kGridY = -100.0f;
constexpr float kHoleX = 60.0f, kHoleY = -150.0f;
constexpr float kSettingX = 60.0f, kSettingY = -20.0f;
constexpr float kSkyX = 60.0f, kSkyY = 70.0f;

}  // namespace

void HoleEditMenuHoleSelect::DrawPanels(const EditCourseSet& set, std::int32_t course, float offset,
                                        std::int32_t alpha) {
  // A fully faded course takes no sprites from the frame's pool.
  if (alpha <= 0) return;
  DrawCoursePanel(set, course, offset, alpha);
  DrawHolePanel(set, course, offset, alpha);
  DrawSettingPanel(set, course, offset, alpha);
  DrawSkyPanel(set, course, offset, alpha);
}

// The course number indexes both the set and the two-row colour table, so it must be 0 or 1. A
// course without data draws nothing.
void HoleEditMenuHoleSelect::DrawCoursePanel(const EditCourseSet& set, std::int32_t course, float offset,
                                             std::int32_t alpha) {
  const EditCourse* image = set.m_pCourse[course];
  if (!image) return;
  const float x0 = kCourseX + offset;
  DrawSprite(Tex(1), White(alpha), x0, kCourseY);
  DrawSprite(Tex(6), White(alpha), kGridX + offset - 6.0f, kGridY - 6.0f);
  const int(*colour)[3] = kCourseColour[course];
  // Corners 0 and 1 are the upper edge and 2 and 3 the lower, so the band shades from top to
  // bottom.
  CColor band[4] = {Rgba(colour[0][0], colour[0][1], colour[0][2], alpha),
                    Rgba(colour[0][0], colour[0][1], colour[0][2], alpha),
                    Rgba(colour[1][0], colour[1][1], colour[1][2], alpha),
                    Rgba(colour[1][0], colour[1][1], colour[1][2], alpha)};
  DrawGradient(Tex(2), x0 + 8.0f, kCourseY + 8.0f, band);
  DrawSprite(Tex(course == 0 ? 3 : 4), White(alpha), x0 + 12.0f, kCourseY + 10.0f);
  DrawSprite(Tex(108), White(alpha), x0 + 60.0f, kCourseY + 30.0f);
  DrawSprite(Tex(111), White(alpha), x0 + 60.0f, kGridY + 58.0f);
  DrawSprite(Tex(123), White(alpha), x0 + 150.0f, kGridY + 58.0f);
  DrawSprite(Tex(138), White(alpha), x0 + 240.0f, kGridY + 58.0f);
  DrawSprite(Tex(5), White(alpha), x0 - 18.0f, kGridY + 20.0f);
  // The same picture as on the left side, mirrored for the right.
  DrawSpriteScaled(Tex(5), x0 + 354.0f, kGridY + 20.0f, White(alpha), true, 1.0f);
  for (int h = 0; h < EDIT_COURSE_HOLES; ++h) {
    // Nine holes to a row: hole index 10 is column 1, row 1, which is x -243 and y -73 at offset
    // 0.
    const float x = kGridX + offset + (h % 9) * 39.0f;
    const float y = kGridY + (h / 9) * 27.0f;
    const HoleEditData& hole = image->m_aHole[h];
    // A hole not yet created shows the plain cell, dimmed to 144 at full alpha.
    if (!hole.m_bCreated) {
      DrawSprite(Tex(7), White(alpha * 144 / 255), x, y);
    } else {
      // This is a divisor: a valid hole keeps the course colour, while a created but invalid one
      // gets half of each part, such as 113 for 227.
      const int half = hole.m_bValid ? 1 : 2;
      const std::int32_t a = alpha * 85 / 100;
      const CColor top = Rgba(colour[0][0] / half, colour[0][1] / half, colour[0][2] / half, a);
      const CColor bottom = Rgba(colour[1][0] / half, colour[1][1] / half, colour[1][2] / half, a);
      const CColor corner[4] = {top, top, bottom, bottom};
      DrawGradient(Tex(7), x, y, corner);
    }
    // Both markers come after the cell so that they lie over it. The second pulses 30 frames, half
    // a cycle, apart from the first, so on a shared hole one is brightest when the other is
    // dimmest.
    if (h == set.m_nHole && course == set.m_nCourse)
      DrawSprite(Tex(13), White(Pulse(m_nFrame, alpha)), x - 3.0f, y - 3.0f);
    if (m_nMarkHole == h && m_nMarkCourse == course)
      DrawSprite(Tex(85), White(Pulse(m_nFrame + 30, alpha)), x - 3.0f, y - 3.0f);
  }
  if (CMenuText* font = HoleEditGetServices().font) {
    font->SetColor(CColor(0.89f, 0.89f, 0.89f, alpha / 255.0f));
    font->Print(x0 + 320.0f + 60.0f, kCourseY + 224.0f + 8.0f, 0.0f, "%s", image->m_szName);
  }
}

void HoleEditMenuHoleSelect::DrawHolePanel(const EditCourseSet& set, std::int32_t course, float offset,
                                           std::int32_t alpha) {
  const EditCourse* image = set.m_pCourse[course];
  if (!image) return;
  // Only the selected course has a current hole; the other course's panel shows its first one.
  const std::int32_t index = course == set.m_nCourse ? set.m_nHole : 0;
  const HoleEditData& hole = image->m_aHole[index];
  const float x0 = kHoleX + offset;
  DrawSprite(Tex(8), White(alpha), x0, kHoleY);
  DrawSprite(Tex(44), White(alpha), x0 + 10.0f, kHoleY + 10.0f);
  const CColor ink = Rgba(51, 51, 51, alpha);
  char text[16];
  std::snprintf(text, sizeof text, "%d", index + 1);
  // Alignment 1 makes the number end at x, so one and two digits share a right edge.
  DrawNumber(Tex(218), x0 + 110.0f, kHoleY + 12.0f, text, ink, 1, 1.0f);
  // Par, length and date mean nothing before the hole is created, so only its number is shown.
  if (!hole.m_bCreated) return;
  std::snprintf(text, sizeof text, "%d", hole.m_nPar);
  DrawNumber(Tex(218), x0 + 200.0f, kHoleY + 12.0f, text, ink, 1, 1.0f);
  const float length = hole.GetRouteLength();
  // Yards are also the choice when there is no game state to read the option from.
  const bool yards = !g_pGameState || g_pGameState->m_SaveData.m_Options.m_ucShotUnit == 0;
  // FLT_MAX stands for a route without a length; number and unit are then both left out.
  if (length != FLT_MAX) {
    std::snprintf(text, sizeof text, "%d", HoleEditData::GetShownLength(length, yards));
    DrawNumber(Tex(218), x0 + 200.0f, kHoleY + 40.0f, text, ink, 1, 1.0f);
    DrawNumber(Tex(218), x0 + 204.0f, kHoleY + 40.0f, yards ? "y" : "m", Rgba(26, 131, 57, alpha), 0, 1.0f);
  }
  // Three bytes of 0x99 mean no date. The bytes hold decimal digits as hex, so they are printed
  // with %x: 0x05, 0x11, 0x03 becomes 05.11.3.
  if (hole.m_ucDate[0] != 0x99 || hole.m_ucDate[1] != 0x99 || hole.m_ucDate[2] != 0x99) {
    std::snprintf(text, sizeof text, "%02x.%x.%x", hole.m_ucDate[0], hole.m_ucDate[1], hole.m_ucDate[2]);
    DrawNumber(Tex(218), x0 + 200.0f, kHoleY + 68.0f, text, ink, 1, 1.0f);
  }
}

void HoleEditMenuHoleSelect::DrawSettingPanel(const EditCourseSet& set, std::int32_t course, float offset,
                                              std::int32_t alpha) {
  const EditCourse* image = set.m_pCourse[course];
  if (!image) return;
  const float x0 = kSettingX + offset;
  DrawSprite(Tex(109), White(alpha), x0, kSettingY);
  DrawSprite(Tex(124), White(alpha), x0 + 10.0f, kSettingY + 20.0f);
  // Settings 0-9 use pictures 72-81; a value outside that range falls back to 72.
  auto picture = [](std::int32_t n) { return 72 + (n >= 0 && n <= 9 ? n : 0); };
  // A negative fade means no change is running. At alpha 255, a fade of 4 shows only the old
  // picture, and a fade of 1 gives the old one 63 and the new one 192.
  if (m_nSettingFade >= 0 && m_nSettingCourse == course) {
    const std::int32_t old = alpha * m_nSettingFade / 4;
    DrawSprite(Tex(picture(m_nSettingOld)), White(old), x0 + 120.0f, kSettingY + 10.0f);
    DrawSprite(Tex(picture(m_nSettingNew)), White(255 - old), x0 + 120.0f, kSettingY + 10.0f);
  } else {
    DrawSprite(Tex(picture(image->m_nCourseSetting)), White(alpha), x0 + 120.0f, kSettingY + 10.0f);
  }
}

void HoleEditMenuHoleSelect::DrawSkyPanel(const EditCourseSet& set, std::int32_t course, float offset,
                                          std::int32_t alpha) {
  const EditCourse* image = set.m_pCourse[course];
  if (!image) return;
  const float x0 = kSkyX + offset;
  DrawSprite(Tex(110), White(alpha), x0, kSkyY);
  DrawSprite(Tex(149), White(alpha), x0 + 10.0f, kSkyY + 20.0f);
  // Skies 0-3 use pictures 95-98, with 95 for a value out of range.
  auto picture = [](std::int32_t n) { return 95 + (n >= 0 && n <= 3 ? n : 0); };
  if (m_nSkyFade >= 0 && m_nSkyCourse == course) {
    const std::int32_t old = alpha * m_nSkyFade / 4;
    DrawSprite(Tex(picture(m_nSkyOld)), White(old), x0 + 120.0f, kSkyY + 10.0f);
    DrawSprite(Tex(picture(m_nSkyNew)), White(255 - old), x0 + 120.0f, kSkyY + 10.0f);
  } else {
    DrawSprite(Tex(picture(image->m_nSky)), White(alpha), x0 + 120.0f, kSkyY + 10.0f);
  }
  // Drawn last so that it lies over the sky picture, whichever branch drew it.
  DrawSprite(Tex(94), White(alpha), x0 + 116.0f, kSkyY + 6.0f);
}

void HoleEditMenuHoleSelect::DrawFrame(std::int32_t alpha) {
  // The frame slides with the page when its neighbour is the entry or edit page.
  float slide = 0.0f;
  // One formula serves both directions because the counter rises while opening and falls while
  // closing: at 0 the bars are 60 pixels outside their places, at 30 they are in them. The upper
  // bar moves up and the lower one down.
  if (m_bFrameSlides && m_nState == kOpening) slide = (30 - m_nCounter) * 2.0f;
  if (m_bFrameSlides && m_nState == kClosing) slide = (30 - m_nCounter) * 2.0f;
  DrawSprite(Tex(0), White(alpha), -300.0f, -210.0f - slide);
  DrawRect(-320.0f, -224.0f - slide, 640.0f, 57.0f, Rgba(0, 0, 0, alpha));
  DrawRect(-320.0f, -167.0f - slide, 640.0f, 6.0f, Rgba(111, 167, 165, alpha));
  DrawRect(-320.0f, 167.0f + slide, 640.0f, 57.0f, Rgba(0, 0, 0, alpha));
  DrawRect(-320.0f, 161.0f + slide, 640.0f, 6.0f, Rgba(217, 178, 62, alpha));
  // Each pair is drawn side by side, the second picture 24 pixels right of the first, with 100
  // pixels from pair to pair.
  const int guides[6][2] = {{113, 233}, {107, 234}, {106, 235}, {104, 232}, {112, 237}, {105, 231}};
  for (int i = 0; i < 6; ++i) {
    const float x = -300.0f + i * 100.0f;
    DrawSprite(Tex(guides[i][0]), White(alpha), x, 180.0f + slide);
    DrawSprite(Tex(guides[i][1]), White(alpha), x + 24.0f, 180.0f + slide);
  }
}

void HoleEditMenuHoleSelect::DrawQuestion(std::int32_t alpha) {
  constexpr float kX = -120.0f, kY = -40.0f;
  DrawSprite(Tex(11), White(alpha), kX, kY);
  DrawSprite(Tex(12), White(alpha), kX + 60.0f, kY + 48.0f);
  const bool yes = m_nYesNo == 0;
  // The highlight takes the place and width of the chosen answer: 38 wide for yes, 55 for the
  // other. It lies over the answer picture, so its pulse uses half the alpha to keep the words
  // readable.
  DrawRect(kX + 60.0f + (yes ? 43.0f : 115.0f), kY + 48.0f, yes ? 38.0f : 55.0f, 16.0f,
           Rgba(255, 220, 80, Pulse(m_nFrame, alpha / 2)));
  CMenuText* font = HoleEditGetServices().font;
  if (!font) return;
  font->SetColor(CColor(0.89f, 0.89f, 0.89f, alpha / 255.0f));
  const float tx = kX + 320.0f + 16.0f, ty = kY + 224.0f + 14.0f;
  const std::int32_t kind = m_nQuestion;
  // Saving on the way out needs two lines, set 17 pixels apart around the usual text height.
  if (kind == kSaveQuestion && m_bLeaveRequest) {
    font->Print(tx, ty - 7.0f, 0.0f, "%s", QuestionText(3));
    font->Print(tx, ty + 10.0f, 0.0f, "%s", QuestionText(4));
    return;
  }
  // A save question without a leave request falls through to text 4 alone.
  const std::int32_t text = kind == kDelete ? 1 : kind == kCopy ? 0 : kind == kInitial ? 2 : 4;
  font->Print(tx, ty, 0.0f, "%s", QuestionText(text));
}
