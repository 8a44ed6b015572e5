// The micro plug-in: program packets called once per program change, the micro data row per
// model, and the reset at the packet kick (the program reaching the micro-program emulation through
// DMA is tested with the drawing device).
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiG/HiMicroState.h"
#include "Lib/HiP/HiPlugMicro.h"
#include "fixtures/MicroData.h"
#include "Addr32.h"
#include "PacketTestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>

#include "HiErrorLog.h"

namespace {

class HiPlugMicroTest : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    // Room for the eighteen program packets of a few models.
    ASSERT_EQ(Vu1PacketBufInit(65536, 1024, 65536, 1), 0);
    if (HiDma_GetCurrentIndex() != 0) HiDma_SwapBuffer();
    HiPlugCache_ClearAll();
    HiPMicro_ResetForTest();
    HiP_RegisterPlugins();
  }
  void TearDown() override {
    for (Model& m : models_) {
      if (m.plug && m.plug->work) sceHiPlugMicro(m.plug, HIG_PROCESS_END);
      HiGForgetData(m.image);
      HiMemFree(m.image);
    }
    HiPlugCache_ClearAll();
    PacketTestEnv::TearDown();
  }

  struct Model {
    std::uint8_t* image = nullptr;  // in the game heap: the micro data packet refers into it
    HiGPlugBlock* plug = nullptr;
    HiPMicroArgs* args = nullptr;
    std::uint32_t* row13 = nullptr;
  };

  // A micro model set up with its argument record (id); nullptr args: none.
  Model& Add(std::int32_t id, bool withArgs = true, std::uint32_t rows = 52, int expect = HIG_OK) {
    const fixtures::MicroModel built = fixtures::MakeMicroModel(fixtures::MicroDataPayload(rows));
    const fixtures::Bytes bytes = built.image.Build();
    Model m;
    m.image = static_cast<std::uint8_t*>(
        HiMemAlloc(static_cast<std::uint32_t>(bytes.size() + 32), __FILE__, __LINE__));
    std::memcpy(m.image, bytes.data(), bytes.size());
    EXPECT_EQ(HiGParseData(m.image, static_cast<std::uint32_t>(bytes.size())), HIG_OK);
    EXPECT_EQ(HiGFindEntry(m.image, "Micro", &m.plug), HIG_OK);
    if (withArgs) {
      m.args = reinterpret_cast<HiPMicroArgs*>(m.image + bytes.size() + 16);
      *m.args = HiPMicroArgs{id, 1000.0f, 100000.0f};
      m.plug->args = addr32::ToAddr(m.args);
    }
    EXPECT_EQ(HiGCallPlugTree(m.plug, HIG_PROCESS_INIT), HIG_OK);
    EXPECT_EQ(m.plug->work != 0, expect == HIG_OK);
    m.row13 = reinterpret_cast<std::uint32_t*>(m.image + built.image.Offset(built.microData) + 16 + 16 * 13);
    models_.push_back(m);
    return models_.back();
  }

  // Call tags written in the current half since `from`: their addresses.
  static std::vector<std::uint32_t> Calls(const std::uint8_t* from) {
    std::vector<std::uint32_t> calls;
    for (const std::uint8_t* at = from; at < Half().write;) {
      const DmaTag tag = TagAt(at);
      if (tag.Id() == DMA_CALL) calls.push_back(tag.addr);
      at += 16 + (tag.Id() == DMA_CNT ? tag.Qwc() * 16 : 0);
    }
    return calls;
  }
  // The address of a model's program packet, through the handles in its work record.
  static std::uint32_t ProgramPacket(const Model& m, int id) {
    const auto* work = static_cast<const std::uint8_t*>(addr32::FromAddr(m.plug->work));
    HiDmaHandle* programs;
    std::memcpy(&programs, work + 40, sizeof programs);
    void* address = nullptr;
    HiDma_GetPacketAddress(programs[id], &address);
    return addr32::ToAddr(address);
  }

  void Frame(Model& m) {
    ASSERT_EQ(sceHiPlugMicro(m.plug, HIG_PROCESS_PRE_CALC), HIG_OK);
    ASSERT_EQ(sceHiPlugMicro(m.plug, HIG_PROCESS_POST_CALC), HIG_OK);
  }

  HiErrorLog log_;
  std::deque<Model> models_;
};

}  // namespace

TEST_F(HiPlugMicroTest, TwoMicro11ModelsCallTheProgramOnceAndTheDataTwice) {
  Model& a = Add(11);
  Model& b = Add(11);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_MICRO), b.plug);
  const std::uint8_t* from = Half().write;
  Frame(a);
  Frame(b);
  const std::vector<std::uint32_t> calls = Calls(from);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], ProgramPacket(a, 11));
  EXPECT_NE(calls[1], calls[2]) << "each model's own data packet";
  EXPECT_EQ(HiPMicro_GetLastId(), 11);
  // Row 13: fog scale and far from the arguments, flags 0x40 plus 0x20 for a program with flag 1.
  float scale, far;
  std::memcpy(&scale, &a.row13[0], 4);
  std::memcpy(&far, &a.row13[1], 4);
  EXPECT_FLOAT_EQ(scale, -1.0f / 99000.0f);
  EXPECT_FLOAT_EQ(far, 100000.0f);
  EXPECT_EQ(a.row13[2], 0x60u);
  EXPECT_EQ(a.row13[3], 0u);
}

// The kick forgets the last program (the kick itself, through DMA to the emulation, is tested with
// the drawing device in hig_kick_draw_test): after it micro 0 calls no program, micro 11 calls again.
TEST_F(HiPlugMicroTest, AfterTheKickMicro0IsNotCalled) {
  Model& m = Add(11);
  Frame(m);
  EXPECT_EQ(HiPMicro_GetLastId(), 11);
  HiPMicro_ForgetAtKick();
  EXPECT_EQ(HiPMicro_GetLastId(), 0);

  Model& zero = Add(0);
  const std::uint8_t* from = Half().write;
  Frame(zero);
  EXPECT_EQ(Calls(from).size(), 1u) << "only the data packet";
  EXPECT_EQ(zero.row13[2], 0x40u) << "program 0 has flag 0";
  from = Half().write;
  Frame(m);
  EXPECT_EQ(Calls(from).size(), 2u) << "program 11 is called again";
}

TEST_F(HiPlugMicroTest, IdsAndArguments) {
  Model& m = Add(18);
  HiPMicro_SetLastId(11);
  const std::uint8_t* from = Half().write;
  Frame(m);
  std::vector<std::uint32_t> calls = Calls(from);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], ProgramPacket(m, 0)) << "id 18 draws as 0";

  Model& none = Add(0, false);
  HiPMicro_SetLastId(11);
  from = Half().write;
  Frame(none);
  calls = Calls(from);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], ProgramPacket(none, 0)) << "no argument record: id 0";

  m.args->id = -2;
  EXPECT_EQ(sceHiPlugMicro(m.plug, HIG_PROCESS_PRE_CALC), HIG_OK);
  EXPECT_EQ(sceHiPlugMicro(m.plug, HIG_PROCESS_POST_CALC), HIG_INVALID_VALUE);
  EXPECT_EQ(log_.Count("HiP Micro : illegal micro id"), 1);
  EXPECT_EQ(sceHiPlugMicro(m.plug, 5), HIG_OK);
  EXPECT_EQ(log_.Count("sceHiPlugMicro 想定外"), 1);
}

TEST_F(HiPlugMicroTest, SetUpAndEndAndRefusals) {
  Model& m = Add(11);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_MICRO), m.plug);
  ASSERT_EQ(sceHiPlugMicro(m.plug, HIG_PROCESS_END), HIG_OK);
  EXPECT_EQ(m.plug->work, 0u);
  EXPECT_EQ(m.plug->args, 0u);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_MICRO), nullptr);
  EXPECT_EQ(sceHiPlugMicro(m.plug, HIG_PROCESS_PRE_CALC), HIG_INVALID_DATA);
  EXPECT_EQ(sceHiPlugMicro(m.plug, HIG_PROCESS_POST_CALC), HIG_INVALID_DATA);
  EXPECT_EQ(sceHiPlugMicro(m.plug, HIG_PROCESS_END), HIG_INVALID_DATA);
  EXPECT_EQ(log_.Count("HiP Micro : plug stack is null."), 1);
  EXPECT_EQ(sceHiPlugMicro(m.plug, HIG_PROCESS_RELOAD), HIG_OK);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_MICRO), m.plug);

  // Micro data too short to hold row 13 is refused.
  Add(11, true, 13, HIG_FAILURE);
  EXPECT_EQ(log_.Count("HiP Micro : micro data error."), 1);
}

// A packet heap without room for the eighteen program packets: the set-up fails with its message
// and leaves no work record.
TEST_F(HiPlugMicroTest, FullPacketHeapFailsTheSetUp) {
  ASSERT_EQ(Vu1PacketBufInit(640, 1024, 8192, 1), 0);
  Add(11, true, 52, HIG_FAILURE);
  EXPECT_EQ(log_.Count("err &d"), 1);
  EXPECT_EQ(log_.Count("HiP Micro : fail to make micro code packet."), 1);
  EXPECT_EQ(sceHiPlugGetPluginCache(HIP_CACHE_MICRO), nullptr);
}
