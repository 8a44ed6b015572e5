// The warning box.
#include "MainMenu/OtherTask/MenuWarning.h"

#include <cstdio>
#include <initializer_list>

#include "Game/GameData/GameState.h"
#include "GameSystem/PlaySe.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Lib/Utillty/PadManager.h"
#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/OtherTask/MenuGuideState.h"
#include "MainMenu/OtherTask/MenuSharedState.h"
#include "Menu/Main/MenuLayoutBuild.h"
#include "qmk/qmkBase/DebugPrint.h"

// Runs the message box as a small state machine that Update steps once per call while the box is
// open. A request of 1 in the CMenuGuideState record starts it; Setup reads the chosen row,
// OpeningStep slides the box in, ShownStep reads the pads and ClosingStep slides it out. The
// request flag stays set all this time and is cleared in the same step that writes the answer, so
// a waiting screen reads the answer once the flag is 0. Build works out corners, colours and text
// anew for every drawn frame from m_pOffset, m_nPulse and m_bChoice.
const MenuWarningKind MenuWarningKinds[kMenuWarningKinds] = {
    {185, 128, 270, 64, 0, "装備ポイントを超えています", 1},
    {160, 128, 320, 80, 0, "同じアクセサリを２つ装備することは\nできません", 1},
    {160, 128, 320, 80, 0, "女性専用クラブを男性が装備することは\nできません", 1},
    {200, 128, 240, 80, 0, "zuredorizorは\nエディットキャラ専用です", 1},
    {200, 128, 240, 80, 0, "エディットキャラの名前を\n１文字以上入力してください", 1},
    {160, 172, 320, 104, 1, "ゲームを終了します。\nよろしいですか？", 1},
    {200, 128, 240, 80, 0, "コースのデータを\n読み込めませんでした", 1},
};

// Row 0 is the window: nine frame cells plus the header make its 10 sprites. Row 1 is the
// untextured highlight. Both start at frame 0 and take 10 frames, so the highlight stays in place
// on the window while they slide.
const PolyLayoutEntry MenuWarningPolys[2] = {
    {"MenuWarning", 0, 0, 320, 128, 10.0f, 0, 0, 10, 0, 0xFFFFFFFFu, 6, 10},
    {nullptr, 0, 0, 40, 20, 10.0f, 0, 0, 10, 0, 0xFFFFFFFFu, 6, 2},
};

namespace {

constexpr char kTextureFile[] = "data/MenuWarning.tm2";
constexpr char kTextureName[] = "MenuWarning";
constexpr int kCell = 32;
constexpr int kHeaderWidth = 96, kHeaderHeight = 16;
// The options' rectangles relative to the window: yes, no.
constexpr float kOption[2][4] = {{97, 74, 37, 18}, {169, 74, 54, 18}};
const char* const kOptionText[2] = {"はい", "いいえ"};
constexpr std::uint16_t kZ = 65535;

enum { kNo = 0, kYes = 1 };

bool Pressed(const CPad& pad, int button) { return PadHeldFrames(pad, button) == 1; }

// One sprite primitive (two corner vertices) in screen pixels.
void SetRect(CMenuPoly& poly, int sprite, float x, float y, float w, float h) {
  // Vertices are measured from the middle of the 640 x 448 screen: pixel (257, 246) becomes (-63,
  // 22).
  const float a[3] = {x - 320.0f, y - 224.0f, float(kZ)};
  const float b[3] = {x + w - 320.0f, y + h - 224.0f, float(kZ)};
  poly.SetXYZ(static_cast<std::uint32_t>(2 * sprite), a);
  poly.SetXYZ(static_cast<std::uint32_t>(2 * sprite + 1), b);
}

void SetCellUV(CMenuPoly& poly, int sprite, float u0, float v0, float u1, float v1, const TexRecord* t) {
  const float w = TexRecord_GetTexWidth(t);
  const float h = TexRecord_GetTexHeight(t);
  const float a[2] = {u0 / w, v0 / h}, b[2] = {u1 / w, v1 / h};
  poly.SetUV(static_cast<std::uint32_t>(2 * sprite), a);
  poly.SetUV(static_cast<std::uint32_t>(2 * sprite + 1), b);
}

}  // namespace

// The record pointer is taken once, here, so the scene's record has to exist before the box is
// built; with a null record Update returns at once.
MenuWarning::MenuWarning() : m_pState(g_pMenuGuideState) {
  m_pText = GAME_NEW CMenuTextEx;
  m_pPoly = GAME_NEW CMenuPoly[2];
  m_pOffset = GAME_NEW float[2][2]{};
  m_pStep = GAME_NEW std::int16_t[2]{};
  m_pCorner = GAME_NEW float[2][2]{};
  Load();
}

MenuWarning::~MenuWarning() {
  // The nodes leave the scene tree before their memory is deleted.
  Detach();
  Unload();
  delete m_pText;
  delete[] m_pPoly;
  delete[] m_pOffset;
  delete[] m_pStep;
  delete[] m_pCorner;
}

void MenuWarning::Load() {
  // The pack is current only while the picture loads and is reset before the font is loaded below.
  g_FileDevice.m_pCurPack = MenuCommonPack.IsValid() ? &MenuCommonPack : nullptr;
  m_apTexture[0] = Texture_Load(kTextureFile, kTextureName);
  g_FileDevice.m_pCurPack = nullptr;
  m_pText->Load("menu/font/", "SelectFont", false);
  m_pText->SetFixedPitch(true);
  m_pText->SetDepth(10.0f);
  for (int i = 0; i < 2; ++i) {
    const PolyLayoutEntry& e = MenuWarningPolys[i];
    CMenuPoly& p = m_pPoly[i];
    p.Setup(e.count, static_cast<std::uint32_t>(e.kind));
    p.SetPriority(static_cast<int>(e.depth * 1000.0f));
    p.SetColorAll(e.color);
  }
  CMenuPoly& window = m_pPoly[kWindow];
  if (m_apTexture[0]) window.SetTexture(m_apTexture[0]);
  // Texture coordinates are set once, whatever the message's size: the picture holds a 3 x 3 grid
  // of 32-pixel cells, and Build only moves the corners they are stretched over. The header strip
  // lies directly below the grid, at rows 96 to 112.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      SetCellUV(window, r * 3 + c, float(c * kCell), float(r * kCell), float((c + 1) * kCell),
                float((r + 1) * kCell), m_apTexture[0]);
  SetCellUV(window, 9, 0.0f, 96.0f, 96.0f, 112.0f, m_apTexture[0]);
  window.SetColorAll(0xFFFFFFFFu);
  // The highlight is one rectangle over the chosen option.
  m_pPoly[kHighlight].m_nDrawCount = 1;
}

void MenuWarning::Unload() {
  for (TexRecord*& t : m_apTexture) {
    if (t) Texture_Release(t);
    t = nullptr;
  }
}

void MenuWarning::Update() {
  CMenuGuideState* st = m_pState;
  if (!st) return;
  // A box at rest has m_bClosed set and the state kClosing, which is also how the members start.
  // Asking for both keeps the request, still set while the box is open, from opening it again.
  if (st->m_bWarningRequest == 1 && m_bClosed && m_nState == kClosing) {
    // A kind the box does not know opens nothing: the asker gets "no" at once.
    if (st->m_nWarningKind < 0 || st->m_nWarningKind >= kMenuWarningKinds) {
      AppLog("warning box: kind %d is unknown; answered no\n", static_cast<int>(st->m_nWarningKind));
      st->m_bWarningAnswer = kNo;
      st->m_bWarningRequest = 0;
      return;
    }
    // Control runs on into OpeningStep in the same call, so the first drawn frame is already one
    // step in.
    Open();
  }
  if (m_bClosed) return;
  switch (m_nState) {
    case kOpening:
      OpeningStep();
      break;
    case kShown:
      ShownStep();
      break;
    default:
      ClosingStep();
      break;
  }
  Draw();
}

void MenuWarning::Open() {
  Setup();
  CMainMenu* menu = CMainMenu::GetInstance();
  // Without a menu or its layer 3 the nodes stay detached, but the states and the input still run,
  // so the request can still be answered.
  CSceneNode* layer = menu ? menu->GetLayer(3) : nullptr;
  for (int i = 0; i < 2; ++i) {
    m_pPoly[i].Detach();
    if (layer) m_pPoly[i].SetParent(layer);
  }
  m_pText->Detach();
  if (layer) m_pText->SetParent(layer);
}

void MenuWarning::Detach() {
  for (int i = 0; i < 2; ++i) m_pPoly[i].Detach();
  m_pText->Detach();
}

void MenuWarning::Setup() {
  m_nState = kOpening;
  m_bClosed = 0;
  m_bChoice = kNo;
  m_nFrame = m_nPulse = 0;
  m_nKind = m_pState ? m_pState->m_nWarningKind : 0;
  // The index is not checked here: Update has already refused kinds outside 0 to 6, and any other
  // caller of Open has to do the same.
  const MenuWarningKind& k = MenuWarningKinds[m_nKind];
  m_nWidth = k.width;
  m_nHeight = k.height;
  m_bHasChoice = k.choice;
  for (int i = 0; i < 2; ++i) {
    m_pOffset[i][0] = kSlide;
    m_pOffset[i][1] = 0.0f;
    const PolyLayoutEntry& e = MenuWarningPolys[i];
    m_pPoly[i].SetTiming(e.inStart, e.outStart, e.frames);
    // The step is the distance still to go: 10 is fully out at kSlide, 0 is the rest position.
    m_pStep[i] = 10;
  }
  m_pPoly[kHighlight].SetVisible(m_bHasChoice);
}

void MenuWarning::OpeningStep() {
  MoveStep(0);
  ++m_nFrame;
  if (IsSettled()) {
    m_nState = kShown;
    m_nFrame = m_nPulse = 0;
  }
}

void MenuWarning::ShownStep() {
  ++m_nFrame;
  m_nPulse = (m_nPulse + 1) % 60;
  Input();
}

void MenuWarning::Close() {
  m_nState = kClosing;
  m_nFrame = m_nPulse = 0;
  // Opening has run both m_fRemaining values down to 0, which IsSettled takes as finished, so the
  // way out needs its own 10 frames. m_pStep is left at 0 and counts up from there.
  for (int i = 0; i < 2; ++i) m_pPoly[i].SetTiming(0.0f, 0.0f, 10.0f);
}

void MenuWarning::ClosingStep() {
  MoveStep(1);
  ++m_nFrame;
  if (!IsSettled()) return;
  m_bClosed = 1;
  Detach();
  if (m_pState) {
    m_pState->m_bWarningRequest = 0;
    m_pState->m_bWarningAnswer = m_bChoice;
  }
}

bool MenuWarning::IsSettled() const {
  return m_pPoly[kWindow].m_fRemaining <= 0.0f && m_pPoly[kHighlight].m_fRemaining <= 0.0f;
}

// Direction 0 counts the step from 10 down to 0, direction 1 back up to 10. The offset is kSlide
// times the square of step / 10, so the box slows down as it arrives and gathers speed as it
// leaves: step 9 gives -486, step 5 gives -150, step 0 gives 0.
void MenuWarning::MoveStep(int direction) {
  const float s = direction == 0 ? 1.0f : -1.0f;
  for (int i = 0; i < 2; ++i) {
    CMenuPoly& p = m_pPoly[i];
    if (p.GetStart(direction) > float(m_nFrame) || p.m_fRemaining <= 0.0f) continue;
    // The step is a whole number and the cast drops fractions, so 10 divided by the duration
    // should be whole; the 10 frames used here give exactly 1.
    m_pStep[i] = static_cast<std::int16_t>(float(m_pStep[i]) - (10.0f / p.m_fDuration) * s);
    m_pOffset[i][0] = kSlide * 0.01f * float(m_pStep[i]) * float(m_pStep[i]);
    p.m_fRemaining -= 1.0f;
  }
}

void MenuWarning::Input() {
  if (m_nState != kShown) return;
  // In single play only the pad of player 0 may answer, or pad 0 without a game state; otherwise
  // each ready pad may.
  const bool single = g_pMenuSharedState && g_pMenuSharedState->m_nSinglePlay != 0;
  const int own = g_pGameState ? g_pGameState->m_aPlayer[0].m_sPad : 0;
  for (int c = 0; c < 8; ++c) {
    const CPad& pad = g_PadManager.pads[c];
    if (!pad.IsReady()) continue;
    if (single && c != own) continue;
    // Messages without a choice keep m_bChoice at kNo from Setup, so confirming them answers 0
    // with sound 2. The return stops a second pad from acting on a box that is already closing.
    if (Pressed(pad, 7)) {
      const std::uint8_t choice = m_bChoice;
      Close();
      PlaySe(1, choice == kYes ? 1 : 2);
      return;
    }
    if (Pressed(pad, 5)) {
      m_bChoice = kNo;
      Close();
      PlaySe(1, 2);
      return;
    }
    // With two options all four buttons do the same flip. The loop goes on to the next pad, so two
    // pads pressing in one frame flip twice and the choice stays as it was.
    if (Pressed(pad, 3) || Pressed(pad, 21) || Pressed(pad, 2) || Pressed(pad, 20)) {
      if (!m_bHasChoice) continue;
      m_bChoice ^= 1;
      m_nPulse = 0;
      PlaySe(1, 0);
    }
  }
}

float MenuWarning::Pulse(std::int32_t p) { return float(p < 30 ? p : 60 - p) / 30.0f; }

void MenuWarning::Draw() { Build(); }

void MenuWarning::Build() {
  const MenuWarningKind& k = MenuWarningKinds[m_nKind];
  for (int i = 0; i < 2; ++i) {
    m_pCorner[i][0] = float(k.x) + m_pOffset[i][0];
    m_pCorner[i][1] = float(k.y) + m_pOffset[i][1];
  }
  const float x = m_pCorner[kWindow][0], y = m_pCorner[kWindow][1];
  const float w = float(m_nWidth), h = float(m_nHeight);
  // The corner cells keep their 32 pixels and the middle ones take the rest. At rest, kind 0 (x
  // 185, width 270) has its columns at 185, 217, 423 and 455; its height of 64 leaves a middle row
  // of 0, so 64 is the least a row of the table may use for either size.
  const float cols[4] = {x, x + kCell, x + w - kCell, x + w};
  const float rows[4] = {y, y + kCell, y + h - kCell, y + h};
  CMenuPoly& window = m_pPoly[kWindow];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      SetRect(window, r * 3 + c, cols[c], rows[r], cols[c + 1] - cols[c], rows[r + 1] - rows[r]);
  SetRect(window, 9, x + (w - kHeaderWidth) / 2.0f, y + 5.0f, kHeaderWidth, kHeaderHeight);

  const float t = Pulse(m_nPulse);
  if (m_bHasChoice) {
    // The highlight's alpha is already in the graphics range (0..128).
    const float* o = kOption[m_bChoice == kYes ? 0 : 1];
    CMenuPoly& light = m_pPoly[kHighlight];
    SetRect(light, 0, m_pCorner[kHighlight][0] + o[0], m_pCorner[kHighlight][1] + o[1], o[2], o[3]);
    SetRect(light, 1, m_pCorner[kHighlight][0] + o[0], m_pCorner[kHighlight][1] + o[1], 0.0f, 0.0f);
    const auto a = static_cast<std::uint8_t>(t * 128.0f);
    for (std::uint32_t v = 0; v < 4; ++v) light.SetRGBA(v, 255, 255, 255, a);
    for (int option = 0; option < 2; ++option) {
      const bool chosen = (option == 0) == (m_bChoice == kYes);
      // At pulse 15 t is 0.5: the highlight has alpha 64 and the chosen text is mid grey; at 30
      // the text is black. While the box slides the pulse is 0, so the highlight is fully
      // transparent and both options are white.
      m_pText->SetColor(chosen ? CColor(1.0f - t, 1.0f - t, 1.0f - t, 1.0f) : CColor(1.0f, 1.0f, 1.0f, 1.0f));
      m_pText->SetAlignH(0);
      m_pText->SetAlignV(0);
      m_pText->Print(x + kOption[option][0] + 2.0f, y + kOption[option][1], 0.0f, "%s", kOptionText[option]);
    }
  }
  char message[160];
  // The buffer takes up to 158 bytes of message plus the newline and the terminator; a longer
  // message is cut.
  std::snprintf(message, sizeof message, "%s\n", k.message);
  m_pText->SetColor(CColor(1.0f, 1.0f, 1.0f, 1.0f));
  m_pText->SetAlignV(0);
  if (k.centred) {
    m_pText->SetAlignH(1);
    m_pText->PrintBox(x, y + 32.0f, w, h, 0.0f, 0.0f, "%s", message);
  } else {
    m_pText->SetAlignH(0);
    m_pText->PrintBox(x + 16.0f, y + 32.0f, w, h, 0.0f, 0.0f, "%s", message);
  }
}
