// Fuzz target: tree animation lists ("TreeAnimeApply.txt") read, indexed and looked up.
#include <cstdint>
#include <string>

#include "CourseEdit/treeanime/TreeAnime.h"
#include "FuzzSupport.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/HiError.h"

namespace {
// Discards the text of errors that malformed input raises.
void Quiet(const char*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!GetMainHeap()) InitMemory();
  HiSetErrorCallback(Quiet);
  g_FileDevice.SetDefaultFlags(16);
  g_FileDevice.m_bHostMode = 1;
  const std::string path = fuzz::WriteScratchFile("TreeAnimeApply.txt", data, size);
  // A list that cannot be read skips the lookups but still reaches the release below.
  if (CTreeAnime::CreateRelevant(path.c_str())) {
    for (bool indexed : {false, true}) {
      // The first pass looks up every listed name without the index and the second with it, so
      // both search paths meet the same data.
      if (indexed) CTreeAnime::BuildIndex();
      for (int s = 0; s < CTreeAnime::GetSetCount(); ++s)
        for (int m = 0; m < CTreeAnime::GetModelCount(s); ++m)
          CTreeAnime::FindSet(CTreeAnime::GetModelName(s, m));
      CTreeAnime::FindSet("tree01");
    }
  }
  // The list is held by static functions, so it is released before the next input arrives.
  CTreeAnime::Release();
  return 0;
}
