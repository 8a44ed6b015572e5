// The residents' request record and its setters.
#include "MainMenu/OtherTask/MenuGuideState.h"

// Holds the shared record through which screens steer the residents, and the helpers that fill it
// in. A setter only stores values and raises a flag; the frame bars and the guide bar act on it in
// their own update and lower the flag.
CMenuGuideState* g_pMenuGuideState = nullptr;

CMenuGuideState::CMenuGuideState() = default;

void CMenuGuideState::SetMode(std::uint8_t request, std::int32_t mode, std::uint8_t direction) {
  m_bFrameRequest = request;
  m_nFrameMode = mode;
  m_nFrameDirection = direction;
}

void CMenuGuideState::SetTiming(std::int16_t inStart, std::int16_t outStart, std::int16_t frames) {
  m_afFrameTiming[0] = inStart;
  m_afFrameTiming[1] = outStart;
  m_afFrameTiming[2] = frames;
  m_afFrameTiming[3] = frames;
}

void CMenuGuideState::SetSlide(std::int16_t inStart, std::int16_t outStart, std::int16_t frames,
                               std::uint8_t direction) {
  m_bFadeRequest = 1;
  m_afFadeTiming[0] = inStart;
  m_afFadeTiming[1] = outStart;
  m_afFadeTiming[2] = frames;
  m_afFadeTiming[3] = frames;
  m_nFadeDirection = direction;
}

// Returns the entry's index; an id already listed keeps its place and raises no change flag.
int CMenuGuideState::AddEntry(std::int32_t id) {
  for (int i = 0; i < m_nEntryCount; ++i)
    if (m_anEntry[i] == id) return i;
  // A full list keeps what it has: no screen asks for more than eight entries.
  if (m_nEntryCount >= kMaxEntries) return kMaxEntries - 1;
  const int index = m_nEntryCount++;
  m_anEntry[index] = id;
  m_bListChanged = 1;
  return index;
}

void CMenuGuideState::SetEnd(std::uint8_t request, std::int32_t mode, std::uint8_t direction) {
  m_bPanelRequest = request;
  m_nPanelMode = mode;
  m_nPanelDirection = direction;
}

void CMenuGuideState::SetRow(const std::int32_t* ids, int count, bool detach) {
  if (detach)
    m_bClearDetach = 1;
  else
    m_bClear = 1;
  // Emptying the list first makes even an unchanged row count as new, so it is attached again
  // after the clear.
  m_nEntryCount = 0;
  for (int i = 0; i < count; ++i) AddEntry(ids[i]);
}

bool MenuGuide_BarsSettled() {
  const CMenuGuideState* st = g_pMenuGuideState;
  // A request not yet taken counts as unsettled, since the remaining count still belongs to the
  // previous movement.
  return !st || (!st->m_bFrameRequest && st->m_nFrameRemaining <= 0);
}

bool MenuGuide_StepFrame(std::int32_t& frame, int frames) {
  // Published before the increment: from 0 with 10 frames, the residents see 0 to 9 and the tenth
  // call is the first that can return true.
  if (g_pMenuGuideState) g_pMenuGuideState->m_nScreenFrame = static_cast<std::int16_t>(frame);
  ++frame;
  return frame >= frames && MenuGuide_BarsSettled();
}

void MenuGuide_BeginLeave(std::int16_t outStart) {
  CMenuGuideState* st = g_pMenuGuideState;
  if (!st) return;
  // Mode 2 keeps the bars at rest, so only the guide row fades out, from frame 0 over ten frames.
  st->SetMode(1, 2, 1);
  st->SetTiming(0, outStart, 10);
  st->SetSlide(10, 0, 10, 1);
}
