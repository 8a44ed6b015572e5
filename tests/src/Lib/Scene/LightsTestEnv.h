#pragma once
// The packet frame of the light and view-direction tests, and a reader of the rows uploaded to VU1
// data memory in the current half.
#include <vector>

#include "Lib/HiG/HiDma.h"
#include "Lib/HiP/HiPCamera.h"
#include "Lib/HiP/HiPlugMicro.h"
#include "Lib/Scene/LightNode.h"
#include "PacketTestEnv.h"
#include "qmk/console/VuMath.h"

class LightsTestEnv : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    ASSERT_EQ(Vu1PacketBufInit(16384, 1024, 65536, 1), 0);
    if (HiDma_GetCurrentIndex() != 0) HiDma_SwapBuffer();
    HiPMicro_ResetForTest();
    HiPCamera_ResetForTest();
    CLightNode::ForgetCurrent();
    from_ = Half().write;
  }

 public:
  struct Upload {
    unsigned address;
    std::vector<Vector4> rows;
  };
  // The UNPACKs written since the test began (or since Mark), in order.
  std::vector<Upload> Uploads() const {
    std::vector<Upload> out;
    for (const std::uint8_t* at = from_; at < Half().write;) {
      const DmaTag tag = TagAt(at);
      if (tag.Id() != DMA_CNT) break;
      const VifCode code{tag.code[1]};
      if ((code.Cmd() & 0x60) == 0x60) {
        Upload u{tag.code[1] & 0x3FFu, {}};
        for (unsigned i = 0; i < tag.Qwc(); ++i) {
          Vector4 row;
          std::memcpy(&row, at + 16 + 16 * i, 16);
          u.rows.push_back(row);
        }
        out.push_back(u);
      }
      at += 16 + tag.Qwc() * 16;
    }
    return out;
  }
  std::vector<unsigned> Addresses() const {
    std::vector<unsigned> out;
    for (const Upload& u : Uploads()) out.push_back(u.address);
    return out;
  }
  void Mark() { from_ = Half().write; }

 private:
  const std::uint8_t* from_ = nullptr;
};
