/*
 * Builds DMA chains in console memory, sends them on channels 1 and 2, and reads back what they
 * leave behind: shadowed GS registers, recorded device calls, raised interrupts and log lines. A
 * packet is marked by having it write a distinct value to a register; a shadow still at 0 then
 * shows that the packet was not reached. The later tests replace the drawing path with one that
 * only records its callbacks, so their order can be checked without drawing. The recorders are
 * file-level vectors, so they have to be emptied before the sends whose order is compared.
 */
#include <string>
#include <vector>

#include "GsTestEnv.h"
#include "win32/time.h"

namespace {

using fixtures::GsPacket;

// Filled by the INTC handlers in the order they run, so comparing the whole vector checks both
// which interrupts came and their sequence.
std::vector<std::string> g_raised;

class ConsoleDma : public GsTestEnv {
 protected:
  void SetUp() override {
    GsTestEnv::SetUp();
    g_raised.clear();
    for (int slot : {0, 3, 5, 7}) {
      // The handler must return an int and captures nothing, so the comma operator records the
      // cause first and then yields 0.
      ConsoleIntcAddHandler(slot,
                            [](int cause) { return g_raised.push_back("intc" + std::to_string(cause)), 0; });
      ConsoleIntcEnable(slot);
    }
    // The DMA controller's handler table has no add call of its own here; the interrupt order is
    // checked on the INTC slots that ConsoleIntcRaiseEvent raises.
  }
  // One A+D packet that writes `value` to a store-only register.
  static void Mark(GsPacket& p, int reg, std::uint64_t value) { p.AdPacket({{reg, value}}); }
  static DmaChannel* Ch(int n) { return ConsoleDmaGetChannel(n); }
};

// Each expected entry is the address of a live register cell, not a copy of its value, so a field
// moved in a register struct shows up here as a wrong index.
TEST_F(ConsoleDma, RegisterTableListsTheCellsInTheConsoleOrder) {
  EXPECT_EQ(ConsoleRegisterTable[CONSOLE_REG_GIF + 7], &ConsoleGifRegisters().CNT);
  EXPECT_EQ(ConsoleRegisterTable[CONSOLE_REG_VIF1 + 4], &ConsoleVif1Registers().CYCLE);
  EXPECT_EQ(ConsoleRegisterTable[CONSOLE_REG_VIF1 + 22], &ConsoleVif1Registers().C[3]);
  EXPECT_EQ(ConsoleRegisterTable[CONSOLE_REG_DMA + 6], &Ch(1)->CHCR.value);
  EXPECT_EQ(ConsoleRegisterTable[CONSOLE_REG_DMA + 15], &Ch(2)->TADR.value);
  EXPECT_EQ(ConsoleRegisterTable[CONSOLE_REG_DMA + 43], &Ch(9)->SADR.value);
  EXPECT_EQ(ConsoleRegisterTable[CONSOLE_REG_GS], &ConsoleGsPrivRegisters().PMODE);
  EXPECT_EQ(ConsoleRegisterTable[CONSOLE_REGISTER_COUNT - 1], &ConsoleGsPrivRegisters().SIGLBLID);
  // Channel records lie 144 bytes apart, so inserting a field in DmaChannel breaks this spacing as
  // well as the indexes above.
  EXPECT_EQ(reinterpret_cast<std::uint8_t*>(Ch(1)) - reinterpret_cast<std::uint8_t*>(Ch(0)), 144);
}

// The walk runs cnt, next, ref, refs, call, the subroutine's cnt and ret, then refe. Each packet
// writes its own register, so a failed line names the tag that was mishandled.
TEST_F(ConsoleDma, EveryTagIdIsWalked) {
  GsPacket sub(memory), data(memory), p(memory);
  const std::uint32_t refData = data.Here();
  Mark(data, GS_TEX2_1, 3);
  const std::uint32_t refsData = data.Here();
  Mark(data, GS_TEX2_2, 4);
  const std::uint32_t refeData = data.Here();
  Mark(data, GS_DIMX, 99);
  // Open returns the address of the tag it starts, which is what the call tag below needs as its
  // target.
  const std::uint32_t subStart = sub.Open(DMA_CNT);
  Mark(sub, GS_SIGNAL, 5);
  sub.Close();
  sub.Open(DMA_RET);
  Mark(sub, GS_FINISH, 6);
  sub.Close();

  p.Open(DMA_CNT);
  Mark(p, GS_LABEL, 1);
  p.Close();
  const std::uint32_t nextAt = p.Here();
  p.Open(DMA_NEXT, 0);  // patched below to skip a packet that must not be walked
  Mark(p, GS_TEX0_2, 2);
  p.Close();
  const std::uint32_t skipped = p.Here();
  p.Open(DMA_CNT);
  Mark(p, GS_PABE, 77);
  p.Close();
  // The target is known only once the skipped packet is closed. Here() is by then the address of
  // the ref tag that is appended next, so the patch must come before that append.
  static_cast<DmaTag*>(memory.At(nextAt))->addr = p.Here();
  (void)skipped;
  // The count of 2 quadwords covers one marked packet: its GIF tag and a single A+D write.
  p.Dma(DMA_REF, 2, refData);
  p.Dma(DMA_REFS, 2, refsData);
  p.Open(DMA_CALL, subStart);
  Mark(p, GS_CLAMP_2, 7);
  p.Close();
  p.Dma(DMA_REFE, 2, refeData);

  ConsoleDmaSend(Ch(2), p.Start());
  EXPECT_EQ(GsShadow(GS_LABEL), 1u);
  EXPECT_EQ(GsShadow(GS_TEX0_2), 2u);
  EXPECT_EQ(GsShadow(GS_PABE), 0u);  // jumped over by next
  EXPECT_EQ(GsShadow(GS_TEX2_1), 3u);
  EXPECT_EQ(GsShadow(GS_TEX2_2), 4u);
  EXPECT_EQ(GsShadow(GS_CLAMP_2), 7u);
  EXPECT_EQ(GsShadow(GS_SIGNAL), 5u);
  EXPECT_EQ(GsShadow(GS_FINISH), 6u);  // the ret packet is sent, then back after the call
  EXPECT_EQ(GsShadow(GS_DIMX), 0u);    // a chain-ending tag's data are not walked
  EXPECT_EQ(Ch(2)->CHCR.value & CHCR_STR, 0u);
  EXPECT_EQ(Ch(2)->CHCR.value & CHCR_ASP_MASK, 0u);
}

// A ret with no saved address ends the chain without sending its own data, so the value 9 never
// arrives. This differs from a ret inside a call, whose packet is sent before the return.
TEST_F(ConsoleDma, RetWithEmptyStackEndsAfterTwoPackets) {
  GsPacket p(memory), q(memory);
  const std::uint32_t there = q.Here();
  q.Open(DMA_RET);
  Mark(q, GS_TEX2_2, 9);
  q.Close();
  p.Dma(DMA_CNT, 2);
  Mark(p, GS_LABEL, 1);
  p.Open(DMA_NEXT, there);
  Mark(p, GS_SIGNAL, 2);
  p.Close();
  ConsoleDmaSend(Ch(2), p.Start());
  EXPECT_EQ(GsShadow(GS_LABEL), 1u);
  EXPECT_EQ(GsShadow(GS_SIGNAL), 2u);
  EXPECT_EQ(GsShadow(GS_TEX2_2), 0u);
}

// The main chain calls outer, which at once calls inner. Inner's ret goes back to outer's ret
// packet, and that one goes back to the main cnt. Values 3, 4 and 5 show the three stages, and the
// empty log shows that two levels are within the limit.
TEST_F(ConsoleDma, NestedCallsReturnToBothSavedAddresses) {
  GsPacket inner(memory), outer(memory), p(memory);
  const std::uint32_t innerAt = inner.Open(DMA_CNT);
  Mark(inner, GS_LABEL, 3);
  inner.Close();
  inner.Dma(DMA_RET, 0);
  const std::uint32_t outerAt = outer.Dma(DMA_CALL, 0, innerAt);
  outer.Open(DMA_RET);
  Mark(outer, GS_SIGNAL, 4);
  outer.Close();
  p.Dma(DMA_CALL, 0, outerAt);
  p.Open(DMA_CNT);
  Mark(p, GS_FINISH, 5);
  p.Close();
  p.Dma(DMA_END, 0);
  ConsoleDmaSend(Ch(2), p.Start());
  EXPECT_EQ(GsShadow(GS_LABEL), 3u);
  EXPECT_EQ(GsShadow(GS_SIGNAL), 4u);
  EXPECT_EQ(GsShadow(GS_FINISH), 5u);
  EXPECT_EQ(log.Take(), std::vector<std::string>{});
}

TEST_F(ConsoleDma, ReglistConsumesItsItemsAndAFiller) {
  SendGif([](GsPacket& p) {
    // Three loops of three registers take nine 64-bit items, 100 to 108. Later loops overwrite
    // earlier ones, so the shadows keep the last three, 106 to 108. Nine is odd, hence the filler:
    // without skipping it, the next GIF tag would be read 8 bytes too early.
    p.Gif(3, false, GIF_REGLIST, 3, GS_TEX0_2 | GS_CLAMP_2 << 4 | GS_XYZ3 << 8);
    for (int i = 0; i < 9; ++i) p.Reg64(100 + i);
    p.Reg64(0xDEAD);                    // filler to the quadword
    p.Gif(5, false, GIF_PACKED, 0, 0);  // NREG 0: no data
    p.AdPacket({{GS_SIGNAL, 42}});
  });
  EXPECT_EQ(GsShadow(GS_TEX0_2), 106u);
  EXPECT_EQ(GsShadow(GS_CLAMP_2), 107u);
  EXPECT_EQ(GsShadow(GS_XYZ3), 108u);
  EXPECT_EQ(GsShadow(GS_SIGNAL), 42u);
}

TEST_F(ConsoleDma, ImageTagAtThePacketEndTakesTheNextPacketsData) {
  std::uint32_t* img = static_cast<std::uint32_t*>(memory.Alloc(8 * 8 * 4));
  for (int i = 0; i < 64; ++i) img[i] = 0x80102030u;
  GsPacket p(memory);
  p.Open(DMA_CNT);
  p.ImageRegisters(0x440, 0, 8, 8);
  // The tag announces 16 quadwords, 256 bytes or 8 by 8 pixels of 4 bytes, yet its packet ends
  // here. The walker has to carry the open transfer over to the ref packet.
  p.Gif(16, true, GIF_IMAGE, 0, 0);
  p.Close();
  p.Dma(DMA_REF, 16, memory.Addr(img));
  p.Dma(DMA_END, 0);
  ConsoleDmaSend(Ch(2), p.Start());
  ASSERT_NE(CGraphic::m_riTable[0x440].pD3DT, nullptr);
  D3DLOCKED_RECT lr{};
  ASSERT_EQ(CGraphic::m_riTable[0x440].pD3DT->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
  // The upload swaps the red and blue bytes and turns alpha 0x80 into 0xFF, so 0x80102030 is read
  // back as 0xFF302010.
  EXPECT_EQ(static_cast<const std::uint32_t*>(lr.pBits)[9], 0xFF302010u);
  CGraphic::m_riTable[0x440].pD3DT->UnlockRect(0);
  // A remainder above 0 would make the following packets be taken as pixels.
  EXPECT_EQ(ConsoleDmaPendingImage().remaining, 0);
}

TEST_F(ConsoleDma, ImageDataFollowingTheTagInItsPacketAreTakenAtOnce) {
  SendGif([](GsPacket& p) {
    p.ImageRegisters(0x450, 0, 4, 4);
    // Four quadwords are exactly the 16 pixels below. The LABEL write after them arrives only if
    // parsing resumes right behind the image data.
    p.Gif(4, false, GIF_IMAGE, 0, 0);
    for (int i = 0; i < 16; ++i) p.Word(0x80FFFFFF);
    p.AdPacket({{GS_LABEL, 8}});
  });
  EXPECT_NE(CGraphic::m_riTable[0x450].pD3DT, nullptr);
  EXPECT_EQ(GsShadow(GS_LABEL), 8u);
}

TEST_F(ConsoleDma, ChannelTwoDrawsAndPresents) {
  // Taking the calls here empties the record, so that the first entry afterwards belongs to this
  // send.
  Calls();
  SendGif([](GsPacket& p) { p.AdPacket({{GS_LABEL, 1}}); });
  const auto calls = Calls();
  EXPECT_EQ(GsGetDrawingMode(), 1);
  EXPECT_EQ(calls.front(), "BeginScene()");
  EXPECT_TRUE(Has(calls, "EndScene()"));
  EXPECT_EQ(calls.back(), "Present()");
  EXPECT_EQ(g_raised, (std::vector<std::string>{"intc0", "intc3"}));
}

// A pending swap packet is what makes channel 1 ask for pacing. The modes seen are 1 for draw and
// present, 2 for draw without present, and 0 for a skipped frame. Only a drawn frame uses up the
// pending swap; a skipped one leaves it for the next send.
TEST_F(ConsoleDma, ChannelOneAsksFrameSkipOncePerSwap) {
  win32::TestClock clock;
  GsDoubleBuffer* db = memory.New<GsDoubleBuffer>();
  GsFillDoubleBuffer(db, 0, 640, 224, 1, 0, 1);
  sceGsSwapDBuff(db, 0);
  // First send after the swap: the pacing is asked, answers draw (the schedule starts), mode 1.
  // The chain starts a micro program, so the skip limit becomes "frameskip" (1).
  Calls();
  SendVif([](GsPacket& p) { p.Vif(VIF_MSCAL, 0, 0); });
  auto calls = Calls();
  EXPECT_EQ(GsGetDrawingMode(), 1);
  EXPECT_EQ(Count(calls, "Present()"), 1);
  EXPECT_FALSE(GsSwapPacketPending());
  EXPECT_EQ(g_raised, (std::vector<std::string>{"intc0", "intc5", "intc7", "intc3"}));
  // A second send in the same frame does not ask: mode 2, drawn without Present.
  SendVif([](GsPacket& p) { p.Vif(VIF_MSCAL, 0, 0); });
  calls = Calls();
  EXPECT_EQ(GsGetDrawingMode(), 2);
  EXPECT_TRUE(Has(calls, "BeginScene()"));
  EXPECT_EQ(Count(calls, "Present()"), 0);
  // Next frame, on time: frameskip 1 skips it. Nothing is drawn, the interrupts are raised.
  sceGsSwapDBuff(db, 1);
  // The two sends above have already added their interrupts, so the list is emptied to hold just
  // those of the skipped send.
  g_raised.clear();
  ConsoleDmaGetChannel(1)->CHCR.value = 0x145;
  SendVif([](GsPacket& p) { p.Vif(VIF_MSCAL, 0, 0); });
  EXPECT_EQ(GsGetDrawingMode(), 0);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Ch(1)->CHCR.value & CHCR_STR, 0u);
  EXPECT_EQ(g_raised, (std::vector<std::string>{"intc0", "intc5", "intc7", "intc3"}));
  EXPECT_TRUE(GsSwapPacketPending());  // still pending: the next send asks again
  // With the clock 17 ms further on, the send that asks again is answered with draw, and the swap
  // packet goes out at last.
  clock.AdvanceMs(17);
  SendVif([](GsPacket& p) { p.Vif(VIF_NOP, 0, 0); });
  EXPECT_EQ(GsGetDrawingMode(), 1);
  EXPECT_FALSE(GsSwapPacketPending());
}

TEST_F(ConsoleDma, TagTransferSendsTheTagsUpperWordsAsVifCodes) {
  GsPacket p(memory);
  // The last two arguments fill the upper words of the tag itself. The tag has no data, so these
  // codes can reach the VIF only through the tag transfer.
  p.Dma(DMA_CNT, 0, 0, MakeVifCode(VIF_STCYCL, 0, 0x0404), MakeVifCode(VIF_MARK, 0, 0x1234));
  p.Dma(DMA_END, 0);
  DmaChannel* ch = Ch(1);
  ch->QWC.value = 0;
  ch->TADR.value = p.Start();
  ch->CHCR.value = 0x145 | CHCR_TTE;
  // The chain start was put in TADR by hand and the address argument is 0, so the send has to walk
  // from the register and keep the TTE bit set above.
  ConsoleDmaSend(ch, 0);
  EXPECT_EQ(ConsoleVif1Registers().CYCLE, 0x0404u);
  EXPECT_EQ(ConsoleVif1Registers().MARK, 0x1234u);
}

// Each broken chain is sent twice and must stop with the channel idle both times, while the log
// gets one line in total.
TEST_F(ConsoleDma, MalformedChainsEndAndLogOnce) {
  struct Case {
    const char* line;
    std::function<std::uint32_t(GsPacket&)> build;
  } cases[] = {
      {"comes back to its tag", [](GsPacket& p) { return p.Dma(DMA_NEXT, 0, p.Here()); }},  // next to itself
      {"call nested deeper than two levels",
       [](GsPacket& p) {
         // Tags are 16 bytes, so each call targets the tag right after it. The first two fill the
         // return stack and the third is one level too deep.
         const std::uint32_t at = p.Here();
         p.Dma(DMA_CALL, 0, at + 16);
         p.Dma(DMA_CALL, 0, at + 32);
         p.Dma(DMA_CALL, 0, at + 48);
         p.Dma(DMA_END, 0);
         return at;
       }},
      {"outside memory ends the chain", [](GsPacket& p) { return p.Dma(DMA_NEXT, 0, 0x10); }},
      {"quadwords) outside memory", [](GsPacket& p) { return p.Dma(DMA_REF, 4, 0xFFFFFF00u); }},
  };
  for (const Case& c : cases) {
    // A new packet buffer for each case gives its chain a start address of its own.
    GsPacket p(memory);
    const std::uint32_t start = c.build(p);
    ConsoleDmaSend(Ch(2), start);
    ConsoleDmaSend(Ch(2), start);
    EXPECT_EQ(Ch(2)->CHCR.value & CHCR_STR, 0u);
    const auto lines = log.Take();
    ASSERT_EQ(lines.size(), 1u) << c.line;
    EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
  }
}

TEST_F(ConsoleDma, LoopOverAGifTagOfTheLargestLoopCountEndsAtOnce) {
  // Back to an earlier tag whose packet holds a GIF tag of the largest loop count and no data.
  GsPacket p(memory);
  // The next tag jumps back here, a true loop. The walk must notice it without working through
  // 32767 announced loops in each round.
  const std::uint32_t at = p.Here();
  p.Dma(DMA_CNT, 1);
  p.Gif(32767, true, GIF_PACKED, 1, GIF_REG_NOP);
  p.Dma(DMA_NEXT, 0, at);
  ConsoleDmaSend(Ch(2), at);
  EXPECT_EQ(Ch(2)->CHCR.value & CHCR_STR, 0u);
}

TEST_F(ConsoleDma, SubroutineCalledTwiceIsNoLoop) {
  GsPacket p(memory);
  const std::uint32_t start = p.Here();
  // Three tags of 16 bytes come first, so the subroutine starts at start + 48. Its tags are
  // visited twice, but from different calls, so loop detection must not go by a repeated address
  // alone.
  p.Dma(DMA_CALL, 0, start + 48);
  p.Dma(DMA_CALL, 0, start + 48);
  p.Dma(DMA_END, 0);
  p.Dma(DMA_CNT, 2);  // start + 48
  p.Gif(1, true, GIF_PACKED, 1, GIF_REG_AD);
  p.Ad(GS_LABEL, 9);
  p.Dma(DMA_RET, 0);
  ConsoleDmaSend(Ch(2), start);
  EXPECT_EQ(GsShadow(GS_LABEL), 9u);
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(ConsoleDma, GifTagsThatTakeNoDataEndAtOnce) {
  // No register takes data: whatever the loop count, nothing is read and the walk ends at once.
  SendGif([](GsPacket& p) {
    // The next tag follows directly. If the 32767 times 2 announced items were taken as data, they
    // would swallow the LABEL write that is checked below.
    p.Gif(32767, false, GIF_REGLIST, 2, GIF_REG_NOP | GIF_REG_NOP << 4);
    p.Gif(32767, false, GIF_PACKED, 0, 0);
    p.Gif(1, true, GIF_PACKED, 1, GIF_REG_AD);
    p.Ad(GS_LABEL, 11);
  });
  EXPECT_EQ(GsShadow(GS_LABEL), 11u);
}

// A record outside the channel table and the swap channel are both refused: no interrupt is
// raised, and the two attempts leave a single log line.
TEST_F(ConsoleDma, OnlyChannelRecordsCanBeStarted) {
  DmaChannel stray{};
  stray.CHCR.value = 0x145;
  ConsoleDmaSend(&stray, 0);
  ConsoleDmaSend(GsSwapChannel(), 0);
  EXPECT_TRUE(g_raised.empty());
  EXPECT_EQ(log.Take().size(), 1u);
}

// Neither packet is dropped for being badly closed. The writes that are present take effect first,
// then the fault is logged: a missing end-of-packet in one, a loop count beyond the data in the
// other.
TEST_F(ConsoleDma, GifDataStopAtThePacketEnd) {
  SendGif([](GsPacket& p) {
    p.Gif(1, false, GIF_PACKED, 1, GIF_REG_AD);
    p.Ad(GS_LABEL, 5);
  });
  EXPECT_EQ(GsShadow(GS_LABEL), 5u);
  auto lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("without an end-of-packet"), std::string::npos);
  SendGif([](GsPacket& p) {
    p.Gif(3, true, GIF_PACKED, 1, GIF_REG_AD);  // three writes announced, one present
    p.Ad(GS_SIGNAL, 6);
  });
  EXPECT_EQ(GsShadow(GS_SIGNAL), 6u);
  lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("run past the end"), std::string::npos);
}

// A drawing path that records what the console asks of it.
std::vector<std::string> g_path;
// A test sets g_pathDecision as the answer to the frame-skip question. The mode is stored by one
// callback and handed back by another, so the console reads what it last set.
int g_pathMode, g_pathDecision;
// The entries are positional, so they must stay in the order of DmaDrawingPath's members. The last
// one compares its record with the swap channel, which is how the swap packet is told from
// ordinary GIF packets.
const DmaDrawingPath kRecordingPath{
    [] { return g_path.push_back("decide"), g_pathDecision; },
    [](int mode) { g_path.push_back("mode" + std::to_string(mode)), g_pathMode = mode; },
    [] { return g_pathMode; },
    [](int channel) { g_path.push_back("begin" + std::to_string(channel)); },
    [](int channel) { g_path.push_back("end" + std::to_string(channel)); },
    [](DmaChannel*) { g_path.push_back("vif"); },
    [](DmaChannel* record) { g_path.push_back(record == GsSwapChannel() ? "swap" : "gif"); },
};

// Without a pending swap, channel 2 gets mode 1 and channel 1 gets mode 2, and neither asks for a
// decision. With one, channel 1 asks first and sends the swap packet inside the brackets, ahead of
// the chain's own packets.
TEST_F(ConsoleDma, TheRegisteredDrawingPathGetsEveryPacketBetweenItsBrackets) {
  const struct {
    int channel;
    bool swapPending;
    int decision;
    std::vector<std::string> path;
  } cases[] = {
      {2, false, 1, {"mode1", "begin2", "gif", "gif", "end2"}},
      {1, false, 1, {"mode2", "begin1", "vif", "vif", "end1"}},
      {1, true, 1, {"decide", "mode1", "begin1", "swap", "vif", "vif", "end1"}},
      {1, true, 0, {"decide", "mode0"}},  // a skipped frame: the chain ends unwalked
  };
  GsDoubleBuffer* db = memory.New<GsDoubleBuffer>();
  GsFillDoubleBuffer(db, 0, 640, 224, 1, 0, 1);
  ConsoleDmaSetDrawingPath(&kRecordingPath);
  for (const auto& c : cases) {
    // The skipped case leaves its swap pending, and an earlier one could do the same, so each case
    // starts from a reset state.
    GsSwapResetForTest();
    if (c.swapPending) sceGsSwapDBuff(db, 0);
    g_path.clear();
    g_raised.clear();
    g_pathDecision = c.decision;
    GsPacket p(memory);
    // Two packets with data give two entries in the path. The end tag carries none and adds no
    // entry.
    for (int packet = 0; packet < 2; ++packet) {
      p.Open(DMA_CNT);
      Mark(p, GS_LABEL, 1);
      p.Close();
    }
    p.Dma(DMA_END, 0);
    ConsoleDmaSend(Ch(c.channel), p.Start());
    EXPECT_EQ(g_path, c.path) << c.channel << c.swapPending << c.decision;
    EXPECT_EQ(Ch(c.channel)->CHCR.value & CHCR_STR, 0u);
    EXPECT_EQ(g_raised.size(), c.channel == 1 ? 4u : 2u);  // the interrupts, drawn or not
  }
  log.Take();  // the recording path leaves the swap packet unread: said once
}

// With no path registered a send still completes towards the program: the channel goes idle and
// the interrupts come in their usual order, so code waiting on them does not hang.
TEST_F(ConsoleDma, WithoutADrawingPathChainsEndUnwalkedAndStillRaiseTheirInterrupts) {
  ConsoleDmaSetDrawingPath(nullptr);
  Calls();
  SendGif([](GsPacket& p) { p.AdPacket({{GS_LABEL, 1}}); });
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(GsShadow(GS_LABEL), 0u);
  EXPECT_EQ(Ch(2)->CHCR.value & CHCR_STR, 0u);
  EXPECT_EQ(g_raised, (std::vector<std::string>{"intc0", "intc3"}));
}

}  // namespace
