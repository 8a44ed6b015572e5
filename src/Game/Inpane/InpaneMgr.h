#pragma once
// The head-up display of a round: creates the panes its game mode needs, unpacks their texture
// archives on the load job, links panes into the task list while they are to be stepped, turns each
// display mode (0-13) into its fixed combination of pane openings and closings, switches the
// container of the small panes in and out, and keeps a snapshot of every player's scores and
// distances for the panes. The round steers it through the display mode and a few forwarding
// operations, each of which tolerates an absent pane.
#include <cstdint>

#include "Lib/Scene/SceneNode.h"
#include "qmk/Thread/PriorityList.h"

class CInpaneCore;
class CInpaneMain;

// Drawn before and after everything of the head-up display's layer: they switch the graphics-memory
// manager's linear address calculation on and off around it.
class CInpaneBeginNode : public CSceneNode {
 public:
  void Draw() override;
};
class CInpaneEndNode : public CSceneNode {
 public:
  void Draw() override;
};

struct PlayerSnapshot {
  std::int16_t m_sChara;
  std::int16_t m_sWord2;
  std::int16_t m_sPort;
  std::int32_t m_nLie;
  float m_fGauge;
  float m_fGaugeMax;
  float m_fGaugeRatio;
  std::int16_t m_asStrokes[18];
  std::int16_t m_asPutts[18];
  std::int16_t m_sTotal;
  std::int16_t m_sPrevTotal;
  std::int16_t m_sOutOfFirst;
  std::int16_t m_asItem[4];
  std::uint8_t m_ucStatus;
  float m_fPinDistance;
  float m_fCarry;
  std::uint32_t m_nSkinsMoney;
  std::int16_t m_asSkins[18];
};

class CInpaneMgr : public CPriorityNode {
 public:
  static constexpr int kPanes = 13;
  static constexpr int kTaskPriority = 4;

  CInpaneMgr();
  ~CInpaneMgr() override;
  CInpaneMgr(const CInpaneMgr&) = delete;
  CInpaneMgr& operator=(const CInpaneMgr&) = delete;

  void CreatePanes();
  void ReleasePanes();
  // The texture load (the round's load id 19, on the job thread).
  void Load();
  void Reload();
  // Task-list step: the cycling colours, then a changed display mode.
  void Update() override;
  // From the round's draw: the main-pane switch, then the main panes' post-draw.
  void Draw();

  void SetDispMode(int mode) { m_nDispMode = mode; }
  void ApplyDispMode();
  void SelectMainPane(int set);
  void ApplyMainPane();

  // Forwarding operations.
  void SetPlayerListMode(int mode);
  void SetCenterMessage(int id);
  void SetResultMessage(int id);
  bool IsResultIdle() const;
  void ShowTotal(bool on);
  bool IsSpareClosed() const { return true; }
  bool IsTrainingShotClosed() const;
  int GetTrainingShotResult() const;
  bool IsHoleSettingClosed() const;
  bool GetHoleSettingFlag() const;
  void SetHoleSettingFlag(bool on);
  bool IsScoreBoardClosed() const;
  bool IsScoreBoardBusy() const;
  void MarkNewStar();
  void SetPowerGauge(bool carryOnly);
  void SetBallPercent(int percent);
  void ShowRemain(bool on);
  bool IsRemainDone() const;
  void ShowEasyDisp(int kind, int value);
  void ShowTarget(bool on);
  void AddItem(int slot);
  void ClearItems();
  void SetMissionWinMessage(int id);
  bool IsMissionWinIdle() const;
  int GetMissionWinResult() const;

  // Snapshot.
  void SnapshotPlayers();
  void SnapshotPlayer(int i);
  void UpdateCarry(int i);
  void SnapshotPlayerField(int i);

  CInpaneMain* GetContainer() const;
  // The manager of the running round (the panes read its display mode and snapshot), or null.
  static CInpaneMgr* GetCurrent();
  // Pane n of the list of thirteen (PANE_REMAIN ... PANE_EASY_DISP).
  CInpaneCore* GetPane(int n) const;

  std::int32_t m_nMainSet = 1;
  CInpaneCore* m_pMainPane = nullptr;
  CInpaneCore* m_pMain[2] = {};
  // The list of thirteen; each holds the pane class its name says once that pane is built.
  CInpaneCore* m_pRemain = nullptr;
  CInpaneCore* m_pPlayerList = nullptr;
  CInpaneCore* m_pCenter = nullptr;
  CInpaneCore* m_pResult = nullptr;
  CInpaneCore* m_pTotal = nullptr;
  CInpaneCore* m_pScoreCard = nullptr;
  CInpaneCore* m_pRanking = nullptr;
  CInpaneCore* m_pSkinsScore = nullptr;
  CInpaneCore* m_pSpare = nullptr;
  CInpaneCore* m_pTrainingShot = nullptr;
  CInpaneCore* m_pHoleSetting = nullptr;
  CInpaneCore* m_pMissionWin = nullptr;
  CInpaneCore* m_pEasyDisp = nullptr;
  CInpaneBeginNode* m_pBeginNode = nullptr;
  CInpaneEndNode* m_pEndNode = nullptr;
  std::int32_t m_nDispMode = 0;
  std::uint8_t m_bReplayToggle = 1;
  std::int32_t m_nSnapPlayer = 0;
  PlayerSnapshot m_Snapshot[4] = {};

  static std::int32_t s_nDispModeApplied;
  static std::int32_t s_nMainSetRequested;

 private:
  CInpaneCore* SubPane(int slot) const;
  void LoadArchivePanes(int archive);
  // The shared head of modes 0, 5, 7, 8 and 11.
  void HideAll(bool messages);
};
