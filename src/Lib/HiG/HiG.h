#pragma once
// The HiG context: the 640 x 224 frame with three frame buffers and a depth buffer in the emulated
// GS memory, the start-up of the HiG/HiP layer (plug registry, packet buffers, default GS state),
// the background colour, the per-frame buffer rotation and the display registers programmed at
// each vertical blank.
#include <cstdint>

struct GsDoubleBuffer;

class CHiG {
 public:
  static constexpr int kMaxFbp = 10;
  // GS memory layout: frame-buffer pages and byte addresses.
  static constexpr std::uint32_t kDepthPage = 442;
  static constexpr std::uint32_t kPageA = 232;
  static constexpr std::uint32_t kPageB = 302;
  static constexpr std::uint32_t kPageDraw = 372;
  static constexpr std::uint32_t kPageBytes = 8192;
  static constexpr std::uint32_t kTextureAreaSize = 0x1D0000;
  static constexpr std::uint32_t kUpperByteRegion = 143360;

  CHiG();

  void Init();
  void SetBgColor(int r, int g, int b, int a);
  void NextFrame();
  void SwapBuffers();
  void FlushFrames();
  void OnVBlank();
  void OnVBlankKeep();
  void GetDrawFrame(std::uint64_t* out) const;
  void GetZBuf(std::uint64_t* out) const;
  void GetScissor(std::uint64_t* out) const;
  void SetFbpBufAddr(std::uint32_t page);
  void ClearFbpBufAddr();

  std::uint8_t m_BgColor[4];
  std::uint32_t m_nWidth;
  std::uint32_t m_nHeight;
  std::uint32_t m_nColorBits;
  std::uint32_t m_nDepthBits;
  std::uint8_t m_bInterlaced;
  std::uint32_t m_nFrameCount;
  // The console double buffer, in the low arena: the DMA emulation reads its drawing half.
  GsDoubleBuffer* m_pDBuff;
  std::uint32_t m_nField;
  std::uint32_t m_nToggle;
  float m_fVScale;
  std::uint8_t m_bTriple;
  std::uint32_t m_nFrameBuf[3];  // display slot A, display slot B, drawing buffer
  std::uint32_t m_nDispPage;
  std::uint32_t m_nSparePage;
  std::uint32_t m_nFbpBufAddr[kMaxFbp];
  std::uint32_t m_nFbpBufCount;

 private:
  void ProgramDisplay(std::uint32_t first, std::uint32_t second, std::uint32_t field);
  void ReadField();
};

extern CHiG g_HiG;

// Sets bit 0 of the interlace-setting cell of the GS privileged registers; returns the old bit.
int ToggleSettingBit0(int on);
