#pragma once
// CMemoryCardEx: the screen through which the game loads and saves its save files. Its owner sets a
// data mask and enters state 1 (or 4), then runs it once per frame until state 0. It probes the
// card, remembers the slot and the save file's time stamp in the game state, re-checks the card
// before each file operation, asks yes/no questions on a small sliding panel and shows progress.
#include <cstddef>
#include <cstdint>

#include "Lib/Thread/JobThread.h"
#include "MemoryCardEx/McFileOps.h"
#include "MemoryCardEx/McPanel.h"

// The screen's own states beside those of the file operations.
constexpr std::int32_t MC_STATE_LOAD_UI = 1;
constexpr std::int32_t MC_STATE_CHOICE = 3;
constexpr std::int32_t MC_STATE_PROBE = 5;
constexpr std::int32_t MC_STATE_DECIDE = 6;
constexpr std::int32_t MC_STATE_FINISH = 7;
constexpr std::int32_t MC_STATE_RECHECK = 12;

// Search kinds of the decision state.
enum McSearch : std::int32_t { MC_SEARCH_ALL = 2, MC_SEARCH_REMEMBERED = 3, MC_SEARCH_PRESENCE = 4 };

// The menu's memory-card return id (the menu id the club house goes to afterwards), read through the
// reader the club house registers; 0 without one. Return id 12 is the options screen, which owns
// the run: result and error messages then wait for confirm.
void McSetReturnIdReader(std::int32_t (*reader)());
std::int32_t McReturnId();

// The flag the panel's loading sets (the frame handshake's long-load flag), handed over by the game
// system at start-up.
void McSetBusyFlag(std::uint8_t* flag);

// Reads the panel's pack on the background job thread: m_nState 1 while reading, 0 when done.
class CMcLoadJob : public CJob {
 public:
  ~CMcLoadJob() override;
  void Exec() override;

  std::uint8_t* m_pImage = nullptr;  // the unpacked pack, or null when it is missing or damaged
  std::uint32_t m_nSize = 0;
};

class CMemoryCardEx : public CMcFileOps {
 public:
  static constexpr int kPanelFrames = 20;

  CMemoryCardEx();
  ~CMemoryCardEx() override;

  // Every run starts with its mask: the first detection takes the remembered slot again.
  void SetDataMask(std::int32_t mask);
  void SetState(std::int32_t state) override;
  void SetMessage(std::int32_t id) override;
  // One frame: the state's step, the panel's drawing, then every request object polled.
  void Update();

  std::int32_t m_nSubState = 0;  // search kind of the decision state
  std::uint32_t m_Stamp[16] = {};
  std::uint8_t m_bUiLoaded = 0;
  std::int32_t m_nCursor = 0;  // 1 yes (left), 0 no (right)
  std::int32_t m_nProgressShown = 0;
  std::int32_t m_nNextState = -1;
  std::int32_t m_nDetectStep = 0;
  std::int32_t m_nRetry[MC_PORTS][MC_SLOTS] = {};
  std::uint8_t m_bUsable[MC_PORTS][MC_SLOTS] = {};
  std::uint8_t m_bHeaderLoad = 0;
  std::int32_t m_nCheckMessage = 0;
  // The options screen owns the run (the menu's return id is 12).
  static bool OptionsOwner() { return McReturnId() == 12; }

  std::int32_t m_nFrame = 0;  // frames in the current state
  float m_fOpen = 0.0f;       // panel height factor: 0 closed, 1 open
  std::int32_t m_nHighlight = 120;
  std::int32_t m_nHighlightStep = -1;
  bool m_bFirstDetect = true;
  CMcLoadJob* m_pLoader = nullptr;
  CJob* m_pPreviousJob = nullptr;
  CMcPanel m_Panel;

  // The shown progress after one frame of easing toward a target, and its text ("%2.2f"; 99.99
  // once the target reaches 10,000).
  static std::int32_t EaseProgress(std::int32_t shown, std::int32_t target);
  static void FormatProgress(char* out, std::size_t size, std::int32_t shown, std::int32_t target);

 private:
  void StepLoadUi();
  void StepPanel();
  void StepChoice();
  void StepDetect();
  void StepProbe();
  void StepDecide();
  void StepFinish();
  void StepFormat();
  void StepRecheck();
  void StepError();
  void StepResult();
  void FinishPending();
  void Close();
  void ForgetSlot() { m_nPort = m_nSlot = -1; }
  // Save for masks 1 and 8, else load.
  void StartOperation();
  bool ConfirmPressed() const;
  bool StampDiffers(const McRequest& r) const;
  // The remembered-slot words of the mask's data kind in the game state (port, slot, stamp).
  std::int32_t* CardWords(int which) const;
  void DrawPanel();
};
