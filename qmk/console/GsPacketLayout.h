#pragma once
// The packet layouts shared by the engine's packet builders and the emulation that walks them: the
// DMA tag, the GIF tag, the VIF code, the DMA channel record and the GS register numbers. Every
// record is little-endian with fixed-width fields; addresses inside are 32-bit console addresses.
#include <cstddef>
#include <cstdint>

// One 128-bit quadword as four 32-bit words, lowest first.
struct alignas(16) Quadword {
  std::uint32_t w[4];
};
static_assert(sizeof(Quadword) == 16);

constexpr std::uint64_t Bits64(std::uint64_t v, int lo, int count) {
  return (v >> lo) & ((count >= 64) ? ~0ull : ((1ull << count) - 1));
}

// DMA tag: QWC bits 0-15, ID bits 28-30, ADDR bits 32-63, then two words (VIF codes under TTE).
struct DmaTag {
  std::uint32_t word0;
  std::uint32_t addr;
  std::uint32_t code[2];

  std::uint32_t Qwc() const { return word0 & 0xFFFF; }
  int Id() const { return static_cast<int>((word0 >> 28) & 7); }
};
static_assert(sizeof(DmaTag) == 16);

enum DmaTagId : int {
  DMA_REFE = 0,
  DMA_CNT = 1,
  DMA_NEXT = 2,
  DMA_REF = 3,
  DMA_REFS = 4,
  DMA_CALL = 5,
  DMA_RET = 6,
  DMA_END = 7,
};

constexpr std::uint32_t MakeDmaTagWord(int id, std::uint32_t qwc) {
  return (qwc & 0xFFFF) | (static_cast<std::uint32_t>(id & 7) << 28);
}

// GIF tag: NLOOP 0-14, EOP 15, PRE 46, PRIM 47-57, FLG 58-59, NREG 60-63, REGS 64-127.
struct GifTag {
  std::uint64_t lo;
  std::uint64_t regs;

  std::uint32_t Nloop() const { return static_cast<std::uint32_t>(Bits64(lo, 0, 15)); }
  bool Eop() const { return Bits64(lo, 15, 1) != 0; }
  bool Pre() const { return Bits64(lo, 46, 1) != 0; }
  std::uint32_t Prim() const { return static_cast<std::uint32_t>(Bits64(lo, 47, 11)); }
  int Flg() const { return static_cast<int>(Bits64(lo, 58, 2)); }
  // NREG 0 stands for 16 on the console, but this system's walkers handle no register for it.
  std::uint32_t Nreg() const { return static_cast<std::uint32_t>(Bits64(lo, 60, 4)); }
  int Reg(std::uint32_t i) const { return static_cast<int>(Bits64(regs, static_cast<int>(4 * i), 4)); }
};
static_assert(sizeof(GifTag) == 16);

enum GifFlg : int { GIF_PACKED = 0, GIF_REGLIST = 1, GIF_IMAGE = 2, GIF_DISABLE = 3 };

// Register descriptors of a PACKED tag with their own meaning.
constexpr int GIF_REG_AD = 0xE;
constexpr int GIF_REG_NOP = 0xF;

constexpr std::uint64_t MakeGifTagLo(std::uint32_t nloop, bool eop, bool pre, std::uint32_t prim, int flg,
                                     std::uint32_t nreg) {
  return (nloop & 0x7FFFull) | (static_cast<std::uint64_t>(eop) << 15) |
         (static_cast<std::uint64_t>(pre) << 46) | (static_cast<std::uint64_t>(prim & 0x7FF) << 47) |
         (static_cast<std::uint64_t>(flg & 3) << 58) | (static_cast<std::uint64_t>(nreg & 0xF) << 60);
}

// VIF code: IMMEDIATE 0-15, NUM 16-23, CMD 24-30, interrupt bit 31.
struct VifCode {
  std::uint32_t raw;

  std::uint32_t Immediate() const { return raw & 0xFFFF; }
  std::uint32_t Num() const { return (raw >> 16) & 0xFF; }
  std::uint32_t Cmd() const { return (raw >> 24) & 0x7F; }
  bool IsUnpack() const { return (Cmd() & 0x60) == 0x60; }
  // UNPACK fields: element length (0 = 32 bits ... 3 = 5:5:5:1), element count - 1, mask flag,
  // destination address and the flag that makes it relative to the double-buffered input area.
  std::uint32_t Vl() const { return Cmd() & 3; }
  std::uint32_t Vn() const { return (Cmd() >> 2) & 3; }
  bool Masked() const { return (Cmd() & 0x10) != 0; }
  std::uint32_t Address() const { return Immediate() & 0x3FF; }
  bool Relative() const { return (Immediate() & 0x8000) != 0; }
};
static_assert(sizeof(VifCode) == 4);

constexpr std::uint32_t MakeVifCode(std::uint32_t cmd, std::uint32_t num, std::uint32_t immediate) {
  return (immediate & 0xFFFF) | ((num & 0xFF) << 16) | ((cmd & 0x7F) << 24);
}

enum VifCmd : std::uint32_t {
  VIF_NOP = 0x00,
  VIF_STCYCL = 0x01,
  VIF_OFFSET = 0x02,
  VIF_BASE = 0x03,
  VIF_ITOP = 0x04,
  VIF_STMOD = 0x05,
  VIF_MSKPATH3 = 0x06,
  VIF_MARK = 0x07,
  VIF_FLUSHE = 0x10,
  VIF_FLUSH = 0x11,
  VIF_FLUSHA = 0x13,
  VIF_MSCAL = 0x14,
  VIF_MSCALF = 0x15,
  VIF_MSCNT = 0x17,
  VIF_STMASK = 0x20,
  VIF_STROW = 0x30,
  VIF_STCOL = 0x31,
  VIF_MPG = 0x4A,
  VIF_DIRECT = 0x50,
  VIF_DIRECTHL = 0x51,
  VIF_UNPACK = 0x60,
};

// UNPACK formats by (vn << 2 | vl): S-32 ... V4-5; OR'ed into VIF_UNPACK.
constexpr std::uint32_t UNPACK_S32 = 0x0, UNPACK_S16 = 0x1, UNPACK_S8 = 0x2;
constexpr std::uint32_t UNPACK_V2_32 = 0x4, UNPACK_V2_16 = 0x5, UNPACK_V2_8 = 0x6;
constexpr std::uint32_t UNPACK_V3_32 = 0x8, UNPACK_V3_16 = 0x9, UNPACK_V3_8 = 0xA;
constexpr std::uint32_t UNPACK_V4_32 = 0xC, UNPACK_V4_16 = 0xD, UNPACK_V4_8 = 0xE, UNPACK_V4_5 = 0xF;

// One register cell of a DMA channel; the console spaces them 16 bytes apart.
struct DmaCell {
  std::uint32_t value;
  std::uint32_t pad[3];
};

// The register cells of one DMA channel, laid out as the console lays them out.
struct DmaChannel {
  DmaCell CHCR;
  DmaCell MADR;
  DmaCell QWC;
  DmaCell TADR;
  DmaCell ASR0;
  DmaCell ASR1;
  DmaCell unused[2];
  DmaCell SADR;
};
static_assert(sizeof(DmaChannel) == 144);
static_assert(offsetof(DmaChannel, TADR) == 48 && offsetof(DmaChannel, SADR) == 128);

// CHCR fields used by the emulation.
constexpr std::uint32_t CHCR_STR = 1u << 8;
constexpr std::uint32_t CHCR_TTE = 1u << 6;
constexpr int CHCR_ASP_SHIFT = 4;
constexpr std::uint32_t CHCR_ASP_MASK = 3u << CHCR_ASP_SHIFT;

// GS register numbers.
enum GsReg : int {
  GS_PRIM = 0x00,
  GS_RGBAQ = 0x01,
  GS_ST = 0x02,
  GS_UV = 0x03,
  GS_XYZF2 = 0x04,
  GS_XYZ2 = 0x05,
  GS_TEX0_1 = 0x06,
  GS_TEX0_2 = 0x07,
  GS_CLAMP_1 = 0x08,
  GS_CLAMP_2 = 0x09,
  GS_FOG = 0x0A,
  GS_XYZF3 = 0x0C,
  GS_XYZ3 = 0x0D,
  GS_AD = 0x0E,
  GS_NOP = 0x0F,
  GS_TEX1_1 = 0x14,
  GS_TEX1_2 = 0x15,
  GS_TEX2_1 = 0x16,
  GS_TEX2_2 = 0x17,
  GS_XYOFFSET_1 = 0x18,
  GS_XYOFFSET_2 = 0x19,
  GS_PRMODECONT = 0x1A,
  GS_PRMODE = 0x1B,
  GS_TEXCLUT = 0x1C,
  GS_SCANMSK = 0x22,
  GS_MIPTBP1_1 = 0x34,
  GS_MIPTBP1_2 = 0x35,
  GS_MIPTBP2_1 = 0x36,
  GS_MIPTBP2_2 = 0x37,
  GS_TEXA = 0x3B,
  GS_FOGCOL = 0x3D,
  GS_TEXFLUSH = 0x3F,
  GS_SCISSOR_1 = 0x40,
  GS_SCISSOR_2 = 0x41,
  GS_ALPHA_1 = 0x42,
  GS_ALPHA_2 = 0x43,
  GS_DIMX = 0x44,
  GS_DTHE = 0x45,
  GS_COLCLAMP = 0x46,
  GS_TEST_1 = 0x47,
  GS_TEST_2 = 0x48,
  GS_PABE = 0x49,
  GS_FBA_1 = 0x4A,
  GS_FBA_2 = 0x4B,
  GS_FRAME_1 = 0x4C,
  GS_FRAME_2 = 0x4D,
  GS_ZBUF_1 = 0x4E,
  GS_ZBUF_2 = 0x4F,
  GS_BITBLTBUF = 0x50,
  GS_TRXPOS = 0x51,
  GS_TRXREG = 0x52,
  GS_TRXDIR = 0x53,
  GS_HWREG = 0x54,
  GS_SIGNAL = 0x60,
  GS_FINISH = 0x61,
  GS_LABEL = 0x62,
};
constexpr int GS_REGISTER_COUNT = 0x63;

// An A+D quadword: 64-bit register data, then the register number in the next 64 bits.
struct GsAdQuad {
  std::uint64_t data;
  std::uint64_t reg;
};
static_assert(sizeof(GsAdQuad) == 16);
