/*
 * Stands in for VU1 by remembering, per VU1 address, where in the packet the data lie, and turning
 * them into Direct3D shader constants and draws. The expected order is program number, unpacks,
 * start, then kicks: a start reads the constant blocks and picks shader, culling and vertex
 * layout, and a kick follows the GIF tags through the input addresses. Since addresses and not
 * copies are kept, packet memory must stay intact until the start or kick that reads it.
 * Everything shares g_State, and values that a program does not set carry over from the one
 * before.
 */
#include "qmk/Gs/Vu1Micro.h"

#include <cstring>

#include "qmk/Gs/GsFramePacing.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/Gs/GsInterpreter.h"
#include "qmk/console/PacketMemory.h"
#include "qmk/console/VuMath.h"

namespace {

Vu1State g_State;
bool g_LoggedArrayOutside;

// The kick step: quadwords from a GIF tag to its first vertex array.
constexpr std::uint32_t kKickStep = 2;

void SendConstant(int reg, const Vector4* v, int count) {
  CGraphic::m_pD3DD->SetVertexShaderConstant(static_cast<DWORD>(reg), v, static_cast<DWORD>(count));
}

// Rows of a constant block; a block never unpacked (or outside memory) reads as zeros.
void ReadRows(std::uint32_t address, int rows, Vector4* out) {
  std::memset(out, 0, sizeof(Vector4) * rows);
  if (const std::uint8_t* p = ConsoleResolve(address, sizeof(Vector4) * rows))
    std::memcpy(out, p, sizeof(Vector4) * rows);
}

// Blocks are keyed by the address where an unpack began, so a matrix inside a longer unpack is not
// found under its own address.
Matrix4 ReadMatrix(std::uint32_t vuAddress) {
  Matrix4 m;
  ReadRows(g_State.block[vuAddress], 4, reinterpret_cast<Vector4*>(m.m));
  return m;
}

Vector4 ReadVector(std::uint32_t vuAddress, int row = 0) {
  Vector4 v[8];
  // Reads all rows up to the wanted one, so row must stay below 8.
  ReadRows(g_State.block[vuAddress], row + 1, v);
  return v[row];
}

// "A followed by B": a row vector goes through A first.
Matrix4 Then(const Matrix4& a, const Matrix4& b) {
  Matrix4 out;
  MatMul(out, b, a);
  return out;
}

// After the transpose a register holds one column of m, so passing 3 rows leaves out the fourth
// column.
void SendTransposed(int reg, const Matrix4& m, int rows) {
  Matrix4 t;
  MatTranspose(t, m);
  SendConstant(reg, reinterpret_cast<const Vector4*>(t.m), rows);
}

Matrix4 Projection() {
  Matrix4 p;
  std::memcpy(p.m, g_State.projection, sizeof p.m);
  return p;
}

// The screen offset of the current XYOFFSET_1 against the standard drawing environment.
Vector4 ScreenOffset() {
  const std::uint64_t ofs = GsShadow(GS_XYOFFSET_1);
  const float ofx = static_cast<float>(Bits64(ofs, 0, 16)) / 16.0f;
  // X is 12.4 fixed point, while Y is divided by 8 and so counts double. Fields of 27648 and 30848
  // give 1728 and 3856, hence an offset of exactly zero; one unit more in ofx shifts x by -1/320.
  const float ofy = static_cast<float>(Bits64(ofs, 32, 16)) / 8.0f;
  return Vector4{(1728.0f - ofx) * 0.003125f, (3856.0f - ofy) * -0.004464286f, 0.0f, 0.0f};
}

// The light set: transform, the three direction rows through the 0x20 matrix, c12 and c13.
void SendLightSet(Vector4 lights[3]) {
  const Matrix4 m = ReadMatrix(0x00);
  SendTransposed(5, Then(m, Projection()), 4);
  Vector4 rows[7];
  // The block at 0x00 is read as seven rows: four of the transform, then three light directions.
  ReadRows(g_State.block[0x00], 7, rows);
  const Matrix4 n = ReadMatrix(0x20);
  Matrix4 l{};
  for (int k = 0; k < 3; ++k) {
    const Vector4& r = rows[4 + k];
    for (int c = 0; c < 3; ++c) l.m[k][c] = r.x * n.m[0][c] + r.y * n.m[1][c] + r.z * n.m[2][c];
    lights[k] = Vector4{l.m[k][0], l.m[k][1], l.m[k][2], 0.0f};
  }
  // Transposed, c9 holds the x parts of the three directions, c10 the y parts and c11 the z parts.
  // The caller's lights array keeps them one per row for the specular set.
  SendTransposed(9, l, 3);
  const Vector4 c12 = ReadVector(0x2B);
  const Vector4 c13 = ScreenOffset();
  SendConstant(12, &c12, 1);
  SendConstant(13, &c13, 1);
}

// Needs the lights filled by SendLightSet. The products in c16 use the directions as unpacked,
// before the 0x20 matrix, whereas c17 to c19 receive the turned ones untransposed.
void SendSpecularSet(const Vector4 lights[3]) {
  Vector4 rows[7];
  ReadRows(g_State.block[0x00], 7, rows);
  const Vector4 s = ReadVector(0x1F);
  const Vector4 c16{VecInnerProduct(rows[4], s) * s.w, VecInnerProduct(rows[5], s) * s.w,
                    VecInnerProduct(rows[6], s) * s.w, 0.0f};
  SendConstant(16, &c16, 1);
  SendConstant(17, lights, 3);
}

// An unreadable block yields an all-zero descriptor, which the shadow sets treat as kind 0.
Vu1LayoutDescriptor BlockDescriptor() {
  Vu1LayoutDescriptor d{};
  if (const std::uint8_t* p = ConsoleResolve(g_State.block[0x23], sizeof d)) std::memcpy(&d, p, sizeof d);
  return d;
}

void SendShadowSet(Vu1ConstantSet set) {
  const Vu1LayoutDescriptor d = BlockDescriptor();
  const Matrix4 m = ReadMatrix(0x00);
  if (set == Vu1ConstantSet::ShadowVolume) {
    // Returning here leaves the constants of the previous program in the registers.
    if (d.kind == 0) return;
    SendTransposed(5, Then(m, ReadMatrix(0x7F)), 4);
    // Kind 1 fades below 128: an alpha of 64 gives 0.5. Other kinds, and 128 or more, give 1.
    const float a = (d.kind == 1 && d.alpha < 128.0f) ? d.alpha / 128.0f : 1.0f;
    const Vector4 c12{1.0f, 1.0f, 1.0f, a};
    SendConstant(12, &c12, 1);
    return;
  }
  Vector4 c12{0.0f, 0.0f, 0.0f, d.alpha * 0.375f};
  Vector4 c13{0.0f, 0.0f, set == Vu1ConstantSet::StaticShadow ? -4.57770657e-5f : -0.000686655985f, 0.0f};
  // For a nonzero kind the static shadow goes through the 0x7F matrix instead of the projection,
  // with full alpha and no c13 bias; the dynamic one sends nothing.
  if (d.kind != 0) {
    if (set == Vu1ConstantSet::DynamicShadow) return;
    SendTransposed(5, Then(m, ReadMatrix(0x7F)), 4);
    c12 = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    c13 = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
  } else {
    SendTransposed(5, Then(m, Projection()), 4);
  }
  SendConstant(12, &c12, 1);
  SendConstant(13, &c13, 1);
}

void SendColourSet() {
  SendTransposed(5, Then(ReadMatrix(0x00), Projection()), 4);
  const Vector4 c12 = ReadVector(0x2B);
  const Vector4 c13 = ScreenOffset();
  SendConstant(12, &c12, 1);
  SendConstant(13, &c13, 1);
}

// Negative shader or cull entries, and a descriptor source other than the two tested, keep the
// previous program's choice.
void ChooseProgram(const Vu1ProgramEntry& entry, std::uint32_t number) {
  if (entry.descriptor == Vu1DescriptorSource::Table) g_State.descriptor = g_Vu1LayoutTable[number];
  if (entry.descriptor == Vu1DescriptorSource::Block0x23) g_State.descriptor = BlockDescriptor();
  if (entry.shader >= 0) {
    const Vector4 off = ScreenOffset();
    g_State.shader =
        (entry.offsetShader >= 0 && (off.x != 0.0f || off.y != 0.0f)) ? entry.offsetShader : entry.shader;
  }
  if (entry.cull >= 0) g_State.cull = entry.cull;
}

// Programs other than 10 draw with alpha reference 1 while the alpha-fail emulation is off.
void AdjustAlphaReference(std::uint32_t number) {
  if (CGraphic::m_Option.bAFail != 0) return;
  const std::uint64_t saved = GsShadow(GS_TEST_2);
  const auto afail = Bits64(saved, 12, 2);
  if (afail != 1 && afail != 3) return;
  const std::uint64_t test = GsShadow(GS_TEST_1);
  const auto savedAref = Bits64(saved, 4, 8);
  const auto aref = Bits64(test, 4, 8);
  std::uint64_t newAref;
  if (number == 10) {
    if (savedAref <= aref) return;
    newAref = savedAref;
  } else {
    if (aref <= 1) return;
    newAref = 1;
  }
  // Shadow and render state change together, because the next call decides from the shadow.
  GsSetShadow(GS_TEST_1, (test & ~(0xFFull << 4)) | newAref << 4);
  CGraphic::m_pD3DD->SetRenderState(D3DRS_ALPHAREF, GsAlphaRef(static_cast<std::uint32_t>(newAref)));
}

// The GIF tag at an input address and the quadword after it.
struct KickTag {
  GifTag tag;
  std::uint32_t after[4];
};

// Builds the PRIM value for a tag. With PRE set it comes from the tag; otherwise from the quadword
// after it, merged with the second half of the 0x1D row except in program 2. The primitive type is
// then replaced by tag bits 32 to 34: 0x14 with type 3 becomes 0x13, and descriptor kind 2 also
// clears the texture bit, leaving 0x03.
std::uint64_t EmittedPrim(const KickTag& kick) {
  const GifTag* tag = &kick.tag;
  std::uint64_t prim;
  if (tag->Pre()) {
    prim = tag->Prim();
  } else {
    prim = kick.after[0] | static_cast<std::uint64_t>(kick.after[1]) << 32;
    if (g_State.program != 2) {
      std::uint64_t base = 0;
      if (const std::uint8_t* p = ConsoleResolve(g_State.block[0x1D] + 8, 8)) std::memcpy(&base, p, 8);
      prim |= base;
    }
  }
  prim = (prim & ~7ull) | Bits64(tag->lo, 32, 3);
  if (g_State.descriptor.kind == 2) prim &= ~(1ull << 4);
  return prim;
}

}  // namespace

const Vu1State& Vu1GetState() { return g_State; }
void Vu1ResetForTest() { g_State = Vu1State{}; }
void Vu1SetProgram(std::uint32_t number) { g_State.program = number; }

void Vu1CaptureUnpack(VifCode code, std::uint32_t dataAddress) {
  if ((code.Cmd() & 0xF) != UNPACK_V4_32) return;
  const std::uint32_t address = code.Address();
  if (code.Relative()) {
    // The offset is kept without adding TOPS, so both halves of the double buffer share the same
    // slots.
    g_State.input[address] = dataAddress;
    // Drops the remembered arrays, so that a batch after such an unpack cannot inherit normals,
    // texture coordinates or colours from earlier input.
    if (address % 10 == 0) g_State.normals = g_State.texcoords = g_State.colours = 0;
    return;
  }
  g_State.block[address] = dataAddress;
  switch (address) {
    case 0x1C: {
      Vector4 f[1];
      ReadRows(dataAddress, 1, f);
      const Vector4 c1{0.0f, f[0].y, -f[0].x, 0.0f};
      SendConstant(1, &c1, 1);
      break;
    }
    case 0x28: {
      Matrix4 b;
      ReadRows(dataAddress, 3, reinterpret_cast<Vector4*>(b.m));
      // The fourth row comes from the 0x2B block as recorded so far, so that unpack has to precede
      // this one to count.
      const Vector4 v = ReadVector(0x2B);
      std::memcpy(b.m[3], &v, sizeof v);
      SendTransposed(2, b, 3);
      break;
    }
    case 0x2C: {
      // Computed once, when 0x2C arrives. A new 0x14 matrix has no effect on the projection until
      // the next 0x2C unpack.
      const Matrix4 p = Then(ReadMatrix(0x14), ReadMatrix(0x2C));
      std::memcpy(g_State.projection, p.m, sizeof p.m);
      break;
    }
    case 0xB0:
      SendTransposed(14, ReadMatrix(0xB0), 2);
      break;
    default:
      break;
  }
}

void Vu1StartMicro() {
  // Makes the next kick count as the first after the start.
  g_State.startCounter = 0;
  GsFramePacingMicroProgramStart();
  const std::uint32_t number = g_State.program;
  const Vu1ProgramEntry& entry = Vu1Program(number);
  Vector4 lights[3]{};
  switch (entry.constants) {
    case Vu1ConstantSet::Colour:
      SendColourSet();
      break;
    case Vu1ConstantSet::Light:
      SendLightSet(lights);
      if (entry.specular) SendSpecularSet(lights);
      break;
    case Vu1ConstantSet::Transform:
      SendTransposed(5, Then(ReadMatrix(0x00), Projection()), 4);
      break;
    case Vu1ConstantSet::ShadowVolume:
    case Vu1ConstantSet::StaticShadow:
    case Vu1ConstantSet::DynamicShadow:
      SendShadowSet(entry.constants);
      break;
    case Vu1ConstantSet::None:
      break;
  }
  ChooseProgram(entry, number);
  AdjustAlphaReference(number);
}

void Vu1Kick() {
  const bool first = g_State.startCounter++ == 0;
  // The first kick after a start draws nothing, except in programs 18 and 19. The counter has
  // moved on even when this or the drawing mode test returns.
  if (first && g_State.program != 18 && g_State.program != 19) return;
  if (GsGetDrawingMode() == 0) return;
  const Vu1LayoutDescriptor& d = g_State.descriptor;
  std::uint32_t i = 0;
  while (i < 1024) {
    const std::uint32_t tagAddress = g_State.input[i];
    KickTag kick;
    if (!ConsoleRead(tagAddress, kick)) break;
    const GifTag* tag = &kick.tag;
    std::uint64_t prim = EmittedPrim(kick);
    GsWriteRegister(tag, GS_PRIM, &prim, GS_FORM_REGISTER);
    // Program 19 takes its positions from the packet itself, right behind the tag and the quadword
    // after it, so their slot is filled in here.
    if (g_State.program == 19 && i + kKickStep < 1024)
      g_State.input[i + kKickStep] = tagAddress + kKickStep * 16;
    i += kKickStep;
    const std::uint32_t* after = kick.after;
    const int count = static_cast<int>(tag->Nloop());
    // A nonzero third word after such a tag names a prepared model, which is drawn in place of the
    // unpacked arrays.
    if (Bits64(tag->lo, 16, 16) == 7 && after[2] != 0) {
      const std::uint32_t model = after[2];
      GsDrawAlphaPasses(
          [&] { CGraphic::m_Vertex.Draw(model, static_cast<std::uint32_t>(g_State.shader), g_State.cull); });
    } else if (i < 1024) {
      const bool tme = Bits64(prim, 4, 1) != 0;
      // Slots past the end read as 0, which Vu1DrawBatch takes as an absent array.
      auto at = [&](std::uint32_t k) { return i + k < 1024 ? g_State.input[i + k] : 0u; };
      const std::uint32_t positions = at(0);
      // The stride is the number of input slots per vertex, and the first slots name the arrays:
      // position, then normal, texture and colour as the layout has them. An untextured batch
      // leaves the last texture address in place.
      if (d.stride == 2) {
        if (tme) g_State.texcoords = at(1);
      } else if (d.stride == 3 && d.layout == 1) {
        if (tme) g_State.texcoords = at(1);
        g_State.colours = at(2);
      } else if (d.stride == 3) {
        g_State.normals = at(1);
        if (tme) g_State.texcoords = at(2);
      } else if (d.stride == 4) {
        g_State.normals = at(1);
        if (tme) g_State.texcoords = at(2);
        g_State.colours = at(3);
      }
      const int kind = static_cast<int>(prim & 7);
      GsDrawAlphaPasses(
          [&] { Vu1DrawBatch(kind, positions, g_State.normals, g_State.texcoords, g_State.colours, count); });
    }
    // Skips the vertices to the next tag: a tag at slot 0 with 20 vertices of stride 3 leads to
    // slot 2 + 60 = 62.
    i += static_cast<std::uint32_t>(count) * d.stride;
    if (tag->Eop()) break;
  }
}

void Vu1DrawBatch(int kind, std::uint32_t positions, std::uint32_t normals, std::uint32_t texcoords,
                  std::uint32_t colours, int count) {
  // Every array the batch names must lie in memory for all its vertices.
  const std::size_t bytes = static_cast<std::size_t>(count) * 16;
  auto array = [&](std::uint32_t a) { return a == 0 ? nullptr : ConsoleResolve(a, bytes); };
  const auto* pos = reinterpret_cast<const VuPosition*>(array(positions));
  const auto* nrm = reinterpret_cast<const VuVector*>(array(normals));
  const auto* tex = reinterpret_cast<const VuVector*>(array(texcoords));
  const auto* col = reinterpret_cast<const VuVector*>(array(colours));
  // Positions are required, while the other arrays may be absent with address 0. One named array
  // that does not resolve drops the whole batch, so no draw call reads past memory.
  if (pos == nullptr || (normals && !nrm) || (texcoords && !tex) || (colours && !col)) {
    LogOnce(g_LoggedArrayOutside, "Vu1DrawBatch: vertex arrays outside memory, batch not drawn");
    return;
  }
  const auto type = static_cast<std::uint32_t>(g_State.shader);
  const int cull = g_State.cull;
  switch (kind) {
    case 0:
      CGraphic::DrawPoints(pos, nrm, tex, col, count, type, cull);
      break;
    case 1:
      CGraphic::DrawLines(pos, nrm, tex, col, count, type, cull);
      break;
    case 2:
      CGraphic::DrawLineStrip(pos, nrm, tex, col, count, type, cull);
      break;
    case 3:
      CGraphic::DrawTriangles(pos, nrm, tex, col, count, type, cull);
      break;
    case 4:
      // Strips have two special forms: program 18 passes only positions and texture coordinates,
      // and program 19 hands over the 64-byte matrix at 0x24 and draws nothing if that cannot be
      // read.
      if (g_State.program == 18) {
        CGraphic::DrawStripAlpha(pos, tex, count, type, cull);
      } else if (g_State.program == 19) {
        const auto* m = reinterpret_cast<const float*>(ConsoleResolve(g_State.block[0x24], 64));
        if (m != nullptr) CGraphic::DrawStripProjected(pos, m, count, type, cull);
      } else {
        CGraphic::DrawStrip(pos, nrm, tex, col, count, type, cull);
      }
      break;
    case 6:
      CGraphic::DrawSprites(pos, nrm, tex, col, count, type, cull);
      break;
    default:
      break;  // fans are not drawn
  }
}
