// CCollisionAttach: the attachment list read, the models that carry a moving part's node kept and
// loaded again, each moving part pointed at its node's matrix, and the per-frame posing.
#include "Lib/Collision/CollisionAttach.h"

#include <cstdio>
#include <cstring>

#include "Lib/Collision/CollisionComponent.h"
#include "Lib/File/TextFile.h"
#include "Lib/HiG/PlugObj.h"
#include "Lib/HiP/HiPBaseMatrix.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/HiError.h"

namespace {

constexpr std::uint8_t kModelId = 0;
constexpr std::uint8_t kAnimeId = 2;

// An entry names an animation file and does not begin with "pld" (both tests case-sensitive).
bool IsEntry(const char* line) {
  return std::strstr(line, ".anm") != nullptr && std::strncmp(line, "pld", 3) != 0;
}

// The next list line that fits the line buffer; an over-long one is skipped with one report when
// `report` is set.
bool NextLine(CTextFile& text, char (&line)[CCollisionAttach::kLineSize], bool report) {
  while (text.ReadLine(line, sizeof line)) {
    if (!text.IsLineCut()) return true;
    if (report)
      HiErrorPrintf("CCollisionAttach::Create: line %u of the list is longer than %d characters; skipped\n",
                    text.GetLineNumber(), CCollisionAttach::kLineSize - 1);
  }
  return false;
}

// The path with the characters after its last '.' replaced by the extension.
void WithExtension(char (&out)[CCollisionAttach::kLineSize], const char* path, const char* extension) {
  std::snprintf(out, sizeof out, "%s", path);
  if (char* dot = std::strrchr(out, '.')) {
    const std::size_t at = static_cast<std::size_t>(dot - out) + 1;
    std::snprintf(dot + 1, sizeof out - at, "%s", extension);
  }
}

// Loads the model of an entry (hierarchy only) and then its animation.
void LoadEntry(CPlugObj& model, const char* path) {
  char file[CCollisionAttach::kLineSize];
  WithExtension(file, path, "gom");
  model.LoadAnime(file, file, kModelId);
  WithExtension(file, path, "anm");
  model.LoadAnime(file, file, kAnimeId);
}

Matrix4* NodeMatrix(CPlugObj& model, const char* name) {
  HiPBaseMatrixRecord* record = model.FindHrchyMatrix(name);
  return record ? &record->world : nullptr;
}

}  // namespace

CCollisionAttach::CCollisionAttach()
    : m_component(nullptr),
      m_models(nullptr),
      m_modelCount(0),
      m_ownMatrices(nullptr),
      m_nodeMatrices(nullptr),
      m_attachedCount(0) {}

CCollisionAttach::~CCollisionAttach() { Release(); }

void CCollisionAttach::Create(CCollisionComponent* component, const char* folder, const char* list,
                              std::uint32_t size) {
  if (component == nullptr) return;
  if (list == nullptr || size == 0) {
    HiErrorPrintf("CCollisionAttach::Create .lst 読み込み失敗");
    return;
  }
  Release();
  m_component = component;
  if (folder == nullptr) folder = "";

  // The first loads only find the models that matter; they are made from the heap's other end.
  const std::int32_t previousMode = SetHeapAllocMode(1);
  char line[kLineSize];
  int entries = 0;
  {
    CTextFile text;
    text.SetBuffer("name", list, size);
    while (NextLine(text, line, false))
      if (std::strstr(line, ".anm") != nullptr) ++entries;
  }

  CPlugObj* loaded = entries > 0 ? GAME_NEW CPlugObj[entries] : nullptr;
  auto* paths = entries > 0 ? GAME_NEW char[entries][kLineSize] : nullptr;
  int count = 0;
  CTextFile text;
  text.SetBuffer("name", list, size);
  while (count < entries && NextLine(text, line, true)) {
    if (!IsEntry(line)) continue;
    const int n = std::snprintf(paths[count], kLineSize, "%s%s", folder, line);
    if (n < 0 || n >= kLineSize) {
      HiErrorPrintf("CCollisionAttach::Create: the path of [%s] is longer than %d characters; skipped\n",
                    line, kLineSize - 1);
      continue;
    }
    LoadEntry(loaded[count], paths[count]);
    ++count;
  }

  CPartTable table;
  table.Fill(component);
  bool* used = count > 0 ? GAME_NEW bool[count]() : nullptr;
  for (int p = 0; p < table.m_count; ++p) {
    if (!table.GetMoving(p) || table.GetCurrentMatrix(p) != nullptr || table.Get(p) == nullptr) continue;
    for (int m = 0; m < count; ++m)
      if (NodeMatrix(loaded[m], table.Get(p)) != nullptr) used[m] = true;
  }

  SetHeapAllocMode(previousMode);
  delete[] loaded;
  int kept = 0;
  for (int m = 0; m < count; ++m) kept += used[m] ? 1 : 0;
  m_models = kept > 0 ? GAME_NEW CPlugObj[kept] : nullptr;
  m_modelCount = kept;
  for (int m = 0, k = 0; m < count; ++m)
    if (used[m]) LoadEntry(m_models[k++], paths[m]);
  delete[] used;
  delete[] paths;

  for (int p = 0; p < table.m_count; ++p) {
    if (!table.GetMoving(p)) continue;
    for (int m = 0; m < m_modelCount && table.Get(p) != nullptr; ++m)
      if (Matrix4* node = NodeMatrix(m_models[m], table.Get(p))) table.SetCurrentMatrix(p, node);
    if (table.GetCurrentMatrix(p) != nullptr)
      ++m_attachedCount;
    else
      HiErrorPrintf("[%s]衝突判定用のアニメーションデータを発見できませんでした",
                    table.Get(p) ? table.Get(p) : "");
  }

  if (m_attachedCount > 0) {
    m_ownMatrices = GAME_NEW Matrix4[m_attachedCount];
    m_nodeMatrices = GAME_NEW Matrix4* [m_attachedCount];
    int i = 0;
    for (int p = 0; p < table.m_count && i < m_attachedCount; ++p) {
      if (!table.GetMoving(p) || table.GetCurrentMatrix(p) == nullptr) continue;
      MatUnit(m_ownMatrices[i]);
      table.SetPreviousMatrix(p, &m_ownMatrices[i]);
      m_nodeMatrices[i] = table.GetCurrentMatrix(p);
      ++i;
    }
  }
}

void CCollisionAttach::Update(std::int32_t frame) {
  for (int i = 0; i < m_attachedCount; ++i) m_ownMatrices[i] = *m_nodeMatrices[i];
  for (int m = 0; m < m_modelCount; ++m) {
    m_models[m].SetAnimeFrame(static_cast<std::uint32_t>(frame));
    m_models[m].SetAnimeUseFrame(1);
    m_models[m].UpdateMotion();
  }
}

void CCollisionAttach::Release() {
  // The attached parts would keep pointing into the matrices and models freed here: they are let
  // go, so a query on the component afterwards tests them as static parts.
  if (m_component != nullptr && m_ownMatrices != nullptr) {
    for (int p = 0; p < m_component->m_partCount; ++p) {
      CCollisionPart& part = m_component->m_parts[p];
      if (part.m_previous >= m_ownMatrices && part.m_previous < m_ownMatrices + m_attachedCount) {
        part.m_previous = nullptr;
        part.m_current = nullptr;
      }
    }
  }
  delete[] m_models;
  delete[] m_ownMatrices;
  delete[] m_nodeMatrices;
  m_models = nullptr;
  m_ownMatrices = nullptr;
  m_nodeMatrices = nullptr;
  m_modelCount = 0;
  m_attachedCount = 0;
  m_component = nullptr;
}
