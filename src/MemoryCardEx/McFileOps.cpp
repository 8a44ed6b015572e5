// Load, save and create of the save files on the chosen card slot.
#include "MemoryCardEx/McFileOps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "HoleEdit/EditCourseSet.h"
#include "Lib/Memory/MainHeap.h"
#include "MemoryCardEx/SaveBlockCheck.h"
#include "MemoryCardEx/SaveImage.h"
#include "qmk/Graphic/Graphic.h"
#include "qmk/console/MemoryCard.h"

namespace {

// Runs the load, save and create of one save file as step machines that Step advances while the
// chosen slot's request is idle. A step that starts a card operation is followed by one that reads
// the outcome from m_nError, so the two must stay in this order. HandleError and Fail turn a bad
// outcome into a message and a new state, and Finish leads a completed run to the result state.
// The data mask decides between the course-edit and the system file for paths, images and
// messages.
constexpr std::int32_t kProgressMax = 9999;
constexpr int kCreateSteps = 19;

}  // namespace

bool IsCourseEditMask(std::int32_t mask) { return mask == 1 || mask == 2 || mask == 4 || mask == 128; }
bool IsSaveMask(std::int32_t mask) { return mask == 1 || mask == 8; }

CMcFileOps::CMcFileOps()
    : m_nDataMask(16),
      m_nRequiredCourses(0),
      m_nState(MC_STATE_IDLE),
      m_nMessage(-1),
      m_nMessageValue(0),
      m_nReturnState(0),
      m_bClosing(false),
      m_bLoaded(false),
      m_bWritten(false),
      m_nPort(-1),
      m_nSlot(-1),
      m_nProgress(0),
      m_nStep{},
      m_pBuffer(nullptr),
      m_szPath{} {
  for (int p = 0; p < MC_PORTS; ++p)
    for (int s = 0; s < MC_SLOTS; ++s) m_Request[p][s].Init(p, s);
}

CMcFileOps::~CMcFileOps() { FreeBuffer(); }

// The choice is stored even when it is out of range; Step then notices it and goes back to
// detection instead of indexing m_Request with it.
void CMcFileOps::SelectSlot(std::int32_t port, std::int32_t slot) {
  m_nPort = port;
  m_nSlot = slot;
  if (port < 0 || port >= MC_PORTS || slot < 0 || slot >= MC_SLOTS) return;
  McRequest& r = m_Request[port][slot];
  if (r.GetInfo()) r.Poll();
}

// The step methods hold a reference into m_nStep, which this clears for all slots. A step number
// written after the call would make the new state start in its middle, so callers return right
// after a state change.
void CMcFileOps::SetState(std::int32_t state) {
  m_nState = state;
  for (auto& port : m_nStep)
    for (std::int32_t& step : port) step = 0;
}

std::int32_t CMcFileOps::ByData(std::int32_t system, std::int32_t courseEdit) const {
  return IsCourseEditMask(m_nDataMask) ? courseEdit : system;
}

const char* CMcFileOps::DirPath() const {
  return IsCourseEditMask(m_nDataMask) ? kCourseEditSaveDir : kSystemSaveDir;
}

const char* CMcFileOps::FilePath() const {
  // The path is formed in m_szPath, so the returned pointer holds its text only until the next
  // call and dies with this object.
  auto* self = const_cast<CMcFileOps*>(this);
  std::snprintf(self->m_szPath, sizeof m_szPath, "%s/%s", DirPath(),
                IsCourseEditMask(m_nDataMask) ? kCourseEditSaveName : kSystemSaveName);
  return m_szPath;
}

// The image of the data this request writes: the course-edit image in the owned buffer, the system
// data in the save block's own image.
std::uint8_t* CMcFileOps::BuildImage(std::uint32_t* size) {
  std::uint8_t* data = nullptr;
  if (IsCourseEditMask(m_nDataMask)) {
    // The pointer is about to be overwritten, so the old buffer has to go first. Callers write
    // from the returned data pointer, while m_pBuffer keeps the ownership.
    FreeBuffer();
    BuildCourseEditImage(size, &m_pBuffer, &data);
  } else {
    BuildSystemSaveImage(size, &data);
  }
  return data;
}

// Clearing the pointer makes a second call harmless: a failed write frees the buffer in its
// checking step and again in Fail.
void CMcFileOps::FreeBuffer() {
  if (m_pBuffer) MemFree(m_pBuffer);
  m_pBuffer = nullptr;
}

void CMcFileOps::Fail(McRequest& r, std::int32_t message) {
  FreeBuffer();
  // A file left open by the failed operation is closed, so no handle outlives the screen.
  if (r.m_nFd >= 0) {
    // Step ignores the state set below, so no later step could collect the result of a close made
    // as a request.
    McClose(r.m_nFd);
    r.m_nFd = -1;
  }
  SetMessage(message);
  SetState(MC_STATE_MESSAGE_THEN_CLOSE);
}

void CMcFileOps::Finish(std::int32_t message) {
  m_nReturnState = MC_STATE_CLOSING;
  m_bClosing = true;
  SetMessage(message);
  SetState(MC_STATE_RESULT);
}

void CMcFileOps::Step() {
  if (m_nState != MC_STATE_LOAD && m_nState != MC_STATE_SAVE && m_nState != MC_STATE_CREATE) return;
  if (m_nPort < 0 || m_nPort >= MC_PORTS || m_nSlot < 0 || m_nSlot >= MC_SLOTS) {
    SetMessage(15);
    SetState(MC_STATE_DETECT);
    return;
  }
  McRequest& r = m_Request[m_nPort][m_nSlot];
  // The counter belongs to the slot, like the request, and the step methods change it through this
  // reference.
  std::int32_t& step = m_nStep[m_nPort][m_nSlot];
  r.Poll();
  // While the card works, creation creeps on by one per call, so the display moves between the
  // jumps that CreateStep makes.
  if (m_nState == MC_STATE_CREATE && r.IsBusy() && m_nProgress < kProgressMax) ++m_nProgress;
  if (r.IsBusy()) return;
  switch (m_nState) {
    case MC_STATE_LOAD:
      LoadStep(r, step);
      break;
    case MC_STATE_SAVE:
      SaveStep(r, step);
      break;
    default:
      CreateStep(r, step);
      break;
  }
}

// When this returns false, the message and the next state are already set, so the caller must
// return without touching its step.
bool CMcFileOps::HandleError(McRequest& r) {
  const std::int32_t code = r.m_nError;
  const std::int32_t mask = m_nDataMask;
  switch (code) {
    case MC_ERR_NO_CARD:
      if (IsSaveMask(mask)) {
        FreeBuffer();
        SetMessage(0);
        SetState(MC_STATE_ASK_FORMAT);
      } else {
        Fail(r, ByData(21, 22));
      }
      return false;
    case MC_ERR_NO_FILE: {
      // For mask 4 the file is optional: its absence closes the screen without a failure message.
      if (mask == 4) {
        FreeBuffer();
        m_nReturnState = MC_STATE_CLOSING;
        m_bClosing = true;
        SetMessage(19);
        SetState(MC_STATE_CLOSING);
        return false;
      }
      // Masks 1, 8 and 20 may go on to create the file; the others only report it missing.
      if (mask != 1 && mask != 8 && mask != 20) {
        Fail(r, ByData(21, 22));
        return false;
      }
      const std::uint32_t needed = IsCourseEditMask(mask) ? COURSE_EDIT_SAVE_SPACE : SYSTEM_SAVE_SPACE;
      // Space is checked before creation is offered or its failure reported. The message gets the
      // need in KB: 245,760 bytes of system data give 240.
      if (r.GetFreeBytes() < needed) {
        m_nMessageValue = static_cast<std::int32_t>(needed / 1024);
        Fail(r, ByData(25, 26));
      } else if (m_nState == MC_STATE_CREATE) {
        // Already creating, so switching to MC_STATE_CREATE again could repeat without end.
        Fail(r, ByData(23, 24));
      } else {
        FreeBuffer();
        SetMessage(ByData(7, 8));
        // CreateStep only raises the progress, so the value left by a save must go: a save that
        // finds no file in step 1 has already set 2,499.
        m_nProgress = 0;
        SetState(MC_STATE_CREATE);
      }
      return false;
    }
    case MC_ERR_UNREADABLE:
      Fail(r, IsCourseEditMask(mask) ? 32 : (mask == 64 || mask == 68) ? 31 : 30);
      return false;
    case MC_ERR_EXISTS:
      return true;
    default:
      switch (m_nState) {
        case MC_STATE_LOAD:
          Fail(r, 35);
          break;
        case MC_STATE_SAVE:
          Fail(r, ByData(13, 14));
          break;
        case MC_STATE_CREATE:
          Fail(r, ByData(23, 24));
          break;
        default:
          Fail(r, 41);
          break;
      }
      return false;
  }
}

// The checks come before the copying, so false means that the game state is unchanged. Mask 4
// gives true even for a damaged header, because that header is optional.
bool CMcFileOps::TakeLoadedData() {
  CGameState* state = g_pGameState;
  if (!state) return false;
  const std::uint8_t* image = m_pBuffer;
  const std::int32_t mask = m_nDataMask;
  if (mask == 4) {
    // The optional header: taken when intact, else nothing is copied and nothing is shown.
    if (IsCourseEditHeaderIntact(image))
      std::memcpy(state->m_aucEditHeader, image + COURSE_EDIT_HEADER_AT, COURSE_EDIT_HEADER_BYTES);
    return true;
  }
  if (IsCourseEditMask(mask)) {
    if (!IsCourseEditHeaderIntact(image) || !IsCourseEditBodyIntact(image)) return false;
    if (EditCourseSet* set = state->m_pEditCourseSet) {
      std::memcpy(set->m_aucHeader, image + COURSE_EDIT_HEADER_AT, COURSE_EDIT_HEADER_BYTES);
      for (int k = 0; k < 2; ++k)
        if (set->m_pCourse[k])
          std::memcpy(static_cast<void*>(set->m_pCourse[k]),
                      image + COURSE_EDIT_BODY_AT + k * COURSE_EDIT_COURSE_SIZE, COURSE_EDIT_COURSE_SIZE);
      // The records' attachment words in the file mean nothing; the header fields are bounded.
      set->TakeReadCourses();
    }
    return true;
  }
  // The range check reads the image as a save block, so it runs only after the image has proved
  // intact, and before anything reaches the live block.
  if (!IsSystemImageIntact(image) || !IsSaveBlockInRange(*reinterpret_cast<const CSaveData*>(image)))
    return false;
  std::memcpy(&state->m_SaveData, image, SYSTEM_SAVE_SIZE);
  // The loaded brightness takes effect at once: each unit adds 0.05 to 1.4, so 2 gives a gamma of
  // 1.5.
  SetDisplayGamma(1.4f + 0.05f * static_cast<float>(state->m_SaveData.m_Options.m_cBrightness));
  return true;
}

void CMcFileOps::LoadStep(McRequest& r, std::int32_t& step) {
  const std::int32_t mask = m_nDataMask;
  switch (step) {
    case 0:
      if (!r.Open(FilePath(), MC_OPEN_READ)) return Fail(r, 35);
      step = 1;
      return;
    case 1: {
      if (r.m_nError != MC_OK && !HandleError(r)) return;
      // For system data the buffer size and the read size are separate constants, and only the
      // read part is filled. Mask 4 reads just the header part of the course-edit file.
      std::uint32_t fill = SYSTEM_SAVE_SIZE;
      std::uint32_t bytes = SYSTEM_READ_BUFFER_SIZE;
      if (mask == 4) {
        fill = bytes = COURSE_EDIT_HEADER_SIZE;
      } else if (IsCourseEditMask(mask)) {
        fill = bytes = COURSE_EDIT_SAVE_SIZE;
      }
      FreeBuffer();
      m_pBuffer = static_cast<std::uint8_t*>(MemAlloc(bytes, __FILE__, __LINE__, 64));
      // A file shorter than the read leaves this fill behind, so its check value fails.
      std::memset(m_pBuffer, SAVE_READ_FILL, fill);
      if (!r.Read(m_pBuffer, static_cast<std::int32_t>(fill))) return Fail(r, 35);
      step = 2;
      return;
    }
    case 2: {
      if (r.m_nError != MC_OK && !HandleError(r)) return;
      const bool taken = TakeLoadedData();
      // The data has been copied by now, so the buffer can go on both outcomes. The file is still
      // open here; after damaged data it is Fail that closes it.
      FreeBuffer();
      if (!taken) return Fail(r, IsCourseEditMask(mask) ? 32 : 30);
      step = 3;
      return;
    }
    case 3:
      if (!r.Close()) return Fail(r, 35);
      step = 4;
      return;
    default: {
      if (r.m_nError != MC_OK && !HandleError(r)) return;
      std::int32_t playable = 0;
      if (const EditCourseSet* set = g_pGameState ? g_pGameState->m_pEditCourseSet : nullptr) {
        if (set->m_aucHeader[EDIT_HEADER_COMPLETE]) playable |= 1;
        if (set->m_aucHeader[EDIT_HEADER_COMPLETE + 1]) playable |= 2;
      }
      // One matching course is enough. Required 3 with only the second course complete gives 3 & 2
      // = 2, which counts as loaded; required 1 gives 0 and leads to message 47.
      m_bLoaded = m_nRequiredCourses == 0 || (m_nRequiredCourses & playable) != 0;
      Finish(m_bLoaded ? ByData(19, 20) : 47);
      return;
    }
  }
}

void CMcFileOps::SaveStep(McRequest& r, std::int32_t& step) {
  // Steps 1 to 4 give 2,499, 4,999, 7,499 and 9,999; step 5 would give 12,498 and is held at the
  // maximum.
  if (step >= 1) m_nProgress = std::min(kProgressMax, kProgressMax * step / 4);
  switch (step) {
    case 0:
      if (!r.Open(FilePath(), MC_OPEN_WRITE)) return Fail(r, 35);
      step = 1;
      return;
    case 1:
      if (r.m_nError != MC_OK && !HandleError(r)) return;
      step = 2;
      SetMessage(ByData(5, 6));
      return;
    case 2: {
      std::uint32_t size = 0;
      // The image must outlive the write, which may still run after this call returns, so it is
      // freed in step 3 once the request is idle.
      std::uint8_t* data = BuildImage(&size);
      if (!r.Write(data, static_cast<std::int32_t>(size))) return Fail(r, ByData(13, 14));
      step = 3;
      return;
    }
    case 3:
      // Freed before the error check, so a failed write and a good one both release the image.
      FreeBuffer();
      if (r.m_nError != MC_OK && !HandleError(r)) return;
      step = 4;
      return;
    case 4:
      if (!r.Close()) return Fail(r, ByData(13, 14));
      step = 5;
      return;
    default:
      if (r.m_nError != MC_OK && !HandleError(r)) return;
      step = 0;
      m_bWritten = true;
      Finish(ByData(11, 12));
      return;
  }
}

void CMcFileOps::CreateStep(McRequest& r, std::int32_t& step) {
  // Each step has a lowest progress, and a busy count already beyond it is kept. Step 14 gives 14
  // * 9,999 / 19 = 7,367.
  const std::int32_t floor = step * kProgressMax / kCreateSteps;
  if (m_nProgress < floor) m_nProgress = floor;
  // Replaces the question (7 or 8) that HandleError set when it switched a load or save to
  // creation.
  SetMessage(ByData(3, 4));
  switch (step) {
    case 0:
      // The file opened in step 14 lies in this folder, so the folder has to come first.
      if (!r.MakeDir(DirPath())) return Fail(r, ByData(23, 24));
      step = 1;
      return;
    case 1:
      // An existing folder (code 9) goes on like a new one.
      if (r.m_nError != MC_OK && !HandleError(r)) return;
      step = 2;
      return;
    case 14:
      if (!r.Open(FilePath(), MC_OPEN_CREATE)) return Fail(r, ByData(23, 24));
      step = 15;
      return;
    case 15:
      if (r.m_nError != MC_OK && !HandleError(r)) return;
      step = 16;
      return;
    case 16: {
      std::uint32_t size = 0;
      std::uint8_t* data = BuildImage(&size);
      if (!r.Write(data, static_cast<std::int32_t>(size))) return Fail(r, ByData(23, 24));
      step = 17;
      return;
    }
    case 17:
      FreeBuffer();
      if (r.m_nError != MC_OK && !HandleError(r)) return;
      step = 18;
      return;
    case 18:
      if (!r.Close()) return Fail(r, ByData(23, 24));
      step = 19;
      return;
    case 19:
      if (r.m_nError != MC_OK && !HandleError(r)) return;
      step = 20;
      return;
    case 20:
      // Reached only after the close has been checked, so m_bWritten is not set for a file whose
      // close failed.
      step = 0;
      m_bWritten = true;
      Finish(ByData(9, 10));
      return;
    default:
      // Steps 2-13 have nothing to do on this card.
      step = 14;
      return;
  }
}
