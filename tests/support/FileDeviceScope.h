#pragma once
// The game's file device as the start-up leaves it (host files of the working folder) for one test,
// in a scratch working folder; at the end the device lets go of its archives, pack and base folder.
#include "ScratchFolder.h"
#include "Lib/File/DiskArc.h"
#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"

namespace support {

class FileDeviceScope {
 public:
  FileDeviceScope() {
    m_folder.EnterAsWorkingFolder();
    g_FileDevice.SetDefaultFlags(FILE_HOST);
    g_FileDevice.m_bHostMode = 1;
    g_FileDevice.Reset();
  }
  ~FileDeviceScope() {
    for (auto& arc : g_FileDevice.m_pArc) {
      delete arc;
      arc = nullptr;
    }
    g_FileDevice.m_pCurPack = nullptr;
    g_FileDevice.SetBaseFolder(nullptr);
  }
  FileDeviceScope(const FileDeviceScope&) = delete;
  FileDeviceScope& operator=(const FileDeviceScope&) = delete;

  // The working folder.
  ScratchFolder& Folder() { return m_folder; }

 private:
  ScratchFolder m_folder;
};

}  // namespace support
