// The episode core's common part: the episode file, the window font and the window textures.
#include "Scenario/Episode/ScenarioCore.h"

#include <cstdio>

#include "Game/Course/Course.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/File/Slz.h"
#include "Lib/Font/Font.h"
#include "Lib/Memory/AllocID.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Utillty/Color.h"
#include "Scenario/ScenarioForm.h"
#include "qmk/qmkBase/DebugPrint.h"
#include "qmk/qmkBase/qmkDebug.h"

// Holds what an episode needs besides its script logic: the parsed file, the font and the window
// textures. LoadEpisodeFile reads the file and passes it to LoadEpisodeImage, which replaces the
// previous episode. Load creates the font and textures, and Release frees them together with the
// episode, so the file must be loaded again before a new run. File reads swap the file device's
// current pack and put it back afterwards.
CScenarioCore* g_pScenarioCore = nullptr;

namespace {

struct WinTexture {
  const char* name;
  float width, height;
};
// The position in this table is the index into m_pWinTex and m_WinTexSize, so reordering the rows
// changes which texture an index means.
constexpr WinTexture kWinTextureTable[CScenarioCore::kWinTextures] = {
    {"13_075_waku", 152, 32}, {"13_076_waku", 32, 32},      {"13_080_sign", 16, 8},
    {"13_081_waku", 152, 80}, {"13_082_sitajiki", 152, 24}, {"13_092_waku", 152, 32},
    {"13_093_waku", 152, 32},
};

}  // namespace

CScenarioCore::CScenarioCore() {
  for (CMessageWindow& w : m_Window) w.Reset();
  m_BlendNode.m_nBlend = 0;
  m_BlendNode.SetPriority(3999);
}

CScenarioCore::~CScenarioCore() {
  // Another core may have become the current one by now; its pointer must survive.
  if (g_pScenarioCore == this) g_pScenarioCore = nullptr;
  m_BlendNode.Detach();
}

bool CScenarioCore::LoadEpisodeFile(const char* path) {
  CPackDir* previous = g_FileDevice.m_pCurPack;
  g_FileDevice.m_pCurPack = nullptr;
  std::size_t size = 0;
  std::unique_ptr<std::uint8_t[]> data = ReadWholeFile(path, &size);
  // Restored before the result is checked, so a failed read keeps the caller's pack too.
  g_FileDevice.m_pCurPack = previous;
  if (!data) {
    ReleaseEpisode();
    // An empty header makes CommandCount 0 and Command null, so there is nothing to run.
    m_pHeader = std::make_unique<EpisodeHeader>();
    AppLog("scenario: \"%s\" is missing; the episode ends at once\n", path);
    return false;
  }
  return LoadEpisodeImage(data.get(), size, path);
}

bool CScenarioCore::LoadEpisodeImage(const std::uint8_t* data, std::size_t size, const char* path) {
  ReleaseEpisode();
  m_pHeader = std::make_unique<EpisodeHeader>();
  const char* why = nullptr;
  // The parser copies the strings, so the image may be freed afterwards. On failure m_pHeader
  // stays allocated but empty.
  if (!Episode_Parse(data, size, m_pHeader.get(), &why)) {
    AppLog("scenario: \"%s\" is damaged (%s); the episode ends at once\n", path, why);
    return false;
  }
  m_nCmd = 0;
  return true;
}

void CScenarioCore::ReleaseEpisode() {
  m_pHeader.reset();
  m_nCmd = 0;
  m_nReturn = 0;
  for (std::int32_t& r : m_pReturn) r = 0;
}

void CScenarioCore::Load() {
  // The allocation tag and, further down, the heap mode are saved and restored around the loading,
  // so the caller's settings survive.
  const std::int32_t tag = SetAllocID(ID_SCENARIO_FORM);
  m_pFont = GAME_NEW CFont(65536);
  m_pFont->Load("scenario/", "ScenarioFont");
  m_pFont->SetPriority(5000);
  m_pFont->SetScale(18.0f);
  m_pFont->SetColor(CColor(0xD9D9D9FFu));
  // Without a form or its layer 2, the font is still loaded but hangs in no scene.
  if (CSceneNode* layer = g_pScenarioForm ? g_pScenarioForm->GetLayer(2) : nullptr) {
    layer->AddChild(m_pFont);
    layer->AddChild(&m_BlendNode);
  }

  const std::int32_t mode = SetHeapAllocMode(1);
  CPackDir* previous = g_FileDevice.m_pCurPack;
  g_FileDevice.m_pCurPack = nullptr;
  std::size_t size = 0;
  std::unique_ptr<std::uint8_t[]> file = ReadWholeFile("scenario/MsgWin.lza", &size);
  SlzData slz;
  if (file) slz.Attach(file.get(), size);
  if (!slz.IsValid()) {
    DebugPrintf("This File isn't SLZ.\n");
  } else {
    CourseArchive pack;
    if (!pack.Unpack(file.get(), size)) {
      DebugPrintf("Decode miss.\n");
    } else {
      // Texture_Load looks the names up through the current pack, so the unpacked archive stands
      // in for it during the loop.
      g_FileDevice.m_pCurPack = &pack.dir;
      for (int i = 0; i < kWinTextures; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%s.tm2", kWinTextureTable[i].name);
        m_pWinTex[i] = Texture_Load(name, kWinTextureTable[i].name);
        m_WinTexSize[i][0] = kWinTextureTable[i].width;
        m_WinTexSize[i][1] = kWinTextureTable[i].height;
      }
    }
  }
  if (!m_pWinTex[1]) AppLog("scenario: the message windows draw without \"scenario/MsgWin.lza\"\n");
  g_FileDevice.m_pCurPack = previous;
  SetHeapAllocMode(mode);
  // The windows point at the core's own array, so entries that Release sets to null read as null
  // there too.
  for (CMessageWindow& w : m_Window) w.m_pTex = m_pWinTex;
  SetAllocID(tag);
}

void CScenarioCore::Release() {
  // The font leaves its layer before it is deleted, so the scene keeps no pointer to it.
  if (m_pFont) m_pFont->Detach();
  delete m_pFont;
  m_pFont = nullptr;
  for (TexRecord*& t : m_pWinTex) {
    if (t) Texture_Release(t);
    // Cleared entries make a second Release harmless to the textures.
    t = nullptr;
  }
  for (CMessageWindow& w : m_Window) w.Clear();
  m_BlendNode.Detach();
  ReleaseEpisode();
}

void CScenarioCore::Rewind() {
  // Only the finished flag and the command index go back; m_nVar, m_pReturn and m_nReturn keep
  // their values.
  m_bFinished = 0;
  m_nCmd = 0;
}
