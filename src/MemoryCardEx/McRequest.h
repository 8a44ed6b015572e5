#pragma once
// One request object per memory-card slot: starts an operation on the emulated card and collects
// its result, translated into the screen's result codes.
#include <cstdint>

#include "qmk/qmkBase/qmkAppData.h"

enum McCommand : std::int32_t {
  MC_CMD_NONE = 0,
  MC_CMD_GET_INFO = 1,
  MC_CMD_OPEN = 2,
  MC_CMD_CLOSE = 3,
  MC_CMD_READ = 4,
  MC_CMD_WRITE = 5,
  MC_CMD_FORMAT = 6,
  MC_CMD_MAKE_DIR = 8,
  MC_CMD_GET_DIR = 9,
};

// Result codes of m_nError.
enum McErrorCode : std::int32_t {
  MC_OK = 0,
  MC_ERR_OTHER = 1,
  MC_ERR_NO_CARD = 2,
  MC_ERR_OTHER_FORMAT = 3,
  MC_ERR_4 = 4,
  MC_ERR_5 = 5,
  MC_ERR_6 = 6,
  MC_ERR_NO_FILE = 7,
  MC_ERR_UNREADABLE = 8,
  MC_ERR_EXISTS = 9,
};

constexpr int MC_DIR_ENTRIES = 20;
constexpr int MC_OPEN_READ = 0;
constexpr int MC_OPEN_WRITE = 1;
constexpr int MC_OPEN_CREATE = 0x102;

// The code of a console result of the command.
std::int32_t McMapResult(std::int32_t command, std::int32_t result);

struct McRequest {
  std::int32_t m_bReady;
  std::int32_t m_nCommand;
  std::int32_t m_nPort;
  std::int32_t m_nSlot;
  std::int32_t m_nType;
  std::int32_t m_nFree;  // clusters of 1,024 bytes
  std::int32_t m_nFormat;
  std::int32_t m_nError;
  std::int32_t m_nFd;
  SaveDirEntry m_Dir[MC_DIR_ENTRIES];
  std::int32_t m_nDirCount;

  void Init(std::int32_t port, std::int32_t slot);
  bool GetInfo();
  bool Open(const char* path, std::int32_t mode);
  bool Close();
  bool Read(void* buffer, std::int32_t size);
  bool Write(const void* buffer, std::int32_t size);
  bool Format();
  bool MakeDir(const char* path);
  bool GetDir(const char* pattern);
  // Collects a finished operation: m_nError, then ready again.
  void Poll();
  std::uint32_t GetFreeBytes() const { return static_cast<std::uint32_t>(m_nFree) * 1024u; }
  bool IsBusy() const { return !m_bReady; }

 private:
  bool Started(std::int32_t command, int startResult);
};

// Slot counts of ports 0 and 1, read by McInitCard.
extern std::int32_t g_anMcSlotMax[2];
void McInitCard();
void McEndCard();
