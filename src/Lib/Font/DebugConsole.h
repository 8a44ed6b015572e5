#pragma once
// The debug text console: a scene node that shows a scrolling list of text lines with the bitmap
// font, moved with the pad's directions and emptied with L3 and R3 held together.
#include <cstdint>

#include "Lib/Scene/SceneNode.h"
#include "Lib/Utillty/LinkList.h"
#include "Lib/Utillty/Vector2.h"

class CFont;
class CHeap;

// One line: node and text both come from the console's heap.
struct DebugConsoleLine : CLinkNode {
  char* text;
};

class CDebugConsole : public CSceneNode {
 public:
  // Lines are placed down to this y, the height of the 2D screen.
  static constexpr float kScreenHeight = 448.0f;

  CDebugConsole();
  ~CDebugConsole() override;

  void Draw() override;
  void Clear();
  void ReleaseResources();

  std::int32_t m_bFont;
  CFont* m_pFont;
  CLinkList m_Lines;
  CHeap* m_pHeap;
  std::int32_t m_bFlag;
  Vector2 m_vPos;
  Vector2 m_vGlyphSize;
};

// The program's one console, constructed at start-up and destroyed at exit (defined by the program).
extern CDebugConsole g_DebugConsole;
