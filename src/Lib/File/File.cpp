/*
 * Offers one file interface over host files, memory images, disk archives, network transfers and
 * the disc. CFile::Open looks in the current pack, then in the archives, and only then uses the
 * back end named by the flags. That choice decides what m_hHandle means: a host handle, an image
 * address, an archive, a transfer or a first sector, so the other methods branch on Backend()
 * before touching it. Disc reads and seeks are queued on g_FileDevice, and Sync polls the device
 * until the file is ready again.
 */
#include "Lib/File/File.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "Lib/File/CdDrive.h"
#include "Lib/File/DiskArc.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/FileNet.h"
#include "Lib/Memory/MainHeap.h"
#include "qmk/qmkBase/HostFile.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Open modes handed to the host for each access (flags >> 12).
int OpenModeOf(std::uint32_t access) {
  switch (access >> 12) {
    case 0:
      return 0;
    case 1:
      return 0x402;
    case 2:
      return 0x301;
    case 3:
      return 0x208;
    case 4:
      return 0x8000;
    default:
      return 0;
  }
}

// Upper limit of a single read in CFilePfs_Read, 512 KB; between pieces the progress value can
// advance.
constexpr int kPfsPiece = 524288;

// Busy-waits on the handle. pending starts at 1, so only a 0 stored by the host ends the loop.
void WaitHostIdle(int handle) {
  int pending = 1;
  do {
    HostFileIoctl(handle, 1, &pending);
  } while (pending != 0);
}

// False when the joined name would be cut off; snprintf returns the length without the terminator,
// so FILE_PATH_MAX - 1 characters still fit.
bool Compose(char* out, const char* a, const char* b) {
  return std::snprintf(out, FILE_PATH_MAX, "%s%s", a, b) < FILE_PATH_MAX;
}

}  // namespace

void FileLog(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  // One byte is held back for the newline appended below: at most 510 characters of text, the
  // newline and the terminator fill the 512 bytes.
  std::vsnprintf(text, sizeof text - 1, format, args);
  va_end(args);
  std::strcat(text, "\n");
  // Passed as an argument, not as the format, so percent signs in a logged path are not
  // interpreted again.
  DebugPrintf("%s", text);
}

int MemReadAt(const void* image, std::uint32_t offset, void* buffer, int n) {
  if (n > 0) std::memcpy(buffer, static_cast<const std::uint8_t*>(image) + offset, std::size_t(n));
  return n;
}

// A failed stat does not fail the open: the handle is returned with size 0 and still has to be
// closed.
int CFilePfs_Open(const char* path, std::uint32_t access, std::uint32_t* size) {
  int handle = sceOpen(path, OpenModeOf(access));
  if (handle < 0) {
    FileLog("CFilePfs_Open sceOpen (%d) '%s'", handle, path);
    return handle;
  }
  ConsoleStat st;
  int r = sceGetstat(path, &st);
  if (r < 0) {
    FileLog("CFilePfs_Open sceGetstat (%d)", r);
    *size = 0;
  } else {
    *size = st.size;
  }
  return handle;
}

void CFilePfs_Close(int handle) {
  if (handle < 0) return;
  WaitHostIdle(handle);
  int r = HostFileClose(handle);
  if (r < 0) FileLog("CFile : Close(%d)", r);
  WaitHostIdle(handle);
}

// Reads in pieces and returns the bytes obtained, which may be fewer than asked for after an error
// or at the end of the file. Progress runs towards 32767.
int CFilePfs_Read(int handle, void* buffer, int n, std::uint16_t* progress) {
  auto* p = static_cast<std::uint8_t*>(buffer);
  // For 1,572,864 bytes there are 3 pieces worth 10922 each, 32766 together; ReadSync sets the
  // final 32767. The test for a small n avoids dividing by zero.
  int share = n < kPfsPiece ? 32767 : 32767 / (n / kPfsPiece);
  int total = 0;
  int left = n;
  while (left >= kPfsPiece) {
    WaitHostIdle(handle);
    int r = sceRead(handle, p + total, kPfsPiece);
    if (r < 0) FileLog("CFile : Read(%d)", r);
    if (r <= 0) return total;
    if (progress) *progress = std::uint16_t(*progress + share);
    total += r;
    left -= r;
  }
  if (left > 0) {
    WaitHostIdle(handle);
    int r = sceRead(handle, p + total, left);
    if (r < 0) FileLog("CFile : Read(%d)", r);
    if (r > 0) total += r;
  }
  WaitHostIdle(handle);
  return total;
}

// Issues the whole amount as one read and does not wait afterwards; CFile::IsReady asks the host
// whether it is still pending.
int CFilePfs_ReadWhole(int handle, void* buffer, int n) {
  WaitHostIdle(handle);
  sceRead(handle, buffer, n);
  return n;
}

int CFilePfs_Write(int handle, const void* buffer, int n) {
  int r = sceWrite(handle, buffer, n);
  if (r < 0) FileLog("CFile : Write(%d)", r);
  return r;
}

int CFilePfs_Seek(int handle, int offset, int origin) { return HostFileSeek(handle, offset, origin); }

CFile::CFile()
    : m_nSize(0),
      m_nFlags(0),
      m_nAccess(0),
      m_hHandle(0),
      m_nPosition(0),
      m_nProgress(0),
      m_bReady(1),
      m_bOwnsImage(0),
      m_pRequest(nullptr) {}

// An empty host file has size 0 and so is not "open", yet holds a handle: closing by the handle
// as well keeps it from leaking.
CFile::~CFile() { Close(); }

// Splits the path at its last slash: "a/b/c.bin" becomes folder "a/b/" and name "c.bin". A path
// without a slash is looked up in the root.
bool CFile::OpenFromPack(const char* path, const void** data, std::uint32_t* size) {
  CPackDir* pack = g_FileDevice.m_pCurPack;
  if (!pack || !pack->IsValid()) return false;
  char folder[FILE_PATH_MAX];
  if (std::strlen(path) >= sizeof folder) return false;
  std::strcpy(folder, path);
  char* slash = std::strrchr(folder, '/');
  const char* name = path;
  // The pack remembers its current directory between lookups, so each one starts again from the
  // root.
  pack->SetDir("/");
  if (slash) {
    name = path + (slash - folder) + 1;
    slash[1] = '\0';
    if (!pack->SetDir(folder)) return false;
  }
  const void* p = pack->GetData(name);
  if (!p) return false;
  *data = p;
  *size = pack->GetFoundSize();
  return true;
}

bool CFile::Open(const char* path, std::uint32_t flags, bool preload) {
  Close();  // also an empty host file, which holds a handle without a size
  m_bReady = 1;
  m_nSize = 0;
  m_hHandle = 0;
  m_nPosition = 0;
  // Flags that name no back end take the device's default, while the access bits still come from
  // the caller.
  m_nFlags = (flags & FILE_BACKEND_MASK) ? flags : g_FileDevice.m_nDefaultFlags;
  m_nAccess = flags & FILE_ACCESS_MASK;
  m_bOwnsImage = 0;

  char full[FILE_PATH_MAX];
  // Only a path with a leading slash gets the base folder: with a base of "stage", "/a.bin"
  // becomes "stage/a.bin".
  if (!path || !Compose(full, path[0] == '/' ? g_FileDevice.m_szBaseFolder : "", path)) return false;

  const void* data;
  std::uint32_t size;
  // Only plain reads are served from the pack. m_bOwnsImage stays 0, so Close leaves the data
  // alone.
  if (m_nAccess == 0 && OpenFromPack(full, &data, &size)) {
    m_hHandle = reinterpret_cast<std::uintptr_t>(data);
    m_nSize = size;
    m_nFlags = FILE_MEMORY;
    return true;
  }
  // The first archive holding the path wins over the back end in the flags. An archive that
  // already has an entry open reports false from Exists and is passed over.
  for (CDiskArc* arc : g_FileDevice.m_pArc) {
    if (arc && arc->Exists(full)) {
      m_nFlags = (m_nFlags & FILE_ACCESS_MASK) | FILE_ARCHIVE;
      m_hHandle = reinterpret_cast<std::uintptr_t>(arc);
      break;
    }
  }

  char name[FILE_PATH_MAX];
  switch (Backend()) {
    case FILE_PFS: {
      if (!Compose(name, "pfs0:", full)) return false;
      int h = CFilePfs_Open(name, m_nAccess, &m_nSize);
      if (h < 0) return false;
      m_hHandle = std::uintptr_t(h);
      return true;
    }
    // Memory files come from the pack or from a preload; they cannot be opened by name.
    case FILE_MEMORY:
      return false;
    case FILE_ARCHIVE:
      if (!Archive()->OpenEntry(full)) {
        // With the handle cleared, a later Close returns early and does not close an entry this
        // file never opened.
        m_hHandle = 0;
        return false;
      }
      m_nSize = Archive()->GetEntrySize();
      return true;
    case FILE_HOST: {
      bool ok = g_FileDevice.m_bHostMode ? Compose(name, "host:", full)
                                         : std::snprintf(name, sizeof name, "atfile:%s,%s", FileNet_GetHost(),
                                                         full) < FILE_PATH_MAX;
      if (!ok) return false;
      int h = CFilePfs_Open(name, m_nAccess, &m_nSize);
      if (h < 0) return false;
      m_hHandle = std::uintptr_t(h);
      // The whole file is read into a heap block and the host handle closed at once. From then on
      // this is a memory file whose handle is the block's address, and m_bOwnsImage tells Close to
      // free it.
      if (preload && m_nAccess == 0 && g_FileDevice.m_bHostMode) {
        std::int32_t mode = SetHeapAllocMode(1);  // from the top of the heap, for this block only
        auto* image = static_cast<std::uint8_t*>(operator new(m_nSize, __FILE__, 258));
        SetHeapAllocMode(mode);
        std::uint16_t progress = 0;
        int got = CFilePfs_Read(h, image, int(m_nSize), &progress);
        CFilePfs_Close(h);
        // A file that shrank meanwhile keeps only what was read.
        if (got >= 0 && std::uint32_t(got) < m_nSize) m_nSize = std::uint32_t(got);
        m_hHandle = reinterpret_cast<std::uintptr_t>(image);
        m_nPosition = 0;
        m_nFlags = FILE_MEMORY;
        m_bOwnsImage = 1;
      }
      return true;
    }
    case FILE_NET: {
      auto* t = GAME_NEW FileNetTransfer{nullptr, 0, 0};
      bool ok = m_nAccess == 0 ? FileNet_OpenRead(t, full, &m_nSize) : FileNet_OpenWrite(t, full);
      // m_hHandle is not set yet, so Close could not find the transfer; it has to be released
      // here.
      if (!ok) {
        FileNet_Close(t);
        delete t;
        m_nSize = 0;
        return false;
      }
      m_hHandle = reinterpret_cast<std::uintptr_t>(t);
      return true;
    }
    default:
      return OpenDisc(full);
  }
}

void CFile::Close() {
  // Both must be zero to count as closed, because an empty file has a handle but no size. This
  // also makes a second Close harmless.
  if (m_hHandle == 0 && m_nSize == 0) return;
  m_nSize = 0;
  switch (Backend()) {
    case FILE_PFS:
    case FILE_HOST:
      CFilePfs_Close(HostHandle());
      m_hHandle = 0;
      break;
    case FILE_MEMORY:
      if (m_bOwnsImage) operator delete(reinterpret_cast<void*>(m_hHandle));
      m_bOwnsImage = 0;
      m_hHandle = 0;
      m_nPosition = 0;
      break;
    case FILE_ARCHIVE:
      Archive()->CloseEntry();
      m_hHandle = 0;
      break;
    case FILE_NET: {
      auto* t = reinterpret_cast<FileNetTransfer*>(m_hHandle);
      FileNet_Close(t);
      delete t;
      m_hHandle = 0;
      break;
    }
    default:
      Sync();  // a queued request still names this file
      m_hHandle = 0;
      m_nPosition = 0;
      break;
  }
}

// Memory files report their exact size, the others whole sectors: with 2048-byte sectors, 5000
// bytes are reported as 6144.
std::uint32_t CFile::GetSize() const {
  if (m_nFlags & FILE_MEMORY) return m_nSize;
  return (m_nSize + FILE_SECTOR - 1) / FILE_SECTOR * FILE_SECTOR;
}

// Waits for any outstanding request, then reads from the current position. An n of -1 asks for
// everything up to the end; other negative values read nothing.
int CFile::ReadSync(void* buffer, int n) {
  Sync();
  m_nProgress = 0;
  std::uint32_t b = Backend();
  bool exact = b == FILE_PFS || b == FILE_MEMORY || b == FILE_HOST || b == FILE_NET;
  std::uint32_t limit = exact ? m_nSize : GetSize();
  std::uint32_t current = GetCurrent();
  std::uint32_t count = n == -1 ? limit : std::uint32_t(n < 0 ? 0 : n);
  // Clamping the position first keeps limit - current from wrapping, and the 64-bit sum cannot
  // overflow. With a limit of 5000, a position of 4096 and n = -1, 904 bytes remain.
  if (current > limit) current = limit;
  if (std::uint64_t(current) + count > limit) count = limit - current;
  int got = 0;
  switch (b) {
    case FILE_PFS:
    case FILE_HOST:
      got = CFilePfs_Read(HostHandle(), buffer, int(count), &m_nProgress);
      // A short read keeps its partial progress, so 32767 here means that the full count arrived.
      if (got == int(count)) m_nProgress = 32767;
      return got;
    case FILE_MEMORY:
      got = MemReadAt(Image(), m_nPosition, buffer, int(count));
      m_nPosition += count;
      break;
    case FILE_ARCHIVE:
      Archive()->Read(buffer, int(count));
      Archive()->Sync();
      got = int(count);
      break;
    case FILE_NET:
      got = FileNet_Read(reinterpret_cast<FileNetTransfer*>(m_hHandle), buffer, int(count));
      break;
    default:
      if (count == 0) break;
      // The disc delivers whole sectors, so the buffer needs room for the rounded-up size: with
      // 2048-byte sectors, a request for 5000 bytes writes 6144.
      QueueDisc(0, (count + FILE_SECTOR - 1) / FILE_SECTOR, buffer);
      Sync();
      got = int(count);
      break;
  }
  m_nProgress = 32767;
  return got;
}

// Ignored while an earlier request is outstanding. Pfs and memory reads are complete on return;
// for the archive, host and disc back ends the buffer must stay valid until IsReady says so.
void CFile::ReadAsync(void* buffer, int n) {
  if (!m_bReady) return;
  std::uint32_t size = GetSize();
  std::uint32_t current = GetCurrent();
  if (current > size) current = size;
  std::uint32_t count = n == -1 ? size : std::uint32_t(n < 0 ? 0 : n);
  if (std::uint64_t(current) + count > size) count = size - current;
  switch (Backend()) {
    case FILE_PFS:
      CFilePfs_Read(HostHandle(), buffer, int(count), &m_nProgress);
      break;
    case FILE_MEMORY:
      MemReadAt(Image(), m_nPosition, buffer, int(count));
      m_nPosition += count;
      break;
    case FILE_ARCHIVE:
      Archive()->ReadAsync(buffer, int(count));
      break;
    case FILE_HOST:
      CFilePfs_ReadWhole(HostHandle(), buffer, int(count));
      break;
    case FILE_NET:
      break;
    default:
      if (count) QueueDisc(0, (count + FILE_SECTOR - 1) / FILE_SECTOR, buffer);
      break;
  }
}

int CFile::Write(const void* buffer, int n) {
  int r;
  switch (Backend()) {
    case FILE_PFS:
    case FILE_HOST:
      r = CFilePfs_Write(HostHandle(), buffer, n);
      break;
    case FILE_NET:
      r = FileNet_Write(reinterpret_cast<FileNetTransfer*>(m_hHandle), buffer, n);
      break;
    default:
      return -1;
  }
  if (r >= 0) m_nSize = std::uint32_t(n);
  return r;
}

int CFile::Seek(int offset, int origin) {
  if (!m_bReady) return -1;
  switch (Backend()) {
    case FILE_PFS:
    case FILE_HOST:
      return CFilePfs_Seek(HostHandle(), offset, origin);
    case FILE_MEMORY:
      // The position is not checked against the size here; ReadSync and ReadAsync clamp it, so
      // reading from beyond the end copies nothing.
      if (origin == 0)
        m_nPosition = std::uint32_t(offset);
      else if (origin == 1)
        m_nPosition += std::uint32_t(offset);
      else if (origin == 2)
        m_nPosition = m_nSize + std::uint32_t(offset);
      return 0;
    case FILE_ARCHIVE:
      if (offset % int(FILE_SECTOR) == 0)
        Archive()->Seek(offset, origin);
      else
        FileLog("CFile : Seek :: seek bad sector (%d)", offset);
      return 0;
    case FILE_NET:
      return FileNet_Seek(reinterpret_cast<FileNetTransfer*>(m_hHandle), offset, origin, m_nSize);
    default: {
      if (offset % int(FILE_SECTOR) != 0) return -1;
      std::int64_t first = std::int64_t(m_hHandle);
      // Disc positions are absolute sectors. With 2048-byte sectors, a 5000-byte file starting at
      // sector 1000 ends at 1003, so origin 2 with offset -2048 targets 1002, its last sector.
      // Signed 64-bit values let a target before the file show up as smaller instead of wrapping.
      std::int64_t base = origin == 0 ? first : origin == 1 ? m_nPosition : first + GetSize() / FILE_SECTOR;
      std::int64_t target = base + offset / int(FILE_SECTOR);
      if (target < first) return -1;  // before the file: no sector of it
      QueueDisc(1, std::uint32_t(target), nullptr);
      return 0;
    }
  }
}

// Converts each back end's own position into bytes from the start of the file, the unit in which
// the reads clamp.
std::uint32_t CFile::GetCurrent() {
  switch (Backend()) {
    case FILE_PFS:
    case FILE_HOST: {
      // Seeking by 0 from the current position only queries it. On an error the file counts as
      // being at its start.
      int r = HostFileSeek(HostHandle(), 0, 1);
      if (r < 0) {
        if (Backend() == FILE_HOST) FileLog("CFile::GetCurrent (%d)\n", r);
        return 0;
      }
      return std::uint32_t(r);
    }
    case FILE_MEMORY:
    case FILE_NET:
      return m_nPosition;
    case FILE_ARCHIVE:
      return Archive()->GetEntryPosition() - Archive()->GetEntryStart();
    default:
      return (m_nPosition - std::uint32_t(m_hHandle)) * FILE_SECTOR;
  }
}

// An archive file asks its archive and a host file asks the host; otherwise the answer is
// m_bReady, which QueueDisc clears.
bool CFile::IsReady() {
  if (m_nFlags == FILE_ARCHIVE) return Archive()->IsReady();
  if (m_nFlags == FILE_HOST) {
    int pending = 0;
    HostFileIoctl(HostHandle(), 1, &pending);
    m_bReady = pending == 0;
  }
  return m_bReady != 0;
}

// Blocks the caller, running the device's polling on each turn so that queued requests can move
// on.
bool CFile::Sync() {
  while (!IsReady()) g_FileDevice.ExecutePolling();
  return true;
}

bool CFile::OpenDisc(const char* path) {
  char name[FILE_PATH_MAX];
  if (std::snprintf(name, sizeof name, "\\%s;1", path) >= FILE_PATH_MAX) return false;
  // Turns "dimg0/menu0.arc" into the disc's form "\DIMG0\MENU0.ARC;1". The cast is needed because
  // toupper is undefined for negative char values.
  for (char* p = name; *p; ++p) *p = *p == '/' ? '\\' : char(std::toupper(static_cast<unsigned char>(*p)));
  std::uint32_t sector, size;
  if (!CdSearchFile(name, &sector, &size)) {
    DebugPrintf("error CFileCd_Open(%s) %d=%s\n", name, -1, CdErrorText(-1));
    return false;
  }
  // The drive's sector numbers start at 2^20, so the handle of an open disc file is never 0, even
  // when the file is empty.
  m_hHandle = sector;
  m_nPosition = sector;
  m_nSize = size;
  return true;
}

// For kind 0, a read, value is the number of sectors; for kind 1, a seek, it is the absolute
// target sector and there is no buffer.
void CFile::QueueDisc(int kind, std::uint32_t value, void* buffer) {
  FileRequest* r = g_FileDevice.AllocRequest();
  // m_bReady stays set here, so Sync does not wait for a request that was never queued.
  if (!r) {
    FileLog("CFile : request ring full");
    return;
  }
  // The request points at this object and at the caller's buffer, so both must outlive it; Close
  // waits for that reason.
  r->pFile = this;
  r->kind = std::uint32_t(kind);
  r->value = value;
  r->pBuffer = buffer;
  m_pRequest = r;
  // Cleared before queueing: doing it afterwards would overwrite a completion that arrived during
  // the call.
  m_bReady = 0;
  g_FileDevice.QueueRequest(r);
}
