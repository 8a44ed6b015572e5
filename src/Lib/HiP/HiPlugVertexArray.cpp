// The plain and static vertex-array plug-ins: per-frame matrix uploads and the pieces of every array
// cut to fit the vector unit's input buffer.
#include "Lib/HiP/HiPlugVertexArray.h"

#include <algorithm>
#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPCamera.h"
#include "Lib/HiP/HiPPrmode.h"
#include "Lib/Utillty/HiError.h"
#include "qmk/console/GsPacketLayout.h"
#include "qmk/console/VuMath.h"

namespace {

// The work record of both members (the static one also keeps its packet). The two GS packets that
// open and close a frame live here, where the packet builder can refer to them.
struct VAWork {
  // The static packet refers to this block instead of copying it, so the record has to live at
  // least as long as that packet.
  std::uint32_t param[8];      // micro parameter block, to vector address 10
  std::uint32_t prmode[2][8];  // A+D packets: PRMODECONT 0, PRMODECONT 1
  std::uint8_t* data;
  std::uint8_t* matrices;
  std::uint8_t* dataEnd;
  std::uint8_t* matricesEnd;
  HiDmaHandle packet;
  std::uint8_t billboard;
};

// Input (first) and output (second) budgets of the vector unit, in quadwords.
struct Budget {
  // `size1 - left1` is the next free input address. A piece costs 2 quadwords of input and 3 of
  // output for its header, plus 4 of each per vertex.
  std::int32_t size1, left1, size2, left2;
  void Set(std::int32_t a, std::int32_t b) { size1 = left1 = a, size2 = left2 = b; }
  void Reset() { left1 = size1, left2 = size2; }
};
// One budget per member, shared by all its plugs. AddArrays refills it at each group, so nothing
// carries over from one plug to the next.
Budget g_Plain{1028, 1028, 1285, 1285};
Budget g_Static{1028, 1028, 1285, 1285};

struct ErrorRow {
  const char* message;
  int result;
};
const ErrorRow kErrors[] = {
    {"HiP Shape : can't allocate memory\n", HIG_NO_MEMORY},
    {"HiP Shape : plug stack is null\n", HIG_INVALID_DATA},
    {"HiP Shape : illegal matrix id\n", HIG_INVALID_VALUE},
    {"HiP Shape : vu1 memory overflow\n", HIG_NO_MEMORY},
    {"HiP Shape : geometry data was broken\n", HIG_INVALID_DATA},
    {"HiP Shape : skin data was broken\n", HIG_INVALID_DATA},
};
// Positions in kErrors; both have to change together.
enum { kErrMemory = 0, kErrNoWork = 1, kErrOverflow = 3, kErrBroken = 4 };

// Prints on every call, so an error met while sending repeats each frame.
int VAError(int index) {
  HiGGetWorkArea()->lastError = kErrors[index].message;
  HiErrorPrintf("%s", kErrors[index].message);
  return kErrors[index].result;
}

// Copied by bytes, so `at` needs no alignment and no type is assumed for the data.
std::uint32_t Word(const std::uint8_t* at, int k) {
  std::uint32_t w;
  std::memcpy(&w, at + 4 * k, 4);
  return w;
}

// End of the data block whose payload this is.
std::uint8_t* PayloadEnd(std::uint8_t* payload) {
  if (payload == nullptr) return nullptr;
  const auto* head = reinterpret_cast<const HiGDataBlock*>(payload - sizeof(HiGDataBlock));
  // `rows` counts 16-byte rows from the block's header on: 10 rows end 160 bytes after the start
  // of that header.
  return payload - sizeof(HiGDataBlock) + std::size_t{head->rows} * 16;
}

// An item (16-byte header and word 1 bytes) that lies wholly before `end`.
bool Inside(const std::uint8_t* item, const std::uint8_t* end) {
  // The header must fit before word 1 is read from it. The size is compared with the room left,
  // not added to the pointer, so a huge value cannot wrap: an item 64 bytes before `end` may hold
  // at most 48.
  return item != nullptr && item + 16 <= end && Word(item, 1) <= static_cast<std::size_t>(end - item - 16);
}

VAWork* WorkOf(const HiGPlugBlock* plug) { return static_cast<VAWork*>(addr32::FromAddr(plug->work)); }

// --- Pieces ----------------------------------------------------------------------------------------

struct PieceShape {
  // `step` is the multiple a full piece is rounded down to; `overlap` is how many vertices the
  // next piece repeats.
  std::int32_t step, overlap;
};
PieceShape ShapeOf(std::uint32_t kind) {
  switch (kind) {
    case 0:
    case 1:
    case 4:
    case 5:
      // A triangle strip repeats 2 vertices so that no triangle is lost at the cut. A full piece
      // of 4k then advances by 4k - 2, an even number, which keeps the winding order. A fan
      // repeats its last rim vertex and gets its centre again separately.
      return {4, kind == 4 ? 2 : kind == 5 ? 1 : 0};
    case 2:
    case 3:
      // A line strip repeats 1 vertex to join the pieces; separate triangles are cut only between
      // whole triangles.
      return {3, kind == 2 ? 1 : 0};
    case 6:
      // Sprites take their vertices in pairs: a piece of odd length would pair every later vertex
      // with the wrong partner.
      return {2, 0};
    default:
      return {1, 0};
  }
}

// One array cut into pieces that fit the budgets: header, then the four element arrays interleaved.
int AddPieces(HiDmaPacket* packet, std::uint8_t* array, bool last, bool copy, Budget& budget) {
  const std::uint32_t prim = Word(array, 2);
  const std::uint32_t kind = prim & 7;
  const std::int32_t n = static_cast<std::int32_t>(Word(array, 3));
  const PieceShape shape = ShapeOf(kind);
  std::int32_t start = 0, remaining = n;
  bool first = true;
  while (remaining > 0) {
    // Vertices that fit besides the header. The full frame budget of 201 and 250 gives min(50 - 2,
    // 62 - 3) = 48; the static one of 1028 and 1285 gives min(255, 318) = 255.
    const std::int32_t fit = std::min(budget.left1 / 4 - 2, budget.left2 / 4 - 3);
    const bool fanAgain = kind == 5 && !first;
    // Only the last piece may be no multiple of the step. A strip of 100 at 48 per piece goes out
    // as 48, 48 and 8, starting at vertices 0, 46 and 92. For a later fan piece p also counts the
    // repeated centre.
    std::int32_t p = std::min(fit / shape.step * shape.step, remaining + (fanAgain ? 1 : 0));
    // Room for nothing, or for a fan's centre alone, would make no progress.
    if (p <= (fanAgain ? 1 : 0)) return VAError(kErrOverflow);
    // The buffer is closed when fewer than 5 more vertices would fit. The next header can cost one
    // vertex of room, so an open buffer still takes at least 4, the largest step.
    const bool end = last || fit - p < 5;
    HiDma_DoubleOn(packet);

    if (budget.left1 < 2) return VAError(kErrOverflow);
    // Pieces of several arrays may share one buffer, so the header goes right behind what is
    // already there.
    const std::uint32_t headerAt = static_cast<std::uint32_t>(budget.size1 - budget.left1);
    budget.left1 -= 2;
    // Bit 15 marks a piece that closes the buffer: 48 vertices give 0x8030. Kind 7 sends a count
    // of 0.
    const std::uint32_t header[8] = {kind == 7 ? 0u : (static_cast<std::uint32_t>(p) | (end ? 0x8000u : 0u)),
                                     kind,
                                     0,
                                     0,
                                     (prim & 0x10) ? 88u : 72u,
                                     0,
                                     0,
                                     0};
    HiDma_OpenUnpack(packet, headerAt);
    HiDma_AddRow(packet, header);
    HiDma_AddRow(packet, header + 4);
    HiDma_CloseUnpack(packet);
    budget.left2 -= 3;

    if (fanAgain) {
      // A later fan piece starts again from the fan's centre.
      if (budget.left1 < 4) return VAError(kErrOverflow);
      const std::uint32_t at = static_cast<std::uint32_t>(budget.size1 - budget.left1);
      budget.left1 -= 4;
      HiDma_AddRefUnpack(packet, at, HiVA_GetPosition(array, 0), 1);
      HiDma_AddRefUnpack(packet, at + 1, HiVA_GetNormal(array, 0), 1);
      HiDma_AddRefUnpack(packet, at + 2, HiVA_GetST(array, 0), 1);
      HiDma_AddRefUnpack(packet, at + 3, HiVA_GetColour(array, 0), 1);
      budget.left2 -= 4;
      // The header's count includes the centre, which has now been sent and charged; the arrays
      // below supply the rest.
      --p;
    }

    if (budget.left1 < 4 * p) return VAError(kErrOverflow);
    const std::uint32_t q = static_cast<std::uint32_t>(budget.size1 - budget.left1);
    budget.left1 -= 4 * p;
    // The order of the getters fixes the order within a vertex: position, normal, ST, colour.
    float* (*const elements[4])(std::uint8_t*, std::uint32_t) = {HiVA_GetPosition, HiVA_GetNormal, HiVA_GetST,
                                                                 HiVA_GetColour};
    // Element e of vertex v lands at q + 4v + e, so each array fills one row in four and the next
    // array starts one row later.
    for (int e = 0; e < 4; ++e) {
      const float* from = elements[e](array, static_cast<std::uint32_t>(start));
      if (copy) {
        HiDma_OpenUnpack(packet, q + static_cast<std::uint32_t>(e));
        std::uint8_t* tag = packet->unpackTag;
        for (std::int32_t v = 0; v < p; ++v) HiDma_AddRow(packet, from + 4 * v);
        HiDma_CloseUnpack(packet);
        if (tag != nullptr) {
          // Every fourth row of the input buffer: the four arrays lie interleaved.
          const std::uint32_t stcycl = MakeVifCode(VIF_STCYCL, 0, (1u << 8) | 4u);
          // Cycle 4 with write length 1 stores one row and skips three. Without it, the rows of
          // each array would lie next to each other and overwrite the other arrays.
          std::memcpy(tag + 8, &stcycl, 4);
        }
      } else {
        HiDma_AddRefUnpackCycle(packet, q + static_cast<std::uint32_t>(e), from,
                                static_cast<std::uint32_t>(p), 1, 3);
      }
    }
    // The program continues once per filled buffer, not once per piece.
    if (end) HiDma_AddMscnt(packet);
    budget.left2 -= 4 * p;
    if (budget.left2 < 0) return VAError(kErrOverflow);
    HiDma_DoubleOff(packet);

    // The last piece repeats nothing, so `remaining` reaches exactly 0.
    if (p < remaining) p -= shape.overlap;
    if (end) budget.Reset();
    // The overlap must not use up all the progress, or the loop would not end.
    if (p <= 0) return VAError(kErrOverflow);
    start += p;
    remaining -= p;
    first = false;
  }
  return HIG_OK;
}

// The packets of every set: parameter block and program start, then each group's texture and arrays.
int AddArrays(HiDmaPacket* packet, VAWork* work, bool copy, Budget& budget) {
  std::uint8_t* data = work->data;
  const std::uint32_t sets = Word(data, 3);
  for (std::uint32_t i = 0; i < sets; ++i) {
    std::uint8_t* set = HiVA_GetArray(data, i);
    // Checked before anything inside the set is read. HiVA_GetArray walks over the sizes of
    // earlier sets, and those passed this test in earlier rounds.
    if (!Inside(set, work->dataEnd)) return VAError(kErrBroken);
    if (copy) {
      HiDma_OpenUnpack(packet, 10);
      HiDma_AddRow(packet, work->param);
      HiDma_AddRow(packet, work->param + 4);
      HiDma_CloseUnpack(packet);
    } else {
      HiDma_AddRefUnpack(packet, 10, work->param, 2);
    }
    // Comes after the parameter upload, because the program has to find the block at address 10
    // when it starts.
    HiDma_AddMscal(packet);
    HiDma_AddMscnt(packet);
    // Groups and arrays are bounded by the data block: the set's own size counts one array header.
    const std::uint8_t* setEnd = work->dataEnd;
    const std::uint32_t groups = Word(set, 3);
    for (std::uint32_t j = 0; j < groups; ++j) {
      std::uint8_t* group = HiVA_GetGroup(set, j);
      if (group == nullptr || group + 16 > setEnd) return VAError(kErrBroken);
      const std::uint32_t regs = Word(group, 2);
      // Registers are sent only when the group has both a nonzero word 3 and an address.
      if (Word(group, 3) != 0 && regs != 0) {
        std::uint32_t gifWord;
        std::memcpy(&gifWord, addr32::FromAddr(regs), 4);
        // Waits for the geometry already on its way, which would otherwise be drawn with the new
        // registers.
        HiDma_AddFlush(packet);
        // The low 15 bits of a GIF tag are its loop count, and the tag itself adds one row: a
        // count of 4 sends 5 quadwords. This holds for one register per loop, as in A+D data.
        HiDma_AddRefDirect(packet, addr32::FromAddr(regs), (gifWord & 0x7FFF) + 1);
      }
      // The last array of a group closes its buffer, so the next group begins with an empty one.
      budget.Reset();
      const std::uint32_t arrays = Word(group, 1);
      for (std::uint32_t k = 0; k < arrays; ++k) {
        std::uint8_t* array = HiVA_GetArray(group, k);
        // A vertex takes four 16-byte elements, 64 bytes, so 640 bytes allow at most 10 vertices.
        // Dividing the size avoids the overflow that multiplying the count could cause.
        if (!Inside(array, setEnd) || Word(array, 1) / 64 < Word(array, 3)) return VAError(kErrBroken);
        const int status = AddPieces(packet, array, k + 1 == arrays, copy, budget);
        if (status != HIG_OK) return status;
      }
    }
  }
  return HIG_OK;
}

// The matrices of every drawable record, each followed by the arrays under them.
int SendFrame(VAWork* work, bool copy) {
  Budget& budget = copy ? g_Plain : g_Static;
  // The arrays copied each frame use this smaller budget; the static packet was already cut with
  // the larger one from INIT.
  if (copy) budget.Set(201, 250);
  HiDmaPacket packet;
  HiDma_Begin(&packet);
  HiDma_AddRefDirect(&packet, work->prmode[0], 2);
  int status = HIG_OK;
  // The plain member may have no matrices; its frame then holds just the opening and closing
  // packets.
  const std::uint32_t records = work->matrices ? Word(work->matrices, 3) : 0;
  for (std::uint32_t r = 0; r < records && status == HIG_OK; ++r) {
    std::uint8_t* record = HiVA_GetMatrixRecord(work->matrices, r);
    if (record + HIVA_MATRIX_RECORD_BYTES > work->matricesEnd) {
      status = VAError(kErrBroken);
      break;
    }
    // Records with bit 0 of word 2 set, or with -1 in word 3, are not drawn.
    if ((Word(record, 2) & 1) != 0 || static_cast<std::int32_t>(Word(record, 3)) == -1) continue;
    Matrix4 world, normal;
    std::memcpy(&world, record + 16, 64);
    std::memcpy(&normal, record + 80, 64);
    if (work->billboard) {
      // The record's matrix applied after the inverse view rotation: the geometry faces the camera.
      Matrix4 inverse;
      MatInverse(inverse, HiPCamera_GetWorldView());
      // Removing the translation leaves just the rotation, so the geometry turns with the camera
      // without being moved by it.
      inverse.m[3][0] = inverse.m[3][1] = inverse.m[3][2] = 0.0f;
      inverse.m[3][3] = 1.0f;
      Matrix4 m;
      MatMul(m, world, inverse);
      world = m;
    }
    // The previous record's program must finish before its matrices are overwritten.
    HiDma_AddFlush(&packet);
    HiDma_OpenUnpack(&packet, 0);
    // World rows go to addresses 0 to 3 and normal rows to 4 to 7, below the parameter block at
    // 10.
    for (int row = 0; row < 4; ++row) HiDma_AddRow(&packet, world.m[row]);
    for (int row = 0; row < 4; ++row) HiDma_AddRow(&packet, normal.m[row]);
    HiDma_CloseUnpack(&packet);
    if (copy)
      status = AddArrays(&packet, work, true, budget);
    else
      HiDma_AddCallHandle(&packet, work->packet);
  }
  // Also reached after a failure, so the packet is still closed and PRMODECONT set back to 1.
  HiDma_AddFlush(&packet);
  HiDma_AddRefDirect(&packet, work->prmode[1], 2);
  HiDma_End(&packet);
  return status;
}

int BuildPacket(VAWork* work) {
  HiDmaPacket packet;
  HiDma_BeginPersistent(&packet);
  const int status = AddArrays(&packet, work, false, g_Static);
  if (status != HIG_OK) {
    // An open packet has to be ended to obtain the handle by which it can be freed. The handle is
    // then cleared so that it cannot be used again.
    HiDma_EndPersistent(&packet, &work->packet);
    HiDma_FreePacket(work->packet);
    work->packet = nullptr;
    return status;
  }
  return HiDma_EndPersistent(&packet, &work->packet);
}

int Process(HiGPlugBlock* plug, int code, bool isStatic) {
  switch (code) {
    case HIG_PROCESS_INIT: {
      auto* work = static_cast<VAWork*>(HiMemAlloc(sizeof(VAWork), __FILE__, __LINE__));
      if (work == nullptr) return VAError(kErrMemory);
      work->data = HiVA_GetArrays(plug);
      work->matrices = HiVA_GetMatrices(plug);
      // The plain member can do without matrices, the static one cannot.
      if (work->data == nullptr || (isStatic && work->matrices == nullptr)) {
        HiMemFree(work);
        return VAError(kErrBroken);
      }
      work->dataEnd = PayloadEnd(work->data);
      work->matricesEnd = PayloadEnd(work->matrices);
      Budget& budget = isStatic ? g_Static : g_Plain;
      // Must come before the parameter block and BuildPacket, which both take their sizes from
      // this budget.
      budget.Set(1028, 1285);
      work->param[0] = static_cast<std::uint32_t>(budget.size1);
      HiPMakePrmode(work->prmode[0], 0);
      HiPMakePrmode(work->prmode[1], 1);
      if (isStatic) {
        const int status = BuildPacket(work);
        // BuildPacket has already released its packet, so only the record is left to free.
        if (status != HIG_OK) {
          HiErrorPrintf("%d", status);
          HiMemFree(work);
          return status;
        }
      }
      plug->work = addr32::ToAddr(work);
      return HIG_OK;
    }
    case HIG_PROCESS_POST_CALC: {
      VAWork* work = WorkOf(plug);
      if (work == nullptr) return VAError(kErrNoWork);
      // Without arguments the setting of an earlier frame stays in force.
      if (plug->args != 0) work->billboard = *static_cast<const std::uint8_t*>(addr32::FromAddr(plug->args));
      return SendFrame(work, !isStatic);
    }
    case HIG_PROCESS_END: {
      VAWork* work = WorkOf(plug);
      if (work == nullptr) return VAError(kErrNoWork);
      // The packet goes first because it refers to the parameter block inside the record.
      if (work->packet) HiDma_FreePacket(work->packet);
      HiMemFree(work);
      plug->work = 0;
      plug->args = 0;
      return HIG_OK;
    }
    default:
      return HIG_OK;
  }
}

}  // namespace

int HiPlugVertexArray(HiGPlugBlock* plug, int code) { return Process(plug, code, false); }
int HiPlugVertexArrayS(HiGPlugBlock* plug, int code) { return Process(plug, code, true); }

std::uint8_t* HiVA_GetArrays(HiGPlugBlock* plug) {
  return static_cast<std::uint8_t*>(HiGGetPlugData(plug, HIVA_TYPE_WORD0, HIVA_ARRAYS_WORD1));
}
std::uint8_t* HiVA_GetMatrices(HiGPlugBlock* plug) {
  return static_cast<std::uint8_t*>(HiGGetPlugData(plug, HIVA_TYPE_WORD0, HIVA_MATRICES_WORD1));
}

// Items vary in length, so they are found by stepping over each 16-byte header and its word 1
// bytes. The caller keeps i below the block's count and checks the item returned.
std::uint8_t* HiVA_GetArray(std::uint8_t* block, std::uint32_t i) {
  if (block == nullptr) return nullptr;
  std::uint8_t* item = block + 16;
  for (std::uint32_t k = 0; k < i; ++k) item += 16 + Word(item, 1);
  return item;
}

// A group header holds no byte size, so earlier groups are passed by walking every array in them.
// The arrays stepped over must have been checked already, as AddArrays does by taking groups in
// order.
std::uint8_t* HiVA_GetGroup(std::uint8_t* set, std::uint32_t j) {
  if (set == nullptr) return nullptr;
  std::uint8_t* group = set + 16;
  for (std::uint32_t k = 0; k < j; ++k) {
    const std::uint32_t arrays = Word(group, 1);
    std::uint8_t* next = group + 16;
    for (std::uint32_t a = 0; a < arrays; ++a) next += 16 + Word(next, 1);
    group = next;
  }
  return group;
}

// Records have a fixed size and follow a 16-byte header. There is no null or range check;
// SendFrame does both.
std::uint8_t* HiVA_GetMatrixRecord(std::uint8_t* data, std::uint32_t i) {
  return data + 16 + HIVA_MATRIX_RECORD_BYTES * i;
}

// Each element has its own run of n quadwords after the header, n being word 3: positions,
// normals, STs, colours.
float* HiVA_GetPosition(std::uint8_t* array, std::uint32_t i) {
  return reinterpret_cast<float*>(array + 16 + 16 * i);
}
// With n = 10, normal 2 lies at byte 16 + 16 * 12 = 208.
float* HiVA_GetNormal(std::uint8_t* array, std::uint32_t i) {
  return reinterpret_cast<float*>(array + 16 + 16 * (Word(array, 3) + i));
}
float* HiVA_GetST(std::uint8_t* array, std::uint32_t i) {
  return reinterpret_cast<float*>(array + 16 + 16 * (2 * Word(array, 3) + i));
}
// Colours form the fourth run: with n = 10, colour 0 lies at byte 16 + 16 * 30 = 496.
float* HiVA_GetColour(std::uint8_t* array, std::uint32_t i) {
  return reinterpret_cast<float*>(array + 16 + 16 * (3 * Word(array, 3) + i));
}
