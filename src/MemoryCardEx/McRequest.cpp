// Memory-card request objects and the result-code table.
#include "MemoryCardEx/McRequest.h"

#include <cstring>

#include "qmk/console/MemoryCard.h"

// Turns console-style memory-card calls into request objects that carry one pending operation
// each. A starter method refuses while the request is not ready, makes the card call and lets
// Started record the command; Poll later collects the outcome, passes it through McMapResult into
// m_nError and makes the request ready again. A caller therefore needs Init before the first
// operation and a successful Poll between two operations on the same request. McInitCard reads the
// slot counts of the two ports.
std::int32_t g_anMcSlotMax[2] = {0, 0};

// The same raw number means different things to different commands: -4 becomes 7 for an open but 9
// for a read, and -3 becomes 5 for a write but 8 for a read. Unlisted failures become 1.
std::int32_t McMapResult(std::int32_t command, std::int32_t r) {
  switch (command) {
    case MC_CMD_GET_INFO:
      return r == 0 ? 0 : r == -1 ? 3 : r == -2 ? 2 : r == -5 ? 4 : 1;
    case MC_CMD_OPEN:
      return r >= 0 ? 0 : r == -2 ? 2 : r == -3 ? 5 : r == -4 ? 7 : r == -5 ? 4 : r == -7 ? 6 : 1;
    case MC_CMD_CLOSE:
      return r == 0 ? 0 : r == -2 ? 2 : r == -4 ? 9 : r == -5 ? 4 : 1;
    case MC_CMD_READ:
      return r >= 0 ? 0 : r == -2 ? 2 : r == -3 ? 8 : r == -4 ? 9 : r == -5 ? 4 : 1;
    case MC_CMD_WRITE:
      return r >= 0 ? 0 : r == -2 ? 2 : r == -3 ? 5 : r == -4 ? 9 : r == -5 ? 4 : r == -8 ? 9 : 1;
    case MC_CMD_FORMAT:
      return r == 0 ? 0 : r == -5 ? 4 : 1;
    case MC_CMD_MAKE_DIR:
      return r == 0 ? 0 : r == -2 ? 2 : r == -4 ? 9 : r == -5 ? 4 : 1;
    case MC_CMD_GET_DIR:
      return r >= 0 ? 0 : r == -2 ? 2 : r == -4 ? 9 : r == -5 ? 4 : r == -6 ? 9 : 1;
    default:
      return r == 0 ? 0 : 1;
  }
}

void McRequest::Init(std::int32_t port, std::int32_t slot) {
  std::memset(this, 0, sizeof *this);
  m_bReady = 1;
  m_nPort = port;
  m_nSlot = slot;
  // Open accepts results from 0 up as handles, so the zeroed field has to become -1 to mean "no
  // file".
  m_nFd = -1;
}

// The card call has already run as this method's argument. A nonzero start result leaves the
// request ready, with nothing for Poll to collect.
bool McRequest::Started(std::int32_t command, int startResult) {
  if (startResult != 0) return false;
  m_nCommand = command;
  m_bReady = 0;
  return true;
}

bool McRequest::GetInfo() {
  if (!m_bReady) return false;
  return Started(MC_CMD_GET_INFO, McGetInfo(m_nPort, m_nSlot, &m_nType, &m_nFree, &m_nFormat));
}

bool McRequest::Open(const char* path, std::int32_t mode) {
  if (!m_bReady || m_nFd >= 0) return false;
  return Started(MC_CMD_OPEN, McOpen(m_nPort, m_nSlot, path, mode));
}

bool McRequest::Close() {
  if (!m_bReady || m_nFd < 0) return false;
  const int handle = m_nFd;
  m_nFd = -1;
  return Started(MC_CMD_CLOSE, McClose(handle));
}

bool McRequest::Read(void* buffer, std::int32_t size) {
  if (!m_bReady) return false;
  // A busy request keeps its handle, but a failed start drops it, so further reads are refused
  // until a new Open succeeds.
  if (m_nFd < 0 || !Started(MC_CMD_READ, McRead(m_nFd, buffer, size))) {
    m_nFd = -1;
    return false;
  }
  return true;
}

bool McRequest::Write(const void* buffer, std::int32_t size) {
  if (!m_bReady) return false;
  if (m_nFd < 0 || !Started(MC_CMD_WRITE, McWrite(m_nFd, buffer, size))) {
    m_nFd = -1;
    return false;
  }
  return true;
}

bool McRequest::Format() {
  if (!m_bReady) return false;
  // The emulated card is always formatted: the format finishes at once.
  McResult = 0;
  return Started(MC_CMD_FORMAT, 0);
}

bool McRequest::MakeDir(const char* path) {
  if (!m_bReady) return false;
  return Started(MC_CMD_MAKE_DIR, McMkdir(m_nPort, m_nSlot, path));
}

bool McRequest::GetDir(const char* pattern) {
  if (!m_bReady) return false;
  return Started(MC_CMD_GET_DIR, McGetDir(m_nPort, m_nSlot, pattern, 0, MC_DIR_ENTRIES, m_Dir));
}

void McRequest::Poll() {
  if (m_bReady) return;
  int command = 0;
  int result = 0;
  if (McSync(1, &command, &result) == 0) return;  // still running
  m_nError = McMapResult(m_nCommand, result);
  if (m_nCommand == MC_CMD_OPEN && result >= 0) m_nFd = result;
  if (m_nCommand == MC_CMD_GET_DIR && result >= 0) {
    // A failed listing leaves m_nDirCount at its old value, so a caller that reuses a request has
    // to zero it first.
    m_nDirCount = result < MC_DIR_ENTRIES ? result : MC_DIR_ENTRIES;
    m_nError = 0;
  }
  m_bReady = 1;
  m_nCommand = MC_CMD_NONE;
}

void McInitCard() {
  g_anMcSlotMax[0] = McGetSlotMax(0);
  g_anMcSlotMax[1] = McGetSlotMax(1);
}

void McEndCard() {}
