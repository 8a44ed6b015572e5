#pragma once
// A small doubly linked list of copied items, optionally carved out of one pool block; the octree
// builder gathers a child's part indices in it.
#include <cstddef>
#include <cstdint>

class CNodeList {
 public:
  struct Node {
    void* m_data;
    std::uint16_t m_size;
    Node* m_next;
    Node* m_prev;
    std::uint16_t m_position;  // the count when the node was added
  };

  CNodeList() { Init(); }
  ~CNodeList() { Release(); }
  CNodeList(const CNodeList&) = delete;
  CNodeList& operator=(const CNodeList&) = delete;

  void Init();
  // A pool for count items of item size bytes (and their nodes); used for every later Add.
  void SetPool(std::size_t count, std::size_t itemSize);
  // Appends a copy of size bytes; false when no memory is left.
  bool Add(const void* data, std::uint16_t size);
  // Frees the pool, or every node with its data.
  void Release();

  Node* First() const { return m_first; }
  std::uint16_t Count() const { return m_count; }

 private:
  void* Take(std::size_t bytes);

  Node* m_first;
  Node* m_last;
  std::uint16_t m_count;
  std::uint8_t* m_poolBase;
  std::uint8_t* m_poolCursor;
  std::size_t m_poolSize;
};
