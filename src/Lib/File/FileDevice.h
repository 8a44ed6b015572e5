#pragma once
// The state every CFile consults: base folder, default back end, current memory pack, mounted disk
// archives, and the ring of disc requests polled once per game frame.
#include <cstdint>

#include "Lib/File/PackDir.h"

class CFile;
class CDiskArc;

constexpr int FILE_REQUEST_COUNT = 48;
constexpr int FILE_ARCHIVE_SLOTS = 20;
constexpr int FILE_PATH_MAX = 260;

struct FileRequest {
  CFile* pFile;         // null = free
  std::uint32_t kind;   // 0 read, 1 seek
  std::uint32_t value;  // read: sector count; seek: target sector
  void* pBuffer;
  FileRequest* pNext;
  FileRequest* pPrev;
};

class CFileDevice {
 public:
  CFileDevice();

  std::uint32_t SetDefaultFlags(std::uint32_t flags);
  void SetBaseFolder(const char* text);
  void Reset();
  // Slot 0-19 of the opened archive, or -1.
  int MountArc(const char* name);
  FileRequest* AllocRequest();
  void QueueRequest(FileRequest* request);
  void ExecutePolling();

  char m_szBaseFolder[FILE_PATH_MAX];
  int m_nPollState;
  std::uint32_t m_nDefaultFlags;
  FileRequest* m_pHead;
  FileRequest m_Requests[FILE_REQUEST_COUNT];
  int m_nRingIndex;
  int m_nQueued;
  CPackDir* m_pCurPack;
  std::uint8_t m_bHostMode;
  CDiskArc* m_pArc[FILE_ARCHIVE_SLOTS];
  std::uint8_t m_bDriveDone;
  int m_nLastDriveCommand;
  int m_nQueueSema;

 private:
  static void DriveDone(int command);
  bool m_bPolling;
};

extern CFileDevice g_FileDevice;
