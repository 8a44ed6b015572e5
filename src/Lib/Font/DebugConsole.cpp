// The debug text console.
#include "Lib/Font/DebugConsole.h"

#include "Lib/Font/Font.h"
#include "Lib/HiG/GsState.h"
#include "Lib/Memory/Heap.h"
#include "Lib/Utillty/PadManager.h"

CDebugConsole::CDebugConsole()
    : m_bFont(1),
      m_pFont(nullptr),
      m_pHeap(nullptr),
      m_bFlag(1),
      m_vPos{0.0f, 0.0f},
      m_vGlyphSize{10.0f, 10.0f} {}

CDebugConsole::~CDebugConsole() { ReleaseResources(); }

void CDebugConsole::Clear() {
  // The line is unlinked before its memory goes, since Remove needs its links. Without a heap the
  // lines are only unlinked.
  while (auto* line = static_cast<DebugConsoleLine*>(m_Lines.head)) {
    m_Lines.Remove(line);
    if (m_pHeap) {
      m_pHeap->Free(line->text);
      line->~DebugConsoleLine();
      m_pHeap->Free(line);
    }
  }
}

void CDebugConsole::ReleaseResources() {
  if (m_pHeap) {
    // Lines live in the heap that is about to go, so the list is emptied as a whole first;
    // otherwise its head would point into released memory.
    m_Lines.Init();
    m_pHeap->Term();
    delete m_pHeap;
    m_pHeap = nullptr;
  }
  if (m_pFont) {
    m_pFont->ReleasePages();
    delete m_pFont;
    m_pFont = nullptr;
  }
}

void CDebugConsole::Draw() {
  const CPad& pad = g_PadManager.pads[0];
  if (pad.buttons[PAD_UP] > 0) m_vPos.y += 5.0f;
  if (pad.buttons[PAD_DOWN] > 0) m_vPos.y -= 5.0f;
  if (pad.buttons[PAD_LEFT] > 0) m_vPos.x += 5.0f;
  if (pad.buttons[PAD_RIGHT] > 0) m_vPos.x -= 5.0f;
  if (pad.buttons[PAD_L3] > 0 && pad.buttons[PAD_R3] > 0) Clear();

  const bool font = m_bFont && m_pFont;
  float y = m_vPos.y;
  for (CLinkNode* node = m_Lines.head; node; node = node->next) {
    if (font) m_pFont->Print(m_vPos.x, y, 0.0f, "%s", static_cast<DebugConsoleLine*>(node)->text);
    // With the default glyph height a line takes 14 units, so from y = 0 lines start at 0, 14 and
    // so on up to 448.
    y += m_vGlyphSize.y + 4.0f;
    if (y > kScreenHeight) break;
  }
  if (font) {
    // Print only queues the text; it is drawn here, with the Z test set to 1 and then put back.
    const int method = GsState_GetZTest();
    GsState_SetZTest(1);
    m_pFont->Draw();
    GsState_SetZTest(method);
  }
}
