// The tree animation list: reading and cutting "TreeAnimeApply.txt", its index and the set look-up.
#include "CourseEdit/treeanime/TreeAnime.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "Lib/File/ReadWholeFile.h"
#include "Lib/Utillty/HiError.h"

namespace {

struct TreeSet {
  const char* name;
  const char* models[CTreeAnime::kMaxModels];
  std::int32_t count;
};

struct IndexEntry {
  std::int32_t key;  // first character of the name, as a signed byte
  const char* name;
  std::int32_t set;
};

char* g_pText = nullptr;
TreeSet* g_pSets = nullptr;
int g_nSetCapacity = 0;
int g_nSetCount = 0;
IndexEntry* g_pIndex = nullptr;
int g_nIndexCount = 0;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The end of the line starting at p: its CR, or its LF when the text has no CR from here on.
char* LineEnd(char* p) {
  if (char* cr = std::strchr(p, '\r')) return cr;
  if (char* lf = std::strchr(p, '\n')) return lf;
  return p + std::strlen(p);
}

// Past the line end at e (a CR and a following LF, or one LF).
char* NextLine(char* e) {
  if (*e == '\r') ++e;
  if (*e == '\n') ++e;
  return e;
}

// Cuts [begin, end) to its non-blank middle and terminates it.
char* Trim(char* begin, char* end) {
  while (begin < end && IsBlank(*begin)) ++begin;
  while (end > begin && IsBlank(end[-1])) --end;
  *end = '\0';
  return begin;
}

// Sorts by key: the middle element is the pivot, swapped to the front; "less than" partitions;
// recursion on the left part, a loop on the right part (this order of equal keys is the list's).
void SortIndex(IndexEntry* v, int left, int right) {
  while (left < right) {
    std::swap(v[left], v[(left + right) / 2]);
    int last = left;
    for (int i = left + 1; i <= right; ++i) {
      if (v[i].key < v[left].key) std::swap(v[++last], v[i]);
    }
    std::swap(v[left], v[last]);
    SortIndex(v, left, last - 1);
    left = last + 1;
  }
}

}  // namespace

bool CTreeAnime::CreateRelevant(const char* file) {
  Release();
  std::size_t size = 0;
  std::unique_ptr<std::uint8_t[]> data = ReadWholeFile(file, &size);
  if (!data) {
    HiErrorPrintf("CTreeAnime::CreateRelevant ファイル読み込み失敗");
    return false;
  }
  g_pText = new char[size + 1];
  std::memcpy(g_pText, data.get(), size);
  g_pText[size] = '\0';
  // A zero byte inside the file ends the text there.
  const std::size_t length = std::strlen(g_pText);

  int closing = 0;
  for (std::size_t i = 0; i < length; ++i) closing += g_pText[i] == '}';
  g_nSetCapacity = closing;
  g_pSets = new TreeSet[closing > 0 ? closing : 1]();

  char* p = g_pText;
  // A set needs its "}" counted, so a "{" without one never writes past the table.
  while (g_nSetCount < g_nSetCapacity) {
    for (;;) {
      while (*p && IsBlank(*p)) ++p;
      if (*p != ';') break;
      char* e = LineEnd(p);
      p = *e ? NextLine(e) : e;
    }
    char* open = std::strchr(p, '{');
    if (!open) break;
    char* name = Trim(p, open);
    if (name[0] == '}') HiErrorPrintf("死亡");
    TreeSet& set = g_pSets[g_nSetCount++];
    set.name = name;
    set.count = 0;
    char* e = LineEnd(open + 1);
    p = *e ? NextLine(e) : e;
    while (*p) {
      char* first = p;
      while (*first == ' ' || *first == '\t') ++first;
      char* end = LineEnd(p);
      char* next = *end ? NextLine(end) : end;
      if (*first == '}') {
        p = first + 1;
        break;
      }
      char* model = Trim(p, end);
      if (set.count < kMaxModels) set.models[set.count++] = model;
      p = next;
    }
  }
  return true;
}

void CTreeAnime::BuildIndex() {
  ReleaseIndex();
  int total = 0;
  for (int s = 0; s < g_nSetCount; ++s) total += g_pSets[s].count;
  if (total == 0) return;
  g_pIndex = new IndexEntry[total];
  for (int s = 0; s < g_nSetCount; ++s) {
    for (int m = 0; m < g_pSets[s].count; ++m) {
      const char* name = g_pSets[s].models[m];
      g_pIndex[g_nIndexCount++] = {static_cast<std::int32_t>(static_cast<signed char>(name[0])), name, s};
    }
  }
  SortIndex(g_pIndex, 0, g_nIndexCount - 1);
}

const char* CTreeAnime::FindSet(const char* model) {
  if (!model || !g_pSets) return nullptr;
  if (g_pIndex) {
    const std::int32_t key = static_cast<signed char>(model[0]);
    int low = 0, high = g_nIndexCount;
    for (int step = 0; step < 4; ++step) {
      const int middle = (low + high) / 2;
      if (middle >= high) break;
      if (g_pIndex[middle].key == key) break;
      if (g_pIndex[middle].key > key) {
        high = middle;
      } else {
        low = middle;
      }
    }
    for (int i = low; i < high; ++i) {
      if (std::strcmp(g_pIndex[i].name, model) == 0) return g_pSets[g_pIndex[i].set].name;
    }
    return nullptr;
  }
  const char* found = nullptr;
  for (int s = 0; s < g_nSetCount; ++s) {
    for (int m = 0; m < g_pSets[s].count; ++m) {
      if (std::strcmp(g_pSets[s].models[m], model) == 0) found = g_pSets[s].name;
    }
  }
  return found;
}

void CTreeAnime::ReleaseIndex() {
  delete[] g_pIndex;
  g_pIndex = nullptr;
  g_nIndexCount = 0;
}

void CTreeAnime::Release() {
  ReleaseIndex();
  delete[] g_pSets;
  g_pSets = nullptr;
  g_nSetCapacity = g_nSetCount = 0;
  delete[] g_pText;
  g_pText = nullptr;
}

int CTreeAnime::GetSetCount() { return g_nSetCount; }
const char* CTreeAnime::GetSetName(int set) {
  return set >= 0 && set < g_nSetCount ? g_pSets[set].name : nullptr;
}
int CTreeAnime::GetModelCount(int set) { return set >= 0 && set < g_nSetCount ? g_pSets[set].count : 0; }
const char* CTreeAnime::GetModelName(int set, int model) {
  if (set < 0 || set >= g_nSetCount || model < 0 || model >= g_pSets[set].count) return nullptr;
  return g_pSets[set].models[model];
}
bool CTreeAnime::HasIndex() { return g_pIndex != nullptr; }
