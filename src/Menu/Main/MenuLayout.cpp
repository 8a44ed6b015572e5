// Name resolution of layout runs.
#include "Menu/Main/MenuLayout.h"

#include <cstring>

// Walks back from the entry towards first, past "same" and unnamed entries, to the nearest real
// name; an unnamed starting entry gives null at once.
const char* MenuLayout_ResolveName(const MenuLayoutEntry* first, const MenuLayoutEntry* entry) {
  for (const MenuLayoutEntry* e = entry; e >= first; --e) {
    if (e->name == nullptr) {
      if (e == entry) return nullptr;
      continue;
    }
    if (std::strcmp(e->name, "same") != 0) return e->name;
  }
  return nullptr;
}
