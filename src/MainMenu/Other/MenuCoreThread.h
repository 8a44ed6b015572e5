#pragma once
// The menu archive loader: the job of the background job thread while the main-menu scene runs. It
// reads the next screen's archive in pieces, unpacks it and creates the screen from it while the
// previous screen slides out; modes 2 and 3 drive the golfer previews' loads.
#include <cstdint>

#include "Lib/File/PackDir.h"
#include "Lib/Thread/JobThread.h"

class CFile;

enum MenuLoaderMode : std::uint32_t {
  MENU_LOAD_IDLE = 0,
  MENU_LOAD_SCREEN = 1,
  MENU_LOAD_EDIT_PREVIEW = 2,
  MENU_LOAD_CHARA_PREVIEW = 3,
};

class CMenuCoreThread : public CJob {
 public:
  static constexpr int kPieceSize = 8192;
  static constexpr int kNameSize = 128;
  // A preview step of modes 2 and 3: true when its load has finished.
  using PreviewStep = bool (*)();
  // The screens a finished load creates: the main menu's factory.
  using ScreenMaker = void (*)(std::int32_t id);

  CMenuCoreThread();
  ~CMenuCoreThread() override;
  void Exec() override { Run(); }

  void Request(std::uint32_t mode, const char* name, std::int32_t id);
  std::uint8_t IsDone() const { return m_bDone; }
  void SetDone(std::uint8_t done) { m_bDone = done; }
  void Acknowledge(std::int32_t id);
  void Run();
  bool FileLoad();
  bool CreateScreen(std::int32_t id);

  std::uint32_t Mode() const { return m_nState; }
  std::int32_t RequestedId() const { return m_nMenuId; }
  const char* FileName() const { return m_szName; }

  static void SetPreviewStep(std::uint32_t mode, PreviewStep step);
  static void SetScreenMaker(ScreenMaker make);

  char m_szName[kNameSize] = {};
  std::uint8_t m_bCancel = 0;
  std::uint8_t m_bDone = 0;
  std::int32_t m_nMenuId = -1;  // -1 none, -2 acknowledged
  std::uint8_t* m_pImage = nullptr;
  std::uint8_t* m_pFile = nullptr;
  CPackDir m_Pack;
  // A screen request that came during a preview load, run after it.
  bool m_bPendingScreen = false;

 protected:
  // One piece of the file; the pieces are 8,192 bytes and a last shorter one.
  virtual int ReadPiece(CFile& file, std::uint8_t* to, int size);

 private:
  // The archive could not be used: the screen is built without pictures so no one waits for it.
  bool BuildWithoutArchive(std::int32_t id, const char* why);
  void FreeBuffers();
};

// The scene's one loader (null outside the main-menu scene).
extern CMenuCoreThread* MenuLoader;

// Reads a packed archive whole and unpacks block 0 of its SLZ chain into a new block (MemFree
// releases it); the unpacked size, or 0 with a null image when it is missing or damaged.
std::uint32_t MenuLoadArchive(const char* path, std::uint8_t** image);
// Unpacks block 0 of an SLZ chain into a new block (MemFree releases it); null (size 0) when it is no
// chain, its size does not fit the heap or it does not decode.
std::uint8_t* MenuUnpack(const std::uint8_t* packed, std::uint32_t packedSize, std::uint32_t* size);
