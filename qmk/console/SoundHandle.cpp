/*
 * Gives pointers small numbers by their place in a growing list, with a map for the way back, all
 * under one lock. Place 0 holds null from the start, so the first pointer gets handle 1.
 */
#include "qmk/console/SoundHandle.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct Table {
  std::mutex lock;
  std::vector<const void*> pointers{nullptr};
  std::unordered_map<const void*, std::uint32_t> handles;
};

Table& Handles() {
  static Table table;
  return table;
}

}  // namespace

std::uint32_t SoundHandleOf(const void* pointer) {
  if (!pointer) return 0;
  Table& t = Handles();
  std::lock_guard<std::mutex> guard(t.lock);
  auto found = t.handles.find(pointer);
  if (found != t.handles.end()) return found->second;
  const auto handle = static_cast<std::uint32_t>(t.pointers.size());
  t.pointers.push_back(pointer);
  t.handles.emplace(pointer, handle);
  return handle;
}

void* SoundHandlePointer(std::uint32_t handle) {
  Table& t = Handles();
  std::lock_guard<std::mutex> guard(t.lock);
  return handle < t.pointers.size() ? const_cast<void*>(t.pointers[handle]) : nullptr;
}

void SoundHandleDrop(const void* pointer) {
  Table& t = Handles();
  std::lock_guard<std::mutex> guard(t.lock);
  auto found = t.handles.find(pointer);
  if (found == t.handles.end()) return;
  // The place is emptied but never reused, so an old handle can't name a newer object; the same
  // address registered again gets a new number.
  t.pointers[found->second] = nullptr;
  t.handles.erase(found);
}
