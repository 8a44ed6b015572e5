// The survival result screen.
#include "Game/Result/ResultSurvival.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Inpane/ColorFader.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameSystem/PadQuery.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

// A braced initialiser for the last field of a layout entry, which is why it is a macro and not a
// constant.
#define WHITE \
  { 255, 255, 255, 255 }
// Strip cell k stands at x = 64 * k, so the ten cells fill the 640-pixel width: STRIP(9) starts at
// 576 and ends at 640.
#define STRIP(k)                                                                                           \
  {                                                                                                        \
    "Survival_Unknown", static_cast<std::int16_t>(64 * (k)), 368, 64, 64, 3.0f, 20 + (k), 29 - (k), 10, 0, \
        WHITE                                                                                              \
  }
// The code addresses these entries by index: 1 and 2 are the golfers' plates, 3 and 4 their faces,
// 5 and 6 the scroll arrows, and the strip begins at 7. The faces have no name here because Open
// gives them their textures. Moving an entry means changing kSpriteStart and the indices too.
constexpr MenuLayoutEntry kSprites[CResultSurvival::kSpriteCount] = {
    {"Survival_Title", 0, 16, 142, 32, 3.0f, 10, 30, 10, 0, WHITE},
    {"Result_Window", 32, 160, 216, 72, 3.0f, 20, 20, 10, 0, WHITE},
    {"same", 392, 160, 216, 72, 3.0f, 20, 20, 10, 0, WHITE},
    {nullptr, 48, 160, 64, 64, 3.1f, 20, 20, 10, 0, WHITE},
    {nullptr, 408, 160, 64, 64, 3.1f, 20, 20, 10, 0, WHITE},
    {"Survival_SignL", 16, 316, 48, 40, 3.0f, 20, 20, 10, 0, WHITE},
    {"Survival_SignR", 576, 316, 48, 40, 3.0f, 20, 20, 10, 0, WHITE},
    STRIP(0),
    STRIP(1),
    STRIP(2),
    STRIP(3),
    STRIP(4),
    STRIP(5),
    STRIP(6),
    STRIP(7),
    STRIP(8),
    STRIP(9),
};
#undef STRIP
#undef WHITE
constexpr InpaneVec2 kSpriteStart[CResultSurvival::kSpriteCount] = {
    {-600, 0}, {-600, 0}, {600, 0}, {-600, 0}, {600, 0}, {-600, 0}, {600, 0}, {640, 0}, {640, 0},
    {640, 0},  {640, 0},  {640, 0}, {640, 0},  {640, 0}, {640, 0},  {640, 0}, {640, 0}};
constexpr TextLayoutEntry kTexts[1] = {{"ResultFont", 4.0f, 0xD9D9D9FFu}};
constexpr ResultTextEntry kPrint[1] = {{0, -1, 0, 0, 0, 20, 20, 10, 0, 0xD9D9D9FFu, 0}};
// Entry 0 holds the glyphs of all the big words. Entries 1 to 3 stack without a gap: a line at y
// 140 to 144, the band from 144 to 208 and a line from 208 to 212.
constexpr PolyLayoutEntry kPolys[CResultSurvival::kPolyCount] = {
    {"LargeAlphabet", 0, 0, 512, 256, 4.0f, 10, 30, 10, 0, 0xFFFFFFFFu, 6, CResultSurvival::kGlyphSlots},
    {nullptr, -320, 140, 640, 4, 2.9f, 10, 10, 10, 0, 0x6EAEBAD9u, 6, 1},
    {nullptr, -320, 144, 640, 64, 2.8f, 10, 10, 10, 0, 0x00000060u, 6, 1},
    {nullptr, -320, 208, 640, 4, 2.9f, 10, 10, 10, 0, 0xDAB23CD9u, 6, 1},
};
// Parallel to kPolys: the two lines start on opposite sides, while the band has no offset and
// appears by its alpha alone.
constexpr InpaneVec2 kPolyStart[CResultSurvival::kPolyCount] = {{-600, 0}, {-640, 0}, {0, 0}, {640, 0}};
// Must stay the index of STRIP(0) in kSprites.
constexpr int kStripFirst = 7;
constexpr int kLogMax = 1000;
constexpr float kScreenCentreX = 320.0f, kScreenCentreY = 224.0f;

TexRecord* LoadFace(const char* file, const char* name) { return Texture_Load(file, name); }

// Cuts the first twentieth off the picture in both directions by starting the UV rectangle at
// 0.05.
void FaceUV(CMenuSprite& sprite) {
  const float a[2] = {0.05f, 0.05f}, b[2] = {1.0f, 1.0f};
  sprite.SetUVRect(a, b);
}

// Bounds a saved count before it is used for log indices; a negative one counts as empty.
int LogCount() { return std::clamp(g_pGameState->m_Round.m_nStrokeLogCount, 0, kLogMax); }

// The screen has two plates and m_pPlayerFace two places, so more players than that are left out.
int PlayerCount() { return std::min<int>(g_pGameState->m_Round.m_ucPlayerCount, 2); }

// A golfer's name: a stock golfer's from the master data, a custom golfer's own.
void GolferName(int id, char* out, std::size_t size) {
  // Stays null when a custom id has no slot or the master data gives no name; the golfer is then
  // printed as an empty string.
  const char* name = nullptr;
  if (id >= SAVE_CUSTOM_FIRST_ID) {
    if (const CustomCharacter* c = g_pGameState->m_SaveData.GetCustomSlotOfId(id)) {
      // The length is bounded by the array, so a name that fills it without a terminator is not
      // read past its end.
      const std::size_t n = strnlen(c->m_szName, sizeof c->m_szName);
      std::snprintf(out, size, "%.*s", static_cast<int>(n), c->m_szName);
      return;
    }
  } else {
    name = MasterData::GetCharacterName(id);
  }
  std::snprintf(out, size, "%s", name ? name : "");
}

// Colours the glyph slots from `from` up to but not including `to`. Slot j takes its colour at
// index 2j + 1, so slot 3 is set through index 7.
void ColorGlyphs(CMenuPoly& prim, int from, int to, std::uint32_t rgba) {
  for (int j = from; j < to; ++j) prim.SetColor32(static_cast<std::uint32_t>(2 * j + 1), rgba);
}

// Red goes in the top byte and alpha in the lowest: Pack(237, 64, 32, 255) is 0xED4020FF. Values
// outside 0..255 wrap instead of being clamped.
std::uint32_t Pack(int r, int g, int b, int a) {
  return static_cast<std::uint32_t>(r & 255) << 24 | static_cast<std::uint32_t>(g & 255) << 16 |
         static_cast<std::uint32_t>(b & 255) << 8 | static_cast<std::uint32_t>(a & 255);
}

}  // namespace

// Only the low 16 bits count, so a loss is recognised both as a sign-extended -1 and as 65535.
int ResultSurvival_Outcome(int holeResult) {
  const int r = holeResult & 0xFFFF;
  return r == 1 ? 1 : r == 0xFFFF ? -1 : 0;
}

// Leaves the last five opponents met in the left half of the strip and unknown faces in the right.
// With 12 entries the start is 7: cells 0 to 4 show entries 7 to 11. With 3 entries it is 0.
int ResultSurvival_ListStart(int logCount) {
  return std::clamp(logCount - 5, 0, CResultSurvival::kListStartMax);
}

CResultSurvival::CResultSurvival() {
  Layout layout;
  layout.sprites = kSprites;
  layout.spriteStart = kSpriteStart;
  layout.spriteCount = kSpriteCount;
  layout.textItems = 1;
  layout.texts = kPrint;
  layout.textCount = 1;
  layout.polys = kPolys;
  layout.polyStart = kPolyStart;
  layout.polyCount = kPolyCount;
  AllocItems(layout);
}

CResultSurvival::~CResultSurvival() {
  for (int i = 0; i < kSpriteCount; ++i) Texture_Release(m_pSpriteTex[i]);
  for (int i = 0; i < kPolyCount; ++i) Texture_Release(m_pPolyTex[i]);
  for (TexRecord* t : m_pPlayerFace) Texture_Release(t);
  for (TexRecord* t : m_pOpponentFace) Texture_Release(t);
  Texture_Release(m_pUnknownFace);
}

void CResultSurvival::Load() {
  CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, kSprites, 0, kSpriteCount);
  SetupTexts(m_pText, kTexts, 0, 1);
  // Loaded before the current pack is cleared below, so it is still looked up in that pack.
  m_pUnknownFace = Texture_Load("Survival_Unknown.tm2", "Survival_Unknown");
  // The faces lie in the mounted archives, not in the screen's pack.
  CPackDir* previous = g_FileDevice.m_pCurPack;
  g_FileDevice.m_pCurPack = nullptr;
  char file[64], name[64];
  const char* folder = "inpane/face/tm2/";
  for (int p = 0; p < PlayerCount(); ++p) {
    const CPlayerState& player = g_pGameState->m_aPlayer[p];
    const int id = player.m_sCharaId;
    if (id >= 0 && id < kStockFaces) {
      // File numbers count from 1 while ids and variants count from 0: id 0 with variant 0 reads
      // face_01_01.tm2.
      const int costume = (player.m_sVariant & 0xFF) + 1;
      std::snprintf(file, sizeof file, "%sface_%02d_%02d.tm2", folder, id + 1, costume);
      std::snprintf(name, sizeof name, "ResultFace_%02d_%02d", id + 1, costume);
    } else {
      const std::uint8_t* look = g_pGameState->m_SaveData.GetCustomLook(id);
      // The first two look bytes form a little-endian number, and its last two decimal digits
      // choose the file: 0x39, 0x01 is 313, giving e13.tm2. An id without a look falls back to
      // e00.
      const int face = look ? (look[0] | look[1] << 8) % 100 : 0;
      std::snprintf(file, sizeof file, "%se%02d.tm2", folder, face);
      std::snprintf(name, sizeof name, "ResultFace_e%02d", face);
    }
    m_pPlayerFace[p] = LoadFace(file, name);
  }
  // All stock faces are loaded up front in their first costume, so scrolling the strip only swaps
  // pointers.
  for (int i = 0; i < kStockFaces; ++i) {
    std::snprintf(file, sizeof file, "%sface_%02d_%02d.tm2", folder, i + 1, 1);
    std::snprintf(name, sizeof name, "ResultFace_%02d_%02d", i + 1, 1);
    m_pOpponentFace[i] = LoadFace(file, name);
  }
  // Every path through the face loading must reach this line; an early return above would leave
  // the current pack null for later loads.
  g_FileDevice.m_pCurPack = previous;
  SetupPolys(m_pPoly, m_pPolyTex, kPolys, 0, kPolyCount);
  for (int i = 1; i < kPolyCount; ++i) {
    // The lines and the band: one quad each at their place.
    const PolyLayoutEntry& e = kPolys[i];
    const float p0[3] = {static_cast<float>(e.x), static_cast<float>(e.y), kInpaneDepth};
    const float p1[3] = {static_cast<float>(e.x + e.width), static_cast<float>(e.y + e.height), kInpaneDepth};
    m_pPoly[i].SetXYZ(0, p0);
    m_pPoly[i].SetXYZ(1, p1);
  }
}

// The caller keeps `entry` below LogCount; only the id read from the log is checked here.
TexRecord* CResultSurvival::EntryFace(int entry) const {
  const int id = g_pGameState->m_Round.GetStrokeLog(entry);
  return id >= 0 && id < kStockFaces ? m_pOpponentFace[id] : m_pUnknownFace;
}

// Runs from Open and again on each Refresh, so OpenTick only has to change m_nListStart to scroll.
void CResultSurvival::SetStrip() {
  const int count = LogCount();
  for (int k = 0; k < kStrip; ++k) {
    CMenuSprite& face = m_pSprite[kStripFirst + k];
    const int e = m_nListStart + k;
    if (e < count) {
      face.SetTexture(EntryFace(e));
      // Opponents already met are dimmed to 160, while unknown ones keep full white. The colour
      // follows the texture for the reason given in Open.
      face.SetColor(CColor(160, 160, 160, 255));
    } else {
      face.SetTexture(m_pUnknownFace);
      face.SetColor(CColor(255, 255, 255, 255));
    }
    FaceUV(face);
  }
  m_pSprite[5].SetVisible(m_nListStart != 0 ? 1 : 0);
  // The same limits as the scroll test in OpenTick; change both together, or the arrow will
  // promise a step that the pad refuses.
  m_pSprite[6].SetVisible(m_nListStart < kListStartMax && m_nListStart < count - 5 ? 1 : 0);
}

void CResultSurvival::Open() {
  StandardOpen();
  m_nFade = 0;
  // This is the right end of the scroll range, so the right arrow is hidden at first and the
  // player can only scroll back.
  m_nListStart = ResultSurvival_ListStart(LogCount());
  SetStrip();
  for (int p = 0; p < 2; ++p) {
    m_pSprite[1 + p].SetColor(CColor(GetPlayerColor(p)));
    // The texture first: colours under a texture are stored at half strength.
    m_pSprite[3 + p].SetTexture(m_pPlayerFace[p]);
    m_pSprite[3 + p].SetColor(CColor(255, 255, 255, 255));
    m_pSprite[3 + p].SetVisible(p < PlayerCount() ? 1 : 0);
    FaceUV(m_pSprite[3 + p]);
  }
}

// Counts m_nFrame for the band's fade in Refresh and starts the text fade, which OpenTick carries
// on to 128 if the slide ends sooner.
void CResultSurvival::OpeningStep() {
  Animate(0);
  if (m_nFade < 128) ++m_nFade;
  ++m_nFrame;
  if (IsAnimDone()) m_nState = STATE_OPEN;
}

void CResultSurvival::OpenTick() {
  if (m_nFade < 128) ++m_nFade;
  const int count = LogCount();
  if (GetPadTrigger1(10) && m_nListStart > 0) {
    --m_nListStart;
    GameSe_Play(1, 0, 0);
  }
  if (GetPadTrigger1(12) && m_nListStart < count - 5 && m_nListStart < kListStartMax) {
    ++m_nListStart;
    GameSe_Play(1, 0, 0);
  }
  // Exactly 1 accepts the button only in its first frame down, so a button still held from before
  // does not confirm.
  if (GetPadButtonFrames(7) == 1) {
    m_nState = STATE_CLOSING;
    Close();
    m_nNextScreen = RESULT_GET;
    GameSe_Play(1, 3, 0);
  }
}

void CResultSurvival::Close() {
  StandardClose();
  // Closing starts from 60 whatever the fade had reached, which is a text alpha of 119, and
  // ClosingStep then takes it down by one a frame.
  m_nFade = 60;
}

void CResultSurvival::ClosingStep() {
  CResultCore::ClosingStep();
  if (m_nFade > 0) --m_nFade;
}

void CResultSurvival::Refresh() {
  if (!m_bAttached) return;
  for (int i = 0; i < kSpriteCount; ++i) PlaceSprite(i);
  SetStrip();
  const CRoundState& round = g_pGameState->m_Round;
  const int players = PlayerCount();
  // The band fades with the screen.
  int band = 96;
  // The band reaches its full alpha of 96 after 48 frames and leaves at the same pace: frame 12
  // gives 24 while opening and 72 while closing.
  if (m_nState == STATE_OPENING) band = std::min(m_nFrame * 2, 96);
  if (m_nState == STATE_CLOSING) band = std::max((48 - m_nFrame) * 2, 0);
  m_pPoly[2].SetColorAll(Pack(0, 0, 0, band));
  // The quads from Load again, now moved sideways by the slide offset; their y stays fixed.
  for (int i = 1; i < kPolyCount; ++i) {
    const PolyLayoutEntry& e = kPolys[i];
    const float x = static_cast<float>(e.x) + m_pPolyOfs[i].x;
    const float p0[3] = {x, static_cast<float>(e.y), kInpaneDepth};
    const float p1[3] = {x + e.width, static_cast<float>(e.y + e.height), kInpaneDepth};
    m_pPoly[i].SetXYZ(0, p0);
    m_pPoly[i].SetXYZ(1, p1);
  }
  // Turns the 0..128 fade into an alpha byte: 64 gives 127 and 128 gives 255.
  const int a = static_cast<int>(static_cast<float>(m_nFade) / 128.0f * 255.0f);
  // The golfers' names on their plates.
  CMenuText& text = m_pText[0];
  char name[40];
  for (int p = 0; p < players; ++p) {
    GolferName(g_pGameState->m_aPlayer[p].m_sCharaId, name, sizeof name);
    text.SetScale(15.0f);
    PrintText(this, &text, &kPrint[0], SpriteX(1 + p) + m_pSpriteOfs[1 + p].x + 80.0f,
              SpriteY(1 + p) + m_pSpriteOfs[1 + p].y + 24.0f, "%s", name);
    text.SetScale(18.0f);
  }
  CMenuPoly& glyphs = m_pPoly[0];
  const float gx = m_pPolyOfs[0].x;
  // All words share one glyph item, and n carries the next free slot from call to call. At one
  // slot a character the most is "VS", "1000", "WIN" and two words of four letters, 17 of the 32
  // slots.
  int n = CInpaneCore::PutGlyphText(&glyphs, gx, -60.0f, "VS", 0, 1, 1.2f, 4.0f);
  ColorGlyphs(glyphs, 0, n, Pack(237, 64, 32, 255));
  const int count = LogCount();
  if (count != 0) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", count);
    const int from = n;
    n = PutGlyphText2(&glyphs, gx + 100.0f, 90.0f, digits, n, 2, 1.0f, 2.0f);
    n = CInpaneCore::PutGlyphText(&glyphs, gx + 100.0f, 90.0f, "WIN", n, 0, 1.0f, 2.0f);
    ColorGlyphs(glyphs, from, n, Pack(237, 72, 34, a));
  }
  const int hole = std::min<int>(round.m_ucHole, 17);
  // Only player 0's result is read; the other side is its negation, so one WIN always faces one
  // LOSE and a draw shows on both.
  const int outcome = ResultSurvival_Outcome(g_pGameState->m_aPlayer[0].m_asResult[hole]);
  for (int p = 0; p < players; ++p) {
    const int o = p == 0 ? outcome : -outcome;
    const char* word = o > 0 ? "WIN" : o == 0 ? "DRAW" : "LOSE";
    std::uint32_t colour = Pack(96, 96, 96, a);
    if (o > 0) {
      CColor cycle;
      GetCycleColor(&cycle, 1);
      // Takes the colour from the cycle but the alpha from the fade, so the winning word fades
      // along with the others.
      colour = (cycle.ToPacked() & 0xFFFFFF00u) | static_cast<std::uint32_t>(a & 255);
    } else if (o == 0) {
      colour = Pack(255, 255, 255, a);
    }
    const MenuLayoutEntry& plate = kSprites[1 + p];
    // Glyph positions count from the screen centre. At rest the plates give 32 + 108 - 320 = -180
    // and 392 + 108 - 320 = 180, so the words stand symmetrically over them.
    const float x = plate.x + m_pSpriteOfs[1 + p].x + plate.width * 0.5f - kScreenCentreX;
    const float y = plate.y - 64.0f - kScreenCentreY;
    const int from = n;
    n = CInpaneCore::PutGlyphText(&glyphs, x, y, word, n, 1, 1.0f, 0.0f);
    ColorGlyphs(glyphs, from, n, colour);
  }
  // Limits drawing to the slots filled this frame, since a shorter text leaves older glyphs behind
  // n.
  glyphs.m_nDrawCount = n;
}
