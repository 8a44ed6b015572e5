// The shot-input manager.
#include "Game/ShotInput/ShotInputMgr.h"

#include "Game/ShotInput/ShotInputCpu.h"
#include "Game/ShotInput/ShotInputVtr.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/AllocID.h"

namespace {

// Owns one input object per kind and keeps just the current one linked in the global task list.
// The latest manager built registers itself as the one GetCurrent returns.
CShotInputMgr* g_pCurrentMgr = nullptr;
constexpr int kAllocTag = 3;

}  // namespace

CShotInputMgr* CShotInputMgr::GetCurrent() { return g_pCurrentMgr; }

CShotInputMgr::CShotInputMgr() {
  Init();
  g_pCurrentMgr = this;
}

CShotInputMgr::~CShotInputMgr() {
  // A newer manager may have registered since, and its pointer must survive this one's end.
  if (g_pCurrentMgr == this) g_pCurrentMgr = nullptr;
  // Unlinked before the deletes, or the task list would keep a freed node.
  if (m_pCurrent) CPriorityList::Unlink(m_pCurrent);
  for (CShotInput*& input : m_pInput) {
    delete input;
    input = nullptr;
  }
  m_pCurrent = nullptr;
}

void CShotInputMgr::Init() {
  const std::int32_t tag = SetAllocID(kAllocTag);
  m_pInput[KIND_STICK] = GAME_NEW CShotInput;
  m_pInput[KIND_COM] = GAME_NEW CShotInputCpu;
  m_pInput[KIND_REPLAY] = GAME_NEW CShotInputVtr;
  SetAllocID(tag);
  m_pCurrent = m_pInput[KIND_STICK];
  g_TaskList.Insert(m_pCurrent, 0);
}

void CShotInputMgr::SelectInput(int kind) {
  if (kind < 0 || kind >= KIND_COUNT || !m_pInput[kind]) return;
  // Comparing with GetKind relies on both enums numbering the kinds alike.
  if (m_pCurrent && m_pCurrent->GetKind() == kind) return;
  if (m_pCurrent) CPriorityList::Unlink(m_pCurrent);
  m_pCurrent = m_pInput[kind];
  g_TaskList.Insert(m_pCurrent, 0);
}

CShotInputCpu* CShotInputMgr::GetCpu() const { return static_cast<CShotInputCpu*>(m_pInput[KIND_COM]); }
