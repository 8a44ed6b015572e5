// Loading a listed tree's sway animation into its model.
#include "CourseEdit/treeanime/TreeSway.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "CourseEdit/treeanime/TreeAnime.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/ReadWholeFile.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/ModelNode.h"

bool LoadTreeSway(CModelNode* model, const char* name, CPackDir* pack, const char* format,
                  std::vector<std::uint8_t>* keep) {
  const char* set = model ? CTreeAnime::FindSet(name) : nullptr;
  if (!set) return false;
  char path[160];
  // The format must take exactly one string: "%s.anm" with set "oak" gives "oak.anm". A path over
  // 159 characters is cut.
  std::snprintf(path, sizeof path, format, set);
  CPackDir* const previous = g_FileDevice.m_pCurPack;
  // The pack is current only for this one read; the previous one is put back before the result is
  // tested, so a failed read restores it too.
  g_FileDevice.m_pCurPack = pack;
  std::size_t size = 0;
  const std::unique_ptr<std::uint8_t[]> data = ReadWholeFile(path, &size);
  g_FileDevice.m_pCurPack = previous;
  if (!data) return false;
  // The model owns and frees its copy on the main heap.
  void* copy = MemAlloc(size == 0 ? 1 : size, __FILE__, __LINE__, 64);
  // An empty file still gets a one-byte block, with nothing copied into it.
  if (size) std::memcpy(copy, data.get(), size);
  model->LoadWithTextureList(copy, 1, static_cast<std::uint32_t>(size));
  // Filled from the read buffer, as the copy now belongs to the model; on a false return keep is
  // left untouched.
  if (keep) keep->assign(data.get(), data.get() + size);
  return true;
}
