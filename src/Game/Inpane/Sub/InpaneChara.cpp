// The golfer face pane: its items, the faces read from the mounted archives, the slide of each block
// from its edge and the open and close life.
#include "Game/Inpane/Sub/InpaneChara.h"

#include <algorithm>
#include <cstdio>

#include "Game/GameData/GameState.h"
#include "Game/Inpane/Sub/InpaneCharaLayout.h"
#include "Game/Inpane/Sub/InpaneLetters.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Builds the pane's tags and glyph strings from the layout rows, gives each player's golfer a face
// texture and runs the opening and closing slides. Load fills the textures, Show hangs the nodes
// under the HUD, and Open rewinds the timings. Each step, Animate turns the frame counter into the
// offsets m_pSpriteOfs and m_pPolyOfs, which Refresh adds to the layout positions. ClosingStep
// repeats until IsAnimDone reports that nothing is moving, then detaches the nodes.
constexpr char kFaceFolder[] = "inpane/face/tm2/";
// Golfer ids below this name their face file directly; ids from here on look up a face number in
// the save data.
constexpr int kFirstCustom = 13;
constexpr int kFaceNumbers = 100;

}  // namespace

CInpaneCore* InpaneChara_Make() { return GAME_NEW CInpaneChara; }

CInpaneChara::CInpaneChara() { AllocItems(kTags, 0, kPolys, 1); }

CInpaneChara::~CInpaneChara() {
  // The nodes leave the scene before the textures they draw with are released.
  Hide();
  ReleaseItemTextures(kTags, kPolys);
  PostDraw();
}

int CInpaneChara::PlayerCount() {
  // Without a game state the count is 0, so loops over the players do nothing. The cap keeps
  // player indices inside the four blocks.
  return g_pGameState ? std::min<int>(g_pGameState->m_Round.m_ucPlayerCount, kPlayers) : 0;
}

// With two players the result is slots 0 and 2, one block on each side; with three, player 2 also
// lands in slot 2.
int CInpaneChara::BlockSlotOf(int player, int count) { return count == 2 ? 2 * player : player; }

void CInpaneChara::EmptyFaceNames(char* file, int fileSize, char* name, int nameSize) {
  std::snprintf(file, fileSize, "%sface_01_01.tm2", kFaceFolder);
  std::snprintf(name, nameSize, "InpaneFace_%02d_%02d", 1, 1);
}

void CInpaneChara::FaceNames(int chara, int variant, char* file, int fileSize, char* name, int nameSize) {
  // Files count from 1: golfer 4 with variant 0 takes face_05_01.tm2 under the name
  // InpaneFace_05_01.
  if (chara < kFirstCustom) {
    std::snprintf(file, fileSize, "%sface_%02d_%02d.tm2", kFaceFolder, chara + 1, variant + 1);
    std::snprintf(name, nameSize, "InpaneFace_%02d_%02d", chara + 1, variant + 1);
    return;
  }
  const std::uint8_t* look = g_pGameState ? g_pGameState->m_SaveData.GetCustomLook(chara) : nullptr;
  // The face number is stored low byte first: bytes 42, 0 give 42, while 0, 1 give 256, which the
  // range check refuses. A missing look becomes -1 and falls to the same check.
  const int face = look ? look[0] | look[1] << 8 : -1;
  // A face number from a damaged save names no face file.
  if (face < 0 || face >= kFaceNumbers) {
    AppLog("inpane: golfer %d has no face %d, the empty face is shown\n", chara, face);
    EmptyFaceNames(file, fileSize, name, nameSize);
    return;
  }
  std::snprintf(file, fileSize, "%se%02d.tm2", kFaceFolder, face);
  std::snprintf(name, nameSize, "InpaneFace_e%02d", face);
}

void CInpaneChara::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, kCharaTagRows, 0, kTags);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kCharaPolyRows, 0, kPolys);
  // SetupPolys has to run first, because the texture coordinates are worked out from the size of
  // the computer tag's texture.
  SetupUVs();
  LoadFaces();
}

void CInpaneChara::SetupUVs() {
  for (int k = 0; k < kPlayers; ++k) {
    CMenuPoly& face = m_pPoly[POLY_FACE0 + k];
    const float a[2] = {0.05f, 0.05f}, b[2] = {1.0f, 1.0f};
    face.SetUV(0, a);
    face.SetUV(1, b);
  }
  CMenuPoly& com = m_pPoly[POLY_COM];
  const float w = TexWidth(com.GetTexture()), h = TexHeight(com.GetTexture());
  for (int k = 0; k < kPlayers; ++k) {
    // Starts half a texel inside the picture. The coordinates are the same for all four tags, so
    // they are set once here and UpdateComTags writes only corners and colours.
    const float a[2] = {0.5f / w, 0.5f / h}, b[2] = {32.0f / w, 16.0f / h};
    com.SetUV(static_cast<std::uint32_t>(2 * k), a);
    com.SetUV(static_cast<std::uint32_t>(2 * k + 1), b);
  }
}

void CInpaneChara::LoadFaces() {
  // The faces come from the mounted archives, not from the display's pack.
  CPackDir* pack = g_FileDevice.m_pCurPack;
  // The current pack is set aside only for the loop; it must be put back on every way out, or
  // later loads would miss it.
  g_FileDevice.m_pCurPack = nullptr;
  const int count = PlayerCount();
  for (int i = 0; i < kPlayers; ++i) {
    m_RetiredFace[i] = m_pPolyTex[POLY_FACE0 + i];
    m_pPolyTex[POLY_FACE0 + i] = nullptr;
    Texture_Release(m_RetiredFace[i]);
    m_RetiredFace[i] = nullptr;
    char file[64], name[48];
    if (i < count) {
      const CPlayerState& p = g_pGameState->m_aPlayer[i];
      FaceNames(p.m_sCharaId, p.m_sVariant, file, sizeof file, name, sizeof name);
    } else {
      // Slots without a player still get a texture, so each face string has one of its own.
      EmptyFaceNames(file, sizeof file, name, sizeof name);
    }
    // Textures are kept by player, not by block slot; UpdateFaces hands them to the right slot.
    m_pPolyTex[POLY_FACE0 + i] = Texture_Load(file, name);
    // The face string drops the layout's picture it held.
    m_pPoly[POLY_FACE0 + i].SetTexture(m_pPolyTex[POLY_FACE0 + i]);
  }
  g_FileDevice.m_pCurPack = pack;
}

void CInpaneChara::PostDraw() {
  for (TexRecord*& t : m_RetiredFace) {
    Texture_Release(t);
    t = nullptr;
  }
}

void CInpaneChara::Show() {
  // A repeated Show starts again from detached nodes.
  Hide();
  Open();
  m_RootNode.SetPriority(4000);
  m_RootNode.Set(0, 0, 1);
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
  for (int i = 0; i < kTags; ++i) {
    m_RootNode.AddChild(&m_pSprite[i]);
    // Tags and faces stay hidden until UpdateTags turns on the slots in use.
    m_pSprite[i].SetVisible(0);
  }
  for (int i = 0; i < kPolys; ++i) m_RootNode.AddChild(&m_pPoly[i]);
  for (int k = 0; k < kPlayers; ++k) m_pPoly[POLY_FACE0 + k].CMenuItemState::SetVisible(0);
}

void CInpaneChara::Hide() { DetachDrawNodes(kTags, 0, kPolys); }

void CInpaneChara::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  m_nPulse = 0;
  m_pStateTween[0] = 10;
  for (int i = 0; i < kTags; ++i) m_pSpriteTween[i] = 10;
  for (int i = 0; i < kPolys; ++i) m_pPolyTween[i] = 10;
  ResetSlides();
}

// Puts every item back at its edge: the third tag, laid out at x 566 with a slide of 200, starts
// from 766.
void CInpaneChara::ResetSlides() {
  m_pState[0].SetTiming(kCharaIn, kCharaOut, kCharaFrames);
  m_pStateOfs[0] = kCharaGroupSlide;
  for (int i = 0; i < kTags; ++i) {
    PlaceTag(static_cast<std::int16_t>(i));
    m_pSpriteOfs[i] = kCharaTagSlide[i];
    m_pSprite[i].SetTiming(kCharaTagRows[i].inStart, kCharaTagRows[i].outStart, kCharaTagRows[i].frames);
  }
  for (int i = 0; i < kPolys; ++i) {
    m_pPolyOfs[i] = kCharaPolySlide[i];
    m_pPoly[i].SetTiming(kCharaPolyRows[i].inStart, kCharaPolyRows[i].outStart, kCharaPolyRows[i].frames);
  }
}

void CInpaneChara::PlaceTag(std::int16_t i) {
  const MenuLayoutEntry& row = kCharaTagRows[i];
  CMenuSprite& s = m_pSprite[i];
  s.SetPos(row.x, row.y);
  s.SetColor(CColor(static_cast<int>(row.color[0]), row.color[1], row.color[2], row.color[3]));
  MenuItem_SetDepth(&s, row.depth);
}

// Restarts the frame count and timings but leaves the offsets alone, whereas Open puts them back
// at the edges.
void CInpaneChara::Close() {
  m_nFrame = 0;
  m_pState[0].SetTiming(kCharaIn, kCharaOut, kCharaFrames);
  for (int i = 0; i < kTags; ++i)
    m_pSprite[i].SetTiming(kCharaTagRows[i].inStart, kCharaTagRows[i].outStart, kCharaTagRows[i].frames);
  for (int i = 0; i < kPolys; ++i)
    m_pPoly[i].SetTiming(kCharaPolyRows[i].inStart, kCharaPolyRows[i].outStart, kCharaPolyRows[i].frames);
}

void CInpaneChara::ClosingStep() {
  // Runs before the counter goes up, so the first closing step is animated as frame 0.
  Animate(true);
  ++m_nFrame;
  OpenTick();
  if (!IsAnimDone()) return;
  m_bClosed = 1;
  m_bBusy = 0;
  Hide();
}

void CInpaneChara::Animate(bool closing) {
  StepTween(m_pState[0], m_pStateTween[0], m_pStateOfs[0], kCharaGroupSlide, m_nFrame, closing);
  for (int i = 0; i < kTags; ++i)
    StepTween(m_pSprite[i], m_pSpriteTween[i], m_pSpriteOfs[i], kCharaTagSlide[i], m_nFrame, closing);
  for (int i = 0; i < kPolys; ++i)
    StepTween(m_pPoly[i], m_pPolyTween[i], m_pPolyOfs[i], kCharaPolySlide[i], m_nFrame, closing);
}

// The group, every tag and every string must have run out, so the slowest item decides when the
// pane has closed.
bool CInpaneChara::IsAnimDone() {
  if (m_pState[0].m_fRemaining > 0.0f) return false;
  for (int i = 0; i < kTags; ++i)
    if (m_pSprite[i].m_fRemaining > 0.0f) return false;
  for (int i = 0; i < kPolys; ++i)
    if (m_pPoly[i].m_fRemaining > 0.0f) return false;
  return true;
}
