// The frame bars.
#include "MainMenu/OtherTask/MenuFrame.h"

#include <initializer_list>

#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/OtherTask/MenuGuideState.h"

// Moves two dark bars and two coloured lines around their rest places in this table. Each update
// steps the running movement, takes a waiting request, then places every sprite at its table value
// plus an offset, so zero offsets mean the rest position. A request sets the offsets and frame
// counts a movement starts from, and the steps use them up once the record's screen frame reaches
// a sprite's start. The top bar's remaining frames go back to the record for screens to wait on.
const MenuLayoutEntry MenuFrameLayout[CMenuFrame::kSprites] = {
    {nullptr, 0, -1, 640, 57, 4.0f, 0, 10, 10, 0, {38, 38, 38, 255}},
    {nullptr, 0, 392, 640, 57, 4.0f, 0, 10, 10, 0, {38, 38, 38, 255}},
    {nullptr, 0, 38, 640, 6, 4.1f, 10, 0, 10, 0, {217, 178, 62, 255}},
    {nullptr, 0, 44, 640, 6, 4.1f, 10, 0, 10, 0, {111, 167, 165, 255}},
};

namespace {

enum { kTop, kBottom, kGold, kTeal };

// A bar travels a tenth of its way each frame.
constexpr float kStep = 0.1f;
constexpr float kSlide = 672.0f;
// When shut, the top bar is 57 + 168 = 225 high from y -1 and the bottom one starts at 392 - 168 =
// 224, so they meet at half the 448-pixel height.
constexpr float kShutter = 168.0f;

// Its movement runs from its start frame for the direction while frames remain.
bool Moving(const CMenuSprite& s, const CMenuGuideState& st, int direction) {
  // By the table, the lines start ten frames after the bars going in and ten before them going
  // out.
  return s.GetStart(direction) <= st.m_nScreenFrame && s.m_fRemaining > 0.0f;
}

int Direction(const CMenuGuideState& st) { return st.m_nFrameDirection == 0 ? 0 : 1; }

}  // namespace

CMenuFrame::CMenuFrame() : m_pState(g_pMenuGuideState) {
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = MenuFrameLayout[i];
    CMenuSprite& s = m_aSprite[i];
    s.Setup(nullptr, e.width, e.height, 65535);
    s.SetColor(CColor(int(e.color[0]), int(e.color[1]), int(e.color[2]), int(e.color[3])));
    MenuItem_SetDepth(&s, e.depth);
    s.SetPriority(0);
    s.SetClipRect(0.0f, 640.0f, 0.0f, 448.0f);
  }
  Place();
}

CMenuFrame::~CMenuFrame() {
  // The sprites are members, so they leave the layer before they are destroyed.
  for (CMenuSprite& s : m_aSprite) s.Detach();
}

void CMenuFrame::Update() {
  CMenuGuideState* st = m_pState;
  if (!st) return;
  MoveBars(*st);
  // A mode 2 request clears only the top bar's frame count, so this test is what holds the lines
  // still.
  if (m_nMode != 2) MoveLines(*st);
  if (st->m_bFrameRequest) TakeRequest(*st);
  Place();
}

void CMenuFrame::MoveBars(CMenuGuideState& st) {
  const int d = Direction(st);
  const float s = d == 0 ? 1.0f : -1.0f;
  if (m_nMode == 0 || m_nMode == 1) {
    for (int i : {kTop, kBottom}) {
      CMenuSprite& sprite = m_aSprite[i];
      if (!Moving(sprite, st, d)) continue;
      if (m_nMode == 0) {
        m_afPos[i][0] -= (i == kTop ? kSlide : -kSlide) * kStep * s;
      } else {
        // The shutter: both bars shrink, the bottom one moving down as it does.
        if (i == kBottom) m_afPos[i][1] -= -kShutter * kStep * s;
        m_afSize[i][1] -= kShutter * kStep * s;
      }
      sprite.m_fRemaining -= 1.0f;
    }
  }
  // Only the top bar is reported; going in, the lines are still to move when this reaches 0.
  st.m_nFrameRemaining = static_cast<std::int16_t>(m_aSprite[kTop].m_fRemaining);
}

void CMenuFrame::MoveLines(const CMenuGuideState& st) {
  const int d = Direction(st);
  const float s = d == 0 ? 1.0f : -1.0f;
  for (int i : {kGold, kTeal}) {
    CMenuSprite& sprite = m_aSprite[i];
    if (!Moving(sprite, st, d)) continue;
    m_afPos[i][0] -= (i == kGold ? kSlide : -kSlide) * kStep * s;
    // Going in, a line grows from width 0 to 640 by 64 a step while it slides.
    m_afSize[i][0] += static_cast<float>(MenuFrameLayout[i].width / 10) * s;
    sprite.m_fRemaining -= 1.0f;
  }
}

void CMenuFrame::TakeRequest(CMenuGuideState& st) {
  for (int i = 0; i < kSprites; ++i) m_afPos[i][0] = m_afPos[i][1] = m_afSize[i][0] = m_afSize[i][1] = 0.0f;
  const std::int32_t mode = st.m_nFrameMode;
  auto tableTiming = [&] {
    for (int i = 0; i < kSprites; ++i) {
      const MenuLayoutEntry& e = MenuFrameLayout[i];
      m_aSprite[i].SetTiming4(e.inStart, e.outStart, e.frames, e.fourth);
    }
  };
  if (st.m_nFrameDirection == 0) {
    if (mode == 0 || mode == 1) {
      if (mode == 0) {
        m_afPos[kTop][0] = kSlide;
        m_afPos[kBottom][0] = -kSlide;
      } else {
        m_afSize[kTop][1] = kShutter;
        m_afPos[kBottom][1] = -kShutter;
        m_afSize[kBottom][1] = kShutter;
      }
      m_afPos[kGold][0] = kSlide;
      m_afPos[kTeal][0] = -kSlide;
      m_afSize[kGold][0] = m_afSize[kTeal][0] = -640.0f;
      tableTiming();
    } else {
      m_aSprite[kTop].SetTiming(0.0f, 0.0f, 0.0f);
    }
  } else if (mode == 0 || mode == 1) {
    const float* t = st.m_afFrameTiming;
    for (int i = 0; i < kSprites; ++i) {
      const MenuLayoutEntry& e = MenuFrameLayout[i];
      // The step is a fixed tenth of the way, so t[2] must be 10 for a bar to end exactly outside
      // or shut.
      m_aSprite[i].SetTiming(t[0] + e.inStart, t[1] + e.outStart, t[2]);
    }
  } else {
    m_aSprite[kTop].SetTiming(0.0f, 0.0f, 0.0f);
  }
  // Written at once, so that a waiting screen sees the new movement's count when the request flag
  // drops.
  st.m_nFrameRemaining = static_cast<std::int16_t>(m_aSprite[kTop].m_fRemaining);
  m_nMode = mode;
  CMainMenu* menu = CMainMenu::GetInstance();
  CSceneNode* layer = menu ? menu->GetLayer(3) : nullptr;
  for (CMenuSprite& s : m_aSprite) {
    s.Detach();
    if (layer) s.SetParent(layer);
  }
  st.m_bFrameRequest = 0;
}

void CMenuFrame::Place() {
  for (int i = 0; i < kSprites; ++i) {
    const MenuLayoutEntry& e = MenuFrameLayout[i];
    CMenuSprite& s = m_aSprite[i];
    s.SetSize(e.width + m_afSize[i][0], e.height + m_afSize[i][1]);
    s.SetPos(e.x + m_afPos[i][0], e.y + m_afPos[i][1]);
  }
}
