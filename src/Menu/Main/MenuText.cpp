// The text items.
#include "Menu/Main/MenuText.h"

#include <cstdarg>
#include <cstdio>

// Formats the text once into a local buffer, then prints it twice through the font, with m_Colour
// swapped for the shadow pass and put back before the text pass. Draw later outputs what was
// queued, between BeginDraw and EndDraw.
CMenuText::CMenuText() : CFont(kHeapSize) {}

namespace {

// A print's own depth: the font's depth decides when it is set.
constexpr float kPrintDepth = 0.0f;

}  // namespace

int CMenuText::PrintShadow(const CColor& shadow, float x, float y, const char* format, ...) {
  char text[kTextMax + 1];
  std::va_list args;
  va_start(args, format);
  // Text longer than kTextMax bytes is cut here.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  const CColor colour = m_Colour;
  m_Colour = CColor(shadow.r, shadow.g, shadow.b, colour.a);
  // Passing the text through "%s" keeps any percent sign in it from being read as a format again.
  Print(x + 2.0f, y + 2.0f, kPrintDepth, "%s", text);
  m_Colour = colour;
  return Print(x, y, kPrintDepth, "%s", text);
}

int CMenuText::PrintShadowEx(const CColor& shadow, float x, float y, float w, float h, int alignment,
                             const char* format, ...) {
  char text[kTextMax + 1];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  const std::int32_t alignH = m_nAlignH;
  m_nAlignH = alignment;
  const CColor colour = m_Colour;
  m_Colour = CColor(shadow.r, shadow.g, shadow.b, colour.a);
  PrintBox(x + 2.0f, y + 2.0f, w, h, kPrintDepth, m_fSpacing1, "%s", text);
  m_Colour = colour;
  const int result = PrintBox(x, y, w, h, kPrintDepth, m_fSpacing1, "%s", text);
  // Both passes need the caller's alignment, so the font's own is restored only after the second
  // print.
  m_nAlignH = alignH;
  return result;
}

void CMenuText::Draw() {
  BeginDraw();
  CFont::Draw();
  EndDraw();
}

int CMenuTextEx::DrawString(float x, float y, float depth, const char* text, FontBox* measure) {
  if (!GetParent()) return 0;
  // Reached only with a parent; without one, measure is left untouched.
  return CFont::DrawString(x, y, depth, text, measure);
}
