// The set-up editor's drawing shared by both set-up screens.
#include "Game/Growth/CharSetupView.h"

#include <algorithm>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

// Draws the set-up editor from its model: it writes positions, colours and texture coordinates
// into sprites and polys the calling screen owns, and prints names through the shared text object.
// CharSetup_Draw builds a short-lived Drawing and runs its parts in turn; strings and bars share a
// poly's quads by passing on the next free index. The shot values and icons must already be
// calculated and the fixed texture coordinates set, since the per-frame code fills in only those
// of the glyphs. Drawing also advances the explanation pictures.
constexpr int kColumns = CharSetupModel::kColumns;
// Seven columns of three bars, each with at most a blue and an orange quad: 7 x 3 x 2 = 42, the
// count in the bars' layout row.
constexpr int kBarQuads = 42;
constexpr int kGlyphQuads = 32;

const char* const kIconName[CharSetupModel::kIcons] = {"CharSetup_DirR",      "CharSetup_DirS",
                                                       "CharSetup_DirL",      "CharSetup_HeightHigh",
                                                       "CharSetup_HeightMid", "CharSetup_HeightLow"};

void SetUVs(CMenuPoly& poly, int quad, float u0, float v0, float u1, float v1) {
  const float a[2] = {u0, v0}, b[2] = {u1, v1};
  poly.SetUV(static_cast<std::uint32_t>(2 * quad), a);
  poly.SetUV(static_cast<std::uint32_t>(2 * quad + 1), b);
}

// An id outside its slot's range (a damaged record) reads as an empty slot.
const char* ItemName(int slot, int id) {
  // The item tables share one run of ids, so each range is shifted to start at 0: id 40 is ball 0
  // and id 71 accessory 0. Slots 2 and 3 both take accessories.
  if (slot == 0 && id >= 1 && id <= 39) return MasterData::GetClubSetName(id - 1);
  if (slot == 1 && id >= 40 && id <= 70) return MasterData::GetBallName(id - 40);
  if (slot >= 2 && id >= 71 && id <= 99) return MasterData::GetAccessoryName(id - 71);
  return "なし";
}

// One frame's drawing over the items.
class Drawing {
 public:
  Drawing(const CharSetupItems& items, const CharSetupPlacement& at, CharSetupModel& model)
      : m_Items(items), m_At(at), m_Model(model) {}

  void Marker() {
    CMenuSprite& marker = m_Items.sprite[CHARSETUP_MARKER];
    const int c = m_Model.m_nCursor;
    marker.SetColor(m_Model.m_Fader.GetColor());
    // Columns stand 88 pixels apart from x 14: column 3 starts at 278, so its marker goes to 280
    // before the slide offset.
    marker.SetPos(14.0f + 88.0f * float(c) + m_At.column[c] + 2.0f, float(Layout(CHARSETUP_MARKER).y));
    marker.SetVisible(m_Model.m_bPrompt ? 0 : 1);
  }

  void Columns() {
    const CharGrowth& g = m_Model.m_Growth;
    int bars = 0, numbers = 0;
    for (int c = 0; c < kColumns; ++c) {
      const float x = 14.0f + 88.0f * float(c) + m_At.column[c], y = m_At.columnY;
      const int shown = g.m_anShown[c], added = g.m_anAdded[c];
      char text[8];
      std::snprintf(text, sizeof text, "%d", g.m_anValue[c] + added);
      numbers =
          Glyphs(CHARSETUP_NUMBERS, GrowthNumbers, x + 36.0f, y + 116.0f, text, numbers, 1, 0x262626FFu);
      Rect(CHARSETUP_BACKS, c, x, y, 72.0f, 132.0f);
      CharSetup_SetColour(Poly(CHARSETUP_BACKS), c, c == m_Model.m_nCursor ? m_At.cursorBack : 0x00000066u);
      // Three quads a column, in the order CharSetup_SetFixedUVs gives them their pictures: frame,
      // header, label. Column 2 has quads 6, 7 and 8.
      Rect(CHARSETUP_PIECES, 3 * c, x, y, 72.0f, 132.0f);
      Rect(CHARSETUP_PIECES, 3 * c + 1, x, y, 72.0f, 16.0f);
      Rect(CHARSETUP_PIECES, 3 * c + 2, x + 4.0f, y + 2.0f, 64.0f, 12.0f);
      if (shown <= 0 && added <= 0) continue;
      GrowthBar b[3];
      Growth_ColumnBars(g.m_anValue[c], shown, added, b);
      // The full 110 pixels hold ten segments of 11, stacked up from this line. With 3 blue and 2
      // orange, blue starts 33 above it and is 32 high, orange starts 55 above it and is 21 high;
      // the missing pixel separates them.
      const float base = y + 110.0f;
      for (int t = 0; t < 3; ++t) {
        const float bx = x + 6.0f + 23.0f * float(t);
        // Whole red bars stand in one quad each; the blue segments of a bar share one, and so do the
        // orange ones on top.
        if (b[t].red) {
          bars = Bar(bars, bx, base - 110.0f, 110.0f, 0xF64245D9u);
          continue;
        }
        if (b[t].blue > 0)
          bars = Bar(bars, bx, base - 11.0f * float(b[t].blue), 11.0f * float(b[t].blue) - 1.0f, 0x31B0CDD9u);
        if (b[t].orange > 0)
          bars = Bar(bars, bx, base - 11.0f * float(b[t].blue + b[t].orange),
                     11.0f * float(b[t].orange) - 1.0f, 0xF37B33D9u);
      }
    }
    // Quads past this count may still hold an earlier frame's bars and must not be drawn.
    Poly(CHARSETUP_BARS).m_nDrawCount = bars;
  }

  // The six shot-parameter rows, then the points available and the level (each a black shadow, then
  // white) and the golfer's name.
  void Params(const CSaveData& save) {
    const float fx = SpriteX(CHARSETUP_PARAM_FRAME), fy = float(Layout(CHARSETUP_PARAM_FRAME).y) + 8.0f;
    // The grades, points and level share one poly of eighteen quads: six go to the grades, and
    // each shadowed digit takes two of the other twelve.
    int ranks = 0;
    for (int r = 0; r < 6; ++r) {
      const float y = fy + 23.0f * float(r);
      const float plain = Growth_ParamBar(m_Model.m_Plain.v[r]),
                  with = Growth_ParamBar(m_Model.m_WithItems.v[r]);
      Rect(CHARSETUP_PARAM_PLAIN, r, fx + 60.0f, y + 2.0f, plain, 8.0f);
      Rect(CHARSETUP_PARAM_PLAIN_TIP, r, fx + 60.0f + plain, y + 2.0f, 4.0f, 8.0f);
      Rect(CHARSETUP_PARAM_ITEMS, r, fx + 60.0f, y + 10.0f, with, 8.0f);
      Rect(CHARSETUP_PARAM_ITEMS_TIP, r, fx + 60.0f + with, y + 10.0f, 4.0f, 8.0f);
      const char letter[2] = {Growth_GradeLetter(GetParamGrade(m_Model.m_WithItems.v[r])), 0};
      ranks = Glyphs(CHARSETUP_RANKS, GrowthRanks, fx + 190.0f, y, letter, ranks, 0, 0xFFFFFFFFu);
    }
    char text[8];
    const float sx = SpriteX(CHARSETUP_STAR_FRAME) + 140.0f,
                sy = float(Layout(CHARSETUP_STAR_FRAME).y) + 20.0f;
    std::snprintf(text, sizeof text, "%d", m_Model.m_Growth.m_nAvailable);
    ranks = Shadowed(ranks, sx, sy, text);
    const CustomCharacter* c = save.GetCustomSlotOfId(m_Model.m_Growth.m_nId);
    const float nx = SpriteX(CHARSETUP_NAME_FRAME), ny = float(Layout(CHARSETUP_NAME_FRAME).y) + 8.0f;
    // A golfer without a slot in the save still gets a level, worked out from 0 points; only the
    // name is left out.
    std::snprintf(text, sizeof text, "%d", Growth_LevelShown(c ? c->m_usPoints : 0));
    Shadowed(ranks, nx + 256.0f, ny, text);
    if (!c) return;
    char name[33];
    // The precision stops reading after 32 bytes, so the name fits the buffer with its terminator
    // even if the field is full.
    std::snprintf(name, sizeof name, "%.32s", c->m_szName);
    Print(nx + 12.0f, ny, m_At.ink, name);
  }

  // The four items with their weights, the sum against the capacity, the distance and the icons.
  void Equipment(const CSaveData& save, const CPlayerState* player) {
    const CharSetupEquipment e = CharSetup_Equipment(player, m_Model.m_WithItems.v[6]);
    const float fx = SpriteX(CHARSETUP_ITEM_FRAME), fy = float(Layout(CHARSETUP_ITEM_FRAME).y) + 10.0f;
    const std::uint32_t numbers = e.over ? 0x800000FFu : 0x000000FFu;
    int values = 0;
    for (int i = 0; i < 4; ++i) {
      const float y = fy + 28.0f * float(i);
      values = Glyphs(CHARSETUP_VALUES, GrowthValues, fx + 224.0f, y, e.weight[i], values, 2, numbers);
      Print(fx + 8.0f, y + 4.0f, e.over ? CColor(128, 128, 128, 255) : m_At.ink, e.name[i]);
    }
    const float wx = SpriteX(CHARSETUP_WEIGHT_FRAME) + 156.0f, wy = float(Layout(CHARSETUP_WEIGHT_FRAME).y);
    char text[16];
    std::snprintf(text, sizeof text, "%d", e.sum);
    values = Glyphs(CHARSETUP_VALUES, GrowthValues, wx, wy + 2.0f, text, values, 2, numbers);
    std::snprintf(text, sizeof text, "%d", e.capacity);
    values = Glyphs(CHARSETUP_VALUES, GrowthValues, wx, wy + 26.0f, text, values, 2, numbers);
    Growth_DistanceText(float(m_Model.m_WithItems.v[7]), save.m_Options.m_ucShotUnit, text, sizeof text);
    Glyphs(CHARSETUP_VALUES, GrowthValues, wx, wy + 46.0f, text, values, 2, 0xFFFFFFFFu);
    if (TexRecord* t = m_Items.icon[m_Model.m_nDirIcon]) m_Items.sprite[CHARSETUP_DIR_ICON].SetTexture(t);
    if (TexRecord* t = m_Items.icon[m_Model.m_nHeightIcon])
      m_Items.sprite[CHARSETUP_HEIGHT_ICON].SetTexture(t);
  }

  // Pictures 0-3 keep their bottom-left corner, 4-6 their bottom-right one.
  void Explanations() {
    // The tweens move on here, so a second draw in the same frame would run the pictures at double
    // speed. Stepping first lets the size and the visible flag below agree.
    m_Model.StepPictures();
    for (int c = 0; c < kColumns; ++c) {
      const MenuLayoutEntry& e = Layout(CHARSETUP_CAPTION + c);
      const float w = float(e.width) * m_Model.m_afScale[c], h = float(e.height) * m_Model.m_afScale[c];
      CMenuSprite& pic = m_Items.sprite[CHARSETUP_CAPTION + c];
      pic.SetVisible(m_Model.m_abPicture[c]);
      pic.SetSize(std::max(w, 0.01f), std::max(h, 0.01f));
      // From picture 4 on the right edge is the fixed one: picture 4 at x 184 is 192 wide, so at
      // half scale w is 96 and left is 280, with the right edge still at 376.
      const float left = c < 4 ? float(e.x) : float(e.x + e.width) - w;
      pic.SetPos(left + m_At.sprite[CHARSETUP_CAPTION + c], float(e.y + e.height) - h);
    }
  }

 private:
  const MenuLayoutEntry& Layout(int sprite) const { return m_Items.spriteLayout[sprite]; }
  float SpriteX(int sprite) const { return float(Layout(sprite).x) + m_At.sprite[sprite]; }
  CMenuPoly& Poly(int poly) const { return m_Items.poly[poly]; }
  void Rect(int poly, int quad, float x, float y, float w, float h) const {
    CharSetup_SetRect(Poly(poly), quad, x, y, w, h, m_At.depth);
  }
  int Bar(int bars, float x, float y, float h, std::uint32_t rgba) const {
    // When the poly is full the bar is dropped and the index stays put.
    if (bars >= kBarQuads) return bars;
    Rect(CHARSETUP_BARS, bars, x, y, 14.0f, h);
    CharSetup_SetColour(Poly(CHARSETUP_BARS), bars, rgba);
    return bars + 1;
  }
  void Print(float x, float y, const CColor& colour, const char* line) const {
    // The text object is shared, so alignment and colour are set before each print; the line goes
    // through "%s" so a percent sign in it stays plain text.
    m_Items.text->SetAlignH(0);
    m_Items.text->SetColor(colour);
    m_Items.text->Print(x, y, 0.0f, "%s", line);
  }
  int Shadowed(int first, float x, float y, const char* text) const {
    first = Glyphs(CHARSETUP_RANKS, GrowthRanks, x + 2.0f, y + 2.0f, text, first, 2, 0x000000FFu);
    return Glyphs(CHARSETUP_RANKS, GrowthRanks, x, y, text, first, 2, 0xFFFFFFFFu);
  }
  // The glyph string into the poly's quads from `first`; the poly draws up to the last one laid.
  int Glyphs(int poly, const GrowthGlyphTable& table, float x, float y, const char* text, int first,
             int alignment, std::uint32_t rgba) const {
    CMenuPoly& p = Poly(poly);
    const TexRecord* t = m_Items.polyTexture[poly];
    const float tw = TexRecord_GetTexWidth(t, 256.0f);
    const float th = TexRecord_GetTexHeight(t, 32.0f);
    GrowthQuad q[kGlyphQuads];
    // Glyphs stop at the primitive's own slots.
    const int cap = std::min<int>(kGlyphQuads, static_cast<int>(m_Items.polyLayout[poly].count));
    // Quads are addressed by their index in the poly, not in the string: with first 6 and two
    // glyphs, q[6] and q[7] are filled and n is 8. Entries below first stay unset and are not
    // read.
    const int n = Growth_PutGlyphString(table, q, cap, x, y, text, first, alignment, 1.0f, tw, th);
    for (int i = first; i < n; ++i) {
      Rect(poly, i, q[i].x0, q[i].y0, q[i].x1 - q[i].x0, q[i].y1 - q[i].y0);
      SetUVs(p, i, q[i].u0, q[i].v0, q[i].u1, q[i].v1);
      CharSetup_SetColour(p, i, rgba);
    }
    // The last call on a poly decides how much of it is drawn, so strings must be laid in order,
    // each from the index the one before returned. A first of 0 discards the previous frame's
    // glyphs.
    p.m_nDrawCount = n;
    return n;
  }

  const CharSetupItems& m_Items;
  const CharSetupPlacement& m_At;
  CharSetupModel& m_Model;
};

}  // namespace

const CPlayerState* CharSetup_CurrentPlayer(const CGameState& state) {
  const int p = state.m_Round.m_cCurPlayer;
  return p >= 0 && p < 4 ? &state.m_aPlayer[p] : nullptr;
}

CharSetupEquipment CharSetup_Equipment(const CPlayerState* player, int capacity) {
  CharSetupEquipment e{};
  for (int i = 0; i < 4; ++i) {
    // Without a player all four slots read as empty, which gives "--" and adds nothing to the sum.
    const int id = player ? player->m_asItem[i] : 0;
    if (id <= 0) {
      std::snprintf(e.weight[i], sizeof e.weight[i], "--");
    } else {
      const int w = MasterData::GetItemParam(id, MasterData::ITEM_WEIGHT);
      e.sum += w;
      std::snprintf(e.weight[i], sizeof e.weight[i], "%d", w);
    }
    e.name[i] = ItemName(i, id);
  }
  e.capacity = capacity;
  e.over = e.sum > e.capacity;
  return e;
}

void CharSetup_LoadIcons(TexRecord* icons[CharSetupModel::kIcons], const char* folder) {
  for (int i = 0; i < CharSetupModel::kIcons; ++i) {
    char file[64];
    // The folder must bring its own closing separator. The array follows the Icon enum because the
    // model's icon numbers index it directly.
    std::snprintf(file, sizeof file, "%s%s.tm2", folder, kIconName[i]);
    icons[i] = Texture_Load(file, kIconName[i]);
  }
}

void CharSetup_SetFixedUVs(CMenuPoly* poly) {
  for (int i = 0; i < kBarQuads; ++i) SetUVs(poly[CHARSETUP_BARS], i, 0.0f, 0.0f, 1.0f, 1.0f);
  for (int i = 0; i < kColumns; ++i) SetUVs(poly[CHARSETUP_BACKS], i, 0.0f, 0.0f, 1.0f, 1.0f);
  for (int c = 0; c < kColumns; ++c) {
    SetUVs(poly[CHARSETUP_PIECES], 3 * c, 0.0f, 0.0f, 0.5f, 0.75f);
    SetUVs(poly[CHARSETUP_PIECES], 3 * c + 1, 0.5f, 0.0f, 1.0f, 0.125f);
    // The labels are strips a sixteenth high in the right half, below the header: column 0 spans
    // 0.125 to 0.1875, column 6 spans 0.5 to 0.5625.
    SetUVs(poly[CHARSETUP_PIECES], 3 * c + 2, 0.5f, 0.125f + 0.0625f * float(c), 1.0f,
           0.1875f + 0.0625f * float(c));
  }
  for (int p = CHARSETUP_PARAM_PLAIN; p <= CHARSETUP_PARAM_ITEMS_TIP; ++p)
    for (int i = 0; i < 6; ++i) SetUVs(poly[p], i, 0.0f, 0.0f, 1.0f, 1.0f);
}

void CharSetup_SetRect(CMenuPoly& poly, int quad, float x, float y, float w, float h, float depth) {
  // Vertices count from the middle of a 640 x 448 picture, so pixel (320, 224) becomes (0, 0).
  const float a[3] = {x - 320.0f, y - 224.0f, depth};
  const float b[3] = {x + w - 320.0f, y + h - 224.0f, depth};
  poly.SetXYZ(static_cast<std::uint32_t>(2 * quad), a);
  poly.SetXYZ(static_cast<std::uint32_t>(2 * quad + 1), b);
}

void CharSetup_SetColour(CMenuPoly& poly, int quad, std::uint32_t rgba) {
  poly.SetColor32(static_cast<std::uint32_t>(2 * quad), rgba);
  poly.SetColor32(static_cast<std::uint32_t>(2 * quad + 1), rgba);
}

void CharSetup_Draw(const CharSetupItems& items, const CharSetupPlacement& at, CharSetupModel& model,
                    const CSaveData& save, const CPlayerState* player) {
  Drawing d(items, at, model);
  d.Marker();
  d.Columns();
  d.Params(save);
  d.Equipment(save, player);
  d.Explanations();
}
