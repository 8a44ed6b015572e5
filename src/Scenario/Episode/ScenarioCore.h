#pragma once
// The episode core of the story: the episode file, the script interpreter that runs it frame by
// frame, the four message windows with their font and textures, the stage, the actors, 128 script
// variables and the full-screen fade.
#include <cstdint>
#include <memory>

#include "Lib/Scene/StateNodes.h"
#include "Scenario/Episode/EpisodeFile.h"
#include "Scenario/MessageWindow.h"

class CFont;
class CPrimitiveNode;
class CScenarioModel;
class CScenarioWorld;
struct TexRecord;

class CScenarioCore {
 public:
  static constexpr int kVars = 128;
  static constexpr int kReturns = 16;
  static constexpr int kWindows = 4;
  static constexpr int kWinTextures = 7;

  CScenarioCore();
  virtual ~CScenarioCore();
  CScenarioCore(const CScenarioCore&) = delete;
  CScenarioCore& operator=(const CScenarioCore&) = delete;

  virtual void Start() = 0;
  virtual void End() = 0;
  virtual void Load();
  virtual void Release();
  virtual void RunScript() = 0;
  virtual void DrawWindows() = 0;
  virtual void Rewind();
  virtual CScenarioWorld* GetWorld() const { return nullptr; }

  // Reads and parses the episode file. An unreadable or damaged file gives one log line and an
  // episode without commands, which ends at once.
  bool LoadEpisodeFile(const char* path);
  // The same from an image in memory (tests and the fuzz target).
  bool LoadEpisodeImage(const std::uint8_t* data, std::size_t size, const char* path);
  void ReleaseEpisode();

  std::int16_t m_nVar[kVars] = {};
  std::uint8_t m_bFinished = 0;
  CFont* m_pFont = nullptr;
  std::unique_ptr<EpisodeHeader> m_pHeader;
  std::int32_t m_nCmd = 0;  // index of the current command; the command count means none
  std::int32_t m_pReturn[kReturns] = {};
  std::int32_t m_nReturn = 0;
  TexRecord* m_pWinTex[kWinTextures] = {};
  float m_WinTexSize[kWinTextures][2] = {};
  CMessageWindow m_Window[kWindows];
  CBlendStateNode m_BlendNode;

 protected:
  int CommandCount() const { return m_pHeader ? static_cast<int>(m_pHeader->commands.size()) : 0; }
  const ScriptCommand* Command() const {
    return m_nCmd >= 0 && m_nCmd < CommandCount() ? &m_pHeader->commands[m_nCmd] : nullptr;
  }
  void Advance() {
    if (m_nCmd < CommandCount()) ++m_nCmd;
  }
};

// The current core; the message windows read the font and the textures through it.
extern CScenarioCore* g_pScenarioCore;

class CScenarioEpisode : public CScenarioCore {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kAnimSlots = 5;
  enum RunState : std::int32_t {
    kRunStart = 0,
    kRunCommands = 1,
    kRunWait = 2,
    kRunRead = 3,
    kRunChoice = 4,
    kRunEnd = 6
  };

  struct Anim {
    std::int16_t nLoops = -1;
    std::int16_t nPlay = -1;
    std::int16_t nNext = -1;
  };

  CScenarioEpisode();
  ~CScenarioEpisode() override;

  void Start() override;
  void End() override;
  void Load() override;
  void Release() override;
  void RunScript() override;
  void DrawWindows() override;
  void Rewind() override;
  CScenarioWorld* GetWorld() const override { return m_pWorld; }

  // The colour word shown by the fade quad this frame (alpha in the low byte).
  std::uint32_t FadeShown() const { return m_nFadeShown; }
  // The custom golfer's name and whether the sex branch goes to "MAN" for the first player.
  static void CustomName(char out[17]);
  static bool CustomIsMan();

  CScenarioWorld* m_pWorld = nullptr;
  CScenarioModel* m_pModel[kSlots] = {};
  CScenarioModel* m_pOwnModel[4] = {};
  char m_szName[17] = {};
  std::int32_t m_nSubst = 0;
  char m_szSubst[4][64] = {};
  std::unique_ptr<std::uint8_t[]> m_pAnimePack;
  std::size_t m_nAnimePackSize = 0;
  Anim m_Anim[kAnimSlots];
  std::int32_t m_nRunState = kRunStart;
  std::int32_t m_nWaitCount = 0;
  std::int32_t m_nWaitFrames = 0;
  std::int32_t m_nWindow = 0;
  std::int32_t m_nCameraMode = 0;
  std::int16_t m_nChoiceVar = 0;
  char m_szAnimName[kSlots][256] = {};
  std::uint32_t m_nFadeFrom = 0, m_nFadeFromAlpha = 127, m_nFadeTo = 0, m_nFadeToAlpha = 127;
  float m_fFadeCount = 30.0f, m_fFadeFrames = 30.0f;
  CPrimitiveNode* m_pFadeNode = nullptr;
  std::uint32_t m_nFadeShown = 0x7F;
  // Commands run in the current frame, against scripts that loop without waiting.
  std::int32_t m_nFrameCommands = 0;

 private:
  enum class Flow { kContinue, kEndFrame, kWait, kState };
  bool Ready() const;
  void StepState();
  void RunCommands();
  Flow Execute(const ScriptCommand& cmd);
  void TextPage();
  void Choice(int var, int count);
  void Switch();
  bool FindLabel(const char* label);
  void Assign(const char* text);
  void CameraPath(int n);
  bool CameraDone() const;
  void AnimationStep();
  void StartAnimation(int slot, int anim, bool always);
  bool ActorDone(int slot) const;
  void FadeStep();
  void ReattachActors();
  void Se(int bank, int sound);
  void StopEpisodeBank();
  CMessageWindow* Window(int w) { return w >= 0 && w < kWindows ? &m_Window[w] : nullptr; }
  CScenarioModel* Actor(int slot) const { return slot >= 0 && slot < kSlots ? m_pModel[slot] : nullptr; }
};
