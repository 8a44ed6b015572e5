// The score boards' shared drawing helpers.
#include "Game/Inpane/Ex/BoardItems.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "GameSystem/PadQuery.h"
#include "Lib/File/FileDevice.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuText.h"

// Turns drawing requests from the board panes into writes on menu primitives and text items, so a
// pane passes only corners, colours and strings. The quad helpers ignore a quad number outside the
// primitive. The text helpers cut what does not fit their buffers, and a print leaves its
// alignment and colour set on the shared item. The font loader borrows the global current pack and
// puts it back.
void Board_Quad(CMenuPoly& poly, int q, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                float v1, std::uint32_t rgba) {
  if (q < 0 || static_cast<std::uint32_t>(q) >= poly.m_nPrimCount) return;
  // A quad is stored as two opposite corners, so quad 3 owns vertices 6 and 7.
  const auto i = static_cast<std::uint32_t>(2 * q);
  const float p0[3] = {x0, y0, kInpaneDepth}, p1[3] = {x1, y1, kInpaneDepth};
  const float t0[2] = {u0, v0}, t1[2] = {u1, v1};
  poly.SetXYZ(i, p0);
  poly.SetXYZ(i + 1, p1);
  poly.SetUV(i, t0);
  poly.SetUV(i + 1, t1);
  poly.SetColor32(i, rgba);
  poly.SetColor32(i + 1, rgba);
}

void Board_Box(CMenuPoly& poly, int q, float x0, float y0, float x1, float y1, std::uint32_t rgba) {
  Board_Quad(poly, q, x0, y0, x1, y1, 0.0f, 0.0f, 0.0f, 0.0f, rgba);
}

void Board_Print(CMenuText& text, float x, float y, int align, std::uint32_t rgba, const char* format, ...) {
  char buffer[128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  text.SetAlignH(align);
  text.SetColor(CColor(rgba));
  // The finished text goes through "%s" so that a percent sign in it is not read as a second
  // format.
  text.Print(x, y, kInpaneDepth, "%s", buffer);
}

void Board_GolferName(int id, char* out, int size) {
  if (size <= 0) return;
  out[0] = '\0';
  if (!g_pGameState) return;
  if (id >= SAVE_CUSTOM_FIRST_ID) {
    if (const CustomCharacter* c = g_pGameState->m_SaveData.GetCustomSlotOfId(id)) {
      // The stored name may fill its array with no terminator, so its measured length is passed as
      // the precision.
      const std::size_t n = strnlen(c->m_szName, sizeof c->m_szName);
      std::snprintf(out, static_cast<std::size_t>(size), "%.*s", static_cast<int>(n), c->m_szName);
    }
    return;
  }
  const char* name = MasterData::GetCharacterName(id);
  std::snprintf(out, static_cast<std::size_t>(size), "%s", name ? name : "");
}

void Board_LoadFont(CMenuText& text, const char* folder, const char* name, std::uint32_t rgba, float depth) {
  CPackDir* previous = g_FileDevice.m_pCurPack;
  // Later loads depend on the current pack, so it must be restored straight after this one.
  g_FileDevice.m_pCurPack = nullptr;
  text.Load(folder, name, false);
  g_FileDevice.m_pCurPack = previous;
  text.SetColor(CColor(rgba));
  text.SetDepth(depth);
}

bool Board_Pressed(int button) { return GetPadButtonFrames(button) == 1; }
