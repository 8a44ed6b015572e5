// The menu archive loader and the synchronous archive reader.
#include "MainMenu/Other/MenuCoreThread.h"

#include <cstdio>
#include <cstring>

#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/Slz.h"
#include "Lib/Memory/MainHeap.h"
#include "qmk/qmkBase/qmkDebug.h"

// Loads a screen's archive in the background and builds the screen from it. Request stores the
// name and id and sets the mode; Run, entered through Exec, acts on that mode, and FileLoad reads,
// unpacks and hands over to CreateScreen. A newer request raises m_bCancel, which makes FileLoad
// give up so that a later Run starts over with the new name. Acknowledge clears the done flag and
// the id once the screen is taken. MenuLoadArchive reads and unpacks in one blocking call instead.
CMenuCoreThread* MenuLoader = nullptr;

namespace {

// Indexed by mode - 2, so mode 2 uses entry 0 and mode 3 entry 1.
CMenuCoreThread::PreviewStep g_apPreviewStep[2] = {};
CMenuCoreThread::ScreenMaker g_pScreenMaker = nullptr;

}  // namespace

std::uint8_t* MenuUnpack(const std::uint8_t* packed, std::uint32_t packedSize, std::uint32_t* size) {
  *size = 0;
  // The size is tested first so that the signature bytes are known to exist before they are
  // compared.
  if (!packed || packedSize < sizeof(SlzBlockHeader) || std::memcmp(packed, "SLZ", 3) != 0) return nullptr;
  // The size comes from the file: a damaged one must not exhaust the heap and stop the game.
  const std::uint32_t n = SlzData::GetHeapSize(packed, packedSize, 16);
  if (n == 0) return nullptr;
  auto* image = static_cast<std::uint8_t*>(MemAlloc(n, __FILE__, __LINE__, 16));
  if (!SlzData::Decode(packed, packedSize, image, n, 0)) {
    MemFree(image);
    return nullptr;
  }
  *size = n;
  return image;
}

CMenuCoreThread::CMenuCoreThread() { m_nState = MENU_LOAD_IDLE; }

CMenuCoreThread::~CMenuCoreThread() { FreeBuffers(); }

void CMenuCoreThread::SetPreviewStep(std::uint32_t mode, PreviewStep step) {
  if (mode == MENU_LOAD_EDIT_PREVIEW || mode == MENU_LOAD_CHARA_PREVIEW) g_apPreviewStep[mode - 2] = step;
}

void CMenuCoreThread::SetScreenMaker(ScreenMaker make) { g_pScreenMaker = make; }

void CMenuCoreThread::FreeBuffers() {
  // The pack was attached to m_pImage, so it is cleared before that memory goes.
  m_Pack.Clear();
  if (m_pImage) MemFree(m_pImage);
  if (m_pFile) MemFree(m_pFile);
  m_pImage = m_pFile = nullptr;
}

void CMenuCoreThread::Request(std::uint32_t mode, const char* name, std::int32_t id) {
  // Repeating the current request does not restart it. Acknowledge sets the id to -2, after which
  // the same screen can be asked for again.
  if (id >= 0 && id == m_nMenuId) return;
  const std::uint32_t running = m_nState;
  if (running == MENU_LOAD_IDLE) m_nState = mode;
  if (mode == MENU_LOAD_EDIT_PREVIEW || mode == MENU_LOAD_CHARA_PREVIEW) return;
  m_nMenuId = id;
  std::snprintf(m_szName, sizeof m_szName, "%s", name ? name : "");
  if (running != MENU_LOAD_IDLE) m_bCancel = 1;
  m_bDone = 0;
  // A preview load keeps its mode to the end; the screen's load follows it then.
  if (running == MENU_LOAD_EDIT_PREVIEW || running == MENU_LOAD_CHARA_PREVIEW) {
    m_bPendingScreen = true;
    // Without this, the screen load that follows the preview would cancel itself at its first
    // check.
    m_bCancel = 0;
  }
}

void CMenuCoreThread::Acknowledge(std::int32_t id) {
  if (id != m_nMenuId) return;
  m_nMenuId = -2;
  m_bDone = 0;
}

void CMenuCoreThread::Run() {
  switch (m_nState) {
    case MENU_LOAD_SCREEN:
      // A false result leaves the mode as it is, so the next Run loads again with the current
      // name.
      if (FileLoad()) {
        m_nState = MENU_LOAD_IDLE;
        if (!m_bCancel) m_bDone = 1;
      }
      break;
    case MENU_LOAD_EDIT_PREVIEW:
    case MENU_LOAD_CHARA_PREVIEW: {
      PreviewStep step = g_apPreviewStep[m_nState - 2];
      // A mode without a step counts as finished at once.
      if (!step || step()) {
        m_nState = m_bPendingScreen ? MENU_LOAD_SCREEN : MENU_LOAD_IDLE;
        m_bPendingScreen = false;
      }
      break;
    }
    default:
      break;
  }
}

int CMenuCoreThread::ReadPiece(CFile& file, std::uint8_t* to, int size) { return file.ReadSync(to, size); }

bool CMenuCoreThread::BuildWithoutArchive(std::int32_t id, const char* why) {
  AppLog("menu loader: \"%s\" %s; the screen is built without its pictures\n", m_szName, why);
  FreeBuffers();
  if (id >= 0 && !CreateScreen(id)) return false;
  if (m_bCancel) {
    m_bCancel = 0;
    return false;
  }
  return true;
}

bool CMenuCoreThread::FileLoad() {
  const std::int32_t id = m_nMenuId;
  CFile file;
  if (!file.Open(m_szName)) {
    DebugPrintf("CMenuCoreThread::FileLoad ファイルopen失敗 %s\n", m_szName);
    return BuildWithoutArchive(id, "cannot be opened");
  }
  m_bDone = 0;
  if (m_pFile) MemFree(m_pFile);
  const std::uint32_t size = file.GetExactSize();
  if (size > GetMaxFreeBlock()) {
    file.Close();
    m_pFile = nullptr;
    return BuildWithoutArchive(id, "is larger than the heap");
  }
  m_pFile = static_cast<std::uint8_t*>(MemAlloc(size ? size : 1, __FILE__, __LINE__, 16));
  // A file of 20,000 bytes gives two full pieces and a last one of 3,616; the cancel flag is
  // looked at before each full piece.
  const std::uint32_t whole = size / kPieceSize;
  std::uint8_t* at = m_pFile;
  for (std::uint32_t i = 0; i < whole; ++i, at += kPieceSize) {
    if (m_bCancel) {
      m_bCancel = 0;
      file.Close();
      return false;
    }
    ReadPiece(file, at, kPieceSize);
  }
  if (size % kPieceSize) ReadPiece(file, at, static_cast<int>(size % kPieceSize));
  file.Close();

  m_Pack.Clear();
  if (m_pImage) MemFree(m_pImage);
  std::uint32_t unpacked = 0;
  m_pImage = MenuUnpack(m_pFile, size, &unpacked);
  if (m_bCancel) {
    m_bCancel = 0;
    return false;
  }
  if (!m_pImage || !m_Pack.Attach(m_pImage, unpacked)) return BuildWithoutArchive(id, "is no packed archive");
  // With a negative id no screen is made, and the unpacked archive stays attached in m_Pack.
  if (id >= 0) {
    if (!CreateScreen(id)) return false;
    FreeBuffers();
  }
  if (m_bCancel) {
    m_bCancel = 0;
    return false;
  }
  return true;
}

bool CMenuCoreThread::CreateScreen(std::int32_t id) {
  if (id != m_nMenuId) {
    m_bCancel = 1;
    return false;
  }
  // The maker runs with this archive as the current pack, or with none when it could not be used.
  // The pointer is dropped right after, because FileLoad then frees the buffers.
  g_FileDevice.m_pCurPack = m_Pack.IsValid() ? &m_Pack : nullptr;
  if (g_pScreenMaker) g_pScreenMaker(id);
  g_FileDevice.m_pCurPack = nullptr;
  return true;
}

std::uint32_t MenuLoadArchive(const char* path, std::uint8_t** image) {
  *image = nullptr;
  CFile file;
  if (!file.Open(path)) {
    AppLog("menu: \"%s\" is missing\n", path);
    return 0;
  }
  const std::uint32_t size = file.GetExactSize();
  if (size > GetMaxFreeBlock()) {
    AppLog("menu: \"%s\" is larger than the heap\n", path);
    return 0;
  }
  // Mode 1 covers only the packed file; the previous mode is back before MenuUnpack allocates the
  // image that the caller keeps.
  const std::int32_t mode = SetHeapAllocMode(1);
  auto* packed = static_cast<std::uint8_t*>(MemAlloc(size ? size : 1, __FILE__, __LINE__, 16));
  SetHeapAllocMode(mode);
  file.ReadSync(packed, static_cast<int>(size));
  file.Close();
  std::uint32_t unpacked = 0;
  *image = MenuUnpack(packed, size, &unpacked);
  MemFree(packed);
  if (!*image) AppLog("menu: \"%s\" is no packed archive\n", path);
  return unpacked;
}
