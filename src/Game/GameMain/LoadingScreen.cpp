// The round's loading screen.
#include "Game/GameMain/LoadingScreen.h"

#include <cstdio>

#include "Game/Inpane/InpaneGlyphs.h"
#include "Lib/Sprite/Texture.h"

namespace {

// Draws a background, a logo and a line of letters that fades in a loop while something loads.
// Load must run before Draw, as it fetches the textures and sets up the primitives; it also places
// the two still pictures. Start begins the fade, Step advances it, and Draw lays out the letters
// in every frame until m_bHold is cleared and the text finishes. The picture names are in the
// order of the primitives, which share their index.
constexpr const char* kPictures[CLoadingScreen::PRIM_COUNT] = {"loading00", "logo00", "LargeAlphabet"};

// NOW LOADING... on one line.
constexpr LoadingGlyph kLoadingText[] = {
    {13, 0, 0},  {14, 42, 0},  {22, 87, 0}, {11, 142, 0}, {14, 175, 0}, {0, 213, 0},  {3, 255, 0},
    {8, 288, 0}, {13, 313, 0}, {6, 357, 0}, {27, 384, 0}, {27, 400, 0}, {27, 416, 0}, {-1, 0, 0},
};
constexpr LoadingGlyph kNoText[] = {{-1, 0, 0}};
// The number of letters in the line above, without its closing -1 entry.
constexpr int kTextSprites = 13;

// Sets one corner. A sprite takes two: vertex 2k is its top left and 2k + 1 its bottom right.
void Place(CPrimitiveNode& prim, std::uint32_t vertex, float x, float y, float z, float u, float v) {
  const float xyz[3] = {x, y, z};
  const float st[2] = {u, v};
  prim.SetXYZ(vertex, xyz);
  prim.SetUV(vertex, st);
}

}  // namespace

// Any number but 1 gives the empty list, and Draw then leaves the text out.
const LoadingGlyph* LoadingScreen_Text(int n) { return n == 1 ? kLoadingText : kNoText; }

CLoadingScreen::CLoadingScreen() : m_fDepth(16777215.0f) {
  m_Fader.Set(80, CColor(0.0f, 0.0f, 0.0f, 0.0f), CColor(192, 128, 128, 64));
}

CLoadingScreen::~CLoadingScreen() { Unload(); }

void CLoadingScreen::Load() {
  for (int i = 0; i < PRIM_COUNT; ++i) {
    char path[64];
    std::snprintf(path, sizeof path, "inpane/%s.lza", kPictures[i]);
    m_pTex[i] = Texture_LoadSlz(path, kPictures[i]);
  }
  for (int i = PRIM_BACKGROUND; i <= PRIM_LOGO; ++i) {
    CPrimitiveNode& prim = m_Prim[i];
    prim.Setup(kTextSprites, 6);
    prim.SetPriority(0);
    // The texture before the colour: a textured colour is kept at half strength.
    prim.SetTexture(m_pTex[i]);
    prim.SetColorAll(0xFFFFFFFFu);
    // Only the first sprite of each is placed and drawn.
    const bool logo = i == PRIM_LOGO;
    // The background spans 640 by 448 around the centre; the logo is 256 by 128 near the top left.
    Place(prim, 0, logo ? -300.0f : -320.0f, logo ? -194.0f : -224.0f, m_fDepth, 0.0f, 0.0f);
    Place(prim, 1, logo ? -44.0f : 320.0f, logo ? -66.0f : 224.0f, m_fDepth, 1.0f, 1.0f);
    prim.SetDrawCount(1);
  }
  CPrimitiveNode& text = m_Prim[PRIM_TEXT];
  text.Setup(kTextSprites, 6);
  text.SetPriority(0);
  text.SetTexture(m_pTex[PRIM_TEXT]);
  text.SetColorAll(0xFFFFFFFFu);
}

void CLoadingScreen::Start() {
  m_Fader.Set(120, CColor(0xFFFFFF00u), CColor(0xFFFFFFFFu));
  m_Fader.m_bLoop = 1;
  m_Fader.m_nStep = 0;
  // While this is set the fade keeps looping; Draw can end the text only after it is cleared.
  m_bHold = 1;
  m_bDone = 0;
}

void CLoadingScreen::Step() {
  if (m_nText != 0 && !m_bDone) m_Fader.Step();
}

void CLoadingScreen::Draw() {
  m_Prim[PRIM_BACKGROUND].Draw();
  m_Prim[PRIM_LOGO].Draw();
  if (m_bDone) return;
  const CColor colour = m_Fader.GetColor();
  // Released, the text goes once it is nearly opaque; it still shows in this frame.
  if (!m_bHold && colour.a > 0.96f) m_bDone = 1;
  CPrimitiveNode& text = m_Prim[PRIM_TEXT];
  std::uint32_t k = 0;
  for (const LoadingGlyph* g = LoadingScreen_Text(m_nText); g->row >= 0 && k < kTextSprites; ++g, ++k) {
    const InpaneCell& cell = kBigLetterCell[g->row];
    // Positions and sizes are halved. A letter at x 42 is centred on 50 + 21 = 71, and a cell 40
    // wide reaches 10 to each side.
    const float cx = 50.0f + g->x / 2.0f, cy = 180.0f + g->y / 2.0f;
    const float w = cell.width / 4.0f, h = cell.height / 4.0f;
    Place(text, 2 * k, cx - w, cy - h, m_fDepth, cell.u / float(kBigLetterPageWidth),
          cell.v / float(kBigLetterPageHeight));
    Place(text, 2 * k + 1, cx + w, cy + h, m_fDepth, (cell.u + cell.width) / float(kBigLetterPageWidth),
          (cell.v + cell.height) / float(kBigLetterPageHeight));
  }
  // With no letters there is nothing to draw, so the primitive is not touched.
  if (k == 0) return;
  text.SetDrawCount(k);
  text.SetColorAll(colour.ToPacked());
  text.Draw();
}

// Pointers are cleared after release, so the destructor's call does not release a texture twice.
void CLoadingScreen::Unload() {
  for (TexRecord*& texture : m_pTex) {
    if (texture) Texture_Release(texture);
    texture = nullptr;
  }
  for (CPrimitiveNode& prim : m_Prim) prim.Release();
}
