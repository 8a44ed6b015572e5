// Fuzz target: course description texts (.hep) parsed whole.
#include <cstdint>

#include "CourseEdit/hep/TextFile.h"
#include "CourseEdit/hep/hep.h"
#include "Lib/HiG/HiError.h"
#include "Lib/Memory/MainHeap.h"

namespace {
void Quiet(const char*) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!GetMainHeap()) InitMemory();
  HiSetErrorCallback(Quiet);
  CTextFile file;
  file.SetBuffer("maingame/hep/fuzz.hep", reinterpret_cast<const char*>(data),
                 static_cast<std::uint32_t>(size));
  CHep hep;
  hep.Parse(file);
  hep.Release();
  return 0;
}
