#pragma once
// The editor scene's parts as its pages reach them, published by the scene while it runs (tests fill
// in what they need; a missing part is skipped).
#include <cstdint>

class CMemoryCardEx;
class CMenuText;
class CPad;
class CPriorityList;
class CSceneNode;
class HoleEditOperation;
class HoleEditResource;
class HoleEditSky;
class HoleEditViewCtrl;
class ScreenFade;

struct HoleEditServices {
  CPriorityList* list = nullptr;  // pages, sky, model manager, queue hook
  HoleEditOperation* queue = nullptr;
  HoleEditSky* sky = nullptr;
  HoleEditViewCtrl* view = nullptr;
  HoleEditResource* resource = nullptr;
  CMemoryCardEx* card = nullptr;
  ScreenFade* fade = nullptr;
  CMenuText* font = nullptr;
  const CPad* pad = nullptr;
  std::uint8_t* exit = nullptr;      // the scene's exit request
  std::int32_t* testPlay = nullptr;  // the scene's test-play request
  std::uint8_t returning = 0;        // the editor was entered from a test play
  std::uint8_t cardRun = 0;          // the memory-card screen runs once in this frame's drawing
};

HoleEditServices& HoleEditGetServices();
