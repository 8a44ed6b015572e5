/*
 * Keeps the shared state of the file layer and feeds disc requests to the drive one at a time. A
 * caller takes a slot with AllocRequest, fills it and passes it to QueueRequest, which appends it
 * to a linked list. ExecutePolling starts the request at the head, and a later call finishes it
 * once the DriveDone callback has raised its flag. Reset has to run before that, since it
 * registers the callback.
 */
#include "Lib/File/FileDevice.h"

#include <cstring>

#include "Lib/File/CdDrive.h"
#include "Lib/File/DiskArc.h"
#include "Lib/File/File.h"
#include "Lib/Memory/GameNew.h"
#include "qmk/qmkBase/DebugPrint.h"

CFileDevice g_FileDevice;

namespace {

const char* ErrorText(int code) {
  const char* text = CdErrorText(code);
  return text ? text : "";
}

}  // namespace

CFileDevice::CFileDevice()
    : m_nPollState(0),
      m_nDefaultFlags(16),
      m_pHead(nullptr),
      m_nRingIndex(0),
      m_nQueued(0),
      m_pCurPack(nullptr),
      m_bHostMode(0),
      m_bDriveDone(0),
      m_nLastDriveCommand(0),
      m_nQueueSema(-1),
      m_bPolling(false) {
  std::memset(m_Requests, 0, sizeof m_Requests);
  for (auto& a : m_pArc) a = nullptr;
  SetBaseFolder(nullptr);
}

std::uint32_t CFileDevice::SetDefaultFlags(std::uint32_t flags) {
  m_nDefaultFlags = flags & 255;
  return m_nDefaultFlags;
}

void CFileDevice::SetBaseFolder(const char* text) {
  if (!text || !*text) {
    m_szBaseFolder[0] = '\0';
    return;
  }
  std::strncpy(m_szBaseFolder, text, sizeof m_szBaseFolder - 1);
  m_szBaseFolder[sizeof m_szBaseFolder - 1] = '\0';
  std::size_t n = std::strlen(m_szBaseFolder);
  // One trailing slash is dropped, so "data/" is stored as "data".
  if (n > 0 && m_szBaseFolder[n - 1] == '/') m_szBaseFolder[n - 1] = '\0';
}

void CFileDevice::DriveDone(int command) {
  // A completion counts only for the command issued last; another one is ignored.
  if (command == g_FileDevice.m_nLastDriveCommand) {
    g_FileDevice.m_nLastDriveCommand = 0;
    g_FileDevice.m_bDriveDone = 1;
  }
}

void CFileDevice::Reset() {
  SetBaseFolder(nullptr);
  CdInit();
  m_bDriveDone = 0;
  CdSetCallback(&CFileDevice::DriveDone);
  m_nQueueSema = 0;  // the console semaphore: nothing to create on this platform
}

int CFileDevice::MountArc(const char* name) {
  int slot = 0;
  while (slot < FILE_ARCHIVE_SLOTS && m_pArc[slot]) ++slot;
  if (slot == FILE_ARCHIVE_SLOTS) return -1;
  CDiskArc* arc = new (__FILE__, 227) CDiskArc;
  if (!arc->Open(name)) {
    delete arc;
    return -1;
  }
  m_pArc[slot] = arc;
  return slot;
}

FileRequest* CFileDevice::AllocRequest() {
  FileRequest* r = &m_Requests[m_nRingIndex];
  // The index advances even when the slot is still busy, so a null answer means that this one slot
  // was taken, not that all 48 are.
  m_nRingIndex = (m_nRingIndex + 1) % FILE_REQUEST_COUNT;
  if (r->pFile || r->pNext || r->pPrev) return nullptr;
  ++m_nQueued;
  return r;
}

void CFileDevice::QueueRequest(FileRequest* request) {
  request->pNext = nullptr;
  request->pPrev = nullptr;
  if (!m_pHead) {
    m_pHead = request;
    return;
  }
  FileRequest* tail = m_pHead;
  while (tail->pNext) tail = tail->pNext;
  tail->pNext = request;
  request->pPrev = tail;
}

void CFileDevice::ExecutePolling() {
  if (m_bPolling) return;
  m_bPolling = true;
  if (m_nPollState == 0) {
    if (FileRequest* r = m_pHead) {
      CFile* f = r->pFile;
      if (r->kind == 0) {
        CdSetReadMode();
        while (!CdIsReady()) {
        }
        // Set before the command is issued, so that DriveDone recognises the completion however
        // early it comes.
        m_nLastDriveCommand = CD_COMMAND_READ;
        // The start sector is the file's position now, not at queueing time, so a seek queued
        // earlier has already taken effect.
        while (!CdRead(f->m_nPosition, r->value, r->pBuffer)) {
          int e = CdGetError();
          DebugPrintf("CFileDevice::ExecutePolling() SCECdFuncRead Error(0x%08x)(%s)\n", unsigned(e),
                      ErrorText(e));
        }
      } else {
        while (!CdIsReady()) {
        }
        m_nLastDriveCommand = CD_COMMAND_SEEK;
        while (!CdSeek(r->value)) {
          int e = CdGetError();
          DebugPrintf("CFileDevice::ExecutePolling() SCECdFuncSeek Error(0x%08x)(%s)\n", unsigned(e),
                      ErrorText(e));
        }
      }
      m_nPollState = 1;
    }
  } else if (m_bDriveDone) {
    m_bDriveDone = 0;
    FileRequest* r = m_pHead;
    int e = CdGetError();
    if (e == 0) {
      CFile* f = r->pFile;
      // A read of 4 sectors at sector 100 leaves the position at 104; a seek stores its target.
      if (r->kind == 0)
        f->m_nPosition += r->value;
      else
        f->m_nPosition = r->value;
      f->m_bReady = 1;
      f->m_pRequest = nullptr;
      m_pHead = r->pNext;
      if (m_pHead) m_pHead->pPrev = nullptr;
      // Clearing the slot nulls its file and links, which AllocRequest tests to find it free.
      std::memset(r, 0, sizeof *r);
      --m_nQueued;
    } else {
      // The request stays at the head, and state 0 makes the next poll issue it again.
      DebugPrintf(r->kind == 0 ? "disc Read Error(0x%08x)(%s)\n" : "disc Seek Error(0x%08x)(%s)\n",
                  unsigned(e), ErrorText(e));
    }
    m_nPollState = 0;
  }
  m_bPolling = false;
}
