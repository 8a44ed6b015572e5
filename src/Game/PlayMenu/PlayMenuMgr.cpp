// The in-play menu's manager: its pages made with the round, loaded in the round's load job, opened
// and switched between two frames, and released with the round.
#include "Game/PlayMenu/PlayMenuMgr.h"

#include "Game/PlayMenu/PlayMenuFrame.h"
#include "Game/PlayMenu/PlayMenuItem.h"
#include "Game/PlayMenu/PlayMenuMain.h"
#include "Game/PlayMenu/PlayMenuManual.h"
#include "Game/PlayMenu/PlayMenuReturn.h"
#include "Game/PlayMenu/PlayMenuSystem.h"
#include "Lib/Form/TaskList.h"
#include "Lib/Memory/MainHeap.h"

namespace {

// Owns the menu's pages and its frame, and keeps one page current while the menu is open. Pages
// don't switch themselves: the wanted page stands in PlayMenuRequestedPage, and Draw has ApplyPage
// act on it before drawing. Another page's number swaps the current page, while PLAYMENU_NONE
// closes the whole menu once the frame reports itself closed. The current page and the frame sit
// in g_TaskList only while in use, so each path that retires one also unlinks it.
constexpr int kTaskPriority = 4;
CPlayMenuMgr* g_pMgr = nullptr;

}  // namespace

CPlayMenuMgr* PlayMenu_GetMgr() { return g_pMgr; }

CPlayMenuMgr::CPlayMenuMgr() {
  Init();
  g_pMgr = this;
}

CPlayMenuMgr::~CPlayMenuMgr() {
  Release();
  CPriorityList::Unlink(this);
  // A newer manager may already have registered itself, and its pointer must survive the end of an
  // older one.
  if (g_pMgr == this) g_pMgr = nullptr;
}

// Overwrites the pointers without freeing what they held, so a second call needs Release first.
void CPlayMenuMgr::Init() {
  PlayMenuRequestedPage = PLAYMENU_NONE;
  m_nCurrentPage = PLAYMENU_NONE;
  m_pCurrent = nullptr;
  // Six pages are made for seven slots, so at least one slot stays null and loops over the array
  // must test for it.
  for (CPlayMenuCore*& page : m_apPage) page = nullptr;
  m_apPage[PLAYMENU_MAIN] = new CPlayMenuMain;
  m_apPage[PLAYMENU_MANUAL] = new CPlayMenuManual;
  m_apPage[PLAYMENU_ITEM] = new CPlayMenuItem;
  m_apPage[PLAYMENU_SYSTEM] = new CPlayMenuSystem;
  m_apPage[PLAYMENU_RETURN] = new CPlayMenuReturn;
  m_apPage[PLAYMENU_GUIDE] = new CPlayMenuGuide;
  m_pFrame = new CPlayMenuFrame;
}

void CPlayMenuMgr::LoadAll() {
  for (CPlayMenuCore* page : m_apPage)
    if (page) page->Load();
  if (m_pFrame) m_pFrame->Load();
  PlayMenu_ReleaseCommonPack();
}

void CPlayMenuMgr::Open(int page) {
  if (m_nCurrentPage != PLAYMENU_NONE || page < 0 || page >= PLAYMENU_NONE || !m_apPage[page]) return;
  // Request and current page must agree from the start; a request left at PLAYMENU_NONE would be
  // taken by ApplyPage as a wish to close.
  PlayMenuRequestedPage = page;
  m_nCurrentPage = page;
  m_pCurrent = m_apPage[page];
  g_TaskList.Insert(m_pCurrent, kTaskPriority);
  m_pCurrent->Open();
  if (m_pFrame) {
    g_TaskList.Insert(m_pFrame, kTaskPriority);
    m_pFrame->Open();
  }
}

void CPlayMenuMgr::ApplyPage() {
  const int r = PlayMenuRequestedPage;
  if (r == PLAYMENU_NONE) {
    if (m_nCurrentPage == PLAYMENU_NONE) return;
    // The page stays current and listed until the frame has finished closing.
    if (m_pFrame && !m_pFrame->m_bClosed) return;
    if (m_pFrame) {
      CPriorityList::Unlink(m_pFrame);
      m_pFrame->Close();
      // Selections are cleared only when the whole menu closes; a switch between pages leaves them
      // alone.
      ResetSelections();
    }
    if (m_pCurrent) {
      CPriorityList::Unlink(m_pCurrent);
      m_pCurrent->Close();
      m_pCurrent = nullptr;
    }
    m_nCurrentPage = PLAYMENU_NONE;
    return;
  }
  if (r == m_nCurrentPage || !m_pCurrent || r < 0 || r >= PLAYMENU_NONE || !m_apPage[r]) return;
  CPriorityList::Unlink(m_pCurrent);
  m_pCurrent->Close();
  m_nCurrentPage = r;
  m_pCurrent = m_apPage[r];
  g_TaskList.Insert(m_pCurrent, kTaskPriority);
  m_pCurrent->Open();
}

void CPlayMenuMgr::Draw() {
  // Applied before drawing, so a page switched to in this call is also the one drawn.
  ApplyPage();
  if (m_pCurrent) m_pCurrent->DrawHook();
}

void CPlayMenuMgr::SetFrameGuideMode(int mode) {
  if (m_pFrame) m_pFrame->SetGuideMode(mode);
}

void CPlayMenuMgr::ResetSelections() {
  for (CPlayMenuCore* page : m_apPage)
    if (page) page->m_nSelection = 0;
}

// Tears down at once, without waiting for the frame's closing. Nodes are unlinked before their
// delete so the list keeps no dangling pointer, and the nulled pointers make a second call
// harmless.
void CPlayMenuMgr::Release() {
  if (m_pCurrent) {
    m_pCurrent->Close();
    CPriorityList::Unlink(m_pCurrent);
    m_pCurrent = nullptr;
  }
  for (CPlayMenuCore*& page : m_apPage) {
    if (page) CPriorityList::Unlink(page);
    delete page;
    page = nullptr;
  }
  if (m_pFrame) {
    m_pFrame->Close();
    CPriorityList::Unlink(m_pFrame);
    delete m_pFrame;
    m_pFrame = nullptr;
  }
  m_nCurrentPage = PLAYMENU_NONE;
}
