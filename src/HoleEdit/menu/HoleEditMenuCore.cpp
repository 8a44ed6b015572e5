// The editor's page base, page switch and drawing helpers.
#include "HoleEdit/menu/HoleEditMenuCore.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/menu/HoleEditDraw.h"
#include "HoleEdit/menu/HoleEditPageEdit.h"
#include "HoleEdit/menu/HoleEditServices.h"
#include "HoleEdit/queue/HoleEditOperation.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "HoleEdit/scene/HoleEditSky.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Texture/TexRecord.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

// Runs the editor's pages one at a time and gives them their drawing helpers. SwitchPage creates
// the next page and starts the close countdown; Run, called from a page's Update, counts it down,
// puts the next page in the list and deletes the old one. The helpers take sprites from the
// frame's pool, so BeginFrame must come before the frame's first drawing. This counter is shared
// by the pages, so the background scrolls on without a jump when they change.
std::uint32_t g_nScroll = 0;

// The fallback of 16 keeps the texture coordinate divisions from dividing by zero when there is no
// texture or its size is 0.
float TextureWidth(const TexRecord* t) { return t && t->picture.width ? t->picture.width : 16.0f; }
float TextureHeight(const TexRecord* t) { return t && t->picture.height ? t->picture.height : 16.0f; }

}  // namespace

HoleEditServices& HoleEditGetServices() {
  static HoleEditServices services;
  return services;
}

HoleEditMenuCore::HoleEditMenuCore() = default;

HoleEditMenuCore::~HoleEditMenuCore() {
  // A closing page owns its successor until Run hands it over; Run clears m_pNext first, so the
  // new page outlives this one.
  if (m_pNext && m_nState == kClosing) delete m_pNext;
}

// False means this page has been deleted: the caller must return at once without touching a
// member.
bool HoleEditMenuCore::Run() {
  if (m_nState == kClosing) {
    // The old value is tested, so a close time of 30 hands over on the 31st call.
    const std::int32_t before = m_nCounter--;
    if (before < 1 && m_pNext) {
      HoleEditMenuCore* next = m_pNext;
      m_pNext = nullptr;
      next->m_nState = kOpening;
      next->m_nCounter = 0;
      // The old page is still alive here, so the new one can read from it.
      next->OnEnter(this);
      CPriorityList::Unlink(this);
      if (CPriorityList* list = HoleEditGetServices().list) list->Insert(next, 1);
      delete this;
      // The new page updates in the same frame, so no frame goes by without a page drawn.
      next->Update();
      return false;
    }
  } else if (m_nState == kOpening) {
    const std::int32_t before = m_nCounter++;
    if (GetOpenFrames() <= before) m_nState = kOpen;
  }
  SetDrawState(true);
  // The call is qualified because a page's own Update calls Run; a virtual call would come
  // straight back here.
  HoleEditMenuCore::Update();
  SetDrawState(false);
  return true;
}

void HoleEditMenuCore::SwitchPage(std::int32_t id) {
  // A request made during opening or closing is dropped, so at most one successor exists.
  if (m_nState != kOpen || m_pNext) return;
  HoleEditMenuCore* page = Create(id);
  if (!page) return;
  page->m_nId = id;
  m_nState = kClosing;
  OnLeave(page);
  m_nCounter = GetCloseFrames();
  page->m_nState = kOpening;
  m_pNext = page;
}

void HoleEditMenuCore::SetDrawState(bool twoD) { HoleEditDraw::SetDepth(twoD); }

void HoleEditMenuCore::Update() {
  HoleEditServices& services = HoleEditGetServices();
  // The markers hang only under a page that shows them.
  if (services.resource)
    for (int i = 1; i < HoleEditResource::kMarkers; ++i)
      if (HoleEditPlacedObject* marker = services.resource->GetMarker(i))
        if (marker->m_pModel) marker->m_pModel->Detach();
  TexRecord* logo = services.resource ? services.resource->GetTexture(238) : nullptr;
  // The offset grows by 1/256 of the texture per frame and returns to 0 after 256 frames, exactly
  // one repeat, so the wrap is not seen.
  const float c = static_cast<float>(g_nScroll++ % 256);
  CMenuSprite* s = HoleEditDraw::Next(logo, 640.0f, 448.0f);
  if (!s) return;
  const float first[2] = {c / 256.0f, 0.0f};
  const float second[2] = {(c + 640.0f) / 256.0f, 448.0f / 256.0f};
  s->SetUVRect(first, second);
  s->SetPos(0.0f, 0.0f);
  s->SetColor(CColor(1.0f, 1.0f, 1.0f, 1.0f));
}

void HoleEditMenuCore::DrawSprite(TexRecord* texture, const CColor& colour, float x, float y) {
  DrawSpriteScaled(texture, x, y, colour, false, 1.0f);
}

void HoleEditMenuCore::DrawSpriteScaled(TexRecord* texture, float x, float y, const CColor& colour,
                                        bool mirror, float scale) {
  const float w = TextureWidth(texture), h = TextureHeight(texture);
  CMenuSprite* s = HoleEditDraw::Next(texture, w * scale, h * scale);
  if (!s) return;
  const float tw = w, th = h;
  // The edges are moved in by half a texel to keep filtering from picking up the opposite border:
  // a width of 64 runs from 0.5/64 to 63.5/64. Mirroring swaps the two u values. Scale changes
  // only the sprite's size.
  const float first[2] = {mirror ? (tw - 0.5f) / tw : 0.5f / tw, 0.5f / th};
  const float second[2] = {mirror ? 0.5f / tw : (tw - 0.5f) / tw, (th - 0.5f) / th};
  s->SetUVRect(first, second);
  s->SetPos(x + 320.0f, y + 224.0f);
  s->SetColor(colour);
}

// The part's u, v, w and h are in texels, and w and h are also its size on screen.
void HoleEditMenuCore::DrawSpritePart(TexRecord* texture, float x, float y, const CColor& colour, float u,
                                      float v, float w, float h) {
  CMenuSprite* s = HoleEditDraw::Next(texture, w, h);
  if (!s) return;
  const float tw = TextureWidth(texture), th = TextureHeight(texture);
  const float first[2] = {(u + 0.5f) / tw, (v + 0.5f) / th};
  const float second[2] = {(u + w - 0.5f) / tw, (v + h - 0.5f) / th};
  s->SetUVRect(first, second);
  s->SetPos(x + 320.0f, y + 224.0f);
  s->SetColor(colour);
}

void HoleEditMenuCore::DrawGradient(TexRecord* texture, float x, float y, const CColor corner[4]) {
  // The sprite is set up in white first, then each corner gets its own colour.
  DrawSprite(texture, CColor(1.0f, 1.0f, 1.0f, 1.0f), x, y);
  if (CMenuSprite* s = HoleEditDraw::Last())
    for (int i = 0; i < 4; ++i) s->SetVertexColor(i, corner[i]);
}

void HoleEditMenuCore::DrawRect(float x, float y, float w, float h, const CColor& colour) {
  CMenuSprite* s = HoleEditDraw::Next(nullptr, w, h);
  if (!s) return;
  s->SetPos(x + 320.0f, y + 224.0f);
  s->SetColor(colour);
}

// The result is the glyph's place in a row of cells 16 texels wide; -1 marks a character without
// one.
std::int32_t HoleEditMenuCore::DigitCell(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  switch (c) {
    case '.':
      return 10;
    case 'y':
      return 11;
    case 'f':
      return 12;
    case 'c':
      return 13;
    case 'm':
      return 14;
    case '@':
      return 15;
    case '+':
      return 16;
    case '-':
      return 17;
    default:
      return -1;
  }
}

void HoleEditMenuCore::DrawNumber(TexRecord* digits, float x, float y, const char* text, const CColor& colour,
                                  std::int32_t alignment, float scale) {
  float width = 0.0f;
  // The width is summed before drawing because alignment 1 ends the text at x and 2 centres it
  // there.
  for (const char* p = text; *p; ++p) width += DigitAdvance(*p) * scale;
  if (alignment == 1) x -= width;
  if (alignment == 2) x -= width * 0.5f;
  for (const char* p = text; *p; ++p) {
    const std::int32_t cell = DigitCell(*p);
    if (cell >= 0) {
      CMenuSprite* s = HoleEditDraw::Next(digits, 16.0f * scale, 16.0f * scale);
      if (s) {
        const float tw = TextureWidth(digits), th = TextureHeight(digits);
        // Cell 3 covers texels 48.5 to 63.5, which keeps its neighbours out.
        const float first[2] = {(cell * 16.0f + 0.5f) / tw, 0.5f / th};
        const float second[2] = {(cell * 16.0f + 15.5f) / tw, 16.5f / th};
        s->SetUVRect(first, second);
        s->SetPos(x + 320.0f, y + 224.0f);
        s->SetColor(colour);
      }
    }
    // A character without a cell still advances, so a space leaves a gap.
    x += DigitAdvance(*p) * scale;
  }
}

void HoleEditMenuCore::BeginFrame() { HoleEditDraw::Begin(); }

void HoleEditMotion::Step(std::int32_t t) {
  if (t < m_nDelay) {
    m_fPos = m_fStart;
    m_fProgress = 0.0f;
    m_nAlpha = 0;
    return;
  }
  if (t > m_nDelay + m_nLength) {
    m_fPos = m_fEnd;
    m_fProgress = 1.0f;
    m_nAlpha = 255;
    return;
  }
  // A length of 0 divides by 1 instead and still gives the start position at t equal to the delay.
  float f = static_cast<float>(t - m_nDelay) / static_cast<float>(m_nLength > 0 ? m_nLength : 1);
  f = f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
  // A quarter sine starts fast and settles gently: halfway, progress is 0.707 and alpha 180.
  m_fProgress = std::sin(f * 1.5707964f);
  m_nAlpha = static_cast<std::int32_t>(m_fProgress * 255.0f);
  m_fPos = m_fStart + (m_fEnd - m_fStart) * m_fProgress;
}

void HoleEditPageEntry::Start() {
  HoleEditServices& services = HoleEditGetServices();
  m_nId = HOLE_EDIT_PAGE_ENTRY;
  m_nPriority = 0;
  if (services.list) services.list->Insert(this, 0);
  if (!m_bReturning) {
    SwitchPage(HOLE_EDIT_PAGE_HOLE_SELECT);
    return;
  }
  // The editor starts without sky and models: the course's sky and the played hole come back as when
  // the hole was chosen, and the edit page of that hole opens with its wheel on test play.
  if (EditCourseSet* set = EditCourseSet::Get()) {
    const EditCourse* course = set->m_pCourse[set->m_nCourse];
    if (services.sky && course) services.sky->RequestSky(course->m_nSky);
    set->LoadHole();
    if (services.queue) services.queue->QueueRegionUpdate();
  }
  SwitchPage(HOLE_EDIT_PAGE_EDIT);
  // If the switch did not happen, m_pNext is null, the cast gives null and the cursor is left
  // alone.
  if (auto* edit = dynamic_cast<HoleEditPageEdit*>(m_pNext)) edit->m_nMenuCursor = 3;
}

// Run calls Update right after OnEnter, so the first count falls in the same frame and the exit
// flag is set on the following Update.
void HoleEditPageEntry::OnEnter(HoleEditMenuCore*) { m_nExitCountdown = 2; }

void HoleEditPageEntry::Update() {
  if (!Run()) return;
  // A negative count means that no exit is pending.
  if (m_nExitCountdown < 0) return;
  if (--m_nExitCountdown == 0) {
    if (std::uint8_t* exit = HoleEditGetServices().exit) *exit = 1;
    // The page leaves the list before it is deleted, so the list keeps no dead entry.
    CPriorityList::Unlink(this);
    delete this;
  }
}
