#pragma once
// The pooled list template: a doubly linked list of elements between a head and a tail sentinel,
// taking its elements from a pool allocated once when it has one, singly from the heap otherwise.
#include <cstdint>

#include "Lib/Memory/GameNew.h"

// Base of the elements: links first, then the element's data in the derived class.
template <class T>
class CListNode {
 public:
  CListNode() : next(nullptr), prev(nullptr) {}
  virtual ~CListNode() {}

  T* next;
  T* prev;
};

template <class T>
class CListCommon {
 public:
  CListCommon() { Relink(); }
  virtual ~CListCommon() { Clear(); }
  CListCommon(const CListCommon&) = delete;
  CListCommon& operator=(const CListCommon&) = delete;

  // Allocates the pool of count elements; new elements come from it from now on.
  void CreatePool(int count, const char* file, int line) {
    Clear();
    m_pPool = new (file, line) T[count];
    m_nPoolSize = count;
    m_nPoolNext = 0;
  }

  // A new element (not linked): the next pool element, null when the pool is used up; without a
  // pool one from the heap.
  T* NewElement() {
    if (m_pPool != nullptr) return m_nPoolNext < m_nPoolSize ? &m_pPool[m_nPoolNext++] : nullptr;
    return new T;
  }

  // Links the element before the tail sentinel.
  void Append(T* element) {
    T* last = m_Tail.prev;
    element->prev = last;
    element->next = &m_Tail;
    last->next = element;
    m_Tail.prev = element;
    ++m_nCount;
  }

  // Unlinks one element, lowers the count and deletes it (pool elements are not deleted singly).
  void Remove(T* element) {
    element->prev->next = element->next;
    element->next->prev = element->prev;
    --m_nCount;
    if (!InPool(element)) delete element;
  }

  // Empties the list: with a pool the pool itself is freed, without one every element is deleted.
  void Clear() {
    if (m_pPool != nullptr) {
      // The pool came from the game's operator new[], whose blocks the plain operator delete[] takes back.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
      delete[] m_pPool;
#pragma GCC diagnostic pop
      m_pPool = nullptr;
      m_nPoolSize = 0;
      m_nPoolNext = 0;
    } else {
      T* e = m_Head.next;
      while (e != nullptr && e != &m_Tail) {
        T* next = e->next;
        delete e;
        e = next;
      }
    }
    Relink();
  }

  // Empties a pooled list but keeps the pool for reuse (its index back to 0).
  void Rewind() {
    if (m_pPool == nullptr) {
      Clear();
      return;
    }
    m_nPoolNext = 0;
    Relink();
  }

  T* First() const { return m_nCount ? m_Head.next : nullptr; }
  T* Last() const { return m_nCount ? m_Tail.prev : nullptr; }
  // The element after / before e, null at the ends.
  T* Next(const T* e) const { return e->next == &m_Tail ? nullptr : e->next; }
  T* Prev(const T* e) const { return e->prev == &m_Head ? nullptr : e->prev; }
  int Count() const { return m_nCount; }
  int PoolSize() const { return m_nPoolSize; }

 private:
  bool InPool(const T* e) const { return m_pPool != nullptr && e >= m_pPool && e < m_pPool + m_nPoolSize; }
  void Relink() {
    m_Head.prev = nullptr;
    m_Head.next = &m_Tail;
    m_Tail.prev = &m_Head;
    m_Tail.next = nullptr;
    m_nCount = 0;
  }

  T m_Head;
  T m_Tail;
  std::int32_t m_nCount = 0;
  T* m_pPool = nullptr;
  std::int32_t m_nPoolSize = 0;
  std::int32_t m_nPoolNext = 0;
};
