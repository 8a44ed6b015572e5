// Deferred deletion: queuing a released object and the per-frame countdown that destroys it.
#include "Lib/Scene/DeferredDelete.h"

#include "qmk/qmkBase/qmkDebug.h"

namespace {

// The object the running update visits next; a destructor that unlinks it moves the walk on.
CDeferredDelete* g_pUpdateNext = nullptr;

}  // namespace

CDeferredDelete::CDeferredDelete()
    : m_pNextDelete(nullptr), m_pPrevDelete(nullptr), m_nCountdown(0), m_bArray(0) {}

CDeferredDelete::~CDeferredDelete() {
  // A non-zero countdown doubles as the mark that the object is linked in the list.
  if (m_nCountdown != 0) CDeferredDeleteList::Get()->Unlink(this);
}

void CDeferredDelete::Release() {
  if (m_nCountdown != 0) return;
  // Update destroys the object when the countdown reaches 1, so 4 means the third update from now:
  // 3, 2, then 1.
  m_nCountdown = 4;
  m_bArray = 0;
  CDeferredDeleteList::Get()->Push(this);
}

int CDeferredDelete::ReleaseArray() {
  const int old = m_nCountdown;
  // A second release neither restarts the countdown nor changes how the object will be destroyed.
  if (old != 0) return old;
  m_nCountdown = 4;
  m_bArray = 1;
  CDeferredDeleteList::Get()->Push(this);
  return old;
}

void CDeferredDelete::DeleteArray() {
  AppLog("CDeferredDelete: an array of a class without array deletion was released; it is kept");
}

CDeferredDeleteList* CDeferredDeleteList::Get() {
  static CDeferredDeleteList list;
  return &list;
}

void CDeferredDeleteList::Push(CDeferredDelete* object) {
  object->m_pPrevDelete = nullptr;
  object->m_pNextDelete = m_pHead;
  if (m_pHead) {
    m_pHead->m_pPrevDelete = object;
  } else {
    m_pTail = object;
  }
  m_pHead = object;
  ++m_nCount;
}

void CDeferredDeleteList::Unlink(CDeferredDelete* object) {
  // Destroying one object may destroy the one the walk visits next; moving the cursor on keeps
  // Update from stepping onto freed memory.
  if (object == g_pUpdateNext) g_pUpdateNext = object->m_pNextDelete;
  if (object->m_pPrevDelete) {
    object->m_pPrevDelete->m_pNextDelete = object->m_pNextDelete;
  } else {
    m_pHead = object->m_pNextDelete;
  }
  if (object->m_pNextDelete) {
    object->m_pNextDelete->m_pPrevDelete = object->m_pPrevDelete;
  } else {
    m_pTail = object->m_pPrevDelete;
  }
  object->m_pNextDelete = object->m_pPrevDelete = nullptr;
  // Marks the object as not queued, so its destructor does not unlink it a second time.
  object->m_nCountdown = 0;
  --m_nCount;
}

void CDeferredDeleteList::Update() {
  // Push adds at the head, behind the walk, so an object queued by a destructor is first counted
  // down in the next update.
  for (CDeferredDelete* object = m_pHead; object != nullptr; object = g_pUpdateNext) {
    g_pUpdateNext = object->m_pNextDelete;
    if (object->m_nCountdown <= 0 || --object->m_nCountdown != 1) continue;
    const bool array = object->m_bArray != 0;
    // Must come before the destruction: afterwards the links could no longer be read.
    Unlink(object);
    if (array) {
      object->DeleteArray();
    } else {
      delete object;
    }
  }
  g_pUpdateNext = nullptr;
}
