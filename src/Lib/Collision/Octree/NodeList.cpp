/*
 * Keeps copies of small items in insertion order, each with its own list node. Storage comes
 * either from one block reserved by SetPool or from two heap allocations per item, and the
 * presence of the block decides which way both Add and Release go. SetPool therefore belongs
 * before the first Add.
 */
#include "Lib/Collision/Octree/NodeList.h"

#include <cstring>
#include <new>

namespace {
constexpr std::size_t kAlign = alignof(std::max_align_t);
std::size_t RoundUp(std::size_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }
}  // namespace

void CNodeList::Init() {
  m_first = m_last = nullptr;
  m_count = 0;
  m_poolBase = m_poolCursor = nullptr;
  m_poolSize = 0;
}

void CNodeList::SetPool(std::size_t count, std::size_t itemSize) {
  // Node and data are rounded separately, exactly as Take does, so count items of itemSize fit.
  const std::size_t bytes = count * (RoundUp(itemSize) + RoundUp(sizeof(Node)));
  // If this allocation fails the base stays null and Add falls back to the heap.
  m_poolBase = new (std::nothrow) std::uint8_t[bytes == 0 ? 1 : bytes];
  m_poolCursor = m_poolBase;
  m_poolSize = m_poolBase ? bytes : 0;
}

void* CNodeList::Take(std::size_t bytes) {
  bytes = RoundUp(bytes);
  if (static_cast<std::size_t>(m_poolCursor - m_poolBase) + bytes > m_poolSize) return nullptr;
  void* p = m_poolCursor;
  m_poolCursor += bytes;
  return p;
}

bool CNodeList::Add(const void* data, std::uint16_t size) {
  Node* node;
  void* copy;
  if (m_poolBase != nullptr) {
    node = static_cast<Node*>(Take(sizeof(Node)));
    copy = node ? Take(size) : nullptr;
    if (copy == nullptr) return false;
  } else {
    node = static_cast<Node*>(::operator new(sizeof(Node), std::nothrow));
    copy = node ? ::operator new(size == 0 ? 1 : size, std::nothrow) : nullptr;
    // Covers both failures; deleting a null node does nothing.
    if (copy == nullptr) {
      ::operator delete(node);
      return false;
    }
  }
  std::memcpy(copy, data, size);
  node->m_data = copy;
  node->m_size = size;
  node->m_next = nullptr;
  node->m_prev = m_last;
  node->m_position = m_count;
  if (m_last)
    m_last->m_next = node;
  else
    m_first = node;
  m_last = node;
  ++m_count;
  return true;
}

void CNodeList::Release() {
  if (m_poolBase != nullptr) {
    delete[] m_poolBase;
  } else {
    for (Node* n = m_first; n != nullptr;) {
      Node* next = n->m_next;
      ::operator delete(n->m_data);
      ::operator delete(n);
      n = next;
    }
  }
  // Leaves the list empty and reusable, so the destructor finds nothing to free after an explicit
  // Release.
  Init();
}
