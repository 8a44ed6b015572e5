// Fuzz target: course description texts (.hep) parsed whole, then turned into course data: the
// out-of-bounds areas (orientation and convex split), inside tests and the route of shot point 0.
#include <cstdint>

#include "CourseEdit/hep/TextFile.h"
#include "CourseEdit/hep/hep.h"
#include "Game/Course/CourseData.h"
#include "Game/GameData/GameState.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/HiError.h"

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
  {
    CCourseData course;
    course.Build(&hep, nullptr, true);
    for (int i = 0; i < course.GetOBAreaCount(); ++i) {
      const OBArea& area = course.GetOBArea(i);
      for (int k = 0; k < area.m_nVertexCount; ++k) course.IsOB(area.m_pWalls[k].c[0]);
    }
    course.m_aPin[0] = hep.m_vShotPoint[1][0];
    HoleInfo hole;
    for (int tee = 0; tee < 2; ++tee) course.BuildRoute(0, tee, 0, tee == 1, &hole);
  }
  hep.Release();
  return 0;
}
