#pragma once
// The file operations of the memory-card screen, one step per frame on the request object of the
// chosen slot: load (screen state 8), save (9) and create (10), with the screen's error handling.
// The screen owns this part and draws the message and progress it leaves.
#include <cstdint>

#include "MemoryCardEx/McRequest.h"

enum McScreenState : std::int32_t {
  MC_STATE_IDLE = 0,
  MC_STATE_CLOSING = 2,
  MC_STATE_ASK_FORMAT = 3,
  MC_STATE_DETECT = 4,
  MC_STATE_LOAD = 8,
  MC_STATE_SAVE = 9,
  MC_STATE_CREATE = 10,
  MC_STATE_FORMAT = 11,
  MC_STATE_MESSAGE_THEN_CLOSE = 13,
  MC_STATE_RESULT = 14,
};

constexpr int MC_PORTS = 2;
constexpr int MC_SLOTS = 4;

// Masks 1, 2, 4 and 128 work on the course-edit file, all others on the system file.
bool IsCourseEditMask(std::int32_t mask);
bool IsSaveMask(std::int32_t mask);

class CMcFileOps {
 public:
  CMcFileOps();
  virtual ~CMcFileOps();

  void SetDataMask(std::int32_t mask) { m_nDataMask = mask; }
  // Chooses port and slot and asks the card for its state (type, free space).
  void SelectSlot(std::int32_t port, std::int32_t slot);
  // Enters a state; the step counters start over. The screen routes states through its panel.
  virtual void SetState(std::int32_t state);
  // Chooses the message; the screen shows it by the data mask.
  virtual void SetMessage(std::int32_t id) { m_nMessage = id; }
  // One frame of the current operation.
  void Step();

  std::int32_t m_nDataMask;
  std::int32_t m_nRequiredCourses;  // 0: any result; else the edit courses that must be playable
  std::int32_t m_nState;
  std::int32_t m_nMessage;
  std::int32_t m_nMessageValue;  // the size in KB of the "not enough space" message
  std::int32_t m_nReturnState;
  bool m_bClosing;
  bool m_bLoaded;
  bool m_bWritten;
  std::int32_t m_nPort;
  std::int32_t m_nSlot;
  std::int32_t m_nProgress;  // 0-9,999
  McRequest m_Request[MC_PORTS][MC_SLOTS];
  std::int32_t m_nStep[MC_PORTS][MC_SLOTS];

 private:
  void LoadStep(McRequest& r, std::int32_t& step);
  void SaveStep(McRequest& r, std::int32_t& step);
  void CreateStep(McRequest& r, std::int32_t& step);
  // A finished operation with a non-zero code: true when the step goes on (code 9).
  bool HandleError(McRequest& r);
  bool TakeLoadedData();
  void Fail(McRequest& r, std::int32_t message);
  void Finish(std::int32_t message);
  void FreeBuffer();
  std::uint8_t* BuildImage(std::uint32_t* size);
  std::int32_t ByData(std::int32_t system, std::int32_t courseEdit) const;
  const char* FilePath() const;
  const char* DirPath() const;

  std::uint8_t* m_pBuffer;  // read buffer or course-edit image
  char m_szPath[64];
};
