// The memory-card screen: states, card probing and choice of the slot, the panel and its messages.
#include "MemoryCardEx/MemoryCardEx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Game/GameData/GameState.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/PackDir.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/File/Slz.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/PadManager.h"
#include "MemoryCardEx/McMessages.h"
#include "MemoryCardEx/SaveImage.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

// Runs the load and save screen as a state machine: Update carries out one step of the current
// state per frame, draws the panel and polls the card requests. A run goes from loading the panel
// through detection, probing and a decision to a file operation, then a result, the closing panel
// and StepFinish, which stores slot and stamp in the game state. SetState is the hub: it drains
// pending card work and may park the wanted state in m_nNextState while the panel opens or the
// card is rechecked. It also resets frame count, cursor and progress, so values meant for the new
// state are set after it.
const char kLoadPack[] = "menu/MemoryCard/mc_pack.lza";
// The frame handshake's flag of a long blocking load, which the game system hands over.
std::uint8_t* g_pBusyFlag = nullptr;
// Progress is counted in hundredths of a percent, so 5000 is printed as 50.00.
constexpr std::int32_t kProgressFull = 10000;
constexpr std::int32_t kFormatStep = 42;
constexpr float kHalfPi = 1.5707964f;

// Mask 4 counts as the system kind here although ListPath gives it the course-edit file, so the
// header load of a start-up run shares the system file's remembered slot.
bool IsSystemKind(std::int32_t mask) { return !(mask == 1 || mask == 2 || mask == 128); }

// Any ready controller whose button counter reads 1 (pressed on the previous frame).
bool Pressed(int button) {
  for (const CPad& pad : g_PadManager.pads)
    if (pad.IsReady() && pad.buttons[button] == 1) return true;
  return false;
}

// The listing's path of a save file: the file path without its leading "/".
void ListPath(char* out, std::size_t size, std::int32_t mask) {
  const bool edit = mask == 1 || mask == 2 || mask == 4 || mask == 128;
  std::snprintf(out, size, "%s/%s", (edit ? kCourseEditSaveDir : kSystemSaveDir) + 1,
                edit ? kCourseEditSaveName : kSystemSaveName);
}

// Seconds, minutes, hours, day, month and year of two directory time stamps.
bool SameTime(const SaveDirTime& a, const SaveDirTime& b) {
  return a.second == b.second && a.minute == b.minute && a.hour == b.hour && a.day == b.day &&
         a.month == b.month && a.year == b.year;
}

}  // namespace

void McSetBusyFlag(std::uint8_t* flag) { g_pBusyFlag = flag; }

namespace {
std::int32_t (*g_pReturnIdReader)() = nullptr;
}  // namespace

void McSetReturnIdReader(std::int32_t (*reader)()) { g_pReturnIdReader = reader; }

std::int32_t McReturnId() { return g_pReturnIdReader ? g_pReturnIdReader() : 0; }

CMcLoadJob::~CMcLoadJob() {
  if (m_pImage) MemFree(m_pImage);
}

// m_nState drops to 0 as the last act, because StepLoadUi takes that as the sign that m_pImage and
// m_nSize are final. A missing file gives size 0 and a failed decode frees the buffer; both leave
// the image null.
void CMcLoadJob::Exec() {
  if (m_nState == 0) return;
  std::size_t packedSize = 0;
  const std::unique_ptr<std::uint8_t[]> packed = ReadWholeFile(kLoadPack, &packedSize);
  const std::uint32_t size = packed ? SlzData::GetHeapSize(packed.get(), packedSize, 16) : 0;
  if (size != 0) {
    m_pImage = static_cast<std::uint8_t*>(MemAlloc(size, __FILE__, __LINE__, 16));
    m_nSize = size;
    if (m_pImage && !SlzData::Decode(packed.get(), packedSize, m_pImage, size, 0)) {
      MemFree(m_pImage);
      m_pImage = nullptr;
      m_nSize = 0;
    }
  }
  m_nState = 0;
}

CMemoryCardEx::CMemoryCardEx() {
  m_nPort = m_nSlot = -1;
  m_nReturnState = -1;
  m_nMessage = 15;
  // Calling the base version directly enters the idle state without the detours of this class's
  // SetState.
  CMcFileOps::SetState(MC_STATE_IDLE);
}

CMemoryCardEx::~CMemoryCardEx() {
  m_Panel.Release();
  // A run still going remembers its slot; an idle screen leaves the remembered one alone.
  if (m_nState != MC_STATE_IDLE) StepFinish();
  if (m_pLoader) {
    // The job thread must stop pointing at the loader before it is deleted; a job installed by
    // someone else since then is left alone.
    if (g_JobThread.GetJob() == m_pLoader) g_JobThread.SetJob(m_pPreviousJob);
    delete m_pLoader;
  }
}

void CMemoryCardEx::SetDataMask(std::int32_t mask) {
  CMcFileOps::SetDataMask(mask);
  m_bFirstDetect = true;
  // With this flag still set, StepDetect would turn a fresh run's mask 4 into 20.
  m_bHeaderLoad = 0;
  m_bLoaded = m_bWritten = false;
}

// McShownMessage may replace the requested id, so m_nMessage holds the id actually shown. It can
// also ask for the slot to be forgotten.
void CMemoryCardEx::SetMessage(std::int32_t id) {
  bool forget = false;
  m_nMessage = McShownMessage(id, m_nDataMask, &forget);
  if (forget) ForgetSlot();
}

void CMemoryCardEx::FinishPending() {
  for (int p = 0; p < 2; ++p)
    for (int s = 0; s < g_anMcSlotMax[p] && s < MC_SLOTS; ++s) {
      McRequest& r = m_Request[p][s];
      r.Poll();
      // This only starts the close of a file left open; the loop below collects it, with a limit
      // of 1000 polls so that a stuck request cannot hang the frame.
      if (r.m_nFd >= 0) r.Close();
      // Every operation of this card has finished when it returns.
      for (int tries = 0; r.IsBusy() && tries < 1000; ++tries) r.Poll();
    }
}

// Some states are reached by a detour. SetState(MC_STATE_LOAD) parks LOAD in m_nNextState and
// enters RECHECK; when StepRecheck asks for LOAD again, the request matches the parked value and
// goes through. Choices and timed messages detour the same way through CLOSING, where m_bClosing
// false makes the panel open instead.
void CMemoryCardEx::SetState(std::int32_t n) {
  FinishPending();
  // After a start-up load the course-edit header follows, without a message in between.
  if (m_nDataMask == 20 && n == MC_STATE_RESULT && m_bLoaded && m_nReturnState == MC_STATE_CLOSING &&
      m_bClosing) {
    m_bHeaderLoad = 1;
    m_nDataMask = 4;
    n = MC_STATE_LOAD;
    SetMessage(15);
  }
  if (n == m_nNextState) {
    m_nNextState = -1;
    // The panel is now open, so the next pass through CLOSING has to shut it.
    if (n == MC_STATE_CHOICE || n == MC_STATE_MESSAGE_THEN_CLOSE || n == MC_STATE_RESULT) m_bClosing = true;
  } else if (n == MC_STATE_CHOICE || n == MC_STATE_MESSAGE_THEN_CLOSE) {
    m_nNextState = n;
    m_bClosing = false;
    n = MC_STATE_CLOSING;
  } else if (n == MC_STATE_DETECT || n == MC_STATE_LOAD || n == MC_STATE_SAVE || n == MC_STATE_CREATE ||
             n == MC_STATE_FORMAT) {
    m_nNextState = n;
    n = MC_STATE_RECHECK;
  } else if (n == MC_STATE_RESULT && OptionsOwner()) {
    m_nNextState = n;
    m_bClosing = false;
    n = MC_STATE_CLOSING;
  }
  CMcFileOps::SetState(n);
  m_nDetectStep = 0;
  m_nProgress = 0;
  m_nFrame = 0;
  m_nCursor = 0;
}

std::int32_t CMemoryCardEx::EaseProgress(std::int32_t shown, std::int32_t target) {
  // Integer division moves the value a sixth of the way: from 0 toward 600 it shows 100, then 183.
  // It stops once the gap is under 6, so 9995 never reaches 10000, which is why FormatProgress
  // prints a fixed 99.99 for a full target.
  return shown + (target - shown) / 6;
}

void CMemoryCardEx::FormatProgress(char* out, std::size_t size, std::int32_t shown, std::int32_t target) {
  std::snprintf(out, size, "%2.2f", target >= kProgressFull ? 99.99 : static_cast<double>(shown * 0.01f));
}

void CMemoryCardEx::Update() {
  switch (m_nState) {
    case MC_STATE_LOAD_UI:
      StepLoadUi();
      break;
    case MC_STATE_CLOSING:
      StepPanel();
      break;
    case MC_STATE_CHOICE:
      StepChoice();
      break;
    case MC_STATE_DETECT:
      StepDetect();
      break;
    case MC_STATE_PROBE:
      StepProbe();
      break;
    case MC_STATE_DECIDE:
      StepDecide();
      break;
    case MC_STATE_FINISH:
      StepFinish();
      break;
    case MC_STATE_LOAD:
    case MC_STATE_SAVE:
    case MC_STATE_CREATE:
      Step();
      break;
    case MC_STATE_FORMAT:
      StepFormat();
      break;
    case MC_STATE_RECHECK:
      StepRecheck();
      break;
    case MC_STATE_MESSAGE_THEN_CLOSE:
      StepError();
      break;
    case MC_STATE_RESULT:
      StepResult();
      break;
    default:
      break;
  }
  if (m_bUiLoaded) DrawPanel();
  for (auto& port : m_Request)
    for (McRequest& r : port) r.Poll();
}

// The first call installs the loader on the job thread, later calls wait for it, and the call that
// finds it done builds the panel. A missing pack is logged but does not stop the run.
void CMemoryCardEx::StepLoadUi() {
  if (!m_bUiLoaded) {
    if (!m_pLoader) {
      m_pPreviousJob = g_JobThread.GetJob();
      m_pLoader = GAME_NEW CMcLoadJob;
      // Exec returns at once on state 0, so the state is raised before the job thread gets the
      // object.
      m_pLoader->m_nState = 1;
      g_JobThread.SetJob(m_pLoader);
      return;
    }
    if (m_pLoader->m_nState != 0) return;
    CPackDir pack;
    CPackDir* previous = g_FileDevice.m_pCurPack;
    if (m_pLoader->m_pImage && pack.Attach(m_pLoader->m_pImage, m_pLoader->m_nSize))
      g_FileDevice.m_pCurPack = &pack;
    else
      AppLog("memory card: \"%s\" is missing or damaged\n", kLoadPack);
    std::uint8_t unused = 0;
    std::uint8_t& busyFlag = g_pBusyFlag ? *g_pBusyFlag : unused;
    const std::uint8_t busy = busyFlag;
    busyFlag = 1;
    m_Panel.Load();
    // Set whatever Load returns, so a panel without its textures is not loaded again.
    m_bUiLoaded = 1;
    busyFlag = busy;
    // The pack is a local object over the loader's image, so the file device must let go of it
    // before the loader is deleted and this block ends.
    g_FileDevice.m_pCurPack = previous;
    g_JobThread.SetJob(m_pPreviousJob);
    delete m_pLoader;
    m_pLoader = nullptr;
  }
  SetMessage(15);
  // For mask 32 the search has already run without a panel; StepDecide left its message in
  // m_nCheckMessage and came here just to show it.
  if (m_nDataMask == 32) {
    SetMessage(m_nCheckMessage);
    SetState(m_nCheckMessage == 25 ? MC_STATE_MESSAGE_THEN_CLOSE : MC_STATE_CHOICE);
  } else {
    SetState(MC_STATE_DETECT);
  }
}

void CMemoryCardEx::StepPanel() {
  ++m_nFrame;
  // The angle runs from 0 to a quarter turn over 20 frames; at frame 10 it is about 0.785, giving
  // a height of 0.71 both ways.
  const float t = std::fmin(static_cast<float>(m_nFrame), static_cast<float>(kPanelFrames)) * 0.05f * kHalfPi;
  m_fOpen = m_bClosing ? std::cos(t) : std::sin(t);
  if (m_nFrame < kPanelFrames) return;
  // Rounding keeps the cosine of the last angle from being exactly 0, so the end value is set
  // outright.
  m_fOpen = m_bClosing ? 0.0f : 1.0f;
  SetState(m_bClosing ? MC_STATE_FINISH : m_nNextState);
}

bool CMemoryCardEx::ConfirmPressed() const { return Pressed(7); }

void CMemoryCardEx::StartOperation() {
  SetState(m_nDataMask == 1 || m_nDataMask == 8 ? MC_STATE_SAVE : MC_STATE_LOAD);
}

void CMemoryCardEx::Close() {
  m_bClosing = true;
  SetState(MC_STATE_CLOSING);
}

void CMemoryCardEx::StepChoice() {
  // The highlight pulses between 60 and 120.
  m_nHighlight += m_nHighlightStep;
  if (m_nHighlight < 60) m_nHighlightStep = 1;
  if (m_nHighlight > 120) m_nHighlightStep = -1;
  if (Pressed(2)) m_nCursor = 1;
  if (Pressed(3)) m_nCursor = 0;
  if (!ConfirmPressed()) return;
  const bool yes = m_nCursor == 1;
  // Answers depend on the question shown. A no to a format, create or search question leads to
  // message 42, where yes closes the run and no leads to 18, the offer to search again. These
  // changes stay in this state, so the cursor remains on no.
  const std::int32_t m = m_nMessage;
  if (m == 0 || m == 7 || m == 8 || m == 18) {
    if (!yes) return SetMessage(42);
    SetMessage(15);
    return SetState(m == 0 ? MC_STATE_FORMAT : m == 18 ? MC_STATE_DETECT : MC_STATE_CREATE);
  }
  if ((m >= 30 && m <= 33) || (m >= 36 && m <= 40) || (m >= 42 && m <= 45)) {
    if (yes) return Close();
    return SetMessage(18);
  }
  if (m == 46) {
    if (!yes) return SetMessage(18);
    SetMessage(15);
    // A zero year makes StampDiffers return false, so the accepted file is not questioned again.
    std::memset(m_Stamp, 0, sizeof m_Stamp);
    return StartOperation();
  }
}

// Mask 1, for example, is kind 1: its port and slot are words 2 and 3, its stamp starts at word 6.
// The result is null while there is no game state.
std::int32_t* CMemoryCardEx::CardWords(int which) const {
  CGameState* state = g_pGameState;
  if (!state) return nullptr;
  const int kind = IsSystemKind(m_nDataMask) ? 0 : 1;
  // Words 0-3: port and slot of each kind; 4-7: the 8-byte stamp of each kind.
  return which == 0 ? &state->m_anCardWord[2 * kind] : &state->m_anCardWord[4 + 2 * kind];
}

void CMemoryCardEx::StepDetect() {
  if (m_nDataMask == 4 && m_bHeaderLoad) m_nDataMask = 20;
  // Later detections in the same run, such as the one after a format, use whatever slot the run
  // holds by then instead of the stored one.
  if (m_bFirstDetect) {
    m_bFirstDetect = false;
    if (const std::int32_t* words = CardWords(0)) {
      m_nPort = words[0];
      m_nSlot = words[1];
      std::memset(m_Stamp, 0, sizeof m_Stamp);
      std::memcpy(m_Stamp, CardWords(1), sizeof(SaveDirTime));
    }
  }
  McInitCard();
  for (int p = 0; p < MC_PORTS; ++p)
    for (int s = 0; s < MC_SLOTS; ++s) {
      const bool used = s < g_anMcSlotMax[p];
      // Two attempts at GetInfo for a slot that exists, none for one that does not.
      m_nRetry[p][s] = used ? 2 : 0;
      m_bUsable[p][s] = used ? 1 : 0;
      m_Request[p][s].Init(p, s);
    }
  SetMessage(15);
  if (m_nDataMask == 32)
    m_nSubState = MC_SEARCH_PRESENCE;
  else
    m_nSubState = m_nPort >= 0 && m_nSlot >= 0 ? MC_SEARCH_REMEMBERED : MC_SEARCH_ALL;
  const std::int32_t kind = m_nSubState;
  SetState(MC_STATE_PROBE);
  m_nSubState = kind;
}

void CMemoryCardEx::StepProbe() {
  for (auto& port : m_Request)
    for (McRequest& r : port)
      if (r.IsBusy()) return;
  char path[64];
  ListPath(path, sizeof path, m_nDataMask);
  // One slot is asked per frame: the first with attempts left spends one, and success clears the
  // rest. Listing starts once no slot has attempts left.
  if (m_nDetectStep == 0) {
    for (int p = 0; p < MC_PORTS; ++p)
      for (int s = 0; s < g_anMcSlotMax[p] && s < MC_SLOTS; ++s)
        if (m_nRetry[p][s] > 0) {
          --m_nRetry[p][s];
          McRequest& r = m_Request[p][s];
          if (r.GetInfo()) r.Poll();
          if (r.m_nError == MC_OK) m_nRetry[p][s] = 0;
          return;
        }
    m_nDetectStep = 1;
    return;
  }
  if (m_nDetectStep == 1) {
    for (int p = 0; p < MC_PORTS; ++p)
      for (int s = 0; s < g_anMcSlotMax[p] && s < MC_SLOTS; ++s) m_Request[p][s].GetDir(path);
    m_nDetectStep = 2;
    return;
  }
  for (int p = 0; p < MC_PORTS; ++p)
    for (int s = 0; s < MC_SLOTS; ++s) m_nRetry[p][s] = s < g_anMcSlotMax[p] ? 2 : 0;
  const std::int32_t kind = m_nSubState;
  SetState(MC_STATE_DECIDE);
  m_nSubState = kind;
}

bool CMemoryCardEx::StampDiffers(const McRequest& r) const {
  SaveDirTime remembered;
  std::memcpy(&remembered, m_Stamp, sizeof remembered);
  // No remembered year or no listed file means there is nothing to compare, which counts as
  // unchanged.
  if (remembered.year == 0 || r.m_nDirCount <= 0) return false;
  return !SameTime(remembered, r.m_Dir[0].created);
}

void CMemoryCardEx::StepDecide() {
  char path[64];
  ListPath(path, sizeof path, m_nDataMask);
  // Lists the file and asks for the card's state on one slot (both finish at once here).
  auto probe = [&](McRequest& r) {
    // A failed listing would otherwise leave the previous count and make a missing file look
    // present. GetInfo comes last, so m_nError afterwards describes the card, not the listing.
    r.m_nDirCount = 0;
    if (r.GetDir(path)) r.Poll();
    if (r.GetInfo()) r.Poll();
  };
  const std::uint32_t required = McRequiredBytes(m_nDataMask);
  if (m_nSubState == MC_SEARCH_REMEMBERED) {
    if (m_nPort >= 0 && m_nPort < MC_PORTS && m_nSlot >= 0 && m_nSlot < MC_SLOTS) {
      McRequest& r = m_Request[m_nPort][m_nSlot];
      probe(r);
      if (r.m_nDirCount > 0 && r.m_nError == MC_OK && r.m_nType != 0 && r.m_nType != 1 && r.m_nType != 3) {
        if (StampDiffers(r)) {
          SetMessage(46);
          return SetState(MC_STATE_CHOICE);
        }
        return StartOperation();
      }
    }
    // The remembered card no longer serves. The state stays the same, so the next frame runs this
    // step again as a search of all slots.
    ForgetSlot();
    m_nSubState = MC_SEARCH_ALL;
    return;
  }
  bool present = false, shortOfSpace = false;
  std::int32_t port = -1, slot = -1;
  for (int p = 0; p < MC_PORTS; ++p)
    for (int s = 0; s < g_anMcSlotMax[p] && s < MC_SLOTS; ++s) {
      McRequest& r = m_Request[p][s];
      probe(r);
      const bool formatted = r.m_nError == MC_OK && r.m_nFormat != 0 && r.m_nType == 2;
      const bool holds = r.m_nDirCount > 0;
      present = present || holds;
      if (formatted && !holds && r.GetFreeBytes() < required) shortOfSpace = true;
      // A card that already holds the file needs no free space; one without it needs the required
      // bytes, where 100 free clusters count as 102,400.
      m_bUsable[p][s] = formatted && (holds || r.GetFreeBytes() >= required);
      // The first usable slot wins, in order of port, then slot.
      if (m_bUsable[p][s] && port < 0) port = p, slot = s;
    }
  if (m_nSubState == MC_SEARCH_PRESENCE) {
    if (present) return Close();
    const std::int32_t message = shortOfSpace ? 25 : 36;
    // A presence check may run before the panel exists, so the message is kept until StepLoadUi
    // can show it.
    if (!m_bUiLoaded) {
      m_nCheckMessage = message;
      return SetState(MC_STATE_LOAD_UI);
    }
    SetMessage(message);
    return SetState(message == 25 ? MC_STATE_MESSAGE_THEN_CLOSE : MC_STATE_CHOICE);
  }
  if (port < 0) {
    SetMessage(36);
    return SetState(MC_STATE_CHOICE);
  }
  m_nPort = port;
  m_nSlot = slot;
  if (StampDiffers(m_Request[port][slot])) {
    SetMessage(46);
    return SetState(MC_STATE_CHOICE);
  }
  StartOperation();
}

void CMemoryCardEx::StepFinish() {
  if (m_nDataMask != 32) {
    // A forgotten slot is stored as -1, which sends the next run to a search of all slots, and a
    // stamp left at zero turns its comparison off. Mask 32 merely checks and leaves the stored
    // words alone.
    if (std::int32_t* words = CardWords(0)) {
      words[0] = m_nPort;
      words[1] = m_nSlot;
      SaveDirTime stamp{};
      // The file's entry as it is now: writing the file here makes a new one, whose stamp the next
      // run must not take for a replaced save.
      if (m_nPort >= 0 && m_nPort < MC_PORTS && m_nSlot >= 0 && m_nSlot < MC_SLOTS) {
        McRequest& r = m_Request[m_nPort][m_nSlot];
        char path[64];
        // The header load of a start-up run remembers the system file, whose kind it shares.
        ListPath(path, sizeof path, IsSystemKind(m_nDataMask) ? 16 : m_nDataMask);
        r.m_nDirCount = 0;
        if (r.GetDir(path)) r.Poll();
        if (r.m_nDirCount > 0) stamp = r.m_Dir[0].created;
      }
      std::memcpy(CardWords(1), &stamp, sizeof stamp);
    }
  }
  McEndCard();
  CMcFileOps::SetState(MC_STATE_IDLE);
}

void CMemoryCardEx::StepFormat() {
  m_nProgress = std::min(m_nProgress + kFormatStep, 9999);
  SetMessage(1);
  const int p = m_nPort >= 0 && m_nPort < MC_PORTS ? m_nPort : 0;
  const int s = m_nSlot >= 0 && m_nSlot < MC_SLOTS ? m_nSlot : 0;
  McRequest& r = m_Request[p][s];
  std::int32_t& step = m_nStep[p][s];
  if (r.IsBusy()) return;
  // The first pass starts the format and returns; the outcome is read on a later frame, after
  // Update has polled the request.
  if (step == 0) {
    if (!r.Format()) {
      SetMessage(41);
      return SetState(MC_STATE_MESSAGE_THEN_CLOSE);
    }
    step = 1;
    return;
  }
  if (r.m_nError != MC_OK) {
    SetMessage(41);
    return SetState(MC_STATE_MESSAGE_THEN_CLOSE);
  }
  // After the result message the search starts over, this time finding the formatted card.
  m_nReturnState = MC_STATE_DETECT;
  SetMessage(2);
  SetState(MC_STATE_RESULT);
  // SetState has just zeroed the progress, so this has to follow it.
  m_nProgress = 9999;
}

void CMemoryCardEx::StepRecheck() {
  const std::int32_t next = m_nNextState;
  // Without a slot there is no card to check; the slot counts are refreshed and the parked state
  // is entered directly.
  if (m_nPort < 0 || m_nPort >= MC_PORTS || m_nSlot < 0 || m_nSlot >= MC_SLOTS) {
    McInitCard();
    return SetState(next);
  }
  McRequest& r = m_Request[m_nPort][m_nSlot];
  if (r.IsBusy()) return;
  if (r.GetInfo()) r.Poll();
  if (r.m_nError == MC_OK && r.m_nType == 2) return SetState(next);
  // Message 34 needs both the other-format error and card type 2; other failures give 29.
  SetMessage(r.m_nError == MC_ERR_OTHER_FORMAT && r.m_nType == 2 ? 34 : 29);
  m_nNextState = -1;
  SetState(MC_STATE_MESSAGE_THEN_CLOSE);
}

void CMemoryCardEx::StepError() {
  ++m_nFrame;
  if (!ConfirmPressed() && m_nFrame <= 179) return;
  // Forgetting comes before closing, so StepFinish stores -1 and the next run does not return to
  // the failed card.
  ForgetSlot();
  Close();
}

void CMemoryCardEx::StepResult() {
  ++m_nFrame;
  // Under the options screen the result stays until confirm or the 60th frame; otherwise the run
  // moves on in its first frame here.
  if (OptionsOwner() && !ConfirmPressed() && m_nFrame <= 59) return;
  SetState(m_nReturnState);
}

void CMemoryCardEx::DrawPanel() {
  char text[512];
  McFormatMessage(text, sizeof text, m_nMessage, m_nDataMask);
  char percent[16];
  const bool progress =
      m_nState == MC_STATE_SAVE || m_nState == MC_STATE_CREATE || m_nState == MC_STATE_FORMAT;
  if (progress) {
    m_nProgressShown = EaseProgress(m_nProgressShown, m_nProgress);
    FormatProgress(percent, sizeof percent, m_nProgressShown, m_nProgress);
  }
  // m_fOpen keeps its last value between states, so the panel stays open through a choice or
  // message until CLOSING changes it.
  const McPanelView view{m_fOpen,   text,         m_nState == MC_STATE_CHOICE,
                         m_nCursor, m_nHighlight, progress ? percent : nullptr};
  m_Panel.Draw(view);
}
