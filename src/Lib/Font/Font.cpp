// The font node: printing (formatting, alignment, boxes), measuring, the print queue and drawing.
#include "Lib/Font/Font.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <new>

#include "Lib/Font/Sjis.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"

CFont::CFont(std::uint32_t heapSize)
    : m_apPages{},
      m_nCurrentPage(0),
      m_pMetrics(nullptr),
      m_pHeader(nullptr),
      m_apCodeTables{},
      m_pGlyphs(nullptr),
      m_pPageLastCode(nullptr),
      m_fScaleX(1.0f),
      m_fScaleY(1.0f),
      m_pPageGlyphCount(nullptr),
      m_nAlignV(3),
      m_nAlignH(0),
      m_bFixedPitch(0),
      m_bDrawPitch(0),
      m_fDepth(16777215.0f),
      m_aPen{},
      m_nGlyphCount(0),
      m_nHeapSize(heapSize) {
  // The node owns a private heap that holds queued prints, their codes and the metrics. A size of
  // 0 leaves it without an area.
  m_Heap.Init(heapSize ? operator new(heapSize, __FILE__, __LINE__) : nullptr, heapSize);
}

CFont::~CFont() { ReleasePages(); }

// A glyph height of 24 and 12 pixels give a scale of 0.5. Without metrics, or with a height of 0,
// the scales stay as they were.
float CFont::SetScale(float pixels) {
  const float previous = GetHeight();
  if (m_pHeader && m_pHeader->height != 0) m_fScaleX = m_fScaleY = pixels / m_pHeader->height;
  return previous;
}

float CFont::GetHeight() const { return m_pHeader ? m_pHeader->height * m_fScaleY : 0.0f; }

const FfnGlyph* CFont::FindGlyph(std::uint16_t code) const {
  if (!m_pGlyphs || m_nGlyphCount == 0) return nullptr;
  // The high byte picks the table and the low byte the entry: code 0x2422 reads entry 0x22 of
  // table 0x24.
  const FfnCodeEntry* table = m_apCodeTables[code >> 8];
  // Only indices inside the glyph records were copied into the tables; empty entries give glyph 0.
  const std::uint16_t index = table ? table[code & 0xFF].glyph : 0;
  return &m_pGlyphs[index];
}

// Widths include both edge columns: left 10 and right 19 advance by 10 scaled pixels. Fixed pitch
// gives codes from 256 up a full glyph height and lower ones half of it. A space moves x but
// leaves the line height alone.
bool CFont::LayoutGlyph(std::uint16_t code, FontBox* box, float* x, float* y, float* h,
                        bool lineBreaks) const {
  const float height = m_pHeader ? m_pHeader->height : 0.0f;
  if (code == '\n') {
    box->width = std::max(box->width, *x);
    *x = 0.0f;
    if (!lineBreaks) return false;
    // h is already scaled: the line advance carries scaleY twice.
    *y += m_fScaleY * *h;
    return true;
  }
  const bool fixed = m_bFixedPitch != 0;
  if (code == ' ') {
    if (fixed) {
      *x += height * m_fScaleX * 0.5f;
    } else if (const FfnGlyph* g = FindGlyph(code)) {
      *x += (g->right - g->left + 1) * m_fScaleX;
    }
    return true;
  }
  const FfnGlyph* g = FindGlyph(code);
  if (fixed) {
    *x += height * m_fScaleX * (code >= 256 ? 1.0f : 0.5f);
  } else if (g) {
    *x += (g->right - g->left + 1) * m_fScaleX;
  }
  *h = std::max(*h, height * m_fScaleY);
  return true;
}

FontBox CFont::MeasureString(const char* text, FontBox* out, bool lineBreaks) const {
  // The lowest float lets the first measured width win, whatever it is.
  FontBox box{-FLT_MAX, -FLT_MAX};
  float x = 0.0f, y = 0.0f, h = 0.0f;
  const char* p = text;
  while (*p != 0) {
    const std::uint16_t code = SjisNextCode(p, &p);
    if (code == 0 || !LayoutGlyph(code, &box, &x, &y, &h, lineBreaks)) break;
  }
  box.width = std::max(box.width, x);
  box.height = y == 0.0f ? h : y;
  if (out) *out = box;
  return box;
}

// Nothing is drawn here: the text is turned into codes and queued for Draw. The return value is 0
// even when the heap is full and the text is dropped, so callers cannot tell from it.
int CFont::DrawString(float x, float y, float depth, const char* text, FontBox* measure) {
  const std::size_t length = std::strlen(text);
  // A character takes one or two bytes in Shift-JIS, so one code for each byte plus the closing 0
  // is always enough.
  auto* codes = static_cast<std::uint16_t*>(m_Heap.Alloc((length + 1) * 2, __FILE__, __LINE__, -1, 4));
  if (!codes) return 0;
  void* memory = m_Heap.Alloc(sizeof(FontPrintEntry), __FILE__, __LINE__, -1, 16);
  if (!memory) {
    m_Heap.Free(codes);
    return 0;
  }
  std::size_t n = 0;
  for (const char* p = text; *p != 0;) {
    const std::uint16_t code = SjisNextCode(p, &p);
    if (code == 0) break;
    codes[n++] = code;
  }
  codes[n] = 0;
  auto* entry = new (memory) FontPrintEntry;
  entry->x = x;
  entry->y = y;
  // The font's own depth overrides the caller's unless it is exactly -1. The constructor sets
  // another value, so the depth argument has no effect until SetDepth(-1.0f).
  entry->depth = m_fDepth == -1.0f ? depth : m_fDepth;
  entry->codes = codes;
  entry->colour = m_Colour.ToPacked();
  // Scale, pitch and colour are copied into the entry, so changing them after a print does not
  // alter text already queued.
  entry->scaleX = m_fScaleX;
  entry->scaleY = m_fScaleY;
  entry->fixedPitch = m_bFixedPitch;
  m_PrintList.InsertAfter(m_PrintList.tail, entry);
  if (measure) MeasureString(text, measure, true);
  return 0;
}

int CFont::FormatAndDraw(float x, float y, float depth, FontBox* measure, bool align, const char* format,
                         std::va_list args) {
  // Longer texts are cut at the limit.
  char text[kTextMax + 1];
  std::vsnprintf(text, sizeof text, format, args);
  if (align) {
    // Alignment makes x and y an anchor: with m_nAlignH 1, x = 320 and a width of 100 start the
    // text at 270. Other values than those tested keep the given corner.
    const FontBox box = MeasureString(text, nullptr, true);
    if (m_nAlignV == 1) y -= box.height * 0.5f;
    if (m_nAlignV == 4) y -= box.height;
    if (m_nAlignH == 1) x -= box.width * 0.5f;
    if (m_nAlignH == 2) x -= box.width;
  }
  return DrawString(x, y, depth, text, measure);
}

int CFont::Print(float x, float y, float depth, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const int result = FormatAndDraw(x, y, depth, nullptr, true, format, args);
  va_end(args);
  return result;
}

int CFont::PrintArgs(float x, float y, float depth, FontBox* measure, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const int result = FormatAndDraw(x, y, depth, measure, false, format, args);
  va_end(args);
  return result;
}

int CFont::PrintBox(float x, float y, float w, float h, float depth, float spacing, const char* format, ...) {
  char text[kTextMax + 1];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  const std::size_t length = std::strlen(text);
  // The closing newline is required: it ensures that strchr below finds a line end for each
  // remaining line. A text whose newline was lost to the cut at kTextMax is refused too.
  if (length == 0 || text[length - 1] != '\n') return -1;

  // Lines beyond the limits are dropped, and long lines cut.
  char lines[kBoxLines][kBoxLineMax + 1];
  int n = 0;
  for (const char* p = text; *p != 0 && n < kBoxLines;) {
    const char* end = std::strchr(p, '\n');
    const std::size_t size = std::min<std::size_t>(end - p, kBoxLineMax);
    std::memcpy(lines[n], p, size);
    lines[n][size] = 0;
    ++n;
    p = end + 1;
  }
  const float height = m_pHeader ? m_pHeader->height : 0.0f;
  // Spacing counts only between lines: two lines of height 20 with spacing 4 at scale 0.5 take (40
  // + 4) * 0.5 = 22.
  const float total = (height * n + (n - 1) * spacing) * m_fScaleY;
  float top = y;
  if (m_nAlignV == 1) top = y + (h - total) * 0.5f;
  if (m_nAlignV == 4) top = y + h - total;
  for (int i = 0; i < n; ++i) {
    const FontBox box = MeasureString(lines[i], nullptr, false);
    float left = x;
    if (m_nAlignH == 1) left = x + (w - box.width) * 0.5f;
    if (m_nAlignH == 2) left = x + w - box.width;
    DrawString(left, top, depth, lines[i], nullptr);
    top += (height + spacing) * m_fScaleY;
  }
  return 0;
}

// Empty hook for derived fonts, called by Draw before an entry's first code; it may move the pen.
void CFont::BeginEntry(const std::uint16_t*, float*) {}

// Returns the pen to the entry's left edge. The height is cleared so that the next line is
// measured by its own glyphs.
void CFont::NewLine(const std::uint16_t*, float pen[2], const FontPrintEntry* entry, float* height) {
  pen[0] = entry->x;
  pen[1] += m_fScaleY * *height;
  *height = 0.0f;
}

// Reads m_pHeader unchecked. Draw gets here only for a page below its page count, which is 0
// without a header.
float CFont::DrawGlyph(std::uint16_t code, const FfnGlyph* glyph, int page, const FontPrintEntry* entry,
                       float* height) {
  const float glyphHeight = m_pHeader->height;
  const float w = static_cast<float>(glyph->right - glyph->left);
  const float h = static_cast<float>(glyph->bottom - glyph->top);
  const float cell = code >= 256 ? glyphHeight : glyphHeight * 0.5f;
  // Moves the origin by half a screen: a pen at (320, 224) becomes (0, 0).
  float x0 = m_aPen[0] - 320.0f;
  const float y0 = m_aPen[1] - 224.0f;
  if (m_bDrawPitch) x0 += (cell - w) * m_fScaleX * 0.5f;
  TexRecord* texture = m_apPages[page];
  // A missing or empty page draws nothing, but the advance below is still returned, so the
  // following glyphs keep their places.
  if (texture && texture->picture.width != 0 && texture->picture.height != 0) {
    const float tw = TexRecord_GetTexWidth(texture), th = TexRecord_GetTexHeight(texture);
    const float xyz[2][3] = {{x0, y0, entry->depth}, {x0 + w * m_fScaleX, y0 + h * m_fScaleY, entry->depth}};
    const float st[2][2] = {{glyph->left / tw, glyph->top / th}, {glyph->right / tw, glyph->bottom / th}};
    CPrimitiveNode& sprites = m_aSprites[page];
    std::uint16_t& counter = m_pPageGlyphCount[page];
    for (std::uint32_t k = 0; k < 2; ++k) {
      // A sprite is two opposite corners, so glyph 3 of a batch fills vertices 6 and 7.
      sprites.SetXYZ(counter * 2 + k, xyz[k]);
      sprites.SetUV(counter * 2 + k, st[k]);
      sprites.SetColor32(counter * 2 + k, entry->colour);
    }
    // A batch holds 16 glyphs. It has to be drawn and restarted here, before the next glyph would
    // overwrite or overrun it.
    if (++counter == 16) {
      sprites.Draw();
      counter = 0;
    }
  }
  *height = glyphHeight * m_fScaleY;
  return m_bDrawPitch ? cell * m_fScaleX : (w + 1.0f) * m_fScaleX;
}

void CFont::Draw() {
  const int previousMode = g_GsMemoryMgr.SetMode(1);
  // Each entry puts its own scales into the members that DrawGlyph and NewLine read, so the font's
  // current ones are saved here and restored at the end.
  const float scaleX = m_fScaleX, scaleY = m_fScaleY;
  // With no glyph counters the page count is 0: entries are then taken off the queue and freed
  // without being drawn.
  const std::uint32_t pages = m_pPageGlyphCount ? GetPageCount() : 0;
  for (std::uint32_t p = 0; p < pages; ++p) m_pPageGlyphCount[p] = 0;

  while (auto* entry = static_cast<FontPrintEntry*>(m_PrintList.head)) {
    m_aPen[0] = entry->x;
    m_aPen[1] = entry->y;
    m_fScaleX = entry->scaleX;
    m_fScaleY = entry->scaleY;
    m_bDrawPitch = entry->fixedPitch;
    BeginEntry(entry->codes, m_aPen);
    float lineHeight = 0.0f;
    for (const std::uint16_t* c = entry->codes; *c != 0; ++c) {
      if (*c == '\n') {
        NewLine(c, m_aPen, entry, &lineHeight);
        continue;
      }
      if (*c == ' ') {
        // The font's own pitch decides, and a proportional space moves one scaled pixel less than
        // it measures.
        if (m_bFixedPitch) {
          m_aPen[0] += GetGlyphHeight() * m_fScaleX * 0.5f;
        } else if (const FfnGlyph* g = FindGlyph(' ')) {
          m_aPen[0] += (g->right - g->left) * m_fScaleX;
        }
        continue;
      }
      const FfnGlyph* glyph = FindGlyph(*c);
      if (!glyph) continue;
      for (std::uint32_t p = 0; p < GetPageCount(); ++p) {
        // Takes the first page whose last code is not below this one, which needs the pages in
        // ascending code order. With last codes 0x2000 and 0x3000, code 0x2422 is on page 1.
        if (m_pPageLastCode[p] >= *c) {
          m_nCurrentPage = static_cast<std::uint16_t>(p);
          break;
        }
      }
      if (m_nCurrentPage >= pages) continue;
      float height = 0.0f;
      m_aPen[0] += DrawGlyph(*c, glyph, m_nCurrentPage, entry, &height);
      lineHeight = std::max(lineHeight, height);
    }
    m_PrintList.Remove(entry);
    // The codes go first, because their pointer is stored in the entry. The entry was built by
    // placement new, so its destructor is called by hand.
    m_Heap.Free(entry->codes);
    entry->~FontPrintEntry();
    m_Heap.Free(entry);
  }

  for (std::uint32_t p = 0; p < pages; ++p) {
    // Glyphs left in unfilled batches are drawn only after the whole queue, page by page, so
    // drawing order across pages is not text order.
    if (m_pPageGlyphCount[p] != 0) m_aSprites[p].DrawPartial(m_pPageGlyphCount[p]);
    m_pPageGlyphCount[p] = 0;
  }
  m_fScaleX = scaleX;
  m_fScaleY = scaleY;
  g_GsMemoryMgr.SetMode(previousMode);
}

// Drops the queued prints undrawn, for a release between printing and drawing.
void CFont::ClearEntries() {
  while (auto* entry = static_cast<FontPrintEntry*>(m_PrintList.head)) {
    m_PrintList.Remove(entry);
    m_Heap.Free(entry->codes);
    entry->~FontPrintEntry();
    m_Heap.Free(entry);
  }
}

void CFont::FreeCodeTables() {
  for (FfnCodeEntry*& table : m_apCodeTables) {
    // The code tables are given back through MemFree, unlike the metrics, which belong to the font
    // heap.
    MemFree(table);
    table = nullptr;
  }
}

void CFont::ForgetMetrics() {
  FreeCodeTables();
  if (m_pMetrics) m_Heap.Free(m_pMetrics);
  m_pMetrics = nullptr;
  // With these cleared, FindGlyph returns null and the page count and heights read 0, so measuring
  // still works without metrics.
  m_pHeader = nullptr;
  m_pGlyphs = nullptr;
  m_pPageLastCode = nullptr;
  m_nGlyphCount = 0;
}

void CFont::ReleasePages() {
  for (TexRecord*& page : m_apPages) {
    if (page) Texture_Release(page);
    page = nullptr;
  }
  // Entries, metrics and counters are blocks of the font heap, so they must be freed before Term.
  // Pointers are cleared on the way, which lets the destructor call this again after an explicit
  // release.
  ClearEntries();
  ForgetMetrics();
  if (m_pPageGlyphCount) m_Heap.Free(m_pPageGlyphCount);
  m_pPageGlyphCount = nullptr;
  if (m_Heap.GetArea()) m_Heap.Term();
  m_Heap.Init(nullptr, 0);
  // The sprites must not keep pointing at the textures released above.
  for (CPrimitiveNode& sprites : m_aSprites) sprites.SetTexture(nullptr);
}
