#pragma once
// Model loading as the game sets it up (packet memory, plug-in table and caches) in a scratch working
// folder with the file device reading host files; the heap's use is checked at the end.
#include <optional>

#include "FileDeviceScope.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugShape.h"
#include "PacketTestEnv.h"

class CourseTestEnv : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    ASSERT_EQ(Vu1PacketBufInit(65536, 8192, 65536, 1), 0);
    HiPlugCache_ClearAll();
    HiPlugCache_Select(0);
    HiShape_ResetForTest();
    HiP_RegisterPlugins();
    m_device.emplace();
  }
  void TearDown() override {
    m_device.reset();
    HiPlugCache_ClearAll();
    PacketTestEnv::TearDown();
  }
  support::ScratchFolder& Dir() { return m_device->Folder(); }

  std::optional<support::FileDeviceScope> m_device;
};
