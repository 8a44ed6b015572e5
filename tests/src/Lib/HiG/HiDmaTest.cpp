/*
 * Checks the DMA packet builder by reading back the tags and rows it leaves in memory. Frame
 * packets go into the current one of two halves: HiDma_Begin opens a cursor, the Add calls advance
 * it, HiDma_End commits the bytes, and HiDma_SwapBuffer changes halves. Persistent packets are
 * built in a scratch area, buffer record 2, and are reached through a handle that a frame packet
 * can call. Errors return 4, and the tests check that a refused packet leaves the buffer position
 * where it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DebugCapture.h"
#include "Lib/HiG/HiMem.h"
#include "LogTail.h"
#include "PacketTestEnv.h"
#include "ScratchHome.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

class HiDma : public PacketTestEnv {
 protected:
  void SetUp() override {
    // The log restarts before the base set-up, so that whatever is logged from there on belongs to
    // this test.
    AppLogRestartForTest();
    PacketTestEnv::SetUp();
  }
  // Must stay declared before log, whose initialiser asks it for the path; members are built in
  // declaration order.
  ScratchHome home;
  LogTail log{home.LogPath()};
};

std::uint32_t Code(const DmaTag& tag, int i) { return tag.code[i]; }

TEST_F(HiDma, TwoSwapsReturnToTheFirstHalfEmpty) {
  HiDmaPacket p;
  HiDma_Begin(&p);
  HiDma_AddFlush(&p);
  HiDma_End(&p);
  EXPECT_EQ(Half().used, 16u);
  EXPECT_EQ(Half().write, Half().base + 16);
  EXPECT_EQ(HiDma_SwapBuffer(), 1);
  // This packet goes into the second half; the swap back then finds the first half emptied,
  // although it held 16 bytes when it was left.
  HiDma_Begin(&p);
  HiDma_AddMscal(&p);
  HiDma_End(&p);
  EXPECT_EQ(HiDma_SwapBuffer(), 0);
  EXPECT_EQ(Half().used, 0u);
  EXPECT_EQ(Half().write, Half().base);
  EXPECT_EQ(HiDma_GetBufferRecord(1)->base, HiDma_GetBufferRecord(0)->base + kFrame / 2);
}

TEST_F(HiDma, TagsCarryTheirVifCodes) {
  // Referenced rows must have a 32-bit address: they live in the game heap.
  auto* rows = static_cast<std::uint8_t*>(HiMemAlloc(64, __FILE__, __LINE__));
  HiDmaPacket p;
  HiDma_Begin(&p);
  const std::uint8_t* at = p.write;
  ASSERT_EQ(HiDma_AddFlush(&p), 0);
  ASSERT_EQ(HiDma_AddMscnt(&p), 0);
  ASSERT_EQ(HiDma_AddDirect(&p, rows, 2), 0);
  ASSERT_EQ(HiDma_AddRefUnpack(&p, 40, rows, 4), 0);
  ASSERT_EQ(HiDma_AddRefUnpackCycle(&p, 12, rows, 3, 4, 1), 0);
  ASSERT_EQ(HiDma_AddBaseOffset(&p, 180, 600), 0);
  ASSERT_EQ(HiDma_AddRefDirect(&p, rows, 4), 0);
  HiDma_End(&p);
  // A tag has a 32-bit address field, so the pointer is compared in its narrowed form.
  const std::uint32_t rowsAddr = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(rows));

  DmaTag t = TagAt(at);  // FLUSH
  EXPECT_EQ(t.word0, MakeDmaTagWord(DMA_CNT, 0));
  EXPECT_EQ(Code(t, 1), MakeVifCode(VIF_FLUSH, 0, 0));
  t = TagAt(at += 16);  // MSCNT
  EXPECT_EQ(Code(t, 1), MakeVifCode(VIF_MSCNT, 0, 0));
  t = TagAt(at += 16);  // DIRECT 2 with the rows copied behind
  EXPECT_EQ(t.word0, MakeDmaTagWord(DMA_CNT, 2));
  EXPECT_EQ(Code(t, 1), MakeVifCode(VIF_DIRECT, 0, 2));
  // 48 bytes on: the DIRECT tag itself plus the two rows copied behind it. A reference tag takes
  // 16 bytes, as its data stays where it is.
  t = TagAt(at += 48);  // ref UNPACK
  EXPECT_EQ(t.word0, MakeDmaTagWord(DMA_REF, 4));
  EXPECT_EQ(t.addr, rowsAddr);
  EXPECT_EQ(Code(t, 0), MakeVifCode(VIF_STCYCL, 0, 0x0101));
  EXPECT_EQ(Code(t, 1), MakeVifCode(0x6C, 4, 40));
  t = TagAt(at += 16);  // cycle: write length 4, cycle length 1 + 1
  // STCYCL holds the write length in the high byte and the cycle length in the low one: 4 and 2
  // give 0x0402.
  EXPECT_EQ(Code(t, 0), MakeVifCode(VIF_STCYCL, 0, 0x0402));
  EXPECT_EQ(Code(t, 1), MakeVifCode(0x6C, 3, 12));
  t = TagAt(at += 16);
  EXPECT_EQ(Code(t, 0), MakeVifCode(VIF_BASE, 0, 180));
  // The offset is half of the space between the two arguments, (600 - 180) / 2 = 210, so the two
  // buffers start at 180 and 390.
  EXPECT_EQ(Code(t, 1), MakeVifCode(VIF_OFFSET, 0, 210));
  t = TagAt(at += 16);
  EXPECT_EQ(t.word0, MakeDmaTagWord(DMA_REF, 4));
  EXPECT_EQ(Code(t, 0), MakeVifCode(VIF_NOP, 0, 0));
  EXPECT_EQ(Code(t, 1), MakeVifCode(VIF_DIRECT, 0, 4));
  // Nine rows: seven tags and the two copied data rows.
  EXPECT_EQ(Half().used, 16u * 9);

  // Rows outside the low arena cannot be named by a tag: refused, nothing written.
  alignas(16) static std::uint8_t host[16];
  HiDma_Begin(&p);
  EXPECT_EQ(HiDma_AddRefDirect(&p, host, 1), 4);
  EXPECT_EQ(p.write, p.start);
  HiDma_End(&p);
  HiMemFree(rows);
}

TEST_F(HiDma, CloseUnpackAfterThreeRowsWritesTheirCount) {
  HiDmaPacket p;
  HiDma_Begin(&p);
  // Remembers where the tag goes, since the row count is not known until the unpack is closed.
  const std::uint8_t* tagRow = p.write;
  ASSERT_EQ(HiDma_OpenUnpack(&p, 20), 0);
  const float row[4] = {1, 2, 3, 4};
  for (int i = 0; i < 3; ++i) ASSERT_EQ(HiDma_AddRow(&p, row), 0);
  ASSERT_EQ(HiDma_CloseUnpack(&p), 0);
  HiDma_End(&p);
  const DmaTag t = TagAt(tagRow);
  EXPECT_EQ(t.Id(), DMA_CNT);
  EXPECT_EQ(t.Qwc(), 3u);
  EXPECT_EQ(VifCode{t.code[1]}.Num(), 3u);
  EXPECT_EQ(Code(t, 1), MakeVifCode(0x6C, 3, 20));
  // The tag is row 0, so the third data row starts 48 bytes in.
  EXPECT_EQ(std::memcmp(tagRow + 16 * 3, row, 16), 0);
  EXPECT_EQ(Half().used, 64u);
}

TEST_F(HiDma, DoubleModeMarksUnpacksAndCannotBeEnteredTwice) {
  HiDmaPacket p;
  HiDma_Begin(&p);
  std::string out = CaptureDebug([&] {
    EXPECT_EQ(HiDma_DoubleOn(&p), 0);
    // Entering the mode again is refused with 4 and a FAILURE message; leaving it twice is treated
    // the same way below.
    EXPECT_EQ(HiDma_DoubleOn(&p), 4);
  });
  EXPECT_NE(out.find(" FAILURE "), std::string::npos);
  const std::uint8_t* tagRow = p.write;
  HiDma_OpenUnpack(&p, 5);
  HiDma_AddRow(&p, tagRow);
  HiDma_CloseUnpack(&p);
  // 0x8005 is address 5 with bit 15 set, which makes the VIF add the current double-buffer base to
  // the unpack address.
  EXPECT_EQ(TagAt(tagRow).code[1], MakeVifCode(0x6C, 1, 0x8005));
  EXPECT_EQ(HiDma_DoubleOff(&p), 0);
  out = CaptureDebug([&] { EXPECT_EQ(HiDma_DoubleOff(&p), 4); });
  EXPECT_NE(out.find(" FAILURE "), std::string::npos);
  HiDma_End(&p);
}

TEST_F(HiDma, ACursorThatWasNotBegunWritesNothing) {
  // Zeroed, with no HiDma_Begin, so the cursor has no place to write; the calls must return 4
  // instead of using its null pointers.
  HiDmaPacket p{};
  const std::string out = CaptureDebug([&] {
    EXPECT_EQ(HiDma_AddFlush(&p), 4);
    EXPECT_EQ(HiDma_AddDirect(&p, &p, 1), 4);
    EXPECT_EQ(HiDma_AddRow(&p, &p), 4);
  });
  EXPECT_NE(out.find(" FAILURE "), std::string::npos);
  EXPECT_EQ(Half().used, 0u);
}

TEST_F(HiDma, PersistentPacketEndsWithRetAndIsCalledByAddress) {
  HiDmaPacket p;
  ASSERT_EQ(HiDma_BeginPersistent(&p), 0);
  HiDma_AddFlush(&p);
  HiDmaHandle handle = nullptr;
  ASSERT_EQ(HiDma_EndPersistent(&p, &handle), 0);
  ASSERT_NE(handle, nullptr);
  void* packet = nullptr;
  HiDma_GetPacketAddress(handle, &packet);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(packet) % 16, 0u);
  // The handle points to the packet's 32-bit address, which is the value a call tag needs.
  EXPECT_EQ(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(packet)), *handle);
  const auto* bytes = static_cast<const std::uint8_t*>(packet);
  EXPECT_EQ(VifCode{TagAt(bytes).code[1]}.Cmd(), VIF_FLUSH);
  // The RET tag sends the DMA back to the chain that called the packet; without it the transfer
  // would run on into whatever follows.
  EXPECT_EQ(TagAt(bytes + 16).Id(), DMA_RET);
  EXPECT_EQ(HiDma_GetBufferRecord(2)->write, HiDma_GetBufferRecord(2)->base);  // scratch reset

  HiDma_Begin(&p);
  ASSERT_EQ(HiDma_AddCallHandle(&p, handle), 0);
  HiDma_End(&p);
  const DmaTag call = TagAt(Half().base);
  EXPECT_EQ(call.Id(), DMA_CALL);
  EXPECT_EQ(call.addr, *handle);

  HiDma_FreePacket(handle);
}

TEST_F(HiDma, DirectPacketLeavesRoomForItsRows) {
  HiDmaHandle handle = nullptr;
  ASSERT_EQ(HiDma_MakeDirectPacket(&handle, 48), 0);
  void* packet = nullptr;
  void* data = nullptr;
  HiDma_GetPacketAddress(handle, &packet);
  HiDma_GetPacketData(handle, &data);
  // The rows start right after the 16-byte tag: 48 bytes make 3 rows, which puts the RET tag at 16
  // + 48 = 64.
  EXPECT_EQ(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(packet) + 16);
  const DmaTag tag = TagAt(static_cast<std::uint8_t*>(packet));
  EXPECT_EQ(tag.word0, MakeDmaTagWord(DMA_CNT, 3));
  EXPECT_EQ(tag.code[1], MakeVifCode(VIF_DIRECT, 0, 3));
  EXPECT_EQ(TagAt(static_cast<std::uint8_t*>(packet) + 64).Id(), DMA_RET);
  HiDma_FreePacket(handle);
  // Freed blocks go back to the heap: the same size fits again and again.
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(HiDma_MakeDirectPacket(&handle, 512), 0) << i;
    HiDma_FreePacket(handle);
  }
}

// A frame's packet that would run past its half is dropped whole, with one line per frame; what
// was committed before stays, and later packets that fit are kept.
TEST_F(HiDma, AnOverflowingFramePacketIsDroppedCleanly) {
  HiDmaPacket p;
  HiDma_Begin(&p);
  HiDma_AddFlush(&p);
  HiDma_End(&p);
  const std::uint32_t before = Half().used;
  // Static, because an array of kFrame bytes could be too large for the stack.
  static std::uint8_t big[kFrame];
  for (int i = 0; i < 2; ++i) {
    HiDma_Begin(&p);
    HiDma_AddFlush(&p);
    // The rows alone would fill a whole half, so with a tag in front they cannot fit even in an
    // empty one.
    EXPECT_EQ(HiDma_AddDirect(&p, big, kFrame / 2 / 16), 4);
    const float row[4] = {};
    HiDma_OpenUnpack(&p, 0);
    // Further calls on the failed packet must not write either; its FLUSH, which did fit, is
    // discarded along with the rest.
    for (int r = 0; r < 300; ++r) HiDma_AddRow(&p, row);
    HiDma_CloseUnpack(&p);
    HiDma_End(&p);
  }
  EXPECT_EQ(Half().used, before);
  EXPECT_EQ(Half().write, Half().base + before);
  // Starts non-null so that the check below proves the failed reserve cleared it.
  void* area = &p;
  EXPECT_EQ(HiDma_ReserveDirect(kFrame, &area), 4);
  EXPECT_EQ(area, nullptr);
  const auto lines = log.Take();
  // Two dropped packets and a failed reserve in the same frame share this one line.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("dropped"), std::string::npos);

  HiDma_Begin(&p);
  HiDma_AddFlush(&p);
  HiDma_End(&p);
  EXPECT_EQ(Half().used, before + 16);
  ASSERT_EQ(HiDma_ReserveDirect(64, &area), 0);
  // The reserve commits at once: the area is the last 64 bytes before the write position, ready
  // for the caller to fill.
  EXPECT_EQ(static_cast<std::uint8_t*>(area), Half().write - 64);
  // The end row of the chain still finds room behind the last packet.
  EXPECT_LE(Half().write + 16, Half().base + Half().size);

  HiDma_SwapBuffer();  // a new frame logs again
  HiDma_Begin(&p);
  HiDma_AddDirect(&p, big, kFrame / 16);
  HiDma_End(&p);
  EXPECT_EQ(log.Take().size(), 1u);
}

TEST_F(HiDma, APersistentPacketLargerThanTheScratchAreaIsRefused) {
  // Starts non-null, so the null check shows that the refusal resets the handle.
  HiDmaHandle handle = reinterpret_cast<HiDmaHandle>(&handle);
  // kScratch bytes of rows need 32 more for the tag and the ret, so they cannot fit; kScratch - 32
  // below fills the area exactly.
  EXPECT_EQ(HiDma_MakeDirectPacket(&handle, kScratch), 4);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(log.Take().size(), 1u);
  EXPECT_EQ(HiDma_GetBufferRecord(2)->write, HiDma_GetBufferRecord(2)->base);
  // The largest that fits: the tag, the rows and the ret.
  ASSERT_EQ(HiDma_MakeDirectPacket(&handle, kScratch - 32), 0);
  HiDma_FreePacket(handle);
}

}  // namespace
