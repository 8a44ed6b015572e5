/*
 * Relinks caller-owned nodes in place and keeps head, tail and count in step; membership is not
 * tested, so a node must be in no list before InsertAfter and in this one before Remove.
 */
#include "Lib/Utillty/LinkList.h"

bool CLinkList::InsertAfter(CLinkNode* after, CLinkNode* node) {
  const bool wasEmpty = head == nullptr;
  if (after) {
    node->next = after->next;
    node->prev = after;
    if (after->next) after->next->prev = node;
    after->next = node;
  } else {
    node->prev = nullptr;
    node->next = head;
    if (head) head->prev = node;
    head = node;
  }
  if (wasEmpty) head = node;
  // An insert behind the old tail leaves tail->next set, so tail moves on one node; other inserts
  // leave it alone.
  if (!tail)
    tail = node;
  else if (tail->next)
    tail = tail->next;
  ++count;
  return true;
}

bool CLinkList::Remove(CLinkNode* node) {
  if (node->next) node->next->prev = node->prev;
  if (node->prev) node->prev->next = node->next;
  if (head == node) head = node->next;
  if (tail == node) tail = node->prev;
  node->next = nullptr;
  node->prev = nullptr;
  --count;
  return true;
}

bool CLinkList::Replace(CLinkNode* old, CLinkNode* node) {
  node->next = old->next;
  node->prev = old->prev;
  if (old->next) old->next->prev = node;
  if (old->prev) old->prev->next = node;
  if (head == old) head = node;
  if (tail == old) tail = node;
  return true;
}

void CLinkList::Clear() {
  while (head) Remove(head);
  Init();
}

void CLinkList::DeleteAll() {
  CLinkNode* node = head;
  while (node) {
    // Read first, since delete ends the node.
    CLinkNode* next = node->next;
    delete node;
    node = next;
  }
  Init();
}
