// The message window: layout, typing, selection and the open and close animations.
#include "Scenario/MessageWindow.h"

#include <cmath>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Lib/Font/Font.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/Utillty/Color.h"
#include "Scenario/Episode/ScenarioCore.h"
#include "Scenario/ScenarioForm.h"

// Frames between typed characters. Update types when its counter exceeds this, so 2 gives the
// first character on the fourth frame and one every third frame after that.
std::int32_t g_nScenarioTextWait = 2;
std::int32_t g_nCursorTimer = 0;

namespace {

// Depth shared by the window shapes and the text.
constexpr float kFront = 16777215.0f;
constexpr int kSpriteKind = 6;
constexpr float kHalfPi = 1.5707964f;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// The lowest byte is the alpha, so the frame shows the scene through at about half strength.
constexpr std::uint32_t kHalfWhite = 0xFFFFFF80;
constexpr std::uint32_t kTextColour = 0xD9D9D9FF;

// Window coordinates come from the script: kept within the 16-bit range of the rectangles.
std::int16_t Short(float v) {
  // Written as a negated comparison so that NaN ends here too, since converting it to an integer
  // is undefined.
  if (!(v > -32768.0f)) return -32768;
  if (v > 32767.0f) return 32767;
  return static_cast<std::int16_t>(v);
}

int LineLength(const char* line) { return line ? static_cast<int>(std::strlen(line)) : 0; }

}  // namespace

CMessageWindow::CMessageWindow() { Reset(); }

CMessageWindow::~CMessageWindow() {
  // The window owns these nodes; the scene layer only shows them.
  for (CPrimitiveNode*& p : m_Prim) {
    delete p;
    p = nullptr;
  }
}

// Called from the constructor, so the entries of m_Prim have to be null or valid by then. Lines,
// position and rectangles are left as they are.
void CMessageWindow::Reset() {
  m_bVisible = m_bTextActive = m_bCursor = 0;
  m_nStyle = 0;
  m_nPlate = 0;
  m_nAnimKind = 0;
  m_fAnimFrame = m_fAnimFrames = m_fExtra = 0.0f;
  m_nShown = m_nLine = m_nTyping = 0;
  m_nState = kClosed;
  for (CPrimitiveNode* p : m_Prim) {
    if (p) p->SetPriority(4000);
  }
}

// The textures are only borrowed: the pointer is dropped and nothing is freed. Shapes built
// afterwards are drawn untextured.
void CMessageWindow::Clear() {
  m_pTex = nullptr;
  DetachAll();
}

// The nodes are kept for the next frame and only taken out of the scene.
void CMessageWindow::DetachAll() {
  for (CPrimitiveNode* p : m_Prim) {
    if (p && p->GetParent()) p->Detach();
  }
}

// Switches the window to open or closed at once, without an animation. A show of 1 opens it, any
// other value closes it and takes its shapes off the scene.
void CMessageWindow::Hide(int show) {
  m_fTimer = 0.5f;
  if (show == 1) {
    m_nState = kOpen;
    m_bVisible = 1;
    return;
  }
  m_nState = kClosed;
  m_bVisible = 0;
  m_vOffset = {640.0f, 448.0f};
  m_vVelocity = {0.0f, 0.0f};
  DetachAll();
}

// Starts the opening or closing animation. A request the window already fulfils is ignored, so
// repeating it does not restart the movement. m_fAnimFrame is not rewound here; command 10 does
// that for the sliding kinds.
void CMessageWindow::Open(int open) {
  if (open == 1) {
    if (m_bVisible) return;
    m_nState = kOpening;
    m_bVisible = 1;
  } else {
    if (!m_bVisible) return;
    m_nState = kClosing;
  }
  m_fTimer = 0.5f;
  // Start of the bounce of kind 0. While opening, the offset goes from 80 to about -23 and is back
  // at 0 on the 27th frame, given the 0.66 that Animate adds to the speed each frame.
  m_vOffset = {0.0f, 80.0f};
  m_vVelocity = {0.0f, -12.0f};
}

// A page ends at its first null line or after eight lines.
bool CMessageWindow::IsTextDone() const { return m_nLine >= 8 || m_nLine < 0 || !m_pLine[m_nLine]; }

// Moving m_nLine behind the last line is enough, as DrawText prints the lines before it in full.
// Nothing happens while the window is still opening.
void CMessageWindow::SkipText() {
  if (!m_bTextActive || IsTextDone() || m_nState != kOpen) return;
  while (m_nLine < 8 && m_pLine[m_nLine]) ++m_nLine;
  m_bCursor = 1;
}

// Counts the rows that really have an option, which can be fewer than m_nLine when the script gave
// fewer lines than it announced.
int CMessageWindow::OptionCount() const {
  int n = 0;
  for (int k = 0; k < m_nLine && k < 8; ++k) n += m_bChoice[k] ? 1 : 0;
  return n;
}

// Wraps around: with three options, going up from 0 selects 2. Without options the selection stays
// 0, and SelectNext follows the same rule.
void CMessageWindow::SelectPrevious() {
  const int count = OptionCount();
  if (--m_nSelected < 0) m_nSelected = static_cast<std::int16_t>(count > 0 ? count - 1 : 0);
}

void CMessageWindow::SelectNext() {
  const int count = OptionCount();
  if (++m_nSelected > (count > 0 ? count - 1 : 0)) m_nSelected = 0;
}

// Length of a character in Shift-JIS, whose two-byte characters start with 0x81-0x9F or 0xE0-0xFC.
// A lead byte directly before the terminator counts as one byte, so a scan does not run past the
// end of the string.
int CMessageWindow::CharBytes(const char* p) {
  const auto c = static_cast<unsigned char>(*p);
  return ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && p[1] != '\0' ? 2 : 1;
}

// Adds to the caller's totals, which therefore have to start at zero. One-byte and two-byte
// characters both take one cell: "AB\nC" gives a width of 2 and two segments, "AB\n" only one
// segment.
void CMessageWindow::MeasureCells(const char* text, int* widest, int* segments) {
  int cells = 0;
  bool open = false;
  for (const char* p = text; *p != '\0';) {
    if (*p == '\n') {
      // A line feed ends its segment; nothing after a final line feed makes another one.
      if (cells > *widest) *widest = cells;
      ++*segments;
      cells = 0;
      open = false;
      ++p;
      continue;
    }
    ++cells;
    open = true;
    p += CharBytes(p);
  }
  if (open) {
    if (cells > *widest) *widest = cells;
    ++*segments;
  }
}

// Turns the text and m_vPos into the window's rectangle: left, top, right, bottom. Without
// remeasure the earlier width and height are used again.
void CMessageWindow::FitText(bool remeasure, float cellW, float cellH) {
  if (remeasure) {
    int widest = 0, segments = 0;
    for (const char* line : m_pLine) {
      if (line && *line) MeasureCells(line, &widest, &segments);
    }
    m_fWidth = static_cast<float>(widest) * cellW;
    m_fHeight = static_cast<float>(segments) * cellH;
    // The width is one of three sizes: 10 cells of 18 make 180 and become 320, and anything from
    // 320 up becomes 480, even when the text is wider.
    m_fWidth = m_fWidth < 160.0f ? 160.0f : m_fWidth < 320.0f ? 320.0f : 480.0f;
  }
  m_Rect[0] = Short(m_vPos.x);
  m_Rect[1] = Short(m_vPos.y);
  m_Rect[2] = Short(m_vPos.x + m_fWidth);
  m_Rect[3] = Short(m_vPos.y + m_fHeight);
}

// One frame of the window: typing first, then the animation, then the shapes are rebuilt from the
// rectangle the animation left. Typing waits until the window is fully open.
void CMessageWindow::Update() {
  if (m_bTextActive && !IsTextDone() && m_nState == kOpen) {
    if (m_nStyle == kStyleChoice) {
      ++m_nLine;
      m_bCursor = 0;
    }
    if (m_nLine < 8 && m_pLine[m_nLine]) {
      const char* line = m_pLine[m_nLine];
      const int length = LineLength(line);
      if (m_nTyping > g_nScenarioTextWait) {
        // Both bytes of a two-byte character are added together, so DrawText is not given half of
        // one.
        if (m_nShown < length) m_nShown = static_cast<std::int16_t>(m_nShown + CharBytes(line + m_nShown));
        m_nTyping = 0;
        if (m_nShown > length) m_nShown = static_cast<std::int16_t>(length);
      }
      // Also true for an empty line, which is passed without waiting for the typing counter. Once
      // m_nLine has moved on, DrawText prints the finished line in full, so m_nShown is free for
      // the next one.
      if (m_nShown >= length) {
        // The line is complete; empty lines after it are passed at once.
        m_nShown = 0;
        ++m_nLine;
        while (m_nLine < 8 && m_pLine[m_nLine] && m_pLine[m_nLine][0] == '\0') ++m_nLine;
      }
    }
    ++m_nTyping;
  }
  if (!m_bVisible) return;
  Animate();
  if (!m_bVisible) {
    // The closing animation has ended: nothing of the window stays on the screen.
    DetachAll();
    return;
  }
  if (m_nStyle == kStyleChoice)
    BuildChoice();
  else
    BuildText();
}

// Derives m_DrawRect, the rectangle drawn in this frame, from the resting m_Rect. Kind 0 bounces
// in and out on m_fTimer; kinds 1 and 2 move from m_vPos to m_vTarget in m_fAnimFrames frames.
void CMessageWindow::Animate() {
  const float cx = (m_Rect[0] + m_Rect[2]) * 0.5f, cy = (m_Rect[1] + m_Rect[3]) * 0.5f;
  // Scales around the centre of the resting rectangle, so a scale of 0 leaves a single point
  // there.
  auto drawScaled = [&](float s, WinVec2 o) {
    const float corners[4] = {cx + (m_Rect[0] - cx) * s + o.x, cy + (m_Rect[1] - cy) * s + o.y,
                              cx + (m_Rect[2] - cx) * s + o.x, cy + (m_Rect[3] - cy) * s + o.y};
    for (int i = 0; i < 4; ++i) m_DrawRect[i] = Short(corners[i]);
  };
  // Keeps the top left corner and takes the share k off the width and height: 0 is full size, 1
  // leaves nothing.
  auto drawShrunk = [&](float k, WinVec2 o) {
    const float w = static_cast<float>(m_Rect[2] - m_Rect[0]), h = static_cast<float>(m_Rect[3] - m_Rect[1]);
    m_DrawRect[0] = Short(m_Rect[0] + o.x);
    m_DrawRect[1] = Short(m_Rect[1] + o.y);
    m_DrawRect[2] = Short(m_Rect[2] + o.x - w * k);
    m_DrawRect[3] = Short(m_Rect[3] + o.y - h * k);
  };
  // Moves the resting rectangle to the target for good. m_vPos is set last because the distance is
  // measured from it. A closed window gets an all-zero rectangle, which BuildText and DrawText
  // take as nothing to draw.
  auto finishSlide = [&](bool closing) {
    const WinVec2 d{m_vTarget.x - m_vPos.x, m_vTarget.y - m_vPos.y};
    m_nState = closing ? kClosed : kOpen;
    if (closing) m_bVisible = 0;
    for (int i = 0; i < 4; ++i) m_Rect[i] = Short(m_Rect[i] + (i % 2 == 0 ? d.x : d.y));
    if (closing)
      std::memset(m_DrawRect, 0, sizeof m_DrawRect);
    else
      std::memcpy(m_DrawRect, m_Rect, sizeof m_Rect);
    m_vPos = m_vTarget;
  };
  const float frames = m_fAnimFrames > 0.0f ? m_fAnimFrames : 1.0f;
  const WinVec2 d{m_vTarget.x - m_vPos.x, m_vTarget.y - m_vPos.y};
  switch (m_nState) {
    case kOpen:
      std::memcpy(m_DrawRect, m_Rect, sizeof m_Rect);
      break;
    case kOpening:
      if (m_nAnimKind == 0) {
        // Runs from 0 to 1 as the timer falls from 0.5 to 0 in steps of 0.0166, which opens the
        // window on its 32nd frame.
        const float t = (0.5f - m_fTimer) * 2.0f;
        float s;
        if (t >= 1.0f) {
          m_nState = kOpen;
          s = 1.0f;
        } else {
          s = std::sin(t * kHalfPi);
        }
        m_vVelocity.y += 0.66f;
        m_vOffset.x += m_vVelocity.x, m_vOffset.y += m_vVelocity.y;
        // Once the window falls back past its resting place it is held there instead of dropping
        // on.
        if (m_vVelocity.y >= 0.0f && m_vOffset.y >= 0.0f) m_vOffset.y = 0.0f;
        drawScaled(s, m_vOffset);
      } else if (m_fAnimFrame < m_fAnimFrames) {
        m_fAnimFrame += 1.0f;
        const float f = m_fAnimFrame / frames;
        const WinVec2 o{d.x * f, d.y * f};
        if (m_nAnimKind == 1)
          drawScaled(std::cos((m_fAnimFrames - m_fAnimFrame) / frames * kHalfPi), o);
        else
          drawShrunk((m_fAnimFrames - m_fAnimFrame) / frames, o);
      } else {
        finishSlide(false);
      }
      break;
    case kClosing:
      if (m_nAnimKind == 0) {
        float s = std::sin(m_fTimer * 2.0f * kHalfPi);
        m_vVelocity.y += 0.66f;
        m_vOffset.x += m_vVelocity.x, m_vOffset.y += m_vVelocity.y;
        if (m_fTimer * 2.0f <= 0.0f) {
          s = 0.0f;
          m_nState = kClosed;
          m_bVisible = 0;
        }
        drawScaled(s, m_vOffset);
      } else if (m_fAnimFrame < m_fAnimFrames) {
        m_fAnimFrame += 1.0f;
        const float f = m_fAnimFrame / frames;
        if (m_nAnimKind == 1) {
          // k is 0 at both ends of the move and 1 in the middle, which bends the path. For a
          // distance of 100,100 the offset at half time is 17,83 instead of 50,50.
          const float k = std::cos((m_fAnimFrames - 2.0f * m_fAnimFrame) / frames * kHalfPi);
          const WinVec2 o{d.x * f - d.x * k * 0.33f, d.y * f + d.y * k * 0.33f};
          drawScaled(std::cos(f * kHalfPi), o);
        } else {
          drawShrunk(f, WinVec2{d.x * f, d.y * f});
        }
      } else {
        finishSlide(true);
      }
      break;
    default:
      break;
  }
  // The state is tested again because the switch above may have just ended the animation.
  if (m_nAnimKind == 0 && (m_nState == kOpening || m_nState == kClosing)) {
    m_fTimer -= 0.0166f;
    if (m_fTimer < 0.0f) m_fTimer = 0.0f;
  }
}

// Nodes are made on first use and set up anew for each build. BuildText uses entries 0 to 3,
// BuildChoice 0 and 4; they can share entry 0 because only one of the two runs in a frame.
CPrimitiveNode* CMessageWindow::Prim(int i, int sprites) {
  if (!m_Prim[i]) {
    m_Prim[i] = GAME_NEW CPrimitiveNode;
    m_Prim[i]->SetPriority(4000);
  }
  m_Prim[i]->Setup(static_cast<std::uint32_t>(sprites), kSpriteKind);
  return m_Prim[i];
}

// A sprite is given by two opposite corners, so sprite k takes vertices 2k and 2k + 1. Swapping a
// pair of texture coordinates mirrors the image.
void CMessageWindow::Sprite(CPrimitiveNode* p, int k, float l, float t, float r, float b, float u0, float v0,
                            float u1, float v1, std::uint32_t rgba) {
  const float xyz[2][3] = {{l, t, kFront}, {r, b, kFront}};
  const float st[2][2] = {{u0, v0}, {u1, v1}};
  for (std::uint32_t v = 0; v < 2; ++v) {
    const std::uint32_t i = static_cast<std::uint32_t>(k) * 2 + v;
    p->SetXYZ(i, xyz[v]);
    p->SetUV(i, st[v]);
    p->SetColor32(i, rgba);
  }
}

// Adds the node to layer 2 of the form. The builders call DetachAll first, so a node is not added
// while it still hangs there from the frame before.
void CMessageWindow::Attach(CPrimitiveNode* p, int texture) {
  // Without the window pack the shapes draw untextured.
  p->SetTexture(m_pTex && texture >= 0 ? m_pTex[texture] : nullptr);
  CSceneNode* layer = g_pScenarioForm ? g_pScenarioForm->GetLayer(2) : nullptr;
  if (layer) layer->AddChild(p);
}

void CMessageWindow::BuildText() {
  DetachAll();
  m_bPlateDrawn = m_bCursorDrawn = false;
  m_nRowsDrawn = 0;
  if (m_DrawRect[0] == 0 && m_DrawRect[1] == 0 && m_DrawRect[2] == 0 && m_DrawRect[3] == 0) return;
  const float l = m_DrawRect[0], t = m_DrawRect[1], r = m_DrawRect[2], b = m_DrawRect[3];
  // The name plate appears only when the window is fully open; it does not take part in the
  // animations.
  if (m_nStyle != kStyleNarration && m_nState == kOpen) {
    static const int kPlateTexture[3] = {0, 5, 6};
    // Plate numbers outside 0 to 2 fall back to texture 0; number 1, for example, uses texture 5.
    const int plate = m_nPlate >= 0 && m_nPlate <= 2 ? kPlateTexture[m_nPlate] : 0;
    CPrimitiveNode* p = Prim(0, 1);
    p->SetTexture(m_pTex ? m_pTex[plate] : nullptr);
    Sprite(p, 0, l - 16, t - 16 - 26, l - 16 + 160, t - 16, 0, 0, 0.59375f, 0.8125f, kWhite);
    Attach(p, plate);
    m_bPlateDrawn = true;
  }
  // The frame lies 16 outside the rectangle. One corner image serves all four corners, mirrored
  // through its texture coordinates.
  CPrimitiveNode* corners = Prim(1, 4);
  corners->SetTexture(m_pTex ? m_pTex[1] : nullptr);
  Sprite(corners, 0, l - 16, t - 16, l, t, 0, 0, 0.5f, 0.5f, kHalfWhite);
  Sprite(corners, 1, r, t - 16, r + 16, t, 0.5f, 0, 0, 0.5f, kHalfWhite);
  Sprite(corners, 2, l - 16, b, l, b + 16, 0, 0.5f, 0.5f, 0, kHalfWhite);
  Sprite(corners, 3, r, b, r + 16, b + 16, 0.5f, 0.5f, 0, 0, kHalfWhite);
  Attach(corners, 1);
  CPrimitiveNode* body = Prim(2, 5);
  body->SetTexture(m_pTex ? m_pTex[1] : nullptr);
  Sprite(body, 0, l - 16, t, l, b, 0, 0.5f, 0.5f, 1, kHalfWhite);
  Sprite(body, 1, l, t - 16, r, t, 0.5f, 0, 1, 0.5f, kHalfWhite);
  Sprite(body, 2, l, t, r, b, 0.5f, 0.5f, 1, 1, kHalfWhite);
  Sprite(body, 3, r, t, r + 16, b, 0.5f, 0.5f, 1, 0, kHalfWhite);
  Sprite(body, 4, l, b, r, b + 16, 0.5f, 0.5f, 0, 1, kHalfWhite);
  Attach(body, 1);
  if (m_bCursor) {
    // The cursor rests for 30 frames and sits 3 lower for the next 30. The timer is shared by all
    // windows.
    g_nCursorTimer = (g_nCursorTimer + 1) % 60;
    const float drop = g_nCursorTimer < 30 ? 0.0f : 3.0f;
    CPrimitiveNode* cursor = Prim(3, 1);
    cursor->SetTexture(m_pTex ? m_pTex[2] : nullptr);
    Sprite(cursor, 0, (l + r) * 0.5f - 8, b + 2 + drop, (l + r) * 0.5f + 8, b + 10 + drop, 0, 0, 1, 1,
           kWhite);
    Attach(cursor, 2);
    m_bCursorDrawn = true;
  }
}

// Only the top left of m_DrawRect matters here, as the box has a fixed size. Row k covers t + 26 +
// 24k to t + 50 + 24k, so the second one lies between t + 50 and t + 74.
void CMessageWindow::BuildChoice() {
  DetachAll();
  m_bPlateDrawn = m_bCursorDrawn = false;
  const float l = m_DrawRect[0], t = m_DrawRect[1];
  // Choice stored the announced number of options in m_nLine, so this many rows are drawn even if
  // some have no text.
  const int rows = m_nLine < 0 ? 0 : m_nLine > 8 ? 8 : m_nLine;
  m_nRowsDrawn = rows;
  // The background first, so that the rows draw over it.
  CPrimitiveNode* back = Prim(4, 1);
  back->SetTexture(m_pTex ? m_pTex[3] : nullptr);
  Sprite(back, 0, l, t, l + 152, t + 80, 0, 0, 0.59375f, 0.625f, kWhite);
  Attach(back, 3);
  if (rows > 0) {
    CPrimitiveNode* p = Prim(0, rows);
    p->SetTexture(m_pTex ? m_pTex[4] : nullptr);
    for (int k = 0; k < rows; ++k) {
      Sprite(p, k, l, t + 26 + 24.0f * k, l + 152, t + 50 + 24.0f * k, 0, 0, 0.59375f, 0.75f,
             k == m_nSelected ? 0xC2111466u : 0x00000066u);
    }
    Attach(p, 4);
  }
}

// Prints the text for the shapes built by Update. The font counts from the top left of the screen,
// so 320 and 224 are added to the centred window coordinates.
void CMessageWindow::DrawText() {
  if (!m_bVisible || !g_pScenarioCore || !g_pScenarioCore->m_pFont) return;
  CFont* font = g_pScenarioCore->m_pFont;
  font->SetDepth(kFront);
  font->SetColor(CColor(kTextColour));
  font->SetScale(18.0f);
  if (m_nStyle == kStyleChoice) {
    font->SetAlignH(1);
    font->SetFixedPitch(true);
    // 224 for the screen plus 28, which puts the first option 2 below the top of its row. The 76
    // used for x is the middle of the 152 wide box.
    float y = m_Rect[1] + 252.0f;
    for (int k = 0; k < 8; ++k) {
      if (!m_bChoice[k] || !m_pLine[k]) continue;
      font->Print(m_Rect[0] + 76.0f + 320.0f, y, kFront, "%s", m_pLine[k]);
      y += 24.0f;
    }
  } else if (m_nState == kClosed || m_nState == kOpen) {
    font->SetAlignH(0);
    font->SetFixedPitch(false);
    const float x = m_Rect[0] + 320.0f;
    float y = m_Rect[1] + 224.0f;
    // Finished lines are printed whole, then the one being typed up to m_nShown bytes. During the
    // opening and closing animations no text is shown, as it could not follow the scaled frame.
    for (int k = 0; k < m_nLine && k < 8; ++k) {
      if (!m_pLine[k]) continue;
      font->Print(x, y - 4.0f, kFront, "%s", m_pLine[k]);
      y += 18.0f;
    }
    if (m_nLine >= 0 && m_nLine < 8 && m_pLine[m_nLine] && m_nShown > 0) {
      char part[256];
      // A longer line is cut at 255 bytes to leave room for the terminator.
      const int n =
          m_nShown < static_cast<int>(sizeof part) - 1 ? m_nShown : static_cast<int>(sizeof part) - 1;
      std::memcpy(part, m_pLine[m_nLine], static_cast<std::size_t>(n));
      part[n] = '\0';
      font->Print(x, y - 4.0f, kFront, "%s", part);
    }
  }
  const bool drawn = m_DrawRect[0] || m_DrawRect[1] || m_DrawRect[2] || m_DrawRect[3];
  if (drawn && m_nStyle != kStyleNarration && m_nStyle != kStyleChoice && m_nState == kOpen) {
    font->SetColor(CColor(0x000000FFu));
    font->SetScale(14.0f);
    font->SetAlignH(0);
    font->SetFixedPitch(false);
    const char* name = nullptr;
    // The style also selects the speaker: the values just above kStyleUnknown are custom
    // characters and index the save data, other styles take their name from the master data.
    if (m_nStyle == kStyleUnknown) {
      name = "\x81\x48\x81\x48\x81\x48\x81\x48";
    } else if (m_nStyle > kStyleUnknown && m_nStyle < SAVE_CUSTOM_FIRST_ID + SAVE_CUSTOM_SLOTS &&
               g_pGameState) {
      name = g_pGameState->m_SaveData.GetCustomName(m_nStyle - SAVE_CUSTOM_FIRST_ID);
    } else {
      name = MasterData::GetCharacterName(m_nStyle);
    }
    font->Print(m_DrawRect[0] + 384.0f, m_DrawRect[1] + 224.0f - 36.0f, kFront, "%s", name ? name : "");
    font->SetScale(18.0f);
  }
}
