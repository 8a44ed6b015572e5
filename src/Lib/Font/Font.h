#pragma once
// The bitmap font node: metrics from an .ffn, up to 16 glyph pages (TIM2 textures) from one pack,
// Shift-JIS texts queued during the frame and drawn as textured sprites when the node is drawn.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "Lib/Font/FontFile.h"
#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/Memory/Heap.h"
#include "Lib/Scene/SceneNode.h"
#include "Lib/Utillty/Color.h"
#include "Lib/Utillty/LinkList.h"

struct TexRecord;

// Width and height of a measured text.
struct FontBox {
  float width;
  float height;
};

// One queued print, with its JIS codes (0-terminated) behind it in the font heap.
struct FontPrintEntry : CLinkNode {
  float x;
  float y;
  float depth;
  std::uint16_t* codes;
  std::uint32_t colour;  // 0xRRGGBBAA
  float scaleX;
  float scaleY;
  std::uint8_t fixedPitch;
};

class CFont : public CSceneNode {
 public:
  // Longest formatted text of a print, and of one line and the lines of a box.
  static constexpr int kTextMax = 299;
  static constexpr int kBoxLineMax = 127;
  static constexpr int kBoxLines = 16;

  explicit CFont(std::uint32_t heapSize);
  ~CFont() override;

  // Reads "<folder><name>.lza" and the metrics and pages in it; false without a usable pack.
  bool Load(const char* folder, const char* name, bool ownHeap = false);
  // Adopts a metrics image held in the font heap; false (nothing adopted) for another magic or an
  // image whose tables do not fit in its size.
  bool SetMetrics(void* image, std::uint32_t size);

  void SetAlignV(int v) { m_nAlignV = v; }
  void SetAlignH(int h) { m_nAlignH = h; }
  void SetFixedPitch(bool on) { m_bFixedPitch = on ? 1 : 0; }
  void SetColor(const CColor& colour) { m_Colour = colour; }
  void SetDepth(float depth) { m_fDepth = depth; }
  // Both scales := pixels / glyph height; returns the previous drawn height.
  float SetScale(float pixels);
  float GetHeight() const;
  std::int16_t GetGlyphHeight() const { return m_pHeader ? m_pHeader->height : 0; }

  void Draw() override;
  virtual void BeginEntry(const std::uint16_t* codes, float pen[2]);
  virtual void NewLine(const std::uint16_t* code, float pen[2], const FontPrintEntry* entry, float* height);
  virtual int PrintBox(float x, float y, float w, float h, float depth, float spacing, const char* format,
                       ...);
  virtual int PrintArgs(float x, float y, float depth, FontBox* measure, const char* format, ...);
  virtual int Print(float x, float y, float depth, const char* format, ...);
  virtual int DrawString(float x, float y, float depth, const char* text, FontBox* measure);

  FontBox MeasureString(const char* text, FontBox* out, bool lineBreaks) const;
  // Advances the pen over one code; false when a newline ends a layout without line breaks.
  bool LayoutGlyph(std::uint16_t code, FontBox* box, float* x, float* y, float* h, bool lineBreaks) const;

  void ClearEntries();
  void ReleasePages();

  // The glyph record of a JIS code (glyph 0 when the code has none); null without glyphs.
  const FfnGlyph* FindGlyph(std::uint16_t code) const;
  std::uint32_t GetGlyphCount() const { return m_nGlyphCount; }
  std::uint32_t GetPageCount() const { return m_pHeader ? m_pHeader->pageCount : 0; }

  TexRecord* m_apPages[kFontMaxPages];
  std::uint16_t m_nCurrentPage;
  void* m_pMetrics;
  const FfnHeader* m_pHeader;
  CColor m_Colour;
  FfnCodeEntry* m_apCodeTables[256];
  const FfnGlyph* m_pGlyphs;
  CLinkList m_PrintList;
  const std::uint16_t* m_pPageLastCode;
  float m_fScaleX;
  float m_fScaleY;
  std::uint16_t* m_pPageGlyphCount;
  CHeap m_Heap;
  std::int32_t m_nAlignV;
  std::int32_t m_nAlignH;
  std::uint8_t m_bFixedPitch;
  std::uint8_t m_bDrawPitch;
  float m_fDepth;
  CPrimitiveNode m_aSprites[kFontMaxPages];
  float m_aPen[2];
  std::uint32_t m_nGlyphCount;  // glyph records inside the metrics image

 private:
  int FormatAndDraw(float x, float y, float depth, FontBox* measure, bool align, const char* format,
                    std::va_list args);
  // Draws one glyph as a sprite of its page; returns the advance and the height through out.
  float DrawGlyph(std::uint16_t code, const FfnGlyph* glyph, int page, const FontPrintEntry* entry,
                  float* height);
  void FreeCodeTables();
  void ForgetMetrics();
  std::uint32_t m_nHeapSize;
};
