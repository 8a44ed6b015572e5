// The shape plug-in: set-up (checks, relocation, base-matrix and texture binding, packet building)
// and the per-frame calls of the prebuilt packets with each shape's matrices and drawing state.
#include "Lib/HiP/HiPlugShape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Addr32.h"
#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiGView.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiG/HiMicroState.h"
#include "Lib/HiG/HiTextureLod.h"
#include "Lib/HiG/HiTim2.h"
#include "Lib/HiP/HiPBaseMatrix.h"
#include "Lib/HiP/HiPCamera.h"
#include "Lib/HiP/HiPPrmode.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugHrchy.h"
#include "Lib/HiP/HiPlugTim2.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/Tim2.h"
#include "Lib/Utillty/HiError.h"
#include "qmk/console/GsPacketLayout.h"

namespace {

using ShapeArgs = HiShapeArgs;

// The work record of one shape plug: SetUp allocates and zeroes it, stores its address in
// plug->work, and End frees it. Built packets are given the addresses of param, prmode and
// unitTexMatrix, so the record must stay where it is until those packets are freed. The data,
// matrix, texture and morph pointers come from HiGGetPlugData and are not freed with it.
struct ShapeWork {
  HiShapeHeader* data;
  // One past the last byte of the shape data block, taken from the row count in its head.
  // CheckShapes and HiShape_GetGroupName measure against it.
  std::uint8_t* dataEnd;
  void* texEnv1;
  // Acts only as a switch for AddTexEnv: when it is null, no geometry gets a texture environment
  // or a texture matrix in its packet.
  void* texEnv2;
  // May be null; then no shape can be bound and none is drawn by this plug.
  HiPBaseMatrixHeader* matrices;
  void* morph;
  std::uint32_t param[8];      // micro parameter block, to vector address 10
  std::uint32_t prmode[2][8];  // A+D packets: PRMODECONT 0, PRMODECONT 1
  std::uint32_t state;         // 0: per-shape packets, 1: per-geometry packets, 2: shared packet
  HiGPlugBlock* plug;
  std::uint32_t mode;    // set-up mode: 1 per geometry, 2 one shared packet, else per shape and half
  std::uint32_t shared;  // the shared packet (mode 2)
  ShapeWork* next;       // the chain of slot 4 (cache mode)
  std::uint8_t head;     // 1 while this record heads its chain
  std::uint8_t* saved;   // positions and normals as loaded (double buffering)
  std::uint8_t* copies;  // the second half's positions and normals (double buffering)
  // Bytes in each of the two tables, saved and copies, which have the same layout; 0 when there
  // are no tables.
  std::size_t tableBytes;
  // The identity sent to the texture-matrix rows after an animated shape: referenced by 32-bit
  // address from the packet, so it lives here in the low arena, not in static storage.
  alignas(16) Matrix4 unitTexMatrix;
};

// SetUp derives the state from the mode: mode 1 gives kStateGeometries, mode 2 gives kStateShared
// through BuildShared, and any other value gives kStateShapes.
enum : std::uint32_t { kStateShapes = 0, kStateGeometries = 1, kStateShared = 2 };

// Shape-data copies this process made for clones: their groups lie in the base model's block.
std::unordered_set<const void*>& Copies() {
  // HiShape_Copy inserts the payload address and HiShape_ForgetCopy removes it. SetUp and
  // HiShape_PrepareData skip CheckShapes for an address found here, so a copy must be forgotten
  // before its memory is used for another block.
  static std::unordered_set<const void*> copies;
  return copies;
}

struct ErrorRow {
  const char* message;
  int result;
};
// Indexed by the kErr values below, so a row may only be moved or inserted together with its
// number there.
const ErrorRow kErrors[] = {
    {"HiP Shape : can't allocate memory\n", HIG_NO_MEMORY},
    {"HiP Shape : plug stack is null\n", HIG_INVALID_DATA},
    {"HiP Shape : illegal matrix id\n", HIG_INVALID_VALUE},
    {"HiP Shape : vu1 memory overflow\n", HIG_NO_MEMORY},
    {"HiP Shape : geometry data was broken\n", HIG_INVALID_DATA},
    {"HiP Shape : skin data was broken\n", HIG_INVALID_DATA},
    {"HiP Shape : basematrix data was broken\n", HIG_INVALID_DATA},
    {"HiP Shape : Not Version \n", HIG_INVALID_DATA},
};
enum { kErrMemory = 0, kErrNoWork = 1, kErrOverflow = 3, kErrBroken = 4, kErrMatrix = 6, kErrVersion = 7 };
int g_lastError = -1;

// Reports an error only when it differs from the one reported last, so a failure repeated on each
// frame prints once. After A, A, B, A the messages are A, B, A. The result code comes back on
// every call, which lets callers write `return ShapeError(...)`.
int ShapeError(int index) {
  if (index != g_lastError) {
    g_lastError = index;
    HiGGetWorkArea()->lastError = kErrors[index].message;
    HiErrorPrintf("%s", kErrors[index].message);
  }
  return kErrors[index].result;
}

// Vertex layout and budgets, global to a set-up.
std::int32_t g_arrays = 4;
// Row of the table in LayoutPlaces. ChooseLayout sets it together with g_arrays and g_budget; the
// packet builders read all three, so it must run before any packet is built.
std::int32_t g_layout = 0;
// Two counters that hand out rows in order, one for the input area and one for the output area. A
// place is size minus left: with 1028 input rows, a header of 2 rows lands at 0 and the next
// request at 2.
struct Budget {
  std::int32_t size1 = 1028, left1 = 1028, size2 = 771, left2 = 771;
  // Input room depends on the arrays sent per vertex, output room does not: 4 arrays give 1028 and
  // 771 rows, 3 arrays give 771 and 771.
  void Set(std::int32_t arrays) {
    size1 = left1 = arrays * 257;
    size2 = left2 = 3 * 257;
  }
  void Reset() { left1 = size1, left2 = size2; }
  // Returns the first row of the space taken, or -1 with nothing taken when n rows no longer fit.
  std::int32_t AllocInput(std::int32_t n) {
    if (n > left1) return -1;
    const std::int32_t at = size1 - left1;
    left1 -= n;
    return at;
  }
  std::int32_t AllocOutput(std::int32_t n) {
    if (n > left2) return -1;
    const std::int32_t at = size2 - left2;
    left2 -= n;
    return at;
  }
};
// Runs on from group to group inside a geometry, so small groups share one buffer. It is reset at
// the start of each geometry and after each piece marked as an end.
Budget g_budget;
// Remembers, across all shape plugs, that the texture-matrix rows may still hold an animated
// matrix. Draw sets it after an animated draw and AddUnitTexMatrix clears it.
bool g_texMatrixSent = false;

ShapeWork* WorkOf(const HiGPlugBlock* plug) {
  return plug ? static_cast<ShapeWork*>(addr32::FromAddr(plug->work)) : nullptr;
}
std::uint8_t* At(std::uint32_t address) { return static_cast<std::uint8_t*>(addr32::FromAddr(address)); }

// The row count covers the whole block with its head, in units of 16 bytes: 10 rows put the end
// 160 bytes after the head, not after the payload.
std::uint8_t* PayloadEnd(void* payload) {
  auto* p = static_cast<std::uint8_t*>(payload);
  const auto* head = reinterpret_cast<const HiGDataBlock*>(p - sizeof(HiGDataBlock));
  return p - sizeof(HiGDataBlock) + std::size_t{head->rows} * 16;
}

HiShapeRecord* FirstShape(HiShapeHeader* data) { return reinterpret_cast<HiShapeRecord*>(data + 1); }
// A shape's size spans its geometries too, so this one step passes over them. It relies on sizes
// that CheckShapes has accepted; a size of 0 would never move on.
HiShapeRecord* NextShape(HiShapeRecord* s) {
  return reinterpret_cast<HiShapeRecord*>(reinterpret_cast<std::uint8_t*>(s) + s->size);
}

// Every shape, geometry and group must lie inside the block (offsets as in the file with base 0, or
// addresses of a relocated block with its address as base), and each array must hold one quadword
// per vertex for the references the packets make.
bool CheckShapes(HiShapeHeader* data, std::uint8_t* end, std::uint32_t base) {
  auto* head = reinterpret_cast<std::uint8_t*>(data) - sizeof(HiGDataBlock);
  const std::size_t size = static_cast<std::size_t>(end - head);
  // Compares the byte count with the room left instead of adding it to the pointer, so a huge
  // count cannot wrap round and pass.
  auto inside = [&](const std::uint8_t* p, std::size_t bytes) {
    return p >= head && p <= end && bytes <= static_cast<std::size_t>(end - p);
  };
  // Accepts 0 as "no name"; otherwise the text must begin inside the block and have its
  // terminating zero there, since later code hands it to strcmp. The shape loop refuses 0
  // separately, because a shape must have a name to find its base matrix.
  auto name = [&](std::uint32_t value) {
    if (value == 0) return true;
    const std::uint32_t offset = value - base;
    return value >= base && offset < size && std::memchr(head + offset, 0, size - offset) != nullptr;
  };
  std::size_t copyBytes = 0;
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // each group's bytes
  HiShapeRecord* s = FirstShape(data);
  // The count needs no limit of its own: each record must lie inside the block and be at least one
  // header long, so a count that is too large runs into the end and fails. The header is checked
  // before its size field is read.
  for (std::uint32_t i = 0; i < data->count; ++i) {
    if (!inside(reinterpret_cast<std::uint8_t*>(s), sizeof(HiShapeRecord)) ||
        s->size < sizeof(HiShapeRecord) || s->size % 4 != 0 ||
        !inside(reinterpret_cast<std::uint8_t*>(s), s->size) || !name(s->name) || s->name == 0)
      return false;
    auto* shapeEnd = reinterpret_cast<std::uint8_t*>(s) + s->size;
    HiShapeGeometry* g = HiShape_FirstGeometry(s);
    for (std::uint32_t k = 0; k < s->geometries; ++k) {
      auto* gp = reinterpret_cast<std::uint8_t*>(g);
      // Sizes step from record to record: one not in whole words would leave the next misaligned.
      if (gp + sizeof(HiShapeGeometry) > shapeEnd || g->size < sizeof(HiShapeGeometry) || g->size % 4 != 0 ||
          g->size > static_cast<std::size_t>(shapeEnd - gp) ||
          (g->size - sizeof(HiShapeGeometry)) / 4 < g->groups || !name(g->texName))
        return false;
      for (std::uint32_t j = 0; j < g->groups; ++j) {
        // Turns a stored entry into an offset from the block's head: base 0x1000 and entry 0x1040
        // give 0x40. An entry below the base would wrap to a large number, hence the comparison
        // with base in the next condition.
        const std::uint32_t off = HiShape_GroupTable(g)[j] - base;
        if (HiShape_GroupTable(g)[j] < base || off % 16 != 0 || off >= size ||
            size - off < sizeof(HiShapeGroup))
          return false;
        const auto* group = reinterpret_cast<const HiShapeGroup*>(head + off);
        // Keeps sixteen bytes per vertex within 32 bits and lets BuildGroup hold the count as a
        // signed number.
        if (group->count > 0xFFFFF) return false;
        const HiShapeGroupArrays a = HiShape_GroupArrays(s, group->count);
        if (a.end > size - off) return false;
        for (int e = 0; e < 4; ++e)
          if ((s->attributes & (1u << e)) && std::size_t{group->count} * 16 > size - off - a.at[e])
            return false;
        // The second half's copies of positions and normals: groups named again and again would
        // ask for more than the block holds, and the heap gives up on such a request.
        copyBytes += a.at[2] - a.at[0];
        if (copyBytes > size) return false;
        spans.emplace_back(off, off + a.end);
      }
      g = reinterpret_cast<HiShapeGeometry*>(gp + g->size);
    }
    s = NextShape(s);
  }
  // Groups lie after the shapes and apart from each other (one group may be named twice): the
  // writes into shapes and into a group's vertices then never reach a count or array read later.
  std::sort(spans.begin(), spans.end());
  const std::size_t shapesEnd = static_cast<std::size_t>(reinterpret_cast<std::uint8_t*>(s) - head);
  for (std::size_t k = 0; k < spans.size(); ++k) {
    if (spans[k].first < shapesEnd) return false;
    // After sorting, looking at neighbours is enough. Spans (64,160), (64,160), (160,256) pass,
    // the equal pair being one group named twice; (64,160), (128,256) fails because 128 lies
    // before 160.
    if (k > 0 && spans[k] != spans[k - 1] && spans[k].first < spans[k - 1].second) return false;
  }
  return true;
}

// Turns the stored offsets into addresses by adding the address of the block's head, and clears
// every link that is only filled at run time. Run CheckShapes first, as this walk trusts sizes and
// counts, and run it once only: a second pass would add the base again. The relocated mark set at
// the end is what callers test.
void Relocate(HiShapeHeader* data) {
  const std::uint32_t base = addr32::ToAddr(reinterpret_cast<std::uint8_t*>(data) - sizeof(HiGDataBlock));
  HiShapeRecord* s = FirstShape(data);
  for (std::uint32_t i = 0; i < data->count; ++i) {
    s->name += base;
    s->baseMatrix = 0;
    s->packet[0] = s->packet[1] = 0;
    HiShapeGeometry* g = HiShape_FirstGeometry(s);
    for (std::uint32_t k = 0; k < s->geometries; ++k) {
      // A name of 0 means no texture and has to stay 0, since BindTexturesOf and AddTexEnv test
      // for it.
      if (g->texName) g->texName += base;
      g->texEnv = g->image = 0;
      g->packet = 0;
      MatUnit(g->texMatrix);
      for (std::uint32_t j = 0; j < g->groups; ++j) HiShape_GroupTable(g)[j] += base;
      g = reinterpret_cast<HiShapeGeometry*>(reinterpret_cast<std::uint8_t*>(g) + g->size);
    }
    s = NextShape(s);
  }
  data->relocated = 1;
}

// Does nothing for a null record or one without data, so the query functions below return their
// start values for a plug that is not set up. The step to the next shape reads s->size after f has
// run, so f must leave it alone.
template <typename F>
void ForEachShape(ShapeWork* w, F f) {
  if (w == nullptr || w->data == nullptr) return;
  HiShapeRecord* s = FirstShape(w->data);
  for (std::uint32_t i = 0; i < w->data->count; ++i, s = NextShape(s)) f(s);
}
// The walk has no early exit; callers that want to stop keep a status or a found pointer and
// return at once from the remaining calls.
template <typename F>
void ForEachGeometry(HiShapeRecord* s, F f) {
  HiShapeGeometry* g = HiShape_FirstGeometry(s);
  for (std::uint32_t k = 0; k < s->geometries; ++k) {
    f(g);
    g = reinterpret_cast<HiShapeGeometry*>(reinterpret_cast<std::uint8_t*>(g) + g->size);
  }
}

const char* Text(std::uint32_t a) { return static_cast<const char*>(addr32::FromAddr(a)); }

// Pairs each shape with the first matrix record of the same name and links them both ways. When
// two shapes share a name, both point to the same record, while the record's back link names the
// later shape. Names must already be addresses, so this follows Relocate.
void BindBaseMatrices(ShapeWork* w) {
  ForEachShape(w, [&](HiShapeRecord* s) {
    // Such a shape is meant to have no matrix, so it is neither searched for nor reported.
    if (s->noBaseMatrix) return;
    s->baseMatrix = 0;
    if (w->matrices != nullptr) {
      for (std::uint32_t r = 0; r < w->matrices->count; ++r) {
        HiPBaseMatrixRecord* rec = HiPBaseMatrix_GetRecord(w->matrices, r);
        if (rec->name != 0 && std::strcmp(Text(rec->name), Text(s->name)) == 0) {
          s->baseMatrix = addr32::ToAddr(rec);
          rec->shape = addr32::ToAddr(s);
          break;
        }
      }
    }
    // A missing matrix is only reported. Set-up goes on, and the shape is left out of packets,
    // vertex tables and drawing because its baseMatrix is 0.
    if (s->baseMatrix == 0) HiErrorPrintf("ベースマトリクス発見できず [%s]\n", Text(s->name));
  });
}

// Looks up each geometry's texture by name and stores the addresses of its environment and image.
// AddTexEnv reads them while packets are built, so in SetUp this comes before the building.
void BindTexturesOf(ShapeWork* w, HiTim2Work* tim2) {
  ForEachShape(w, [&](HiShapeRecord* s) {
    ForEachGeometry(s, [&](HiShapeGeometry* g) {
      // Without a texture name or a TIM2 work record the geometry keeps the binding it has.
      if (g->texName == 0 || tim2 == nullptr) return;
      // The image is looked up only when an environment was found, so no image is bound without
      // its environment.
      g->texEnv = addr32::ToAddr(HiTim2_FindTexEnv(Text(g->texName), tim2));
      void* image = g->texEnv ? HiTim2_FindImage(tim2, Text(g->texName)) : nullptr;
      g->image = addr32::ToAddr(image);
    });
  });
}

// The morph geometry data rides with the shape data; a wrong version is told and the data unused.
void* MorphDataOf(HiGPlugBlock* plug) {
  void* morph = HiGGetPlugData(plug, HiGTypeWord0(HIG_KIND_MORPH), HiGTypeWord1(2));
  if (morph == nullptr) return nullptr;
  const auto* head =
      reinterpret_cast<const HiGDataBlock*>(static_cast<std::uint8_t*>(morph) - sizeof(HiGDataBlock));
  std::uint32_t version = 0;
  // A block too short to hold the version word leaves the version at 0, which is then turned away
  // like any wrong version.
  if (head->rows >= 2) std::memcpy(&version, static_cast<std::uint8_t*>(morph) + 4, 4);
  if (version != 2) {
    HiErrorPrintf("morph バージョン違う!");
    return nullptr;
  }
  return morph;
}

// Picks one layout for the whole model from the flags and colour words of all its shapes together.
// One shape with flag bit 0 set is enough to keep normals for every shape. If no shape has
// colours, layout 3 replaces the earlier choice. It also sizes the budget, so it must come before
// param[0] is filled.
void ChooseLayout(ShapeWork* w) {
  std::uint32_t flags = 0, colour = 0;
  ForEachShape(w, [&](HiShapeRecord* s) {
    flags |= s->flags;
    colour |= s->colourWords;
  });
  g_layout = 0;
  g_arrays = 4;
  if ((flags & 1) == 0) g_layout = 1, g_arrays = 3;
  if (colour == 0) g_layout = 3, g_arrays = 3;
  g_budget.Set(g_arrays);
}

// Places of the four elements in the layout (-1: not sent).
void LayoutPlaces(int places[4]) {
  // Rows are layouts, columns are elements 0 to 3. Layout 1 leaves out element 1, so elements 2
  // and 3 move up to places 1 and 2; layout 3 leaves out element 3. Both then need three rows per
  // vertex, which must agree with g_arrays.
  const int table[4][4] = {{0, 1, 2, 3}, {0, -1, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, -1}};
  std::memcpy(places, table[g_layout], sizeof(int) * 4);
}

// How a primitive kind may be cut: a piece limited by space holds a multiple of step vertices, and
// the next piece repeats the last overlap vertices.
struct PieceRule {
  std::int32_t step, overlap;
};
// Kind 3 steps by 3 so that no triangle is split between pieces. Kind 4 repeats two vertices and
// kind 5 one, as the first new vertex after a cut still forms a triangle with them.
PieceRule RuleOf(std::uint32_t kind) {
  switch (kind) {
    case 0:
    case 1:
    case 4:
    case 5:
      return {4, kind == 4 ? 2 : kind == 5 ? 1 : 0};
    case 2:
    case 3:
      return {3, kind == 2 ? 1 : 0};
    default:
      return {1, 0};
  }
}

// One piece of the plan against the running budgets; false when nothing fits.
bool NextPiece(Budget& b, std::uint32_t kind, std::int32_t arrays, std::int32_t start, std::int32_t remaining,
               bool last, HiShapePiece* out) {
  const PieceRule rule = RuleOf(kind);
  // A fan piece that doesn't start at vertex 0 has to carry the fan's centre again, which takes
  // room for one more vertex.
  const bool fanAgain = kind == 5 && start > 0;
  // The vertices that fit, after room is set aside for the header and a repeated fan centre. With
  // 4 arrays and an empty buffer this is min(1028/4 - 2, 771/3 - 3) = min(255, 254) = 254.
  const std::int32_t fit = std::min(b.left1 / arrays - 2, b.left2 / 3 - 3);
  // Rounds the fit down to whole steps: 254 becomes 252 for a strip, while a group with fewer
  // vertices left is taken whole. For a continued fan the centre counts as one of the n.
  std::int32_t n = std::min(fit / rule.step * rule.step, remaining + (fanAgain ? 1 : 0));
  // A continued fan with room for its centre alone would make no progress, so it counts as nothing
  // fitting.
  if (n <= (fanAgain ? 1 : 0)) return false;
  // The piece closes its buffer when it is the geometry's last group or when fewer than five
  // vertices could still follow. The caller resets the budget on this mark, so the next piece
  // begins with an empty buffer.
  const bool end = last || fit - n < 5;
  if (b.AllocInput(2) < 0 || b.AllocOutput(3) < 0) return false;
  if (fanAgain) {
    if (b.AllocInput(4) < 0 || b.AllocOutput(4) < 0) return false;
    // The centre has its own rows, so the piece's count holds only the vertices from start on.
    --n;
  }
  if (b.AllocInput(arrays * n) < 0 || b.AllocOutput(3 * n) < 0) return false;
  *out = {start, n, fanAgain, end};
  return true;
}

// How far the walk moves after a piece: a strip piece of 252 out of 1000 advances by 250, so the
// next one begins with the last two vertices again. A piece that takes everything left advances by
// its full count. A result of 0 or less would loop forever, so callers treat it as a failure.
std::int32_t Advance(const HiShapePiece& p, std::uint32_t kind, std::int32_t remaining) {
  std::int32_t n = p.count;
  if (n < remaining) n -= RuleOf(kind).overlap;
  return n;
}

// Positions and normals of a group in a vertex table (the saved set or the second half's).
std::size_t GroupTableBytes(const HiShapeRecord* s, const HiShapeGroup* g, int e) {
  // For positions (e = 0) and normals (e = 1) only. The table stores the words the shape declares
  // per vertex: 100 vertices of 4 words take 1600 bytes. An element the shape lacks takes none.
  const std::uint8_t words = e == 0 ? s->positionWords : s->normalWords;
  return (s->attributes & (1u << e)) ? std::size_t{g->count} * words * 4 : 0;
}

// An element of the group, from the table entry `copy` for positions and normals when given.
const float* SourceOf(const HiShapeRecord* s, HiShapeGroup* group, int e, std::uint32_t i,
                      const std::uint8_t* copy) {
  // Only positions and normals have table copies; the other elements come from the group itself in
  // both halves.
  if (copy == nullptr || e > 1 || (s->attributes & (1u << e)) == 0)
    return HiShape_GroupElement(s, group, e, i);
  const std::uint8_t words = e == 0 ? s->positionWords : s->normalWords;
  // A group's normals follow all its positions in the table. With 100 vertices and 4 words for
  // each element, the normal of vertex 5 is at 1600 + 5 * 16 = 1680.
  const std::size_t at = (e == 1 ? GroupTableBytes(s, group, 0) : 0) + std::size_t{i} * words * 4;
  return reinterpret_cast<const float*>(copy + at);
}

// Cuts one group into pieces and writes each as a header, an optional fan centre and the vertex
// arrays. The vertex data goes in by reference, so the group or table must outlive the packet, and
// vertices changed in place are drawn without a rebuild. ChooseLayout must have run and g_budget
// must carry the state left by the preceding group.
int BuildGroup(HiDmaPacket* packet, const HiShapeRecord* s, HiShapeGroup* group, bool last,
               const std::uint8_t* copy) {
  const std::uint32_t kind = group->prim & 7;
  std::int32_t start = 0, remaining = static_cast<std::int32_t>(group->count);
  int places[4];
  LayoutPlaces(places);
  if (HiShape_GroupElement(s, group, 0, 0) == nullptr && remaining > 0) return ShapeError(kErrBroken);
  while (remaining > 0) {
    // NextPiece moves g_budget past the whole piece. This copy of the earlier state replays the
    // same requests in the same order to find the row of each part, so a change to the requests in
    // NextPiece must be made here as well.
    const Budget before = g_budget;
    HiShapePiece p;
    if (!NextPiece(g_budget, kind, g_arrays, start, remaining, last, &p)) return ShapeError(kErrOverflow);
    Budget b = before;
    HiDma_DoubleOn(packet);
    const std::int32_t headerAt = b.AllocInput(2);
    b.AllocOutput(3);
    // The header counts the repeated fan centre as a vertex, although p.count does not.
    const std::uint32_t n = static_cast<std::uint32_t>(p.count + (p.fanAgain ? 1 : 0));
    // The first word joins the vertex count with 0x8000 on a closing piece: 252 vertices give
    // 0x80FC. Kind 7 sends 0 there. The fifth word is 24 when bit 4 of the group's prim is set,
    // else 8.
    const std::uint32_t header[8] = {
        kind == 7 ? 0u : (n | (p.end ? 0x8000u : 0u)), kind, 0, 0, (group->prim & 0x10) ? 24u : 8u, 0, 0, 0};
    HiDma_OpenUnpack(packet, static_cast<std::uint32_t>(headerAt));
    HiDma_AddRow(packet, header);
    HiDma_AddRow(packet, header + 4);
    HiDma_CloseUnpack(packet);
    if (p.fanAgain) {
      // A later fan piece starts again from the fan's centre.
      const std::int32_t at = b.AllocInput(4);
      b.AllocOutput(4);
      // The centre is vertex 0 of the group and always takes four rows, one per element whatever
      // the layout. An absent element therefore makes the group fail here, unlike in the loop over
      // the arrays below.
      for (int e = 0; e < 4; ++e) {
        const float* v = SourceOf(s, group, e, 0, copy);
        if (v == nullptr) return ShapeError(kErrBroken);
        HiDma_AddRefUnpack(packet, static_cast<std::uint32_t>(at + e), v, 1);
      }
    }
    const std::int32_t q = b.AllocInput(g_arrays * p.count);
    // The arrays are interleaved: an element goes to its place in the layout and then to every
    // g_arrays-th row. With four arrays, element 2 of the piece's vertex i lands at row q + 2 + 4
    // * i.
    for (int e = 0; e < 4; ++e) {
      const float* from = SourceOf(s, group, e, static_cast<std::uint32_t>(p.start), copy);
      if (from == nullptr || places[e] < 0) continue;
      HiDma_AddRefUnpackCycle(packet, static_cast<std::uint32_t>(q + places[e]), from,
                              static_cast<std::uint32_t>(p.count), 1, static_cast<std::uint32_t>(g_arrays));
    }
    // Only a closing piece starts the microprogram; until then the pieces of one or more groups
    // gather in the same buffer.
    if (p.end) HiDma_AddMscnt(packet);
    HiDma_DoubleOff(packet);
    const std::int32_t step = Advance(p, kind, remaining);
    if (p.end) g_budget.Reset();
    if (step <= 0) return ShapeError(kErrOverflow);
    start += step;
    remaining -= step;
  }
  return HIG_OK;
}

void AddTexEnv(HiDmaPacket* packet, ShapeWork* w, HiShapeGeometry* g, bool texMatrixAnime) {
  if (g->texName == 0 || w->texEnv2 == nullptr) return;
  if (g->texEnv != 0) {
    // The low 15 bits of the tag's first word are its loop count. The transfer covers that many
    // quadwords plus the tag itself, so a count of 5 sends 6.
    std::uint32_t gifWord;
    std::memcpy(&gifWord, At(g->texEnv), 4);
    // Drawing already under way must finish with the old texture state before the registers
    // change.
    HiDma_AddFlush(packet);
    HiDma_AddRefDirect(packet, At(g->texEnv), (gifWord & 0x7FFF) + 1);
  }
  // The packet refers to the geometry's matrix instead of holding its values, so an animated
  // matrix takes effect without a rebuild.
  if (texMatrixAnime) HiDma_AddRefUnpack(packet, 176, &g->texMatrix, 4);
}

void AddHeader(HiDmaPacket* packet, ShapeWork* w) {
  HiDma_AddRefUnpack(packet, 10, w->param, 2);
  HiDma_AddMscal(packet);
  HiDma_AddMscnt(packet);
}

// Every group of the bound shapes in walk order, with its place in the vertex tables.
template <typename F>
void ForEachBoundGroup(ShapeWork* w, F f) {
  // The place in the tables depends only on the walk order and on which shapes are bound.
  // BuildShapePacket counts the same way, so a skip condition changed in one must change in the
  // other, and bindings may not change while the tables exist. A group named twice gets two
  // places.
  std::size_t at = 0;
  ForEachShape(w, [&](HiShapeRecord* s) {
    if (s->baseMatrix == 0) return;
    ForEachGeometry(s, [&](HiShapeGeometry* g) {
      for (std::uint32_t j = 0; j < g->groups; ++j) {
        auto* group = reinterpret_cast<HiShapeGroup*>(At(HiShape_GroupTable(g)[j]));
        f(s, group, at);
        at += GroupTableBytes(s, group, 0) + GroupTableBytes(s, group, 1);
      }
    });
  });
}

// Set-up modes other than 1: one packet per shape and half, its header and every geometry with its
// texture environment. Mode 1: a packet per geometry holding its groups only. `table` walks the
// second half's vertex table along the groups (null: the groups' own arrays).
int BuildShapePacket(ShapeWork* w, HiShapeRecord* s, int half, bool texMatrixAnime, const std::uint8_t* table,
                     std::size_t* tableAt) {
  // In mode 1 a packet is opened and closed for each geometry; otherwise one packet stays open
  // across the whole shape. The same packet variable serves both ways.
  const bool perGeometry = w->mode == 1;
  HiDmaPacket packet;
  if (!perGeometry) {
    HiDma_BeginPersistent(&packet);
    AddHeader(&packet, w);
  }
  int status = HIG_OK;
  if (s->baseMatrix != 0) {
    ForEachGeometry(s, [&](HiShapeGeometry* g) {
      // The walk cannot be left early, so after a failure the remaining geometries are passed over
      // here.
      if (status != HIG_OK) return;
      if (perGeometry)
        HiDma_BeginPersistent(&packet);
      else
        AddTexEnv(&packet, w, g, texMatrixAnime);
      // Each geometry begins with an empty buffer. That holds at run time because its last group
      // is built with `last` set, which closes the buffer.
      g_budget.Reset();
      for (std::uint32_t j = 0; j < g->groups && status == HIG_OK; ++j) {
        auto* group = reinterpret_cast<HiShapeGroup*>(At(HiShape_GroupTable(g)[j]));
        status = BuildGroup(&packet, s, group, j + 1 == g->groups, table ? table + *tableAt : nullptr);
        *tableAt += GroupTableBytes(s, group, 0) + GroupTableBytes(s, group, 1);
      }
      if (perGeometry) {
        // The packet is ended even after a failure, since only the handle obtained that way can be
        // freed.
        HiDmaHandle handle = nullptr;
        HiDma_EndPersistent(&packet, &handle);
        if (status == HIG_OK)
          g->packet = addr32::ToAddr(handle);
        else if (handle)
          HiDma_FreePacket(handle);
      }
    });
  }
  if (perGeometry) return status;
  HiDmaHandle handle = nullptr;
  HiDma_EndPersistent(&packet, &handle);
  if (status != HIG_OK) {
    if (handle) HiDma_FreePacket(handle);
    return status;
  }
  s->packet[half] = addr32::ToAddr(handle);
  return HIG_OK;
}

// Clears the handle as well, so freeing twice does nothing the second time.
void FreeHandle(std::uint32_t& p) {
  if (p) HiDma_FreePacket(static_cast<HiDmaHandle>(addr32::FromAddr(p)));
  p = 0;
}

// Serves both End and a failed set-up, where only some packets exist. It walks the shape data, so
// that data must still be present.
void FreePackets(ShapeWork* w) {
  FreeHandle(w->shared);
  ForEachShape(w, [&](HiShapeRecord* s) {
    for (std::uint32_t& p : s->packet) FreeHandle(p);
    // The geometry packets of a clone's copy belong to its base model.
    if (w->mode != 2) ForEachGeometry(s, [&](HiShapeGeometry* g) { FreeHandle(g->packet); });
  });
}

// One packet over every drawn base-matrix record: its matrices, the shape header and, per geometry,
// the texture environment and a call of the geometry's packet (built by the base model).
int BuildShared(ShapeWork* w, bool texMatrixAnime) {
  HiDmaPacket packet;
  HiDma_BeginPersistent(&packet);
  HiDma_AddRefDirect(&packet, w->prmode[0], 2);
  // Goes by matrix records, not by shapes, so the drawing order is that of the records.
  for (std::uint32_t r = 0; w->matrices && r < w->matrices->count; ++r) {
    HiPBaseMatrixRecord* rec = HiPBaseMatrix_GetRecord(w->matrices, r);
    // The culling byte is read once, while the packet is built. A change made later has no effect
    // on a shared packet.
    if ((rec->culling & 1) == 0) continue;
    // The record's shape among this plug's own (its back link is not taken on trust).
    HiShapeRecord* s = nullptr;
    ForEachShape(w, [&](HiShapeRecord* own) {
      if (s == nullptr && own->baseMatrix == addr32::ToAddr(rec)) s = own;
    });
    if (s == nullptr) continue;
    HiDma_AddFlush(&packet);
    // Refers to the record's first eight rows, the ones Draw writes to the same address as world
    // and normal matrix. New matrices in the record are thus drawn without a rebuild, and the
    // records must outlive the packet.
    HiDma_AddRefUnpack(&packet, 0, rec, 8);
    AddHeader(&packet, w);
    if (s->baseMatrix == 0) continue;
    ForEachGeometry(s, [&](HiShapeGeometry* g) {
      AddTexEnv(&packet, w, g, texMatrixAnime);
      // These handles were copied along with the geometries by HiShape_Copy. The base model must
      // therefore have built its per-geometry packets before it was copied, and must keep them as
      // long as this packet is in use.
      if (g->packet) HiDma_AddCallHandle(&packet, static_cast<HiDmaHandle>(addr32::FromAddr(g->packet)));
    });
  }
  HiDma_AddFlush(&packet);
  HiDma_AddRefDirect(&packet, w->prmode[1], 2);
  HiDmaHandle handle = nullptr;
  HiDma_EndPersistent(&packet, &handle);
  w->shared = addr32::ToAddr(handle);
  w->state = kStateShared;
  return HIG_OK;
}

// The saved positions and normals and the second half's set, both filled from the groups.
int MakeCopyTable(ShapeWork* w) {
  std::size_t bytes = 0;
  ForEachBoundGroup(w, [&](HiShapeRecord* s, HiShapeGroup* g, std::size_t) {
    bytes += GroupTableBytes(s, g, 0) + GroupTableBytes(s, g, 1);
  });
  if (bytes == 0) return HIG_OK;
  w->saved = static_cast<std::uint8_t*>(HiMemAlloc(static_cast<std::uint32_t>(bytes), __FILE__, __LINE__));
  w->copies = static_cast<std::uint8_t*>(HiMemAlloc(static_cast<std::uint32_t>(bytes), __FILE__, __LINE__));
  if (w->saved == nullptr || w->copies == nullptr) return ShapeError(kErrMemory);
  w->tableBytes = bytes;
  ForEachBoundGroup(w, [&](HiShapeRecord* s, HiShapeGroup* g, std::size_t at) {
    for (int e = 0; e < 2; ++e) {
      const std::size_t n = GroupTableBytes(s, g, e);
      if (n)
        std::memcpy(w->saved + at + (e ? GroupTableBytes(s, g, 0) : 0), HiShape_GroupElement(s, g, e, 0), n);
    }
  });
  std::memcpy(w->copies, w->saved, bytes);
  return HIG_OK;
}

void FreeCopyTable(ShapeWork* w) {
  if (w->saved) HiMemFree(w->saved);
  if (w->copies) HiMemFree(w->copies);
  w->saved = w->copies = nullptr;
  w->tableBytes = 0;
}

const ShapeArgs* ArgsOf(const HiGPlugBlock* plug) {
  return plug->args ? static_cast<const ShapeArgs*>(addr32::FromAddr(plug->args)) : nullptr;
}

// Translates the shape's codes into the arguments of the GS state calls: blend 1, 2, 4 become 0,
// 2, 3, and depth test 1, 2, 4, 8 become 0 to 3. Any other code sends nothing, so the state left
// by earlier drawing stays in force.
void SetDrawingState(const HiShapeRecord* s, HiDmaPacket* packet) {
  switch (s->blend) {
    case 1:
      GsState_SetBlend(0, packet);
      break;
    case 2:
      GsState_SetBlend(2, packet);
      break;
    case 4:
      GsState_SetBlend(3, packet);
      break;
    default:
      break;
  }
  // 0 turns depth writing off and 1 turns it on; larger values leave it as it is.
  if (s->depthWrite <= 1) GsState_SetZWrite(s->depthWrite == 1, packet);
  switch (s->depthTest) {
    case 1:
      GsState_SetZTest(0, packet);
      break;
    case 2:
      GsState_SetZTest(1, packet);
      break;
    case 4:
      GsState_SetZTest(2, packet);
      break;
    case 8:
      GsState_SetZTest(3, packet);
      break;
    default:
      break;
  }
}

// Draws without texture animation send no matrix of their own, so the identity must replace one
// left by an animated draw. It is sent once, after which the flag saves repeating it.
void AddUnitTexMatrix(HiDmaPacket* packet, bool texAnime, const ShapeWork* w) {
  if (texAnime || !g_texMatrixSent) return;
  HiDma_AddRefUnpack(packet, 176, &w->unitTexMatrix, 4);
  g_texMatrixSent = false;
}

int Draw(HiGPlugBlock* plug, ShapeWork* w) {
  const ShapeArgs* args = ArgsOf(plug);
  const std::uint32_t variant = args ? args->variant : 0;
  const bool texAnime = args && args->texMatrixAnime;
  // Without double buffering only half 0 exists, whatever the arguments' half says.
  const int half = args && args->doubleBuffer ? static_cast<int>(args->half & 1) : 0;
  if (w->state == kStateShared) {
    HiDmaPacket packet;
    HiDma_Begin(&packet);
    AddUnitTexMatrix(&packet, texAnime, w);
    HiDma_AddCallHandle(&packet, static_cast<HiDmaHandle>(addr32::FromAddr(w->shared)));
    HiDma_End(&packet);
    if (texAnime) g_texMatrixSent = true;
    return HIG_OK;
  }
  // Such a plug draws nothing itself: its geometry packets are there to be called from the shared
  // packets of clones.
  if (w->state == kStateGeometries) return HIG_OK;
  if (w->state != kStateShapes) {
    HiErrorPrintf("未対応\n");
    return HIG_OK;
  }
  if (variant > 7 || variant == 4 || variant == 6) {
    HiErrorPrintf("未対応\n");
    return HIG_OK;
  }
  HiDmaPacket packet;
  HiDma_Begin(&packet);
  HiDma_AddRefDirect(&packet, w->prmode[0], 2);
  ForEachShape(w, [&](HiShapeRecord* s) {
    // A missing packet is passed over too: in half 1 that is the case for a model set up without
    // double buffering.
    if (s->baseMatrix == 0 || s->hidden || s->packet[half] == 0) return;
    auto* rec = static_cast<HiPBaseMatrixRecord*>(addr32::FromAddr(s->baseMatrix));
    const std::uint8_t state = rec->culling;
    // Variants 0 to 3 need bit 0 of the culling byte, variant 5 needs exactly 9, and variant 7
    // needs 5 or 9. A record at 5 is therefore drawn by variants 0 to 3 and 7 but not by 5.
    if (variant <= 3 ? (state & 1) == 0 : variant == 5 ? state != 9 : state != 5 && state != 9) return;
    HiDma_End(&packet);
    // The fog row is a packet of its own: sent while this one is open it would cut it short, and a
    // shape that crosses the guard band (fog on) would not be drawn.
    if (variant == 7) HiPMicro_SetFog(HiGView_FogNear(), HiGView_FogFar(), state == 5 ? 1 : 0);
    SetDrawingState(s, nullptr);
    HiDma_Begin(&packet);
    HiDma_AddFlush(&packet);
    AddUnitTexMatrix(&packet, texAnime, w);
    // The billboard matrix is worked out for this draw alone and the record keeps its own. As
    // `world` is a local, the matrices are written into the packet as rows and not by reference.
    const Matrix4 world = s->billboard ? HiShape_BillboardMatrix(rec->world) : rec->world;
    HiDma_OpenUnpack(&packet, 0);
    for (int r = 0; r < 4; ++r) HiDma_AddRow(&packet, world.m[r]);
    for (int r = 0; r < 4; ++r) HiDma_AddRow(&packet, rec->normal.m[r]);
    HiDma_CloseUnpack(&packet);
    HiDma_AddCallHandle(&packet, static_cast<HiDmaHandle>(addr32::FromAddr(s->packet[half])));
    if (texAnime) g_texMatrixSent = true;
  });
  HiDma_AddFlush(&packet);
  HiDma_AddRefDirect(&packet, w->prmode[1], 2);
  HiDma_End(&packet);
  return HIG_OK;
}

// The order matters: check the data, relocate it, bind matrices and textures, choose the layout,
// make the vertex tables, then build packets. Each step reads what the earlier ones wrote.
// plug->work and the cache slots are set only at the end, so a failed set-up leaves no trace of
// the record there.
int SetUp(HiGPlugBlock* plug) {
  auto* w = static_cast<ShapeWork*>(HiMemAlloc(sizeof(ShapeWork), __FILE__, __LINE__));
  if (w == nullptr) return ShapeError(kErrMemory);
  std::memset(w, 0, sizeof(ShapeWork));
  MatUnit(w->unitTexMatrix);
  w->plug = plug;
  w->data = static_cast<HiShapeHeader*>(HiGGetPlugData(plug, HISHAPE_TYPE_WORD0, HISHAPE_DATA_WORD1));
  w->matrices =
      static_cast<HiPBaseMatrixHeader*>(HiGGetPlugData(plug, HISHAPE_TYPE_WORD0, HISHAPE_MATRIX_WORD1));
  w->texEnv1 = HiGGetPlugData(plug, 0x00020101, 0x01000001);
  w->texEnv2 = HiGGetPlugData(plug, 0x00020101, 0x01000002);
  w->morph = MorphDataOf(plug);
  // Frees the record alone; packets and vertex tables must already be gone when it is called, as
  // in the status check after building.
  auto fail = [&](int status) {
    HiMemFree(w);
    HiErrorPrintf("error %d\n", status);
    return status;
  };
  if (w->data == nullptr) return fail(ShapeError(kErrBroken));
  if (w->data->version != HISHAPE_VERSION) return fail(ShapeError(kErrVersion));
  const ShapeArgs* args = ArgsOf(plug);
  w->mode = args ? args->mode : 0;
  w->dataEnd = PayloadEnd(w->data);
  // The relocated marks can come from the file: a block marked so is checked as addresses. Only a
  // clone's copy made by this process refers to groups outside its block (in its base's).
  const std::uint32_t base = addr32::ToAddr(reinterpret_cast<std::uint8_t*>(w->data) - sizeof(HiGDataBlock));
  const bool ownCopy = Copies().count(w->data) != 0;
  if (!ownCopy && !CheckShapes(w->data, w->dataEnd, w->data->relocated ? base : 0))
    return fail(ShapeError(kErrBroken));
  if (!w->data->relocated) Relocate(w->data);
  // Packet handles are this plug's own: a block marked relocated brings none that could be used.
  if (!ownCopy)
    ForEachShape(w, [&](HiShapeRecord* shape) {
      shape->packet[0] = shape->packet[1] = 0;
      ForEachGeometry(shape, [&](HiShapeGeometry* g) { g->packet = 0; });
    });
  if (w->matrices != nullptr && !HiShape_RelocateBaseMatrices(w->matrices))
    return fail(ShapeError(kErrMatrix));
  BindBaseMatrices(w);
  // A clone's copy keeps the texture bindings of its base model.
  if (!ownCopy)
    BindTexturesOf(
        w, WorkOf(sceHiPlugGetPluginCache(HIP_CACHE_TIM2))
               ? static_cast<HiTim2Work*>(addr32::FromAddr(sceHiPlugGetPluginCache(HIP_CACHE_TIM2)->work))
               : nullptr);
  ChooseLayout(w);
  // Tells the microprogram the input size that the pieces are cut for, so it has to be read after
  // ChooseLayout: 1028 with four arrays, 771 with three.
  w->param[0] = static_cast<std::uint32_t>(g_budget.size1);
  HiPMakePrmode(w->prmode[0], 0);
  HiPMakePrmode(w->prmode[1], 1);
  const bool texAnime = args && args->texMatrixAnime;
  // Double buffering: the second half draws its own copy of the positions and normals.
  const bool doubled = args && args->doubleBuffer && w->mode != 2;
  // The tables come before the packets, because the second half's packets refer to addresses
  // inside w->copies.
  int status = doubled ? MakeCopyTable(w) : HIG_OK;
  if (w->mode == 2) {
    if (status == HIG_OK) status = BuildShared(w, texAnime);
  } else {
    w->state = w->mode == 1 ? kStateGeometries : kStateShapes;
    // Per-geometry packets are built once: a clone's shared packet calls them whatever half it draws.
    const int halves = doubled && w->mode != 1 ? 2 : 1;
    for (int h = 0; h < halves && status == HIG_OK; ++h) {
      // Each half walks the groups from the first again. The place is counted for half 0 too, but
      // used only when a table is passed.
      std::size_t tableAt = 0;
      ForEachShape(w, [&](HiShapeRecord* s) {
        if (status == HIG_OK)
          status = BuildShapePacket(w, s, h, texAnime, h == 1 ? w->copies : nullptr, &tableAt);
      });
    }
  }
  if (status != HIG_OK) {
    FreePackets(w);
    FreeCopyTable(w);
    return fail(status);
  }
  w->head = 1;
  if (GetHiPlugCacheMode()) {
    // Several files of one character: their shape plugs draw together, from the chain's head.
    if (ShapeWork* chain = WorkOf(sceHiPlugGetPluginCache(HIP_CACHE_SHAPE_SHARED))) {
      while (chain->next) chain = chain->next;
      // Appended at the tail, so plugs draw in the order they were set up.
      chain->next = w;
      w->head = 0;
    } else {
      sceHiPlugSetPluginCache(HIP_CACHE_SHAPE_SHARED, plug);
    }
  }
  plug->work = addr32::ToAddr(w);
  sceHiPlugSetPluginCache(HIP_CACHE_SHAPE, plug);
  return HIG_OK;
}

// Takes the record out of the chain of slot 4: a removed head hands the head flag and the slot on.
void LeaveChain(HiGPlugBlock* plug, ShapeWork* w) {
  HiGPlugBlock* headPlug = sceHiPlugGetPluginCache(HIP_CACHE_SHAPE_SHARED);
  if (w->head) {
    if (headPlug == plug) sceHiPlugSetPluginCache(HIP_CACHE_SHAPE_SHARED, w->next ? w->next->plug : nullptr);
    if (w->next) w->next->head = 1;
  } else {
    for (ShapeWork* c = WorkOf(headPlug); c; c = c->next)
      if (c->next == w) {
        c->next = w->next;
        break;
      }
  }
  w->next = nullptr;
}

// The matrices and shapes are still walked here, so their data blocks must outlive this call.
// Packets go before the record because they refer to fields inside it.
int End(HiGPlugBlock* plug, ShapeWork* w) {
  FreePackets(w);
  FreeCopyTable(w);
  LeaveChain(plug, w);
  HiGPlugBlock* hrchy = sceHiPlugGetPluginCache(HIP_CACHE_HRCHY_SHARED);
  if (w->mode != 2 && w->matrices != nullptr && w->matrices->state == HIP_BASE_MATRIX_RELOCATED) {
    for (std::uint32_t r = 0; r < w->matrices->count; ++r) {
      HiPBaseMatrixRecord* rec = HiPBaseMatrix_GetRecord(w->matrices, r);
      // The hierarchy plug has to drop its links to these records before their block can go away.
      if (hrchy) HiPlugHrchy_ForgetRecord(hrchy, rec);
    }
  }
  if (sceHiPlugGetPluginCache(HIP_CACHE_SHAPE) == plug) sceHiPlugSetPluginCache(HIP_CACHE_SHAPE, nullptr);
  HiMemFree(w);
  // With the work address cleared, a later draw or end call reports a missing record instead of
  // using freed memory.
  plug->work = 0;
  plug->args = 0;
  return HIG_OK;
}

}  // namespace

int HiPlugShape(HiGPlugBlock* plug, int code) {
  switch (code) {
    case HIG_PROCESS_INIT:
      return SetUp(plug);
    case HIG_PROCESS_PRE_CALC:
      return HIG_OK;
    case HIG_PROCESS_POST_CALC: {
      ShapeWork* w = WorkOf(plug);
      if (w == nullptr) return ShapeError(kErrNoWork);
      int status = HIG_OK;
      // This plug and every shape plug chained after it (cache mode).
      for (ShapeWork* c = w; c && status == HIG_OK; c = c->next) {
        status = Draw(c->plug, c);
        auto* args = c->plug->args ? static_cast<ShapeArgs*>(addr32::FromAddr(c->plug->args)) : nullptr;
        // Flipped after the draw, so the half just drawn is left alone and the next frame uses the
        // other: 0, 1, 0 and so on.
        if (args && args->doubleBuffer && args->flip) args->half ^= 1;
      }
      return status;
    }
    case HIG_PROCESS_END: {
      ShapeWork* w = WorkOf(plug);
      if (w == nullptr) return ShapeError(kErrNoWork);
      return End(plug, w);
    }
    case HIG_PROCESS_RELOAD:
      sceHiPlugSetPluginCache(HIP_CACHE_SHAPE, plug);
      return HIG_OK;
    default:
      HiErrorPrintf("想定外\n");
      return HIG_OK;
  }
}

// Gives the cutting plan of BuildGroup without building anything, using a budget of its own so
// that g_budget is untouched. A strip (kind 4) of 1000 vertices with four arrays gives pieces of
// 252, 252, 252 and 250, starting at 0, 250, 500 and 750.
bool HiShape_CutGroup(std::uint32_t kind, std::int32_t count, std::int32_t arrays, bool last,
                      HiShapePiece* out, int max, int* pieces) {
  Budget b;
  b.size1 = b.left1 = arrays * 257;
  b.size2 = b.left2 = 3 * 257;
  std::int32_t start = 0, remaining = count;
  *pieces = 0;
  while (remaining > 0) {
    HiShapePiece p;
    if (!NextPiece(b, kind & 7, arrays, start, remaining, last, &p)) return false;
    // Pieces beyond max are counted but not stored, so a caller can tell from *pieces that its
    // array was too small.
    if (*pieces < max) out[*pieces] = p;
    ++*pieces;
    const std::int32_t step = Advance(p, kind & 7, remaining);
    if (p.end) b.Reset();
    if (step <= 0) return false;
    start += step;
    remaining -= step;
  }
  return true;
}

// Keeps the translation of the world matrix and replaces its axes by unit vectors that face the
// camera, so any scale in the matrix is lost.
Matrix4 HiShape_BillboardMatrix(const Matrix4& world) {
  auto norm = [](Vector4 v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector stays zero instead of being divided by 0, for example when the object stands
    // exactly at the camera.
    if (l > 0.0f) v.x /= l, v.y /= l, v.z /= l;
    v.w = 0.0f;
    return v;
  };
  auto cross = [](const Vector4& a, const Vector4& b) {
    return Vector4{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
  };
  const Vector4& eye = HiPCamera_GetPosition();
  const Vector4 d = norm({eye.x - world.m[3][0], eye.y - world.m[3][1], eye.z - world.m[3][2], 0.0f});
  Matrix4 inverse;
  MatInverse(inverse, HiPCamera_GetWorldView());
  // Row 1 of the inverted view matrix is the camera's up direction in world space.
  const Vector4 up{inverse.m[1][0], inverse.m[1][1], inverse.m[1][2], 0.0f};
  const Vector4 x = norm(cross(up, d));
  // With up = (0,1,0) and d = (0,0,1), x becomes (1,0,0) and y becomes (0,-1,0): the second axis
  // points against the camera's up.
  const Vector4 y = norm(cross(x, d));
  Matrix4 m = world;
  const Vector4 rows[3] = {x, y, d};
  for (int r = 0; r < 3; ++r) {
    m.m[r][0] = rows[r].x;
    m.m[r][1] = rows[r].y;
    m.m[r][2] = rows[r].z;
    m.m[r][3] = 0.0f;
  }
  return m;
}

// Refreshes the bindings of every chained plug in cache mode, otherwise of the current shape plug.
// It changes only the geometries' records; packets already built are not rebuilt here.
void HiShape_BindTextures() {
  HiGPlugBlock* tim2 = sceHiPlugGetPluginCache(HIP_CACHE_TIM2);
  auto* tw = tim2 ? static_cast<HiTim2Work*>(addr32::FromAddr(tim2->work)) : nullptr;
  ShapeWork* chain = GetHiPlugCacheMode() ? WorkOf(sceHiPlugGetPluginCache(HIP_CACHE_SHAPE_SHARED)) : nullptr;
  if (chain == nullptr) return BindTexturesOf(WorkOf(sceHiPlugGetPluginCache(HIP_CACHE_SHAPE)), tw);
  for (; chain; chain = chain->next) BindTexturesOf(chain, tw);
}

std::int32_t HiShape_GetMinPriority(HiGPlugBlock* plug) {
  // Also the result for a plug without shapes, so such a plug never lowers a minimum taken over
  // several.
  std::int32_t p = 0x7FFFFFFF;
  ForEachShape(WorkOf(plug), [&](HiShapeRecord* s) { p = std::min<std::int32_t>(p, s->priority); });
  return p;
}
std::uint32_t HiShape_GetFlags(HiGPlugBlock* plug) {
  std::uint32_t f = 0;
  ForEachShape(WorkOf(plug), [&](HiShapeRecord* s) { f |= s->flags; });
  return f;
}
std::uint32_t HiShape_GetFlags2(HiGPlugBlock* plug) {
  std::uint32_t f = 0;
  ForEachShape(WorkOf(plug), [&](HiShapeRecord* s) { f |= s->flags2; });
  return f;
}
std::uint32_t HiShape_GetMaxColourWords(HiGPlugBlock* plug) {
  std::uint32_t c = 0;
  ForEachShape(WorkOf(plug), [&](HiShapeRecord* s) { c = std::max<std::uint32_t>(c, s->colourWords); });
  return c;
}
// Returns the number all shapes agree on, -1 when they differ, and 0 when there are no shapes; -2
// only marks that none has been seen yet.
std::int32_t HiShape_GetColourWords(HiGPlugBlock* plug) {
  std::int32_t c = -2;
  ForEachShape(WorkOf(plug), [&](HiShapeRecord* s) {
    if (c == -2)
      c = s->colourWords;
    else if (c != s->colourWords)
      c = -1;
  });
  return c == -2 ? 0 : c;
}
// Read by SetDrawingState at the next draw, so no packet has to be rebuilt. Only 1, 2, 4 and 8
// select a test.
void HiShape_SetDepthTest(HiGPlugBlock* plug, std::uint8_t value) {
  ForEachShape(WorkOf(plug), [&](HiShapeRecord* s) { s->depthTest = value; });
}
void HiShape_SetDepthWrite(HiGPlugBlock* plug, std::uint8_t value) {
  ForEachShape(WorkOf(plug), [&](HiShapeRecord* s) { s->depthWrite = value; });
}
// Makes a block's records usable before or without a plug, and returns null if the version or the
// layout is wrong. As it leaves the relocated mark set, a later SetUp checks the block as
// addresses and doesn't relocate it again.
HiShapeHeader* HiShape_PrepareData(void* payload) {
  auto* data = static_cast<HiShapeHeader*>(payload);
  if (data == nullptr || data->version != HISHAPE_VERSION) return nullptr;
  if (Copies().count(data) != 0) return data;
  const ShapeWork* current = WorkOf(sceHiPlugGetPluginCache(HIP_CACHE_SHAPE));
  if (current != nullptr && current->data == data) return data;
  const std::uint32_t base = addr32::ToAddr(reinterpret_cast<std::uint8_t*>(data) - sizeof(HiGDataBlock));
  if (!CheckShapes(data, PayloadEnd(data), data->relocated ? base : 0)) return nullptr;
  if (!data->relocated) Relocate(data);
  return data;
}

int HiShapeData_GetShapeCount(const HiShapeHeader* data) { return data ? static_cast<int>(data->count) : 0; }

HiShapeRecord* HiShapeData_GetShape(HiShapeHeader* data, int i) {
  if (data == nullptr || i < 0 || static_cast<std::uint32_t>(i) >= data->count) return nullptr;
  HiShapeRecord* s = FirstShape(data);
  for (int k = 0; k < i; ++k) s = NextShape(s);
  return s;
}

int HiShape_GetShapeCount(HiGPlugBlock* plug) {
  ShapeWork* w = WorkOf(plug);
  return w && w->data ? static_cast<int>(w->data->count) : 0;
}
// An index outside the range, negative ones included, matches no shape and gives null.
HiShapeRecord* HiShape_GetShape(HiGPlugBlock* plug, int i) {
  HiShapeRecord* found = nullptr;
  int k = 0;
  ForEachShape(WorkOf(plug), [&](HiShapeRecord* s) {
    if (k++ == i) found = s;
  });
  return found;
}
HiShapeRecord* HiShape_FindShape(HiGPlugBlock* plug, const char* name) {
  HiShapeRecord* found = nullptr;
  ForEachShape(WorkOf(plug), [&](HiShapeRecord* s) {
    if (found == nullptr && std::strcmp(Text(s->name), name) == 0) found = s;
  });
  return found;
}
HiShapeArgs* HiShape_GetArgs(HiGPlugBlock* plug) {
  return plug && plug->args ? static_cast<HiShapeArgs*>(addr32::FromAddr(plug->args)) : nullptr;
}
void* HiShape_GetMorphData(HiGPlugBlock* plug) {
  ShapeWork* w = WorkOf(plug);
  return w ? w->morph : nullptr;
}
// Returns where the second half keeps a group's positions (e = 0) or normals (e = 1), or null
// without double buffering. For a group named more than once this is its first place in the table.
float* HiShape_GetHalfArray(HiGPlugBlock* plug, const HiShapeGroup* group, int e) {
  ShapeWork* w = WorkOf(plug);
  float* out = nullptr;
  if (w == nullptr || w->copies == nullptr || e < 0 || e > 1) return nullptr;
  ForEachBoundGroup(w, [&](HiShapeRecord* s, HiShapeGroup* g, std::size_t at) {
    if (g == group && out == nullptr && GroupTableBytes(s, g, e) != 0)
      out = reinterpret_cast<float*>(w->copies + at + (e ? GroupTableBytes(s, g, 0) : 0));
  });
  return out;
}
// Group names stay offsets from the block's head, since Relocate doesn't touch them; they are
// therefore checked at each call and not read as addresses.
const char* HiShape_GetGroupName(HiGPlugBlock* plug, const HiShapeGroup* group) {
  ShapeWork* w = WorkOf(plug);
  if (w == nullptr || group == nullptr || group->name == 0) return nullptr;
  auto* head = reinterpret_cast<std::uint8_t*>(w->data) - sizeof(HiGDataBlock);
  const std::size_t size = static_cast<std::size_t>(w->dataEnd - head);
  if (group->name >= size || std::memchr(head + group->name, 0, size - group->name) == nullptr)
    return nullptr;
  return reinterpret_cast<const char*>(head + group->name);
}

// Lists the groups whose texture detail can be worked out, up to max, and returns how many were
// written. The entries point into the matrix records, vertex data and texture environments, so
// they hold only while those exist.
int HiShape_GetLodGeometries(HiGPlugBlock* plug, HiPLodGeometry* out, int max) {
  int n = 0;
  ForEachShape(WorkOf(plug), [&](HiShapeRecord* s) {
    // Needs both positions and texture coordinates, elements 0 and 2, hence attribute bits 1 and
    // 4.
    if (s->baseMatrix == 0 || (s->attributes & 5) != 5) return;
    auto* rec = static_cast<HiPBaseMatrixRecord*>(addr32::FromAddr(s->baseMatrix));
    ForEachGeometry(s, [&](HiShapeGeometry* g) {
      if (g->texEnv == 0 || g->image == 0) return;
      Tim2PictureHeader* picture = nullptr;
      if (HiTim2_GetPicture0(At(g->image), &picture) != 0 || picture == nullptr) return;
      auto* tag = reinterpret_cast<const GifTag*>(At(g->texEnv));
      // Finds the TEX1 register inside the texture environment. The entry keeps the address of its
      // data, so a new value written there changes the environment itself.
      GsAdQuad* tex1 =
          GsPacket_FindReg(GsAdPacket{tag, reinterpret_cast<GsAdQuad*>(At(g->texEnv) + 16)}, GS_TEX1_1);
      if (tex1 == nullptr) return;
      for (std::uint32_t j = 0; j < g->groups && n < max; ++j) {
        HiShapeGroup* group = HiShape_GetGroup(g, j);
        out[n++] = HiPLodGeometry{&rec->world,
                                  HiShape_GroupElement(s, group, 0, 0),
                                  HiShape_GroupElement(s, group, 2, 0),
                                  static_cast<int>(s->stWords),
                                  static_cast<int>(group->count),
                                  static_cast<float>(picture->imageWidth),
                                  static_cast<float>(picture->imageHeight),
                                  &tex1->data};
      }
    });
  });
  return n;
}

void HiShape_ResetForTest() {
  g_lastError = -1;
  g_texMatrixSent = false;
  g_layout = 0;
  g_arrays = 4;
  g_budget.Set(4);
}

void HiShape_ApplyDrawingState(const HiShapeRecord* shape, HiDmaPacket* packet) {
  if (shape) SetDrawingState(shape, packet);
}

// Puts back the positions and normals as they were at set-up, in the groups and in the second
// half's table. Without double buffering there is no saved set and nothing happens.
void HiShape_ResetVertices(HiGPlugBlock* plug) {
  ShapeWork* w = WorkOf(plug);
  if (w == nullptr || w->saved == nullptr) return;
  ForEachBoundGroup(w, [&](HiShapeRecord* s, HiShapeGroup* g, std::size_t at) {
    for (int e = 0; e < 2; ++e) {
      const std::size_t n = GroupTableBytes(s, g, e);
      if (n)
        std::memcpy(HiShape_GroupElement(s, g, e, 0), w->saved + at + (e ? GroupTableBytes(s, g, 0) : 0), n);
    }
  });
  std::memcpy(w->copies, w->saved, w->tableBytes);
}

int HiShape_CountPlugs(HiGPlugBlock* plug) {
  int n = 0;
  for (ShapeWork* c = WorkOf(plug); c; c = c->next) ++n;
  return n;
}

// Index 0 is the given plug itself and higher ones follow the chain from there, so pass the
// chain's head to reach them all.
HiGPlugBlock* HiShape_GetPlug(HiGPlugBlock* plug, int i) {
  for (ShapeWork* c = WorkOf(plug); c; c = c->next)
    if (i-- == 0) return c->plug;
  return nullptr;
}

// Counts the head, the header and the shape records with their geometries, but not the vertex
// groups, which the copy shares with its base.
std::uint32_t HiShape_GetCopySize(HiGPlugBlock* plug) {
  ShapeWork* w = WorkOf(plug);
  if (w == nullptr || w->data == nullptr) return 0;
  std::uint32_t size = sizeof(HiGDataBlock) + sizeof(HiShapeHeader);
  ForEachShape(w, [&](HiShapeRecord* s) { size += s->size; });
  return size;
}

// Expects a plug that is set up, so that the names and group entries copied are already addresses,
// and a buffer of HiShape_GetCopySize bytes. The base model's block must outlive the copy.
void* HiShape_Copy(HiGPlugBlock* plug, void* out) {
  ShapeWork* w = WorkOf(plug);
  const std::uint32_t size = HiShape_GetCopySize(plug);
  if (size == 0 || out == nullptr) return nullptr;
  auto* head = static_cast<HiGDataBlock*>(out);
  *head =
      *reinterpret_cast<const HiGDataBlock*>(reinterpret_cast<std::uint8_t*>(w->data) - sizeof(HiGDataBlock));
  head->rows = size / 16;
  auto* data = reinterpret_cast<HiShapeHeader*>(head + 1);
  *data = *w->data;
  data->relocated = 1;
  // Shapes and geometries are copied; names, textures and groups stay those of the base model.
  auto* at = reinterpret_cast<std::uint8_t*>(data + 1);
  ForEachShape(w, [&](HiShapeRecord* s) {
    std::memcpy(at, s, s->size);
    auto* copy = reinterpret_cast<HiShapeRecord*>(at);
    // Matrix link and shape packets belong to the source plug and must not be freed through the
    // copy. Geometry packets are kept on purpose, because BuildShared calls them.
    copy->baseMatrix = 0;
    copy->packet[0] = copy->packet[1] = 0;
    at += s->size;
  });
  // Groups of the copy lie outside its own block, which CheckShapes would refuse; being listed
  // here lets SetUp skip that check.
  Copies().insert(data);
  return data;
}

// Takes the address of the block's head, the buffer given to HiShape_Copy, and not the payload
// pointer that function returned.
void HiShape_ForgetCopy(const void* copy) {
  if (copy) Copies().erase(static_cast<const std::uint8_t*>(copy) + sizeof(HiGDataBlock));
}

std::uint32_t HiShape_GetBaseMatricesSize(HiGPlugBlock* plug) {
  ShapeWork* w = WorkOf(plug);
  if (w == nullptr || w->matrices == nullptr) return 0;
  const auto* head = reinterpret_cast<const HiGDataBlock*>(reinterpret_cast<std::uint8_t*>(w->matrices) -
                                                           sizeof(HiGDataBlock));
  return head->rows * 16u;
}

void* HiShape_CopyBaseMatrices(HiGPlugBlock* plug, void* out) {
  ShapeWork* w = WorkOf(plug);
  const std::uint32_t size = HiShape_GetBaseMatricesSize(plug);
  // Names and links can only be shifted by a distance once they are addresses, so records not yet
  // relocated are turned down.
  if (size == 0 || out == nullptr || w->matrices->state != HIP_BASE_MATRIX_RELOCATED) return nullptr;
  const std::uint8_t* from = reinterpret_cast<std::uint8_t*>(w->matrices) - sizeof(HiGDataBlock);
  std::memcpy(out, from, size);
  // Names and links move with the copy; the records start empty and unbound.
  const std::uint32_t delta = addr32::ToAddr(out) - addr32::ToAddr(from);
  void* payload = static_cast<std::uint8_t*>(out) + sizeof(HiGDataBlock);
  const auto* header = static_cast<const HiPBaseMatrixHeader*>(payload);
  for (std::uint32_t i = 0; i < header->count; ++i) {
    HiPBaseMatrixRecord* rec = HiPBaseMatrix_GetRecord(payload, i);
    std::memset(&rec->world, 0, sizeof rec->world);
    std::memset(&rec->normal, 0, sizeof rec->normal);
    rec->name += delta;
    // A link of 0 ends the list and must stay 0.
    if (rec->next) rec->next += delta;
    rec->shape = 0;
    rec->kinds[0] = rec->kinds[1] = rec->kinds[2] = 2;
  }
  return payload;
}

// Follows the records' next links i times from record 0, so the index counts along that list and
// not by place in the block. A list that ends early gives null.
HiPBaseMatrixRecord* HiShape_GetBaseMatrix(HiGPlugBlock* plug, std::uint32_t i) {
  ShapeWork* w = WorkOf(plug);
  if (w == nullptr || w->matrices == nullptr || w->matrices->count == 0) return nullptr;
  if (i >= w->matrices->count) {
    HiErrorPrintf("sceHiPlugShapeGetMatrixC ERROR index over\n");
    return nullptr;
  }
  HiPBaseMatrixRecord* rec = HiPBaseMatrix_GetRecord(w->matrices, 0);
  for (std::uint32_t k = 0; k < i && rec; ++k)
    rec = static_cast<HiPBaseMatrixRecord*>(addr32::FromAddr(rec->next));
  return rec;
}

void HiShape_SetBaseMatrixKind(HiPBaseMatrixRecord* record, std::uint8_t kind) {
  // Draw reads this byte each frame, but BuildShared only while building, so for mode 2 it has to
  // be set before set-up.
  if (record) record->culling = kind;
}

// Pairs records by index and not by name, up to the smaller count, so the two models should list
// their records in the same order.
void HiShape_MulBaseMatrices(HiGPlugBlock* model, HiGPlugBlock* baseModel, const Matrix4& matrix) {
  ShapeWork* to = WorkOf(model);
  ShapeWork* from = WorkOf(baseModel);
  if (to == nullptr || from == nullptr || to->matrices == nullptr || from->matrices == nullptr) return;
  const std::uint32_t n = std::min(to->matrices->count, from->matrices->count);
  for (std::uint32_t i = 0; i < n; ++i) {
    const HiPBaseMatrixRecord* src = HiPBaseMatrix_GetRecord(from->matrices, i);
    HiPBaseMatrixRecord* dst = HiPBaseMatrix_GetRecord(to->matrices, i);
    // Row vectors: the record's matrix first, then the model's.
    const Matrix4 world = src->world, normal = src->normal;
    MatMul(dst->world, matrix, world);
    MatMul(dst->normal, matrix, normal);
  }
}
