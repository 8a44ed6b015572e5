// Persistent packets: built in the scratch area, moved into blocks of the packet heap, kept in a list
// (newest first) and called by later frames through the address their handle holds.
#include <cstring>
#include <new>

#include "Addr32.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiDmaWrite.h"
#include "Lib/Memory/Heap.h"
#include "Lib/Utillty/LinkList.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

CHeap g_PacketHeap;
CLinkList g_Persistent;

// A block: the list link, then the header row (word 3 = the packet's address), then the packet.
constexpr std::size_t kHeaderOffset = 32;
constexpr std::size_t kPacketOffset = 48;
static_assert(sizeof(CLinkNode) <= kHeaderOffset);

std::uint8_t* BlockOf(HiDmaHandle handle) {
  // The handle points at header word 3, 32 + 12 = 44 bytes into its block.
  return reinterpret_cast<std::uint8_t*>(handle) - kHeaderOffset - 12;
}

void ResetScratch() {
  hidma::g_Scratch.write = hidma::g_Scratch.base;
  hidma::g_Scratch.used = 0;
}

}  // namespace

namespace hidma {

void SetupPacketHeap(std::uint8_t* area, std::uint32_t size) {
  g_PacketHeap.Init(area, size);
  g_Persistent.Init();
}

}  // namespace hidma

int HiDma_BeginPersistent(HiDmaPacket* packet) {
  // Persistent packets are built in the one scratch area, so one must be ended before the next is
  // begun.
  hidma::BeginOn(packet, hidma::g_Scratch);
  return 0;
}

int HiDma_EndPersistent(HiDmaPacket* packet, HiDmaHandle* handle) {
  *handle = nullptr;
  if (packet->write == nullptr) {
    DebugPrintf(" FAILURE ");
    return 4;
  }
  // The limit keeps one row for the ret tag.
  packet->limit += packet->overflow ? 0 : 16;
  // PutTag also fails if an earlier write overflowed, so `fits` speaks for the whole packet and a
  // truncated one is not kept.
  const bool fits = hidma::PutTag(packet, DMA_RET, 0, 0, 0, 0);
  const auto bytes = static_cast<std::uint32_t>(packet->write - packet->start);
  std::uint8_t* block = nullptr;
  if (fits) {
    block = static_cast<std::uint8_t*>(g_PacketHeap.Alloc(kPacketOffset + bytes, __FILE__, __LINE__, -1, 16));
  }
  if (block == nullptr) {
    AppLog("HiDma_EndPersistent: packet of %u bytes does not fit the %s, not kept", bytes,
           fits ? "packet heap" : "scratch area");
    ResetScratch();
    std::memset(packet, 0, sizeof *packet);
    return 4;
  }
  auto* node = new (block) CLinkNode;
  auto* header = reinterpret_cast<std::uint32_t*>(block + kHeaderOffset);
  std::memset(header, 0, 16);
  std::memcpy(block + kPacketOffset, packet->start, bytes);
  // The handle leads to this word, which holds the address of the heap copy; the scratch original
  // is reused by the next packet.
  header[3] = addr32::ToAddr(block + kPacketOffset);
  g_Persistent.InsertAfter(nullptr, node);
  *handle = &header[3];
  ResetScratch();
  std::memset(packet, 0, sizeof *packet);
  return 0;
}

int HiDma_MakeDirectPacket(HiDmaHandle* handle, std::uint32_t bytes) {
  HiDmaPacket packet;
  HiDma_BeginPersistent(&packet);
  // A remainder is dropped: 100 bytes give 6 rows, 96 bytes.
  const std::uint32_t qwc = bytes / 16;
  // When there is no room the packet is marked overflowed, and HiDma_EndPersistent then turns that
  // into the failure result.
  if (hidma::Room(&packet, 16u + std::size_t{qwc} * 16u)) {
    hidma::PutTag(&packet, DMA_CNT, qwc, 0, MakeVifCode(VIF_NOP, 0, 0), MakeVifCode(VIF_DIRECT, 0, qwc));
    std::memset(packet.write, 0, std::size_t{qwc} * 16u);
    packet.write += std::size_t{qwc} * 16u;
  }
  return HiDma_EndPersistent(&packet, handle);
}

int HiDma_GetPacketAddress(HiDmaHandle handle, void** out) {
  *out = handle ? addr32::FromAddr(*handle) : nullptr;
  return 0;
}

// Steps over one tag row, which fits packets whose data follows their first tag, as
// HiDma_MakeDirectPacket lays them out.
int HiDma_GetPacketData(HiDmaHandle handle, void** out) {
  *out = handle ? static_cast<std::uint8_t*>(addr32::FromAddr(*handle)) + 16 : nullptr;
  return 0;
}

int HiDma_FreePacket(HiDmaHandle handle) {
  if (handle == nullptr) return 0;
  std::uint8_t* block = BlockOf(handle);
  auto* node = reinterpret_cast<CLinkNode*>(block);
  // The link lies inside the block, so it must leave the list before the memory goes back. The
  // handle points into the block too and is dead afterwards.
  g_Persistent.Remove(node);
  node->~CLinkNode();
  g_PacketHeap.Free(block);
  return 0;
}
