#pragma once
// The packet memory as the game sets it up, at sizes small enough to overflow on purpose: the main
// heap in the low arena registered as console packet memory, fresh packet buffers, an empty GS
// state cache and fresh DMA registers; plus readers of what a half holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Memory/MemoryArena.h"
#include "qmk/console/GsPacketLayout.h"
#include "qmk/console/ConsoleDma.h"
#include "qmk/console/PacketMemory.h"

class PacketTestEnv : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kHeap = 4096, kScratch = 1024, kFrame = 8192;

  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    ASSERT_TRUE(ConsoleSetPacketMemory(GetMemoryArena(), kMemoryArenaSize));
    ConsoleDmaResetForTest();
    GsState_ResetForTest();
    ASSERT_EQ(Vu1PacketBufInit(kHeap, kScratch, kFrame, 1), 0);
    if (HiDma_GetCurrentIndex() != 0) HiDma_SwapBuffer();
    HiDma_SwapBuffer();
    HiDma_SwapBuffer();  // half 0, empty
  }
  void TearDown() override { ConsoleSetPacketMemory(nullptr, 0); }

 public:
  static const HiDmaBuffer& Half() { return *HiDma_GetBufferRecord(HiDma_GetCurrentIndex()); }
  static DmaTag TagAt(const std::uint8_t* at) {
    DmaTag tag;
    std::memcpy(&tag, at, sizeof tag);
    return tag;
  }
  // The register writes in the current half: FLUSH, then DIRECT of an A+D GIF tag and one value.
  static std::vector<std::pair<int, std::uint64_t>> SentRegisters(const std::uint8_t* from = nullptr,
                                                                  const std::uint8_t* to = nullptr) {
    std::vector<std::pair<int, std::uint64_t>> out;
    const std::uint8_t* at = from ? from : Half().base;
    const std::uint8_t* end = to ? to : Half().write;
    while (at < end) {
      const DmaTag tag = TagAt(at);
      if (tag.Id() == DMA_CNT && tag.Qwc() == 2 && VifCode{tag.code[1]}.Cmd() == VIF_DIRECT) {
        GsAdQuad ad;
        std::memcpy(&ad, at + 32, sizeof ad);
        out.emplace_back(static_cast<int>(ad.reg), ad.data);
      }
      at += 16 + (tag.Id() == DMA_CNT ? tag.Qwc() * 16 : 0);
    }
    return out;
  }
};
