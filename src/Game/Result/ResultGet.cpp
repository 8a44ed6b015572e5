// The acquired-items screen: one announcement per list entry, items first, then golfers, then
// courses, each consumed when its announcement has slid out.
#include "Game/Result/ResultGet.h"

#include <cstdio>

#include "Game/GameData/MasterData.h"
#include "Game/Inpane/ColorFader.h"
#include "Game/Inpane/InpaneGlyphs.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameSystem/PadQuery.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

#define WHITE \
  { 255, 255, 255, 255 }
// The indexes matter: 0 is the frame, then come a picture and its heading for items (1, 2),
// golfers (3, 4) and courses (5, 6), which kKinds refers to by number. The entries with a null
// name get their texture in Open.
constexpr MenuLayoutEntry kSprites[CResultGet::kSpriteCount] = {
    {"get_waku", 140, 160, 360, 108, 3.2f, 10, 10, 10, 0, WHITE},
    {nullptr, 144, 186, 96, 80, 3.5f, 10, 10, 10, 0, WHITE},
    {"get_item", 148, 166, 78, 12, 3.2f, 10, 10, 10, 0, WHITE},
    {nullptr, 146, 184, 88, 80, 3.5f, 10, 10, 10, 0, WHITE},
    {"get_golfer", 148, 166, 78, 12, 3.2f, 10, 10, 10, 0, WHITE},
    {nullptr, 148, 184, 80, 80, 3.5f, 10, 10, 10, 0, WHITE},
    {"get_course", 148, 166, 78, 12, 3.2f, 10, 10, 10, 0, WHITE},
};
#undef WHITE
constexpr TextLayoutEntry kTexts[1] = {{"ResultFont", 4.0f, 0x000000FFu}};
constexpr ResultTextEntry kPrint[1] = {{0, 0, 0, 104, 32, 10, 10, 10, 0, 0x000000FFu, 0}};
constexpr PolyLayoutEntry kPolys[1] = {
    {"LargeAlphabet", 0, -120, 512, 256, 3.0f, 10, 10, 80, 0, 0xFFFFFFFFu, 6, CResultGet::kLetters}};
constexpr InpaneVec2 kSpriteStart[CResultGet::kSpriteCount] = {{600, 0}, {600, 0}, {600, 0}, {600, 0},
                                                               {600, 0}, {600, 0}, {600, 0}};
// C O N G R A T U L A T I O N S !
constexpr int kLetterCells[CResultGet::kLetters] = {2,  14, 13, 6, 17, 0,  19, 20,
                                                    11, 0,  19, 8, 14, 13, 18, 26};
constexpr float kLetterX0 = -260.0f;

// The list and its current index are pointers to the globals, so even a copy of this struct writes
// through to them. heading and picture are indexes into kSprites.
struct KindData {
  std::int32_t* list;
  int slots;
  std::int32_t* pos;
  int heading, picture;
  float width, height;
};
// In the order of the Kind enum, since m_nKind is the index into it.
const KindData kKinds[3] = {
    {g_ResultGetItems, kResultGetItemSlots, &g_ResultGetItemPos, 2, 1, 96, 80},
    {g_ResultGetChars, kResultGetCharSlots, &g_ResultGetCharPos, 4, 3, 88, 80},
    {g_ResultGetCourses, kResultGetCourseSlots, &g_ResultGetCoursePos, 6, 5, 80, 80},
};

// Checks the range before reading the list: the index is -1 after a clear and equals the slot
// count once a full list has been used up.
bool HoldsId(const KindData& kind) {
  const int pos = *kind.pos;
  return pos >= 0 && pos < kind.slots && kind.list[pos] != -1;
}

TexRecord* LoadPicture(const char* name) {
  char file[64];
  std::snprintf(file, sizeof file, "%s.tm2", name);
  return Texture_Load(file, name);
}

}  // namespace

CResultGet::CResultGet() {
  Layout layout;
  layout.sprites = kSprites;
  layout.spriteStart = kSpriteStart;
  layout.spriteCount = kSpriteCount;
  layout.textItems = 1;
  layout.texts = kPrint;
  layout.textCount = 1;
  layout.polys = kPolys;
  layout.polyCount = 1;
  AllocItems(layout);
}

CResultGet::~CResultGet() {
  // The picture sprites hold entry pictures, released with the lists' pictures below.
  for (int i = 0; i < kSpriteCount; ++i) Texture_Release(m_pSpriteTex[i]);
  Texture_Release(m_pPolyTex[0]);
  for (TexRecord* t : m_pItemPic) Texture_Release(t);
  for (TexRecord* t : m_pCharPic) Texture_Release(t);
  for (TexRecord* t : m_pCoursePic) Texture_Release(t);
}

// Expects the screen's own archive to be the current pack, as CResultMgr::LoadArchive sets it up,
// so the layout textures come before the pack is switched off. Pictures are loaded for the ids
// listed at this moment; an entry added later has a null picture.
void CResultGet::Load() {
  CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, kSprites, 0, kSpriteCount);
  SetupTexts(m_pText, kTexts, 0, 1);
  SetupPolys(m_pPoly, m_pPolyTex, kPolys, 0, 1);
  const TexRecord* atlas = m_pPolyTex[0];
  const float w = TexRecord_GetTexWidth(atlas, static_cast<float>(kBigLetterPageWidth));
  const float h = TexRecord_GetTexHeight(atlas, static_cast<float>(kBigLetterPageHeight));
  for (int i = 0; i < kLetters; ++i) {
    const InpaneCell& cell = kBigLetterCell[kLetterCells[i]];
    const float uv0[2] = {cell.u / w, cell.v / h};
    const float uv1[2] = {(cell.u + cell.width) / w, (cell.v + cell.height) / h};
    // Each letter uses vertices 2i and 2i + 1 for opposite corners of its cell; Refresh moves and
    // colours the same pairs.
    m_pPoly[0].SetUV(2 * i, uv0);
    m_pPoly[0].SetUV(2 * i + 1, uv1);
  }
  // The entry pictures lie in the mounted archives, not in the screen's pack.
  CPackDir* previous = g_FileDevice.m_pCurPack;
  g_FileDevice.m_pCurPack = nullptr;
  char name[64];
  for (int i = 0; i < kResultGetItemSlots; ++i) {
    if (g_ResultGetItems[i] == -1) continue;
    std::snprintf(name, sizeof name, "item/sprite/item%03d",
                  MasterData::GetItemCode(g_ResultGetItems[i]) & 0xFFFF);
    m_pItemPic[i] = LoadPicture(name);
  }
  for (int i = 0; i < kResultGetCharSlots; ++i) {
    if (g_ResultGetChars[i] == -1) continue;
    // Golfer ids count from 0 and file numbers from 1, so id 0 reads face_01_01. The remainder
    // keeps the number within two digits.
    std::snprintf(name, sizeof name, "inpane/face/tm2/face_%02d_01", (g_ResultGetChars[i] + 1) % 100);
    m_pCharPic[i] = LoadPicture(name);
  }
  for (int i = 0; i < kResultGetCourseSlots; ++i) {
    if (g_ResultGetCourses[i] == -1) continue;
    std::snprintf(name, sizeof name, "inpane/course/get_course_mark%02d", (g_ResultGetCourses[i] + 1) % 100);
    m_pCoursePic[i] = LoadPicture(name);
  }
  g_FileDevice.m_pCurPack = previous;
}

int CResultGet::CurrentId() const {
  const KindData& kind = kKinds[m_nKind];
  return HoldsId(kind) ? kind.list[*kind.pos] : -1;
}

void CResultGet::Show() {
  const bool empty =
      !HoldsId(kKinds[KIND_ITEMS]) && !HoldsId(kKinds[KIND_CHARS]) && !HoldsId(kKinds[KIND_COURSES]);
  if (empty) {
    // Nothing to announce: the closing finds nothing moving and hands on at once.
    m_bClosed = 0;
    m_nState = STATE_CLOSING;
    m_nFrame = 0;
    m_nNextScreen = ResultGet_NextScreen(true);
    for (int i = 0; i < kSpriteCount; ++i) m_pSprite[i].m_fRemaining = 0.0f;
    m_pTextState[0].m_fRemaining = 0.0f;
    m_pPoly[0].m_fRemaining = 0.0f;
    return;
  }
  StandardShow();
}

// Runs again for each further entry: ClosingStep calls it after moving the index on, so the slide
// direction, the pop counter and the visible sprites all have to be reset here.
void CResultGet::Open() {
  StandardOpen();
  m_bSlideOut = 0;
  m_nPop = 0;
  for (int i = 0; i < kSpriteCount; ++i) m_pSprite[i].SetVisible(0);
  // The first kind whose current-entry slot holds an id.
  m_nKind = HoldsId(kKinds[KIND_ITEMS])   ? KIND_ITEMS
            : HoldsId(kKinds[KIND_CHARS]) ? KIND_CHARS
                                          : KIND_COURSES;
  const KindData& kind = kKinds[m_nKind];
  m_pSprite[0].SetVisible(1);
  m_pSprite[kind.heading].SetVisible(1);
  CMenuSprite& picture = m_pSprite[kind.picture];
  picture.SetVisible(1);
  TexRecord* const* pictures = m_nKind == KIND_ITEMS   ? m_pItemPic
                               : m_nKind == KIND_CHARS ? m_pCharPic
                                                       : m_pCoursePic;
  const int pos = *kind.pos;
  picture.SetTexture(pos >= 0 && pos < kind.slots ? pictures[pos] : nullptr);
  const float offset[2] = {0.5f, 0.5f};
  const float size[2] = {kind.width, kind.height};
  picture.SetTexRect(offset, size);
  if (m_nKind == KIND_CHARS) {
    // The faces' first texel row and column are their frame.
    constexpr float a = 1.0f / 128.0f;
    const float uv[4][2] = {{a, a}, {a, 1.0f}, {1.0f, a}, {1.0f, 1.0f}};
    for (int v = 0; v < 4; ++v) picture.SetUV(v, uv[v]);
  }
  picture.SetColor(CColor(255, 255, 255, 255));
}

// The pop counter goes up here and in OpenTick, so letters still waiting keep popping after the
// slide has ended. The last letter (15) is complete at 4 * 15 + 20 = 80, below the limit of 128.
void CResultGet::OpeningStep() {
  Animate(0);
  ++m_nFrame;
  if (m_nPop < 128) ++m_nPop;
  // At 20 the first letter has just reached its final size and alpha.
  if (m_nPop == 20) GameSe_Play(1, 12, 0);
  if (IsAnimDone()) m_nState = STATE_OPEN;
}

void CResultGet::OpenTick() {
  if (m_nPop < 128) ++m_nPop;
  if (AnyPadPressed(7) != 1) return;
  m_nState = STATE_CLOSING;
  Close();
  m_nNextScreen = ResultGet_NextScreen(false);
  GameSe_Play(1, 3, 0);
}

// Starts the fade of the letters at 60, where ResultGet_Letter gives 60 * 4.25 = 255. Closing
// before the pop has finished therefore shows all letters at their final size at once, then fades
// them together.
void CResultGet::Close() {
  StandardClose();
  m_bSlideOut = 1;
  m_nPop = 60;
}

void CResultGet::Animate(int direction) {
  StandardAnimate(direction);
  if (!m_bSlideOut) return;
  // Announcements leave to the left: the same ease, mirrored.
  for (int i = 0; i < kSpriteCount; ++i) {
    const float step = m_pSpriteStep[i];
    // Replaces the x that StandardAnimate worked out. With a start of 600, a step of 5 gives -600
    // * 0.01 * 25 = -150 and a step of 10 gives the full -600.
    m_pSpriteOfs[i].x = -kSpriteStart[i].x * 0.01f * step * step;
  }
  m_pTextOfs[0] = m_pSpriteOfs[0];
}

// Uses up the announced entry when the slide ends, then shows the next one of this kind, or of a
// later kind, by calling Open again; with nothing left it hands on. For a list of 5, 9, -1 and
// index 0, slot 0 becomes -1, the index 1, and 9 is shown; after that slot 2 is empty and the
// later kinds are tried.
void CResultGet::ClosingStep() {
  Animate(1);
  ++m_nFrame;
  if (m_nPop > 0) --m_nPop;
  if (!IsAnimDone()) return;
  KindData kind = kKinds[m_nKind];
  if (*kind.pos != -1) {
    if (*kind.pos >= 0 && *kind.pos < kind.slots) kind.list[*kind.pos] = -1;
    ++*kind.pos;
  }
  if (HoldsId(kind)) {
    Open();
    return;
  }
  for (int next = m_nKind + 1; next <= KIND_COURSES; ++next) {
    // Add fills a list from the front and later kinds have not been announced yet, so the first
    // slot tells whether there are entries.
    if (kKinds[next].list[0] == -1) continue;
    // A kind whose list was filled but whose entry index was never set starts at its first slot.
    if (*kKinds[next].pos < 0) *kKinds[next].pos = 0;
    Open();
    return;
  }
  // CResultMgr::ApplyScreen picks the request up on its next call; m_nNextScreen was chosen in
  // OpenTick, or in Show when there was nothing to announce.
  m_bClosed = 1;
  m_bFirstShow = 0;
  ResultRequestedScreen = m_nNextScreen;
}

void CResultGet::Refresh() {
  // Prints queue only on a shown screen: nothing would draw them away.
  if (!m_bAttached) return;
  for (int i = 0; i < kSpriteCount; ++i) PlaceSprite(i);
  const float x = SpriteX(0) + m_pSpriteOfs[0].x + kPrint[0].x;
  const float y = SpriteY(0) + m_pSpriteOfs[0].y + kPrint[0].y;
  const int id = CurrentId();
  const ResultTextEntry* print = &kPrint[0];
  CMenuText* text = &m_pText[0];
  if (m_nKind == KIND_ITEMS) {
    if (id != -1 && id != 0) {
      // Item ids run through three tables: 1 to 39 are club sets, 40 to 70 balls, 71 and up
      // accessories, so id 45 is ball 5. Id 0 has no name, and just the second line is printed.
      const char* name = id < 40   ? MasterData::GetClubSetName(id - 1)
                         : id < 71 ? MasterData::GetBallName(id - 40)
                                   : MasterData::GetAccessoryName(id - 71);
      PrintText(this, text, print, x, y, "%sを", name ? name : "");
    }
    PrintText(this, text, print, x, y + 20.0f, "入手しました。");
  } else if (id != -1) {
    const char* name =
        m_nKind == KIND_CHARS ? MasterData::GetCharacterShortName(id) : MasterData::GetCourseName(id);
    PrintText(this, text, print, x, y, m_nKind == KIND_CHARS ? "%sを" : "%sが", name ? name : "");
    PrintText(this, text, print, x, y + 20.0f, "使用可能になりました。");
  }
  // The line of big letters, popping in one after another.
  CColor cycle;
  GetCycleColor(&cycle, 1);
  // Drops the cycle colour's alpha byte so that each letter's own alpha can take its place.
  const std::uint32_t rgb = cycle.ToPacked() & 0xFFFFFF00u;
  CMenuPoly& line = m_pPoly[0];
  const float lineY = static_cast<float>(kPolys[0].y);
  float cx = kLetterX0;
  for (int i = 0; i < kLetters; ++i) {
    const InpaneCell& cell = kBigLetterCell[kLetterCells[i]];
    const ResultGetLetter letter = ResultGet_Letter(m_nState, i, m_nPop);
    const float hw = cell.width * letter.scale * 0.5f, hh = cell.height * letter.scale * 0.5f;
    const float p0[3] = {cx - hw, lineY - hh, kInpaneDepth};
    const float p1[3] = {cx + hw, lineY + hh, kInpaneDepth};
    line.SetXYZ(2 * i, p0);
    line.SetXYZ(2 * i + 1, p1);
    line.SetColor32(2 * i, rgb | letter.alpha);
    line.SetColor32(2 * i + 1, rgb | letter.alpha);
    // Steps from centre to centre with unscaled widths, so the pop does not shift the line. Half
    // the sum would make the cells touch; 0.4 overlaps them, 32 apart for two cells 40 wide. The
    // test keeps the lookahead inside kLetterCells.
    if (i + 1 < kLetters) cx += (cell.width + kBigLetterCell[kLetterCells[i + 1]].width) * 0.4f;
  }
}
