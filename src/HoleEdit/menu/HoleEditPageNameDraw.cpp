// The course name page's drawing: the page frame, the input panel with the grid of the current set,
// the name field, the blinking cursor and the empty-name message window.
#include <cmath>

#include "HoleEdit/EditCourse.h"
#include "HoleEdit/menu/HoleEditNameGrid.h"
#include "HoleEdit/menu/HoleEditPageName.h"
#include "HoleEdit/menu/HoleEditServices.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "Lib/Texture/TexRecord.h"
#include "Menu/Main/MenuText.h"

namespace {

namespace Grid = HoleEditNameGrid;

// Draws the name page from back to front: frame, panel, name field, character grid, cursor and
// then the name, with Update adding the message window on top. The characters are not printed
// singly; a set is one texture, and the cursor redraws its cell from that same texture. Sprites
// and rectangles use coordinates centred on a 640 by 448 screen, while text counts from the top
// left, hence the 320 and 224 added to text positions. Texture and font come from the shared
// services and may be absent.
TexRecord* Tex(std::int32_t index) {
  HoleEditResource* resource = HoleEditGetServices().resource;
  return resource ? resource->GetTexture(index) : nullptr;
}

CColor Rgba(int r, int g, int b, std::int32_t alpha) {
  // Only alpha is clamped; callers must keep the colour parts within 0 to 255.
  return CColor(r, g, b, alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
}

// Places (top-left, centred coordinates).
constexpr float kPanelX = -128.0f, kPanelY = -122.0f;
constexpr float kFieldX = -128.0f, kFieldY = -158.0f, kFieldWidth = 256.0f, kFieldHeight = 32.0f;
constexpr float kGridX = -128.0f, kGridY = -122.0f;
constexpr float kWindowX = -128.0f, kWindowY = -40.0f, kWindowWidth = 256.0f;

// Items slide in from below while the page opens and back out while it closes.
float Slide(std::int32_t state, std::int32_t counter) {
  // A new motion is stepped straight to the wanted count on each call, so no slide state is
  // carried between frames.
  HoleEditMotion motion;
  motion.m_fStart = 60.0f;
  motion.m_fEnd = 0.0f;
  motion.m_nLength = 10;
  // The base counter runs up while opening and down while closing.
  motion.Step(state == HoleEditMenuCore::kOpen ? 10 : counter);
  return motion.m_fPos;
}

}  // namespace

void HoleEditPageName::DrawPage(std::int32_t brightness) {
  const float slide = Slide(m_nState, m_nCounter);
  const std::int32_t shade = brightness;
  DrawFrame(255);
  const CColor lit = Rgba(shade, shade, shade, 255);
  DrawSprite(Tex(100), lit, kPanelX, kPanelY + slide);
  DrawSprite(Tex(10), lit, kFieldX, kFieldY + slide);
  // Scales the grid's normal tint of 229 by the brightness: 255 keeps 229, and the dimmed 128
  // behind the message gives 114.
  const std::int32_t tint = 229 * shade / 255;
  DrawSprite(Tex(101 + m_nSet), Rgba(tint, tint, tint, 255), kGridX, kGridY + slide);
  if (m_nMessage == kInput) DrawCursor(kGridX, kGridY + slide, 255);
  CMenuText* font = HoleEditGetServices().font;
  if (!font || !m_pCourse) return;
  // The font is shared, so its scale is saved here and put back after printing. The early return
  // above comes before the scale is touched.
  const float previous = font->SetScale(20.0f);
  FontBox box{};
  font->MeasureString(m_pCourse->m_szName, &box, false);
  const float grey = 0.89f * static_cast<float>(shade) / 255.0f;
  font->SetColor(CColor(grey, grey, grey, 1.0f));
  // Centres the name in the field: a width of 100 leaves 78 on either side, so it starts at -50,
  // which is 270 for the font.
  font->Print(kFieldX + (kFieldWidth - box.width) * 0.5f + 320.0f,
              kFieldY + (kFieldHeight - 20.0f) * 0.5f + slide + 224.0f, 0.0f, "%s", m_pCourse->m_szName);
  font->SetScale(previous);
}

void HoleEditPageName::DrawFrame(std::int32_t alpha) {
  DrawSprite(Tex(0), Rgba(255, 255, 255, alpha), -300.0f, -210.0f);
  // The bands meet exactly: black from -224 to -167 with its line down to -161, and below a line
  // from 161 to 167 with black down to 224. The labels come afterwards because they lie on the
  // lower band.
  DrawRect(-320.0f, -224.0f, 640.0f, 57.0f, Rgba(0, 0, 0, alpha));
  DrawRect(-320.0f, -167.0f, 640.0f, 6.0f, Rgba(111, 167, 165, alpha));
  DrawRect(-320.0f, 167.0f, 640.0f, 57.0f, Rgba(0, 0, 0, alpha));
  DrawRect(-320.0f, 161.0f, 640.0f, 6.0f, Rgba(217, 178, 62, alpha));
  const int labels[4][2] = {{107, 233}, {105, 231}, {104, 232}, {109, 140}};
  for (int i = 0; i < 4; ++i) {
    const float x = -300.0f + i * 150.0f;
    DrawSprite(Tex(labels[i][0]), Rgba(255, 255, 255, alpha), x, 180.0f);
    DrawSprite(Tex(labels[i][1]), Rgba(255, 255, 255, alpha), x + 24.0f, 180.0f);
  }
}

void HoleEditPageName::DrawCursor(float gridX, float gridY, std::int32_t alpha) {
  const Grid::CellKind kind = Grid::Kind(m_nSet, Cell());
  // Character cells are 21 wide in rows 24 apart, so column 3, row 2 starts at 76, 58 in the grid
  // texture. Any other kind of cell gets a 48 wide box at one of two fixed places, so the
  // highlight does not move between the columns of one key.
  float column = static_cast<float>(m_nColumn), width = 21.0f, height = 21.0f;
  if (kind != Grid::kCharacter) {
    column = m_nColumn >= 9 ? 8.7f : 6.0f;
    width = 48.0f;
    height = 20.0f;
  }
  const float u = column * 21.0f + 13.0f, v = m_nRow * 24.0f + 10.0f;
  // Half a sine wave over 60 frames: 0 at frame 0, full at 30, then down again. It never goes
  // negative, so the alpha needs no sign handling.
  const float blink = std::sin(static_cast<float>(m_nFrame % 60) * 3.1415927f / 60.0f);
  DrawRect(gridX + u, gridY + v, width, height, Rgba(255, 220, 80, static_cast<std::int32_t>(alpha * blink)));
  // The cell shows through its highlight.
  DrawSpritePart(Tex(101 + m_nSet), gridX + u, gridY + v, Rgba(229, 229, 229, alpha), u, v, width, height);
}

void HoleEditPageName::DrawMessage() {
  HoleEditMotion motion;
  motion.m_fStart = -400.0f;
  motion.m_fEnd = 0.0f;
  motion.m_nLength = 10;
  // The window's counter places it directly: 0 is 400 to the left of its resting place, and 10 is
  // at rest.
  motion.Step(m_nWindow);
  const float x = kWindowX + motion.m_fPos;
  const std::int32_t alpha = motion.m_nAlpha;
  DrawSprite(Tex(11), Rgba(255, 255, 255, alpha), x, kWindowY);
  CMenuText* font = HoleEditGetServices().font;
  if (!font) return;
  const float previous = font->SetScale(18.0f);
  font->SetColor(CColor(0.89f, 0.89f, 0.89f, alpha / 255.0f));
  for (int line = 0; line < 2; ++line) {
    // The lines are measured separately, so each is centred by its own width.
    FontBox box{};
    font->MeasureString(MessageText(line), &box, false);
    font->Print(x + (kWindowWidth - box.width) * 0.5f + 320.0f, kWindowY + 12.0f + line * 21.0f + 224.0f,
                0.0f, "%s", MessageText(line));
  }
  font->SetScale(previous);
}
