// Fuzz target: a whole stock hole loaded through the course object, the input being its course pack
// (SLZ chain or plain pack image: the model list, the course, sky and cloud models and their
// animations, each copied out into a heap block of its size and handed to a model node), with the
// rest of the hole (description, textures, collision, placed objects, trees) written once by the
// fixture builders; the load ends with the boundary walls traced over the course model's box.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "CourseRoundStub.h"
#include "FuzzSupport.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Memory/MemoryArena.h"
#include "Lib/Utillty/HiError.h"
#include "fixtures/CourseHole.h"
#include "qmk/console/PacketMemory.h"

namespace {

void Quiet(const char*) {}

// The data folder of the fixture hole, made the working folder (the corpus and artifact paths given
// to the target are absolute); the course pack's path in it.
std::string WriteHole() {
  const std::string root = fuzz::ScratchFolder() + "/work";
  std::string packPath;
  mkdir(root.c_str(), 0700);
  for (const auto& [path, bytes] : fixtures::CourseHoleFiles()) {
    std::string made = root;
    for (std::size_t at = 0; (at = path.find('/', at)) != std::string::npos; ++at) {
      made = root + "/" + path.substr(0, at);
      mkdir(made.c_str(), 0700);
    }
    if (FILE* f = std::fopen((root + "/" + path).c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".lza") == 0 &&
        path.find("_tm2") == std::string::npos && path.find("course/") != std::string::npos)
      packPath = root + "/" + path;
  }
  if (chdir(root.c_str()) != 0) return {};
  return packPath;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string packPath = [] {
    mkdir(fuzz::ScratchFolder().c_str(), 0700);
    fuzz::UseScratchHome();
    if (!GetMainHeap()) InitMemory();
    ConsoleSetPacketMemory(GetMemoryArena(), kMemoryArenaSize);
    HiSetErrorCallback(Quiet);
    Vu1PacketBufInit(65536, 8192, 65536, 1);
    HiPlugCache_ClearAll();
    HiPlugCache_Select(0);
    HiP_RegisterPlugins();
    const std::string path = WriteHole();
    g_FileDevice.SetDefaultFlags(FILE_HOST);
    g_FileDevice.m_bHostMode = 1;
    g_FileDevice.Reset();
    static CGameState state;
    g_pGameState = &state;
    // Kept to the end of the process: its intro camera's plug would be released after the plug
    // table, a static of the engine, is gone.
    static CourseRoundStub* round = new CourseRoundStub(fixtures::CourseMainPack());
    (void)round;
    return path;
  }();
  if (packPath.empty() || size > (1u << 20)) return 0;
  if (FILE* f = std::fopen(packPath.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  {
    Course course;
    course.m_nCourse = 6;
    course.m_nHole = 0;
    course.m_nLayout = 0;
    course.Load();
  }
  // The course loads its intro path into the round's camera, which outlives the input: let it go here.
  if (CCamera* intro = GetCourseRound()->GetGameCamera(12)) intro->ReleasePlug();
  return 0;
}
