#pragma once
// Deferred deletion of scene objects: a released object waits in the pending list for a few frame
// updates, until no packet of a frame still refers to it, and is then destroyed.
#include <cstdint>

class CDeferredDelete {
 public:
  CDeferredDelete();
  // An object destroyed directly while still queued leaves the pending list.
  virtual ~CDeferredDelete();
  // Queues the object (countdown 4) unless it is queued already.
  virtual void Release();
  // The same for an array allocated with new[]; returns the old countdown when already queued.
  virtual int ReleaseArray();

  CDeferredDelete* m_pNextDelete;
  CDeferredDelete* m_pPrevDelete;
  std::int32_t m_nCountdown;  // 0: not queued
  std::int32_t m_bArray;

 protected:
  friend class CDeferredDeleteList;
  // Destroys the array this object heads. A class whose objects are released as arrays overrides it
  // with DEFERRED_DELETE_ARRAY; the base cannot know the element type and only logs.
  virtual void DeleteArray();
};

// Inside a class derived from CDeferredDelete: its arrays can be released with ReleaseArray.
#define DEFERRED_DELETE_ARRAY(Class) \
 protected:                          \
  void DeleteArray() override { delete[] static_cast<Class*>(this); }

class CDeferredDeleteList {
 public:
  static CDeferredDeleteList* Get();
  // Once per frame: counts every queued object down and destroys those that reach 1.
  void Update();
  // Puts an object at the head; takes it out again.
  void Push(CDeferredDelete* object);
  void Unlink(CDeferredDelete* object);

  CDeferredDelete* m_pHead = nullptr;
  CDeferredDelete* m_pTail = nullptr;
  std::int32_t m_nCount = 0;
};
