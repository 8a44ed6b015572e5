// The course select's items and their animations: tabs by slot, cross-fading pictures, the swinging
// flag marks, glows, slides, and the texts and values it prints.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "MainMenu/Main/CourseSelect.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Other/MenuCoreThread.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "Menu/Main/MenuLayoutBuild.h"

namespace {

// Builds the sprites, numbers, texts and mark quads of the course select and works out how they
// look on each frame. Steps, cursors and fades set by the screen's logic become offsets and alphas
// here, mostly in arrays indexed by item: sprites first, then glyph strings, then texts.
// UpdateItems adds the offsets to the layout positions, and the text drawing does the same for its
// own. All marks but the first come later: BuildMarks makes them from a pack once it has loaded,
// and DrawMarks shows the marks as separate quads.
constexpr std::uint32_t kGlyphCounts[CCourseSelect::kGlyphs] = {4, 2, 2, 2, 2};
const CColor kShadow(0, 0, 0, 153);
const CColor kLightText(217, 217, 217, 255);
const CColor kDarkText(38, 38, 38, 255);
const CColor kWhite(255, 255, 255, 255);
const CColor kPale(255, 255, 255, 153);
const CColor kClosedNumber(218, 218, 218, 76);
const CColor kFirstPlayer(194, 17, 20, 217);
constexpr float kGlowTop = 166.0f;
// 166 / 4.15 is 40, so the glow takes about 40 frames to rise and as many to fall.
constexpr float kGlowStep = 4.15f;
constexpr float kSwingLimit = 30.0f;
constexpr float kSwingStep = 0.5f;
constexpr float kMarkHalf = 100.0f;
constexpr float kDegree = 0.017453292f;
constexpr int kMarkFadeStep = 16;  // 255 / 16 a frame, so that 16 frames take the mark all the way

CColor LayoutColour(const MenuLayoutEntry& e) {
  return CColor(int(e.color[0]), int(e.color[1]), int(e.color[2]), int(e.color[3]));
}

// Item numbers run over three tables: 0 to 80 are sprites, 81 to 85 glyph strings and 86 to 88
// texts. Item 83 is therefore entry 2 of the glyph layout.
const MenuLayoutEntry& EntryOf(int item) {
  if (item < CCourseSelect::kSprites) return CourseSelectLayout[item];
  if (item < CCourseSelect::kSprites + CCourseSelect::kGlyphs)
    return CourseSelectGlyphLayout[item - CCourseSelect::kSprites];
  return CourseSelectTextLayout[item - CCourseSelect::kSprites - CCourseSelect::kGlyphs];
}

CSceneNode* Layer3() {
  CMainMenu* menu = CMainMenu::GetInstance();
  return menu ? menu->GetLayer(3) : nullptr;
}

// The texel rectangle of a key in an "SPD" table; false when the table lacks it.
bool FindGlyph(const void* data, const char* key, float* rect) {
  if (!data) return false;
  const auto* header = static_cast<const SpdHeader*>(data);
  const auto* glyphs =
      reinterpret_cast<const SpdGlyph*>(static_cast<const std::uint8_t*>(data) + sizeof(SpdHeader));
  for (std::uint32_t i = 0; i < header->count; ++i) {
    if (std::strncmp(glyphs[i].key, key, sizeof glyphs[i].key) != 0) continue;
    rect[0] = glyphs[i].u;
    rect[1] = glyphs[i].v;
    rect[2] = glyphs[i].width;
    rect[3] = glyphs[i].height;
    return true;
  }
  return false;
}

void Cut(CMenuSprite& s, float u, float v, float w, float h) {
  if (!s.GetTexture()) return;
  const float offset[2] = {u, v}, size[2] = {w, h};
  s.SetTexRect(offset, size);
}

}  // namespace

// Each course has two pictures in a row: course 3 has 6 and 7, the edit course 14 and 15. A closed
// course gives -1, which the callers take as no picture.
int CCourseSelect::PictureOf(int course, int variant) const {
  if (course < 0 || course >= kCourses || !m_abCourseOpen[course]) return -1;
  return course == kEditCourse ? 14 + (variant & 1) : 2 * course + (variant & 1);
}

int CCourseSelect::CurrentMark() const {
  const int course = m_anCursor[0];
  return course < kEditCourse ? course : kEditCourse + (m_anCursor[1] & 1);
}

void CCourseSelect::BuildItems() {
  // Marks after the first wait for their pack, so the build stops at kLayoutSprites and the rest
  // stay hidden until BuildMarks.
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, CourseSelectLayout, "CCourseSelect", 0, kLayoutSprites);
  for (int i = 0; i < kLayoutSprites; ++i) {
    const MenuLayoutEntry& e = CourseSelectLayout[i];
    m_aSprite[i].SetPos(e.x, e.y);
    m_aSprite[i].SetColor(LayoutColour(e));
    m_aSprite[i].SetTiming4(e.inStart, e.outStart, e.frames, e.fourth);
  }
  MenuLayout_BuildFontOuts(m_aGlyph, m_apGlyphTexture, kGlyphCounts, CourseSelectGlyphLayout, m_apGlyphData,
                           0, kGlyphs);
  MenuLayout_BuildTexts(m_aText, CourseSelectTextLayout, 0, kTexts);
  m_aText[0].SetSpacing(0.0f, 4.0f);
  m_aGlyph[0].SetString("18");
  // The tab numbers are digits of the glyph table, cut from its texture by slot.
  for (int s = 0; s < 8; ++s) {
    char key[4];
    std::snprintf(key, sizeof key, "%d", s + 1);
    float r[4];
    if (FindGlyph(m_apGlyphData[0], key, r)) Cut(m_aSprite[kTabNumber + s], r[0], r[1], r[2], r[3]);
    m_aSprite[kTabNumber + s].SetPos(CourseSelectLayout[kTabNumber + s].x,
                                     CourseSelectLayout[kTabNumber + s].y);
  }
  for (int v = 0; v < 2; ++v) Cut(m_aSprite[kVariantLabel + v], 0.0f, 16.0f * v, 28.0f, 16.0f);
  Cut(m_aSprite[kOptionWord], 0.0f, 0.0f, 40.0f, 16.0f);
  for (int s = 4; s < 8; ++s) m_aSprite[kTab + s].SetVisible(0);
  for (int g = 0; g < 4; ++g) m_aSprite[kGlow + g].SetDrawMode(10, 128);
  m_aSprite[kMark].SetVisible(0);
  for (int i = kLayoutSprites; i < kSprites; ++i) m_aSprite[i].SetVisible(0);
  for (CPrimitiveNode& p : m_aPrim) {
    p.Setup(2, 4);
    // The corners run left pair first, then right pair. DrawMarks gives its positions in the same
    // order, and the two must match or the texture is twisted.
    const float uv[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    for (std::uint32_t v = 0; v < 4; ++v) p.SetUV(v, uv[v]);
    p.SetPriority(-100);
  }
  for (int i = kPicture; i < kPicture + kPictures; ++i) m_aSprite[i].SetColor(CColor(255, 255, 255, 0));
  ResetTimings();
  m_bTextsLoaded = 1;
}

CCourseSelect::~CCourseSelect() {
  DetachItems();
  if (m_pCard) {
    m_pCard->Detach();
    delete m_pCard;
    m_pCard = nullptr;
  }
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
  MenuLayout_ReleaseFontOuts(m_apGlyphTexture, m_apGlyphData, static_cast<int>(std::size(m_apGlyphTexture)));
}

void CCourseSelect::BuildMarks() {
  // Old marks are taken out and their textures released first, so building again leaves no texture
  // behind.
  for (int i = kLayoutSprites; i < kSprites; ++i) {
    m_aSprite[i].Detach();
    m_aSprite[i].ReleasePrim();
    if (m_apTexture[i]) Texture_Release(m_apTexture[i]);
    m_apTexture[i] = nullptr;
  }
  CPackDir* const previous = g_FileDevice.m_pCurPack;
  // The mark textures belong to the loaded pack, so it becomes the file device's current one for
  // the builds below; without a valid pack none is current.
  g_FileDevice.m_pCurPack = MenuLoader && MenuLoader->m_Pack.IsValid() ? &MenuLoader->m_Pack : nullptr;
  MenuLayout_BuildSprites(m_aSprite, m_apTexture, CourseSelectLayout, "CCourseSelect", kLayoutSprites,
                          kSprites - 2);
  for (int k = 0; k < 2; ++k) {
    const int item = kSprites - 2 + k;
    // The shared layout is const, so the name goes into a copy. Number 5 gives 29_046_bmark, which
    // takes 13 of the 16 bytes with its terminator; without a usable number the name is null.
    MenuLayoutEntry entry = CourseSelectLayout[item];
    m_aszEditMark[k][0] = 0;
    const std::int32_t number = EditMarkNumber(k);
    if (EditCourseExists(k) && number >= 0)
      std::snprintf(m_aszEditMark[k], sizeof m_aszEditMark[k], "29_%03d_bmark", 41 + number);
    entry.name = m_aszEditMark[k][0] ? m_aszEditMark[k] : nullptr;
    MenuLayout_BuildSprites(&m_aSprite[item], &m_apTexture[item], &entry, "CCourseSelect", 0, 1);
  }
  // Put back, or later loads elsewhere would search the mark pack.
  g_FileDevice.m_pCurPack = previous;
  for (int i = kLayoutSprites; i < kSprites; ++i) {
    const MenuLayoutEntry& e = CourseSelectLayout[i];
    m_aSprite[i].SetPos(e.x, e.y);
    m_aSprite[i].SetColor(LayoutColour(e));
    m_aSprite[i].SetTiming4(e.inStart, e.outStart, e.frames, e.fourth);
    m_aSprite[i].SetPriority(0);
  }
  // Set before ShowMarks, which shows no edit course mark while this is 0.
  m_bMarksLoaded = 1;
  ShowMarks();
}

// Also decides the top of the course range through m_bEditTab, so callers run SetStepRange
// afterwards. Tabs are placed by slot, not by course number, hence the lookup.
void CCourseSelect::SetEditItemsVisible(bool visible) {
  m_bEditTab = visible ? 1 : 0;
  const int slot = MasterData::GetCourseSlot(kEditCourse);
  m_aSprite[kTab + slot].SetVisible(visible ? 1 : 0);
  m_aSprite[kTabNumber + slot].SetVisible(visible ? 1 : 0);
  m_aSprite[kTabFrame].SetVisible(visible ? 1 : 0);
}

void CCourseSelect::ShowMarks() {
  for (int c = 0; c < kEditCourse; ++c) m_aSprite[kMark + c].SetVisible(m_abCourseOpen[c] ? 1 : 0);
  // An edit course's mark shows only with a mark number that names one.
  for (int k = 0; k < 2; ++k)
    m_aSprite[kMark + kEditCourse + k].SetVisible(
        m_bMarksLoaded && m_aszEditMark[k][0] && m_apTexture[kMark + kEditCourse + k] ? 1 : 0);
}

void CCourseSelect::SwingMarks() {
  const int course = m_anCursor[0];
  if (course < kEditCourse && !m_abCourseOpen[course]) {
    m_fSwingAngle = 0.0f;
    m_nSwingDirection = 0;
    return;
  }
  // Half a degree a frame: 60 frames from 0 to 30, then 120 for each pass between 30 and -30.
  // Clamping at the limit before the turn keeps the angle from passing it.
  m_fSwingAngle += m_nSwingDirection ? kSwingStep : -kSwingStep;
  if (m_fSwingAngle >= kSwingLimit) {
    m_fSwingAngle = kSwingLimit;
    m_nSwingDirection = 0;
  } else if (m_fSwingAngle <= -kSwingLimit) {
    m_fSwingAngle = -kSwingLimit;
    m_nSwingDirection = 1;
  }
}

int CCourseSelect::MarkShade(float angle) {
  // At 30 degrees the result is 160, at 0 it is 40, and from -10 down it is 0.
  return angle >= -10.0f ? static_cast<int>((angle + 10.0f) * 4.0f) : 0;
}

void CCourseSelect::ShadeMarks() {
  const int d = MarkShade(m_fSwingAngle);
  for (int m = 0; m < kMarks; ++m) {
    CMenuSprite& s = m_aSprite[kMark + m];
    const MenuLayoutEntry& e = CourseSelectLayout[kMark + m];
    const int a = m_anMarkAlpha[m];
    const CColor lit(int(e.color[0]), int(e.color[1]), int(e.color[2]), a);
    // Each channel stops at 0, since a shade of up to 160 can be more than a dark layout colour
    // holds.
    const CColor dark(std::max(0, e.color[0] - d), std::max(0, e.color[1] - d), std::max(0, e.color[2] - d),
                      a);
    s.SetVertexColor(0, lit);
    s.SetVertexColor(1, lit);
    s.SetVertexColor(2, dark);
    s.SetVertexColor(3, dark);
    // The matrix starts from unit on each frame because m_fSwingAngle is the whole angle, not a
    // change; otherwise the turns would add up.
    MatUnit(s.m_Matrix);
    MatRotY(s.m_Matrix, s.m_Matrix, m_fSwingAngle * kDegree);
  }
}

void CCourseSelect::DrawMarks() {
  CSceneNode* layer = Layer3();
  const float c = std::cos(m_fSwingAngle * kDegree);
  for (int m = 0; m < kMarks; ++m) {
    CMenuSprite& s = m_aSprite[kMark + m];
    CPrimitiveNode& p = m_aPrim[m];
    // Taken out on each frame and attached again only when there is something to show, so no quad
    // lingers after the items are detached. A hidden mark that has a texture stays attached with
    // alpha 0.
    p.Detach();
    if (!m_bAttached || !layer || (!s.IsVisible() && !s.GetTexture())) continue;
    p.SetParent(layer);
    p.SetTexture(s.GetTexture());
    // A 200 x 200 quad on the screen's centre, turned about the vertical axis.
    const float corner[4][2] = {
        {-kMarkHalf, -kMarkHalf}, {-kMarkHalf, kMarkHalf}, {kMarkHalf, -kMarkHalf}, {kMarkHalf, kMarkHalf}};
    std::uint8_t r, g, b, a;
    s.m_Prim.GetRGBA(0, &r, &g, &b, &a);
    for (std::uint32_t v = 0; v < 4; ++v) {
      // The turn is drawn by narrowing the quad: at 30 degrees the cosine is about 0.866, so the
      // half width of 100 becomes 86.6 while the height stays.
      const float xyz[3] = {corner[v][0] * c, corner[v][1], 0.0f};
      p.SetXYZ(v, xyz);
      p.SetRGBA(v, r, g, b, static_cast<std::uint8_t>(s.IsVisible() ? m_anMarkAlpha[m] / 2 : 0));
    }
  }
}

// -1 stands for no mark, so an entrance can fade one in and an ending fade one out. A fade already
// running on the mark is replaced and goes on from its present alpha.
void CCourseSelect::FadeMarks(int from, int to, int startFrame) {
  if (from >= 0 && from < kMarks) m_aMarkFade[from] = Fade{startFrame, kFadeFrames, kFadeFrames, -1};
  if (to >= 0 && to < kMarks) m_aMarkFade[to] = Fade{startFrame, kFadeFrames, kFadeFrames, 1};
}

void CCourseSelect::StepMarkFades() {
  for (int m = 0; m < kMarks; ++m) {
    Fade& f = m_aMarkFade[m];
    if (f.remaining <= 0 || m_nFrame < f.start) continue;
    m_anMarkAlpha[m] = std::clamp(m_anMarkAlpha[m] + f.direction * kMarkFadeStep, 0, 255);
    // The last step sets the end value outright, so the mark finishes at exactly 0 or 255 wherever
    // it began, even when a new fade cut into an old one.
    if (--f.remaining == 0) m_anMarkAlpha[m] = f.direction > 0 ? 255 : 0;
  }
}

void CCourseSelect::ShowCourseName() {
  const int course = m_anCursor[0];
  // The edit course has no name bar: with it chosen all seven are hidden, and DrawEditName prints
  // the name instead.
  for (int c = 0; c < kEditCourse; ++c)
    m_aSprite[kNameBar + c].SetVisible(c == course && m_abCourseOpen[c] ? 1 : 0);
  const int picture = PictureOf(course, m_anCursor[1]);
  // Pictures are switched on but not off here, because the old one has to stay visible while
  // FadePictures takes its alpha down.
  if (picture >= 0) m_aSprite[kPicture + picture].SetVisible(1);
}

void CCourseSelect::CrossFadePictures(int oldPicture, int newPicture) {
  CSceneNode* layer = m_bAttached ? Layer3() : nullptr;
  auto pair = [&](int picture, float depth) {
    if (picture < 0) return;
    // Clearing the lowest bit gives the course's first picture: 5 becomes 4, so 4 and 5 are
    // handled together.
    const int first = picture & ~1;
    for (int i = first; i < first + 2; ++i) {
      CMenuSprite& s = m_aSprite[kPicture + i];
      if (layer) {
        s.Detach();
        s.SetParent(layer);
      }
      MenuItem_SetDepth(&s, depth);
      m_aPictureFade[i] = Fade{m_nFrame, kFadeFrames, kFadeFrames, i == picture ? 1 : -1};
    }
  };
  // The outgoing pair under the incoming one.
  pair(oldPicture, 0.0f);
  // Must come second: on a variant change both calls cover the same pair, and the later one
  // decides. From 4 to 5 it leaves 5 marked as fading in and 4 as fading out, both at depth 0.1.
  pair(newPicture, 0.1f);
}

void CCourseSelect::FadePictures() {
  const int current = PictureOf(m_anCursor[0], m_anCursor[1]);
  for (int p = 0; p < kPictures; ++p) {
    // Each picture loses 16 a frame and the current one gains 30. From 0 it goes 30, 44, 58 and is
    // full on the 18th frame; the others are gone after 16 at most.
    m_anPictureAlpha[p] = std::max(0, m_anPictureAlpha[p] - 16);
    if (p == current) m_anPictureAlpha[p] = std::min(255, m_anPictureAlpha[p] + 30);
    m_aSprite[kPicture + p].SetColor(CColor(255, 255, 255, m_anPictureAlpha[p]));
    if (m_aPictureFade[p].remaining > 0) --m_aPictureFade[p].remaining;
  }
}

bool CCourseSelect::PictureFadesDone() const {
  return std::all_of(std::begin(m_aPictureFade), std::end(m_aPictureFade),
                     [](const Fade& f) { return f.remaining <= 0; });
}

void CCourseSelect::UpdateItems() {
  for (int i = 0; i < kMark; ++i) {
    const MenuLayoutEntry& e = CourseSelectLayout[i];
    // Offsets are added to the layout position, not to the current one, so nothing drifts and
    // offset 0 puts an item in its place.
    m_aSprite[i].SetPos(e.x + m_afOffsetX[i], e.y + m_afOffsetY[i]);
  }
  for (int g = 0; g < 4; ++g) {
    const int i = kGlow + g;
    const MenuLayoutEntry& e = CourseSelectLayout[i];
    m_aSprite[i].SetColor(
        CColor(int(e.color[0]), int(e.color[1]), int(e.color[2]), std::clamp(m_anAlphaOffset[i], 0, 255)));
  }
}

// Callers run this after ColourRows, so for courses 0 to 6 the number colours set here are the
// ones that stay. The chosen number turns dark once the steps have moved past the course.
void CCourseSelect::ColourTabs() {
  for (int c = 0; c < kEditCourse; ++c) {
    const int slot = MasterData::GetCourseSlot(c);
    if (slot < 0 || slot > 7) continue;
    CMenuSprite& number = m_aSprite[kTabNumber + slot];
    if (!m_abCourseOpen[c])
      number.SetColor(kClosedNumber);
    else if (c == m_anCursor[0] && m_nStep > 0)
      number.SetColor(kDarkText);
    else
      number.SetColor(LayoutColour(CourseSelectLayout[kTabNumber + slot]));
  }
}

void CCourseSelect::ColourRows() {
  if (m_nStep < 0) return;
  auto tab = [&](int course) -> CMenuSprite& {
    return m_aSprite[kTab + (MasterData::GetCourseSlot(course) & 7)];
  };
  auto number = [&](int course) -> CMenuSprite& {
    return m_aSprite[kTabNumber + (MasterData::GetCourseSlot(course) & 7)];
  };
  const int course = m_anCursor[0], variant = m_anCursor[1] & 1, row = m_anCursor[2] & 1,
            player = m_anCursor[3] & 3;
  const bool training = GameMode() == 9;
  switch (m_nStep) {
    case 0:
      // The old tab is darkened before the new one is lit. After a change of step both can be the
      // same tab, and then the highlight must win; the variant and player rows keep the same
      // order.
      if (m_anPreviousCursor[0] < kCourses) tab(m_anPreviousCursor[0]).SetColor(kShadow);
      tab(course).SetColor(m_Highlight);
      number(course).SetColor(kLightText);
      break;
    case 1:
      m_aSprite[kVariantButton + (m_anPreviousCursor[1] & 1)].SetColor(kShadow);
      m_aSprite[kVariantButton + variant].SetColor(m_Highlight);
      m_aSprite[kVariantLabel + variant].SetColor(kLightText);
      break;
    case 2:
      m_aSprite[kOptionRow + row].SetColor(m_Highlight);
      m_aSprite[kOptionRow + 1 - row].SetColor(kShadow);
      m_aSprite[training ? kFirstHoleLabel : kHoleLabel].SetColor(kWhite);
      break;
    case 3:
      m_aSprite[kPlayerRow + (m_anPreviousCursor[3] & 3)].SetColor(kShadow);
      m_aSprite[kPlayerRow + player].SetColor(m_Highlight);
      break;
    default:
      break;
  }
  for (int i = 0; i < 4; ++i) {
    if (i == m_nStep) continue;
    // Steps still ahead get the shadow colour and those already passed the pale one, but the
    // variant is pale and the option rows are shadowed either way.
    const bool ahead = i > m_nStep;
    switch (i) {
      case 0:
        tab(course).SetColor(ahead ? kShadow : kPale);
        if (!ahead) number(course).SetColor(kDarkText);
        break;
      case 1:
        m_aSprite[kVariantButton + variant].SetColor(kPale);
        m_aSprite[kVariantLabel + variant].SetColor(kDarkText);
        break;
      case 2:
        m_aSprite[kOptionRow].SetColor(kShadow);
        m_aSprite[kOptionRow + 1].SetColor(kShadow);
        break;
      default:
        m_aSprite[kPlayerRow + player].SetColor(ahead ? kShadow : kPale);
        break;
    }
  }
}

// Adds a tenth of the way from the shadow colour to kFirstPlayer, so ten calls starting from the
// colour Init sets arrive there. Init's reset is needed because the sum is kept: a second entrance
// would otherwise go past the target.
void CCourseSelect::PulseHighlight() {
  m_Highlight.r += 0.1f * (kFirstPlayer.r - kShadow.r);
  m_Highlight.g += 0.1f * (kFirstPlayer.g - kShadow.g);
  m_Highlight.b += 0.1f * (kFirstPlayer.b - kShadow.b);
  m_Highlight.a += 0.1f * (kFirstPlayer.a - kShadow.a);
  m_aSprite[kTab].SetColor(m_Highlight);
}

void CCourseSelect::UpdateGlow() {
  if (m_nGlowDirection == 0) {
    m_fGlowLevel += kGlowStep;
    if (m_fGlowLevel >= kGlowTop) {
      m_fGlowLevel = kGlowTop;
      m_nGlowDirection = 1;
    }
  } else {
    m_fGlowLevel -= kGlowStep;
    if (m_fGlowLevel <= 0.0f) {
      m_fGlowLevel = 0.0f;
      m_nGlowDirection = 0;
    }
  }
  if (m_nStep < 0 || m_nStep > 3) return;
  const int i = kGlow + m_nStep;
  m_anAlphaOffset[i] = static_cast<std::int32_t>(m_fGlowLevel);
  m_afOffsetX[i] = m_afOffsetY[i] = 0.0f;
  switch (m_nStep) {
    case 0:
      m_afOffsetX[i] = 35.0f * MasterData::GetCourseSlot(m_anCursor[0]);
      break;
    case 1:
      m_afOffsetX[i] = 40.0f * m_anCursor[1];
      break;
    default:
      // Rows are 28 apart in both the options and the handicap step, so row 2 puts the glow 56
      // lower.
      m_afOffsetY[i] = 28.0f * m_anCursor[m_nStep];
      break;
  }
}

void CCourseSelect::ShowStepGlow() {
  CSceneNode* layer = m_bAttached ? Layer3() : nullptr;
  for (int g = 0; g < 4; ++g) {
    CMenuSprite& s = m_aSprite[kGlow + g];
    s.SetVisible(g == m_nStep ? 1 : 0);
    m_anAlphaOffset[kGlow + g] = 0;
    // StartGlowFade takes the glows off the layer; this puts them back when the screen goes on
    // after a failed load.
    if (layer && !s.GetParent()) s.SetParent(layer);
  }
}

void CCourseSelect::StartGlowFade() {
  for (int g = 0; g < 4; ++g) m_aSprite[kGlow + g].Detach();
  m_nGlowFadeStart = 0;
  m_nGlowFadeLength = 10;
  m_nGlowFadeRemaining = 10;
  m_fGlowFadeFrom = m_fGlowLevel;
}

void CCourseSelect::StepGlowFade() {
  if (m_nGlowFadeRemaining <= 0) return;
  const int i = kGlow + (m_nStep == COURSE_STEP_BACK ? 0 : 3);
  // The level at the start is spread over ten calls and cut to a whole number, so 166 gives 16 a
  // call. UpdateItems clamps the result if it falls below 0.
  m_anAlphaOffset[i] -= static_cast<std::int32_t>(m_fGlowFadeFrom / 10.0f);
  --m_nGlowFadeRemaining;
}

void CCourseSelect::ResetTimings() {
  // SlideItems counts these down and SlidesDone waits for them all to run out, so each slide in or
  // out must begin with a refill.
  for (int i = 0; i < kItems; ++i) m_afRemaining[i] = EntryOf(i).frames;
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = CourseSelectLayout[i];
    m_aSprite[i].SetTiming4(e.inStart, e.outStart, e.frames, e.fourth);
  }
}

void CCourseSelect::SlideItems(int direction) {
  for (int i = 0; i < kItems; ++i) {
    const MenuLayoutEntry& e = EntryOf(i);
    const float start = direction == 0 ? e.inStart : e.outStart;
    // An item without frames has nothing to count and is skipped before the division by frames
    // below.
    if (m_nFrame < start || m_afRemaining[i] <= 0.0f || e.frames <= 0.0f) continue;
    m_afSpeed[i] -= (10.0f / e.frames) * (direction == 0 ? 1.0f : -1.0f);
    // The square makes items slow down on the way in and speed up on the way out. With 20 frames
    // the speed falls from 10 to 5 in the first ten, which leaves 25 x 0.01, a quarter of the
    // distance. The way out climbs again from the 0 where the entrance ended.
    m_afOffsetX[i] = m_afSpeed[i] * m_afSpeed[i] * CourseSelectSlide(i) * 0.01f;
    m_afRemaining[i] -= 1.0f;
  }
}

bool CCourseSelect::SlidesDone() const {
  return std::all_of(std::begin(m_afRemaining), std::end(m_afRemaining), [](float r) { return r <= 0.0f; });
}

void CCourseSelect::DrawDescription() {
  const int course = m_anCursor[0];
  if (!m_bAttached || course >= kCourses) return;
  const int item = kSprites + kGlyphs;
  m_aText[0].PrintShadowEx(CColor(166, 166, 166, 255), 343.0f + m_afOffsetX[item], 105.0f + m_afOffsetY[item],
                           312.0f, 160.0f, 0, "%s", CourseSelectDescription[course]);
  if (!MultiStroke() || !g_pGameState) return;
  const int names = kSprites + kGlyphs + 2;
  m_aText[2].SetColor(kLightText);
  for (int p = 0; p < g_pGameState->m_Round.m_ucPlayerCount && p < 4; ++p) {
    const char* name = MasterData::GetCharacterName(g_pGameState->m_aPlayer[p].m_sCharaId);
    // A custom golfer's name comes from the save data: at most its 32 bytes are read.
    if (name)
      m_aText[2].Print(380.0f + m_afOffsetX[names], 274.0f + 28.0f * p + m_afOffsetY[names], 0.0f, "%.32s",
                       name);
  }
}

void CCourseSelect::DrawOptions() {
  static constexpr int kHoleCounts[4] = {3, 6, 9, 18};
  const bool training = GameMode() == 9;
  CMenuFontOut& value = m_aGlyph[0];
  const int item = kSprites;
  // The options cursor decides what is shown: the number on row 0, the option word on row 1.
  // Training prints the choice plus 1, so 0 to 17 read as holes 1 to 18.
  if ((m_anCursor[2] & 1) == 0) {
    char text[8];
    std::snprintf(text, sizeof text, "%d",
                  training ? int(m_nHoleChoice) + 1 : kHoleCounts[m_nHoleChoice & 3]);
    value.SetString(text);
    value.SetRGBA(38, 38, 38, 255);
    value.SetPos(169.0f + m_afOffsetX[item], 331.0f + m_afOffsetY[item], 1);
    value.SetVisible(1);
    m_aSprite[kOptionWord].SetVisible(0);
  } else {
    value.SetVisible(0);
    Cut(m_aSprite[kOptionWord], 0.0f, 16.0f * (m_nOption & 1), 40.0f, 16.0f);
    m_aSprite[kOptionWord].SetVisible(1);
  }
  m_aSprite[kHoleLabel].SetVisible(training ? 0 : 1);
  m_aSprite[kFirstHoleLabel].SetVisible(training ? 1 : 0);
}

void CCourseSelect::DrawHandicaps() {
  const int players = g_pGameState ? std::min<int>(g_pGameState->m_Round.m_ucPlayerCount, 4) : 0;
  if (!MultiStroke()) {
    // Items 48 to 60 are the frame, rows, bars and place numbers of the handicap list; outside
    // multi-player stroke play they are hidden on each frame.
    for (int i = kHandicapFrame; i < kNameBar; ++i) m_aSprite[i].SetVisible(0);
    for (int g = 1; g < kGlyphs; ++g) m_aGlyph[g].SetVisible(0);
    return;
  }
  m_aSprite[kHandicapFrame].SetVisible(1);
  for (int p = 0; p < 4; ++p) {
    const bool present = p < players;
    m_aSprite[kPlayerRow + p].SetVisible(present ? 1 : 0);
    m_aSprite[kRowBar + p].SetVisible(present ? 1 : 0);
    CMenuFontOut& glyph = m_aGlyph[p + 1];
    glyph.SetVisible(present ? 1 : 0);
    if (!present) continue;
    char text[4];
    std::snprintf(text, sizeof text, "%d", m_anHandicap[p] % 10);
    const MenuLayoutEntry& e = CourseSelectGlyphLayout[p + 1];
    glyph.SetString(text);
    glyph.SetPos(e.x + m_afOffsetX[kSprites + p + 1], e.y + m_afOffsetY[kSprites + p + 1], 1);
    glyph.SetRGBA(e.color[0], e.color[1], e.color[2], e.color[3]);
  }
  ColourPlayerRows();
}

void CCourseSelect::ColourPlayerRows() {
  const int players = g_pGameState ? std::min<int>(g_pGameState->m_Round.m_ucPlayerCount, 4) : 0;
  for (int p = 0; p < 4; ++p) {
    CMenuSprite& number = m_aSprite[kPlaceNumber + p];
    // No shared state, an absent player or a slot outside 0 to 3 hides the number. A valid slot n
    // also picks the bar's colour and the strip at 16 x n in the number texture.
    const int n = p < players && g_pMenuSharedState ? g_pMenuSharedState->m_anPlayerSlot[p] : -1;
    if (n < 0 || n > 3) {
      number.SetVisible(0);
      continue;
    }
    m_aSprite[kRowBar + p].SetColor(m_aColor[5 + n]);
    Cut(number, 0.0f, 16.0f * n, 32.0f, 16.0f);
    number.SetVisible(1);
  }
}

void CCourseSelect::DrawEditName() {
  if (!m_bAttached || m_anCursor[0] != kEditCourse) return;
  const int k = m_anCursor[1] & 1;
  if (!EditCourseExists(k)) return;
  // One more than the 64 header bytes, so a full-length name still fits with its terminator.
  char name[kEditNameBytes + 1];
  EditCourseName(k, name, sizeof name);
  const int item = kSprites + kGlyphs + 1;
  m_aText[1].SetScale(20.0f);
  m_aText[1].Print(24.0f + m_afOffsetX[item], 128.0f + m_afOffsetY[item], 0.0f, "%s", name);
  m_aText[1].SetScale(16.0f);
}

// Clearing m_bAttached keeps DrawMarks from attaching its quads again and lets AttachItems work
// when the screen comes back. Draw calls this on each frame once m_bEnd is set, so it has to bear
// being repeated.
void CCourseSelect::DetachItems() {
  for (CMenuSprite& s : m_aSprite) s.Detach();
  for (CMenuFontOut& g : m_aGlyph) g.Detach();
  for (CMenuText& t : m_aText) t.Detach();
  for (CPrimitiveNode& p : m_aPrim) p.Detach();
  m_bAttached = false;
}
