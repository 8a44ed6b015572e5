#pragma once
// The engine's general doubly linked list. Nodes belong to the caller; only DeleteAll destroys them.
#include <cstdint>

class CLinkNode {
 public:
  CLinkNode() : next(nullptr), prev(nullptr) {}
  virtual ~CLinkNode() {}

  CLinkNode* next;
  CLinkNode* prev;
};

class CLinkList {
 public:
  CLinkList() { Init(); }
  // Nodes are not freed.
  virtual ~CLinkList() {}

  // Forgets every node without touching them.
  void Init() {
    head = nullptr;
    tail = nullptr;
    count = 0;
  }
  // Inserts node behind after, or at the head when after is null.
  bool InsertAfter(CLinkNode* after, CLinkNode* node);
  // Unlinks node and clears its links.
  bool Remove(CLinkNode* node);
  // node takes the place of old; the count stays and old's links are left as they were.
  bool Replace(CLinkNode* old, CLinkNode* node);
  // Unlinks every node.
  void Clear();
  // Destroys every node through its virtual destructor.
  void DeleteAll();

  CLinkNode* GetHead() const { return head; }
  CLinkNode* GetTail() const { return tail; }
  std::int32_t GetCount() const { return count; }

  CLinkNode* head;
  CLinkNode* tail;
  std::int32_t count;
};
