// The guide bar.
#include "MainMenu/OtherTask/MenuGuide.h"

#include <cstdio>

#include "Lib/File/FileDevice.h"
#include "Lib/Sprite/Texture.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/OtherTask/MenuGuideState.h"

namespace {

// Loads a picture for each entry of a fixed table and shows a chosen row of them, centred, with
// one common alpha. Each update steps the running fade, then takes the record's requests in a
// fixed order: new fade, clearing, new row. It then lays the row out afresh, so position,
// visibility and alpha follow the record every frame. An entry's id is its index in the layout
// table, the trim table, the textures and the sprites alike.
constexpr MenuLayoutEntry Icon(const char* name, std::int16_t w, std::int16_t h, std::int16_t y) {
  return {name, 0, y, w, h, 5.0f, 0, 0, 0, 0, {255, 255, 255, 255}};
}
constexpr MenuLayoutEntry Label(const char* name, std::int16_t w) { return Icon(name, w, 24, 409); }

// 6 pixels after an entry at an even position (an icon), 10 after one at an odd position (a label).
int Gap(int position) { return position % 2 == 0 ? 6 : 10; }

}  // namespace

// The position here is the id screens ask for, so reordering or inserting entries changes what
// they show and must be matched in MenuGuideTrim.
const MenuLayoutEntry MenuGuideLayout[kMenuGuideEntries] = {
    Icon("15_001", 32, 32, 404), Icon("15_004", 32, 32, 404), Icon("15_003", 32, 32, 404),
    Icon("15_002", 32, 32, 404), Icon("15_005", 56, 32, 402), Icon("15_006", 56, 32, 402),
    Icon("15_007", 56, 32, 402), Icon("15_008", 56, 32, 402), Icon("15_009", 56, 32, 390),
    Icon("15_010", 56, 32, 390), Icon("15_012", 56, 56, 390), Icon("15_013", 56, 56, 390),
    Label("27_013", 28),         Label("27_014", 28),         Label("27_015", 28),
    Label("27_016", 29),         Label("27_017", 56),         Label("27_018", 56),
    Label("27_019", 78),         Label("27_020", 140),        Label("27_021", 90),
    Label("27_022", 61),         Label("27_023", 90),         Label("27_024", 77),
    Label("27_025", 82),         Label("27_030", 56),         Label("00_053_shousai", 32),
    Label("27_031", 87),         Label("27_032a", 84),        Label("27_032b", 64),
    Label("27_034", 110),        Label("27_035", 28),         Label("27_048", 76),
    Label("27_042", 104),        Label("27_043", 104),        Label("27_037", 62),
    Label("27_050", 32),         Label("27_051", 96),         Label("27_052", 144),
    Label("27_054", 76),         Label("27_055", 80),         Label("27_056", 78),
    Label("27_057", 78),         Label("27_058", 144),        Icon("15_000", 32, 32, 404),
    Label("27_000", 87),
};

// Pixels taken off an entry's width when the next one is placed; the picture itself keeps its full
// size.
const std::int16_t MenuGuideTrim[kMenuGuideEntries] = {
    4, 4, 4, 4, 6, 6, 6, 6, 4, 4, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

// For ids 0 and 12 the sum is (32 - 4 + 6) + (28 - 0 + 10) = 72, so the row starts at (640 - 72) /
// 2 = 284 and the label stands at 284 + 32 + 6 - 4 = 318. The gap after the last entry counts
// towards the width. Ids index the tables unchecked, so the caller filters them.
void MenuGuide_Layout(const std::int32_t* ids, int count, float* x, std::int16_t* total) {
  int sum = 0;
  for (int i = 0; i < count; ++i) sum += MenuGuideLayout[ids[i]].width - MenuGuideTrim[ids[i]] + Gap(i);
  const auto width = static_cast<std::int16_t>(sum);
  if (total) *total = width;
  float at = static_cast<float>((640 - width) >> 1);
  for (int i = 0; i < count; ++i) {
    x[i] = at;
    at = static_cast<float>(static_cast<int>(at + MenuGuideLayout[ids[i]].width + Gap(i)) -
                            MenuGuideTrim[ids[i]]);
  }
}

CMenuGuide::CMenuGuide() : m_pState(g_pMenuGuideState) {
  // The current pack is global state: it is set for the loads below and reset to null after them.
  g_FileDevice.m_pCurPack = MenuCommonPack.IsValid() ? &MenuCommonPack : nullptr;
  for (int i = 0; i < kMenuGuideEntries; ++i) {
    const MenuLayoutEntry& e = MenuGuideLayout[i];
    char path[64];
    std::snprintf(path, sizeof path, "data/%s.tm2", e.name);
    m_apTexture[i] = Texture_Load(path, e.name);
    CMenuSprite& s = m_aSprite[i];
    // An entry without a texture takes its size from the table; one with a texture gets it through
    // the texture rectangle.
    s.Setup(m_apTexture[i], m_apTexture[i] ? -1.0f : e.width, m_apTexture[i] ? -1.0f : e.height, 65535);
    if (m_apTexture[i]) {
      const float offset[2] = {0.5f, 0.5f}, size[2] = {float(e.width), float(e.height)};
      s.SetTexRect(offset, size);
    }
    MenuItem_SetDepth(&s, e.depth);
    s.SetPriority(0);
  }
  g_FileDevice.m_pCurPack = nullptr;
}

CMenuGuide::~CMenuGuide() {
  // The sprites use the textures, so they leave the layer before the textures are released.
  for (CMenuSprite& s : m_aSprite) s.Detach();
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
}

void CMenuGuide::Update() {
  CMenuGuideState* st = m_pState;
  if (!st) return;
  // 1. The fade of the previous request, from its start frame on.
  const int direction = st->m_nFadeDirection;
  // The direction is read from the record each frame while the timing is a copy, so the record's
  // direction has to stay put while a fade runs.
  const int start = static_cast<int>(m_afTiming[direction == 0 ? 0 : 1]);
  if (st->m_nScreenFrame >= start && m_afTiming[2] > 0.0f && m_afTiming[3] > 0.0f) {
    // With a duration of 10 the alpha moves by 0.1 a frame. A duration of 0 fails the test above,
    // which also keeps it out of this division.
    m_fAlpha += (direction == 0 ? 1.0f : -1.0f) / m_afTiming[3];
    m_afTiming[2] -= 1.0f;
  }
  // 2. A new fade.
  if (st->m_bFadeRequest) {
    for (int i = 0; i < 4; ++i) m_afTiming[i] = st->m_afFadeTiming[i];
    // The step above has already run, so this starting alpha is shown for one frame before the
    // fade moves.
    m_fAlpha = st->m_nFadeDirection == 0 ? 0.0f : 1.0f;
    st->m_bFadeRequest = 0;
  }
  // 3, 4. Emptied rows.
  if (st->m_bClearDetach) {
    for (int i = 0; i < kSlots; ++i) {
      const int id = m_anShown[i];
      if (id >= 0 && id < kMenuGuideEntries) m_aSprite[id].Detach();
      // 0 is also the id of the first entry, so m_nShownCount, not the slot's value, tells whether
      // a slot is in use.
      m_anShown[i] = 0;
    }
    m_nShownCount = 0;
    st->m_bClearDetach = 0;
  }
  if (st->m_bClear) {
    // Unlike the detaching clear, this only forgets the row: its sprites stay on the layer as they
    // were last set.
    for (std::int32_t& id : m_anShown) id = 0;
    m_nShownCount = 0;
    st->m_bClear = 0;
  }
  // 5. A new row, attached to the screens' 2D layer.
  if (st->m_bListChanged) {
    // This has to follow the clearing, because SetRow raises a clear flag together with the new
    // list, and the other order would wipe the new row.
    for (int i = 0; i < kSlots; ++i) m_anShown[i] = st->m_anEntry[i];
    m_nShownCount = st->m_nEntryCount;
    st->m_bListChanged = 0;
    CSceneNode* layer = CMainMenu::GetInstance() ? CMainMenu::GetInstance()->GetLayer(3) : nullptr;
    for (int i = 0; i < m_nShownCount; ++i) {
      const int id = m_anShown[i];
      if (id < 0 || id >= kMenuGuideEntries) continue;
      m_aSprite[id].Detach();
      if (layer) m_aSprite[id].SetParent(layer);
    }
  }
  // 6, 7. Visibility and layout.
  int ids[kSlots];
  int count = 0;
  // Drops ids outside the tables, as MenuGuide_Layout does not check them; the entries left close
  // up, which shifts their even and odd positions.
  for (int i = 0; i < m_nShownCount && i < kSlots; ++i)
    if (m_anShown[i] >= 0 && m_anShown[i] < kMenuGuideEntries) ids[count++] = m_anShown[i];
  float x[kSlots];
  MenuGuide_Layout(ids, count, x);
  for (int i = 0; i < count; ++i) {
    const MenuLayoutEntry& e = MenuGuideLayout[ids[i]];
    CMenuSprite& s = m_aSprite[ids[i]];
    s.SetVisible(st->m_bGuideVisible);
    if (s.GetTexture()) {
      const float offset[2] = {0.5f, 0.5f}, size[2] = {float(e.width), float(e.height)};
      s.SetTexRect(offset, size);
    } else {
      s.SetSize(e.width, e.height);
    }
    s.SetPos(x[i], e.y);
    s.SetColor(CColor(1.0f, 1.0f, 1.0f, m_fAlpha));
  }
}
