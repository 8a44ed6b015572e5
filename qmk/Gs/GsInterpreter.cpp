/*
 * Turns GS register writes into Direct3D 8 state and queued vertex draws. GsWriteRegister converts
 * each form to one 64-bit value, stores it in the shared shadow and then applies it. A vertex kick
 * reads primitive, colour, texture coordinates and offset back from that shadow, so these must be
 * written before the XYZ value that uses them. The queue is drawn through the alpha passes at a
 * tag's last vertex, at a complete sprite or when it is full. GsBeginTransfer and GsEndTransfer
 * put the scene around the writes; drawing mode 0 stops vertices and scenes but not state changes.
 */
#include "qmk/Gs/GsInterpreter.h"

#include <cstring>

#include "qmk/Gs/GsFramePacing.h"
#include "qmk/Graphic/FrameCapture.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/console/ConsoleDma.h"
#include "qmk/console/GsEnvironment.h"
#include "qmk/console/PacketMemory.h"
#include "qmk/Input/Input.h"

namespace {

// Some cells differ from the raw write: XYOFFSET_1 holds a shifted vertical offset, and with
// alpha-fail emulation off TEST_1 may be simplified while TEST_2 keeps its original.
std::uint64_t g_Shadow[GS_REGISTER_COUNT];
int g_DrawingMode;
bool g_LoggedImageOutside, g_LoggedQueueSplit;

// One above the largest 14-bit block number, 0x3FFF, so no TEX0 field can equal it.
constexpr std::uint32_t kNoTexture = 0x4000;

IDirect3DDevice8* Device() { return CGraphic::m_pD3DD; }
void SetRs(D3DRENDERSTATETYPE state, DWORD value) { Device()->SetRenderState(state, value); }
void SetTss(D3DTEXTURESTAGESTATETYPE state, DWORD value) { Device()->SetTextureStageState(0, state, value); }

// Register numbers the interpreter keeps; every other number is ignored.
constexpr bool Accepted(int reg) {
  switch (reg) {
    case 0x0A:
    case 0x0B:
    case 0x0E:
    case 0x0F:
    case 0x3C:
    case 0x3E:
      return false;
    default:
      break;
  }
  // Numbers 0x10 to 0x13 lie inside the first range but are refused; 0x1D lies outside every
  // range.
  return (reg >= 0x00 && reg <= 0x1C) ? !(reg >= 0x10 && reg <= 0x13)
                                      : reg == 0x22 || (reg >= 0x34 && reg <= 0x37) ||
                                            (reg >= 0x3B && reg <= 0x54) || (reg >= 0x60 && reg <= 0x62);
}

std::uint64_t Read64(const void* data) {
  std::uint64_t v;
  std::memcpy(&v, data, 8);
  return v;
}

// PACKED XYZ(F): X and Y from the low 16 bits of w0, w1; Z 24 bits from w2 bits 4-27 with F from w3
// bits 4-11 (fog form), or Z the whole of w2.
std::uint64_t PackedXyz(const Quadword& q, bool fog) {
  // In the fog form a w2 of 0x0ABCDEF0 gives Z 0xABCDEF, and F lands in the top byte, which
  // GsKickVertex leaves out by taking 24 bits of Z.
  std::uint64_t v = (q.w[0] & 0xFFFFu) | static_cast<std::uint64_t>(q.w[1] & 0xFFFFu) << 16;
  if (fog) {
    v |= static_cast<std::uint64_t>((q.w[2] >> 4) & 0xFFFFFFu) << 32;
    v |= static_cast<std::uint64_t>((q.w[3] >> 4) & 0xFFu) << 56;
  } else {
    v |= static_cast<std::uint64_t>(q.w[2]) << 32;
  }
  return v;
}

DWORD AlphaFunc(std::uint64_t atst) {
  // Indexed by the console's ATST code, whose order differs from the D3DCMP numbering, so the
  // table cannot be replaced by an addition.
  static constexpr DWORD kFunc[8] = {D3DCMP_NEVER, D3DCMP_ALWAYS,       D3DCMP_LESS,    D3DCMP_LESSEQUAL,
                                     D3DCMP_EQUAL, D3DCMP_GREATEREQUAL, D3DCMP_GREATER, D3DCMP_NOTEQUAL};
  return kFunc[atst & 7];
}

// These read a TEST value: 0x108B means enabled (bit 0), ATST 5, reference 8 and AFAIL 1.
std::uint32_t Aref(std::uint64_t test) { return static_cast<std::uint32_t>(Bits64(test, 4, 8)); }
std::uint32_t Afail(std::uint64_t test) { return static_cast<std::uint32_t>(Bits64(test, 12, 2)); }
std::uint32_t Atst(std::uint64_t test) { return static_cast<std::uint32_t>(Bits64(test, 1, 3)); }
bool ZMask() { return Bits64(g_Shadow[GS_ZBUF_1], 32, 1) != 0; }
bool AfailEmulationOff() { return CGraphic::m_Option.bAFail == 0; }

void ApplyPrim(std::uint64_t prim) {
  static constexpr D3DPRIMITIVETYPE kType[7] = {D3DPT_POINTLIST,    D3DPT_LINELIST,      D3DPT_LINESTRIP,
                                                D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP, D3DPT_TRIANGLEFAN,
                                                D3DPT_TRIANGLESTRIP};
  const auto kind = static_cast<int>(prim & 7);
  // Type 6, the sprite, is drawn as a strip because its two corners are expanded to four vertices;
  // type 7 leaves the primitive as it was.
  if (kind < 7) CGraphic::SetPrimitive(kType[kind]);
  SetRs(D3DRS_SHADEMODE, Bits64(prim, 3, 1) ? D3DSHADE_GOURAUD : D3DSHADE_FLAT);
  // Both block numbers are reset along with the device texture so that they agree that nothing is
  // bound. A later PRIM with bit 4 set does not bind a texture again; that takes a TEX0_1 write.
  if (!Bits64(prim, 4, 1)) {
    CGraphic::m_nTexBlock = kNoTexture;
    CGraphic::m_nPalBlock = kNoTexture;
    Device()->SetTexture(0, nullptr);
    SetTss(D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetTss(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  }
  if (CGraphic::m_Option.bFog) SetRs(D3DRS_FOGENABLE, static_cast<DWORD>(Bits64(prim, 5, 1)));
  SetRs(D3DRS_ALPHABLENDENABLE, static_cast<DWORD>(Bits64(prim, 6, 1)));
}

void ApplyTex0(std::uint64_t v) {
  // Function 0 modulates and 1 takes the texture alone; 2 and 3 keep the earlier stage operations,
  // though the texture is still bound below.
  switch (Bits64(v, 35, 2)) {
    case 0:
      SetTss(D3DTSS_COLOROP, CGraphic::m_nTextureModulate);
      SetTss(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
      break;
    case 1:
      SetTss(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
      SetTss(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
      break;
    default:
      break;
  }
  CGraphic::BindTexture(
      static_cast<std::uint32_t>(Bits64(v, 0, 14)), static_cast<std::uint32_t>(Bits64(v, 20, 6)),
      static_cast<std::uint32_t>(Bits64(v, 37, 14)), static_cast<std::uint32_t>(Bits64(v, 51, 4)));
}

void ApplyClamp(std::uint64_t v) {
  for (int axis = 0; axis < 2; ++axis) {
    const auto mode = Bits64(v, 2 * axis, 2);
    // Modes 2 and 3, the region modes, leave this axis as it was. A value of 4 wraps U and clamps
    // V.
    if (mode > 1) continue;
    SetTss(axis == 0 ? D3DTSS_ADDRESSU : D3DTSS_ADDRESSV, mode == 0 ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
  }
}

void ApplyTex1(std::uint64_t v) {
  SetTss(D3DTSS_MAGFILTER, Bits64(v, 5, 1) ? D3DTEXF_LINEAR : D3DTEXF_POINT);
  // Pairs of minify and mip filter indexed by MMIN: 4 gives linear within a level and point
  // between levels. Codes 6 and 7 change neither.
  static constexpr DWORD kMin[6][2] = {{D3DTEXF_POINT, D3DTEXF_NONE},   {D3DTEXF_LINEAR, D3DTEXF_NONE},
                                       {D3DTEXF_POINT, D3DTEXF_POINT},  {D3DTEXF_POINT, D3DTEXF_LINEAR},
                                       {D3DTEXF_LINEAR, D3DTEXF_POINT}, {D3DTEXF_LINEAR, D3DTEXF_LINEAR}};
  const auto mmin = Bits64(v, 6, 3);
  if (mmin < 6) {
    SetTss(D3DTSS_MINFILTER, kMin[mmin][0]);
    SetTss(D3DTSS_MIPFILTER, kMin[mmin][1]);
  }
}

void ApplyAlpha(std::uint64_t v) {
  // Spreads the four 2-bit selectors A, B, C and D over one hex digit each. The register value
  // 0x44 has A=0, B=1, C=0, D=1, giving key 0x0101: (source - dest) * source alpha + dest, the
  // usual blend. Other keys than the three below keep the previous blend state.
  const auto key = Bits64(v, 0, 2) << 12 | Bits64(v, 2, 2) << 8 | Bits64(v, 4, 2) << 4 | Bits64(v, 6, 2);
  DWORD src, dest;
  switch (key) {
    case 0x0101:
      src = D3DBLEND_SRCALPHA, dest = D3DBLEND_INVSRCALPHA;
      break;
    case 0x0201:
      src = D3DBLEND_SRCALPHA, dest = D3DBLEND_ONE;
      break;
    case 0x1220:
      src = D3DBLEND_ONE, dest = D3DBLEND_ONE;
      break;
    default:
      return;
  }
  SetRs(D3DRS_SRCBLEND, src);
  SetRs(D3DRS_DESTBLEND, dest);
  SetRs(D3DRS_BLENDOP, D3DBLENDOP_ADD);
}

void ApplyTest1(std::uint64_t v) {
  SetRs(D3DRS_ALPHATESTENABLE, static_cast<DWORD>(v & 1));
  SetRs(D3DRS_ALPHAFUNC, AlphaFunc(Atst(v)));
  if (AfailEmulationOff()) {
    g_Shadow[GS_TEST_2] = v;
    const auto afail = Afail(v);
    // Swaps the two-pass alpha-fail case for one pass that drops just the lowest alphas: 0x108B
    // becomes 0x001B, with reference 1 and AFAIL 0. The shadow must change too, since
    // GsDrawAlphaPasses chooses its passes from it.
    if ((afail == 1 || afail == 3) && Atst(v) == 5) {
      v = (v & ~(0xFFull << 4) & ~(3ull << 12)) | (1ull << 4);
      g_Shadow[GS_TEST_1] = v;
    }
  }
  SetRs(D3DRS_ALPHAREF, GsAlphaRef(Aref(v)));
  SetRs(D3DRS_ZENABLE, static_cast<DWORD>(Bits64(v, 16, 1)));
  // Greater-or-equal and greater become less-or-equal and less because GsKickVertex inverts depth:
  // the console's largest Z maps to 0.0.
  static constexpr DWORD kZFunc[4] = {D3DCMP_NEVER, D3DCMP_ALWAYS, D3DCMP_LESSEQUAL, D3DCMP_LESS};
  SetRs(D3DRS_ZFUNC, kZFunc[Bits64(v, 17, 2)]);
}

// Draws the queue with the alpha-test passes and empties it.
void FlushQueue() {
  if (AfailEmulationOff()) {
    const auto saved = Afail(g_Shadow[GS_TEST_2]);
    // Catches what ApplyTest1 left alone, such as AFAIL 1 with ATST 6 and reference 8; the
    // reference drops to 1 in the shadow and on the device alike.
    if ((saved == 1 || saved == 3) && Aref(g_Shadow[GS_TEST_1]) > 1) {
      g_Shadow[GS_TEST_1] = (g_Shadow[GS_TEST_1] & ~(0xFFull << 4)) | (1ull << 4);
      SetRs(D3DRS_ALPHAREF, GsAlphaRef(1));
    }
  }
  // The passes may draw the queue twice, so it can be emptied only after they return.
  GsDrawAlphaPasses([] { CGraphic::DrawQueue(false); });
  CGraphic::ClearQueue();
}

// Vertices of an unfinished primitive that open the next piece when a long tag is drawn in pieces.
int CarriedVertices(int count) {
  // A list carries its incomplete remainder, 1 vertex of 7 for triangles; strips and fans carry
  // the vertices that the next primitive shares. The result is at most 2, the size of MakeRoom's
  // buffer.
  switch (CGraphic::GetPrimitive()) {
    case D3DPT_LINELIST:
      return count % 2;
    case D3DPT_LINESTRIP:
      return count > 0 ? 1 : 0;
    case D3DPT_TRIANGLELIST:
      return count % 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return count >= 2 ? 2 : count;
    default:
      return 0;
  }
}

// A tag may carry more vertices than the queue holds: the queue is drawn and the open primitive
// carried over, so no slot past the queue is written.
void MakeRoom(int slots) {
  const int count = CGraphic::QueuedVertexCount();
  if (count + slots <= kMaxVertices) return;
  LogOnce(g_LoggedQueueSplit, "GsKickVertex: more than %d vertices in one GIF tag, drawn in pieces",
          kMaxVertices);
  const int carry = CarriedVertices(count);
  VSVERTEX2D kept[2];
  // Triangles of a fan share its first vertex, so the centre is kept with the newest vertex
  // instead of the last two.
  if (CGraphic::GetPrimitive() == D3DPT_TRIANGLEFAN && carry == 2) {
    kept[0] = CGraphic::QueuedVertex(0);
    kept[1] = CGraphic::QueuedVertex(count - 1);
  } else {
    for (int i = 0; i < carry; ++i) kept[i] = CGraphic::QueuedVertex(count - carry + i);
  }
  // The carried vertices are copied out first because this empties the queue. With 1820 slots, a
  // full triangle list draws 606 triangles and carries 2 vertices.
  FlushQueue();
  CGraphic::ClearQueue(kept, carry);
}

// The factors are 1/640 and 1/480, so positions on a 640 by 480 screen stretch to the configured
// size: x 320 at width 1280 becomes 640.
float ScreenX(float x) { return x * static_cast<float>(CGraphic::m_Option.nScrWidth) * 0.0015625f; }
float ScreenY(float y) { return y * static_cast<float>(CGraphic::m_Option.nScrHeight) * 0.0020833334f; }

bool IsLastOfTag(const GifTag* tag) {
  if (tag == nullptr || tag->Nloop() == 0 || tag->Nreg() == 0) return false;
  const std::uint32_t cnt = ConsoleGifRegisters().CNT;
  // CNT holds the loop index in its low 15 bits and the register index in bits 16-19. For 4 loops
  // of 3 registers the last write has CNT 0x00020003.
  return (cnt & 0x7FFF) == tag->Nloop() - 1 && ((cnt >> 16) & 0xF) == tag->Nreg() - 1;
}

}  // namespace

std::uint32_t GsAlphaRef(std::uint32_t aref) {
  // Maps the console's 0..128 alpha to 0..255, with MulDiv rounding to nearest: 1 gives 2, 64
  // gives 128, and 128 or more gives 255. Vertex alpha goes through the same mapping, so both
  // sides of the alpha test share one scale.
  return aref < 128 ? static_cast<std::uint32_t>(MulDiv(static_cast<int>(aref), 255, 128)) : 255;
}

void GsDrawAlphaPasses(const std::function<void()>& draw) {
  const std::uint64_t test = g_Shadow[GS_TEST_1];
  if ((test & 1) == 0) {
    draw();
    return;
  }
  const auto afail = Afail(test);
  const auto atst = Atst(test);
  // No pixel passes and failing ones write depth only, so this is a depth-only draw. With depth
  // masked as well nothing would be written, hence no draw.
  if (afail == 2 && atst == 0) {
    if (ZMask()) return;
    SetRs(D3DRS_COLORWRITEENABLE, 0);
    SetRs(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    draw();
    // Puts back the state that ATST 0 stands for; later draws do not set it again unless TEST_1 is
    // written.
    SetRs(D3DRS_ALPHAFUNC, D3DCMP_NEVER);
    SetRs(D3DRS_COLORWRITEENABLE, 0xF);
  } else if ((afail == 1 || afail == 3) && atst == 5) {
    // With depth masked there is no depth difference between passing and failing pixels, so one
    // pass does; reference 2 drops converted alphas 0 and 1.
    if (ZMask()) {
      SetRs(D3DRS_ALPHAREF, 2);
      draw();
      SetRs(D3DRS_ALPHAREF, GsAlphaRef(Aref(test)));
    } else {
      draw();
      // The first pass wrote colour and depth for passing pixels. This one draws the failing rest
      // without depth, and the restored values match ATST 5 and the unmasked depth of this branch.
      SetRs(D3DRS_ZWRITEENABLE, 0);
      SetRs(D3DRS_ALPHAFUNC, D3DCMP_LESS);
      draw();
      SetRs(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
      SetRs(D3DRS_ZWRITEENABLE, 1);
    }
  } else {
    draw();
  }
}

void GsWriteRegister(const GifTag* tag, int reg, const void* data, int form) {
  // Refused numbers return before the shadow is touched, which also keeps the index in range.
  if (reg < 0 || reg >= GS_REGISTER_COUNT || !Accepted(reg)) return;
  std::uint64_t v = 0;
  if (form == GS_FORM_TAG) {
    GifTag tag2;
    std::memcpy(&tag2, data, sizeof tag2);
    v = tag2.Prim();
  } else if (form == GS_FORM_REGISTER) {
    v = Read64(data);
  } else {
    Quadword q;
    std::memcpy(&q, data, sizeof q);
    switch (reg) {
      case GS_RGBAQ:
        // The PACKED colour carries no Q, so the upper half, set by the last ST write, is kept.
        v = (g_Shadow[GS_RGBAQ] & 0xFFFFFFFF00000000ull) | (q.w[0] & 0xFF) | (q.w[1] & 0xFF) << 8 |
            (q.w[2] & 0xFF) << 16 | static_cast<std::uint64_t>(q.w[3] & 0xFF) << 24;
        break;
      case GS_ST:
        v = q.w[0] | static_cast<std::uint64_t>(q.w[1]) << 32;
        // Q comes as the third word of PACKED ST and belongs to RGBAQ, where GsKickVertex looks
        // for it.
        g_Shadow[GS_RGBAQ] = (g_Shadow[GS_RGBAQ] & 0xFFFFFFFFull) | static_cast<std::uint64_t>(q.w[2]) << 32;
        break;
      case GS_UV:
        // Bits outside the two 14-bit fields survive, among them those from 30 up that
        // GsKickVertex tests for screen scaling.
        v = (g_Shadow[GS_UV] & ~0x3FFF3FFFull) | (q.w[0] & 0x3FFF) | (q.w[1] & 0x3FFF) << 16;
        break;
      case GS_XYZF2:
      case GS_XYZ2:
        // One difference serves both registers, as the XYZF and XYZ pairs lie equally far apart;
        // the new number has no case in the switch that applies values.
        if (q.w[3] & 0x8000) reg += GS_XYZF3 - GS_XYZF2;  // ADC: the vertex is only stored
        v = PackedXyz(q, reg == GS_XYZF2 || reg == GS_XYZF3);
        break;
      case GS_XYZF3:
      case GS_XYZ3:
        v = PackedXyz(q, reg == GS_XYZF3);
        break;
      default:
        v = q.w[0] | static_cast<std::uint64_t>(q.w[1]) << 32;
        break;
    }
  }
  // Stored before it is applied, because the TEST_1 and XYOFFSET_1 cases may replace this cell
  // with an adjusted value.
  g_Shadow[reg] = v;
  switch (reg) {
    case GS_PRIM:
      ApplyPrim(v);
      break;
    case GS_XYZF2:
    case GS_XYZ2:
      GsKickVertex(v, IsLastOfTag(tag));
      break;
    case GS_TEX0_1:
      ApplyTex0(v);
      break;
    case GS_CLAMP_1:
      ApplyClamp(v);
      break;
    case GS_TEX1_1:
      ApplyTex1(v);
      break;
    case GS_XYOFFSET_1: {
      // Lowering the offset by 0x80 moves vertices down by 16, as GsKickVertex scales Y by 0.125:
      // 0x7000 becomes 0x6F80. The mask wraps an offset below 0x80 within 16 bits.
      const std::uint64_t ofy = (Bits64(v, 32, 16) - 0x80) & 0xFFFF;
      g_Shadow[reg] = (v & ~(0xFFFFull << 32)) | ofy << 32;
      break;
    }
    case GS_FOGCOL:
      // The GS keeps red in the low byte and Direct3D in the third, so 0x332211 becomes 0x112233.
      SetRs(D3DRS_FOGCOLOR,
            static_cast<DWORD>(Bits64(v, 0, 8) << 16 | Bits64(v, 8, 8) << 8 | Bits64(v, 16, 8)));
      break;
    case GS_SCISSOR_1:
      // The arguments follow the register's field order, both X limits and then both Y limits, not
      // corner by corner.
      CGraphic::SetScissor(
          static_cast<std::uint32_t>(Bits64(v, 0, 11)), static_cast<std::uint32_t>(Bits64(v, 16, 11)),
          static_cast<std::uint32_t>(Bits64(v, 32, 11)), static_cast<std::uint32_t>(Bits64(v, 48, 11)));
      break;
    case GS_ALPHA_1:
      ApplyAlpha(v);
      break;
    case GS_TEST_1:
      ApplyTest1(v);
      break;
    case GS_FRAME_1:
      CGraphic::SelectRenderTarget(static_cast<std::uint32_t>(v >> 32),
                                   static_cast<std::uint32_t>(Bits64(v, 24, 6)));
      break;
    case GS_ZBUF_1:
      SetRs(D3DRS_ZWRITEENABLE, Bits64(v, 32, 1) ? 0 : 1);
      break;
    default:
      break;
  }
}

void GsKickVertex(std::uint64_t xyz, bool last) {
  if (g_DrawingMode == 0) return;
  const std::uint64_t prim = g_Shadow[GS_PRIM];
  const bool sprite = (prim & 7) == 6;
  // A sprite's first corner reserves four slots at once, so that a split cannot fall between its
  // corners.
  MakeRoom(sprite && CGraphic::QueuedVertexCount() % 2 == 0 ? 4 : 1);
  VSVERTEX2D& vx = CGraphic::QueueVertex();
  const std::uint64_t ofs = g_Shadow[GS_XYOFFSET_1];
  // Positions are in sixteenths and the difference is signed, so a vertex may lie left of or above
  // the origin. Y is doubled as well: a difference of 256 gives x 16 but y 32.
  float x = static_cast<float>(static_cast<int>(Bits64(xyz, 0, 16)) - static_cast<int>(Bits64(ofs, 0, 16))) *
            0.0625f;
  float y =
      static_cast<float>(static_cast<int>(Bits64(xyz, 16, 16)) - static_cast<int>(Bits64(ofs, 32, 16))) *
      0.125f;
  constexpr std::uint32_t kMaxZ = 16777215;
  const auto z = static_cast<std::uint32_t>(Bits64(xyz, 32, 24));
  // Inverts 24-bit depth into 0..1: Z 8388607 gives about 0.5, and Z 0 is pinned just below 1.0.
  // The compare table in ApplyTest1 depends on this direction.
  vx.z = z == 0 ? 0.99999994f : z == kMaxZ ? 0.0f : static_cast<float>(kMaxZ - z) * 5.960465e-8f;
  if (CGraphic::m_pRenderTarget == nullptr && CGraphic::m_bScreenScaled) {
    x = ScreenX(x);
    y = ScreenY(y);
  }
  // Comes after the scaling, so the shift is half a pixel of the final size.
  if (GsSwapPacketPending()) {
    x -= 0.5f;
    y -= 0.5f;
  }
  vx.x = x;
  vx.y = y;
  const auto q = static_cast<std::uint32_t>(g_Shadow[GS_RGBAQ] >> 32);
  // Q is already a float; its bits are copied, not converted.
  std::memcpy(&vx.rhw, &q, 4);
  const std::uint64_t rgba = g_Shadow[GS_RGBAQ];
  vx.diffuse = GsAlphaRef(static_cast<std::uint32_t>(Bits64(rgba, 24, 8))) << 24 |
               static_cast<std::uint32_t>(Bits64(rgba, 0, 8)) << 16 |
               static_cast<std::uint32_t>(Bits64(rgba, 8, 8)) << 8 |
               static_cast<std::uint32_t>(Bits64(rgba, 16, 8));
  if (Bits64(prim, 4, 1)) {
    float u, v;
    // Bit 8 clear takes S and T as float bits; set, it takes UV in sixteenths of a texel, so 0x800
    // is texel 128, or 0.5 on a texture 256 wide.
    if (!Bits64(prim, 8, 1)) {
      const std::uint64_t st = g_Shadow[GS_ST];
      const auto s = static_cast<std::uint32_t>(st), t = static_cast<std::uint32_t>(st >> 32);
      std::memcpy(&u, &s, 4);
      std::memcpy(&v, &t, 4);
    } else {
      const std::uint64_t uv = g_Shadow[GS_UV];
      u = static_cast<float>(Bits64(uv, 0, 14)) * 0.0625f;
      v = static_cast<float>(Bits64(uv, 16, 14)) * 0.0625f;
      if ((uv >> 30) != 0 && CGraphic::m_bScreenScaled) {
        u = ScreenX(u);
        v = ScreenY(v);
      }
      // Without a bound texture there is no size to divide by; the coordinates stay in texels.
      if (const TextureRecord* tex = CGraphic::m_pTex; tex != nullptr && tex->w != 0 && tex->h != 0) {
        u /= static_cast<float>(tex->w);
        v /= static_cast<float>(tex->h);
      }
    }
    vx.u = u;
    vx.v = v;
  }
  if (sprite) {
    // An odd count means the first corner has just arrived: two slots are left for the corners
    // that ExpandSprite fills in. The second corner draws the sprite at once, whatever `last`
    // says.
    if (CGraphic::QueuedVertexCount() % 2 == 1) {
      CGraphic::QueueSkip(2);
      return;
    }
    CGraphic::ExpandSprite();
  } else if (!last) {
    return;
  }
  FlushQueue();
}

void GsImageTransfer() {
  // Direction 0 is host to local, the one direction handled here.
  if (Bits64(g_Shadow[GS_TRXDIR], 0, 2) != 0) return;
  const std::uint64_t blt = g_Shadow[GS_BITBLTBUF];
  const auto dpsm = static_cast<std::uint32_t>(Bits64(blt, 56, 6));
  const auto dbp = static_cast<std::uint32_t>(Bits64(blt, 32, 14));
  const auto w = static_cast<int>(Bits64(g_Shadow[GS_TRXREG], 0, 12));
  const auto h = static_cast<int>(Bits64(g_Shadow[GS_TRXREG], 32, 12));
  const auto dsax = static_cast<int>(Bits64(g_Shadow[GS_TRXPOS], 32, 11));
  const auto dsay = static_cast<int>(Bits64(g_Shadow[GS_TRXPOS], 48, 11));
  int bits = 0;
  bool clut = false;
  switch (dpsm) {
    case 0x00:
    case 0x30:
      bits = 32, clut = true;
      break;
    case 0x01:
    case 0x31:
      bits = 24;
      break;
    case 0x02:
    case 0x0A:
    case 0x32:
    case 0x3A:
      bits = 16, clut = true;
      break;
    case 0x13:
    case 0x1B:
      bits = 8;
      break;
    case 0x14:
    case 0x24:
    case 0x2C:
      bits = 4;
      break;
    default:
      return;
  }
  // Size tells a palette from a texture: 8 x 2 or 16 x 16 in a 32-bit or 16-bit format counts as
  // 16 or 256 palette entries.
  const int entries = !clut ? 0 : (w == 8 && h == 2) ? 16 : (w == 16 && h == 16) ? 256 : 0;
  const std::uint32_t start = ConsoleDmaPendingImage().start;
  // Rounds up to whole bytes: 5 x 3 pixels of 4 bits are 60 bits, so 8 bytes.
  const std::size_t bytes = (static_cast<std::size_t>(w) * h * bits + 7) / 8;
  const std::uint8_t* pixels = ConsoleResolve(start, bytes);
  if (pixels == nullptr) {
    LogOnce(g_LoggedImageOutside, "GsImageTransfer: image of %d x %d at %08X outside memory, refused", w, h,
            start);
    return;
  }
  if (entries != 0) {
    CGraphic::UploadPalette(dbp, pixels, entries);
  } else {
    CGraphic::UploadTexture(dbp, pixels, dsax, dsay, w, h, bits);
  }
}

void GsBeginTransfer(int channel) {
  if (g_DrawingMode == 0 || (channel != 1 && channel != 2)) return;
  Device()->BeginScene();
  CGraphic::m_nViewportCount = 0;
  GsFramePacingDrawBegin();
}

void GsEndTransfer(int channel) {
  if (g_DrawingMode == 0 || (channel != 1 && channel != 2)) return;
  // The effect draws, so it must come before EndScene.
  if (CGraphic::m_Option.nScreenEffect) CGraphic::DrawScreenEffect();
  Device()->EndScene();
  // Mode 2 ends its scene without presenting, so a later transfer can go on with the same frame.
  if (g_DrawingMode != 1) return;
  if (CGraphic::m_Option.bSnapshot && (CInput::m_KeyState[VK_F1] & 0x80)) CGraphic::Snapshot();
  // Captures must precede Present, after which the back buffer's contents may be gone.
  FrameCaptureBeforePresent();
  Device()->Present(nullptr, nullptr, nullptr, nullptr);
}

std::uint64_t GsShadow(int reg) { return reg >= 0 && reg < GS_REGISTER_COUNT ? g_Shadow[reg] : 0; }
void GsSetShadow(int reg, std::uint64_t value) {
  // Changes the cell alone: no device state follows, and the adjustments that GsWriteRegister
  // makes to TEST_1 and XYOFFSET_1 are not applied.
  if (reg >= 0 && reg < GS_REGISTER_COUNT) g_Shadow[reg] = value;
}
int GsGetDrawingMode() { return g_DrawingMode; }
void GsSetDrawingMode(int mode) { g_DrawingMode = mode; }

void GsResetForTest() {
  // Clears the stored values but leaves device states as they are.
  for (auto& cell : g_Shadow) cell = 0;
  g_DrawingMode = 0;
  CGraphic::ClearQueue();
}
