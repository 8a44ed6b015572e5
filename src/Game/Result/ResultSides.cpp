// The best-ball and foursome result screens.
#include "Game/Result/ResultSides.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Game/GameData/GameState.h"
#include "Game/Inpane/ColorFader.h"
#include "Game/Result/ResultFaces.h"
#include "Game/Sound/RoundSoundServices.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"

namespace {

// Shows how a two-side round ended. Load copies both team totals, picks each side's banner by
// comparing them and sorts the players' faces by side; Open then ties the faces to their sprites,
// so it has to come after Load. Refresh places everything and draws both totals through one
// polygon item. Banners, colours and figures all come from the totals stored by Load, so a later
// change in the round does not reach them.
#define WHITE \
  { 255, 255, 255, 255 }
// The three faces of a side share one x because Refresh spreads them out according to the number
// of members.
#define FACE(x) \
  { nullptr, x, 188, 64, 64, 3.1f, 20, 10, 10, 0, WHITE }
constexpr MenuLayoutEntry kSprites[CResultSides::kSpriteCount] = {
    {nullptr, 0, 16, 160, 32, 3.0f, 10, 30, 10, 0, WHITE},
    {"Survival_VS", 288, 200, 64, 48, 3.0f, 30, 30, 10, 0, WHITE},
    {"Result_WindowT", 28, 136, 216, 192, 3.0f, 20, 10, 10, 0, WHITE},
    {"same", 388, 136, 216, 192, 3.0f, 20, 10, 10, 0, WHITE},
    FACE(40),
    FACE(40),
    FACE(40),
    FACE(400),
    FACE(400),
    FACE(400),
    {nullptr, 28, 64, 216, 64, 3.0f, 25, 10, 10, 0, WHITE},
    {nullptr, 388, 64, 216, 64, 3.0f, 25, 10, 10, 0, WHITE},
};
#undef FACE
#undef WHITE
// Entry i belongs to kSprites[i], so both tables must be reordered together. The left side's
// sprites start 600 to the left, the right side's 600 to the right, and "VS" has no offset.
constexpr InpaneVec2 kSpriteStart[CResultSides::kSpriteCount] = {{-600, 0}, {0, 0},    {-600, 0}, {600, 0},
                                                                 {-600, 0}, {-600, 0}, {-600, 0}, {600, 0},
                                                                 {600, 0},  {600, 0},  {-600, 0}, {600, 0}};
constexpr TextLayoutEntry kTexts[1] = {{"ResultFont", 4.0f, 0xD9D9D9FFu}};
constexpr ResultTextEntry kPrint[1] = {{0, 0, 0, 16, 28, 0, 0, 0, 0, 0xD9D9D9FFu, 0}};
constexpr PolyLayoutEntry kPolys[1] = {
    {"LargeAlphabet", 0, 0, 512, 256, 4.0f, 20, 10, 10, 0, 0xFFFFFFFFu, 6, CResultSides::kGlyphSlots}};
constexpr float kScreenCentreX = 320.0f, kScreenCentreY = 224.0f;

}  // namespace

// The size of a negative total is worked out in unsigned arithmetic, since negating the lowest int
// would overflow.
void ResultSides_TotalText(int total, char* out, std::size_t size) {
  if (total > 0)
    std::snprintf(out, size, "+%d", total);
  else if (total < 0)
    std::snprintf(out, size, "-%u", 0u - static_cast<unsigned>(total));  // the lowest total too
  else
    std::snprintf(out, size, "@%d", 0);
}

// The faces are 64 wide and each set is centred on 96: one spans 64-128, two 32-160, three 0-192.
// The caller's array needs room for three; with no members nothing is written and 0 is returned.
int ResultSides_FaceOffsets(int members, float* out) {
  static const float kOne[1] = {64}, kTwo[2] = {32, 96}, kThree[3] = {0, 64, 128};
  const float* from = members <= 1 ? kOne : members == 2 ? kTwo : kThree;
  const int n = std::clamp(members, 0, 3);
  std::copy(from, from + n, out);
  return n;
}

// Only the title's pointer is kept and Load reads it later, so the string must outlive the screen;
// both subclasses pass literals.
CResultSides::CResultSides(const char* title) : m_szTitle(title) {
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

CResultSides::~CResultSides() {
  for (int i = 0; i < kSpriteCount; ++i) Texture_Release(m_pSpriteTex[i]);
  Texture_Release(m_pPolyTex[0]);
  // The faces are held in m_pFace, apart from the sprite textures, so they need a release of their
  // own.
  for (auto& side : m_pFace)
    for (TexRecord* face : side) Texture_Release(face);
}

void CResultSides::Load() {
  // The title and the two banners have no name in the table; theirs are known only at run time and
  // are passed in separately.
  SetupSprite(m_pSprite, m_pSpriteTex, kSprites, 0, m_szTitle);
  CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, kSprites, 1, kBanner);
  SetupTexts(m_pText, kTexts, 0, 1);
  SetupPolys(m_pPoly, m_pPolyTex, kPolys, 0, 1);
  const CGameState& state = *g_pGameState;
  for (int s = 0; s < 2; ++s) m_anTotal[s] = static_cast<std::int32_t>(state.m_Round.m_adwTeamScore[s]);
  // The banners tell the sides' outcome: the lower total wins.
  const char* left = m_anTotal[0] < m_anTotal[1]    ? "Result_Win"
                     : m_anTotal[0] == m_anTotal[1] ? "Result_Draw"
                                                    : "Result_Lose";
  const char* right = m_anTotal[1] < m_anTotal[0]    ? "Result_Win"
                      : m_anTotal[0] == m_anTotal[1] ? "Result_Draw"
                                                     : "Result_Lose";
  m_szBanner[0] = left;
  m_szBanner[1] = right;
  SetupSprite(m_pSprite, m_pSpriteTex, kSprites, kBanner, left);
  SetupSprite(m_pSprite, m_pSpriteTex, kSprites, kBanner + 1, right);
  m_anMembers[0] = m_anMembers[1] = 0;
  const int players = std::clamp<int>(state.m_Round.m_ucPlayerCount, 0, 4);
  for (int p = 0; p < players; ++p) {
    // The lowest bit alone picks the side, so s is always a valid index.
    const int s = state.m_aPlayer[p].m_aucByte328[0] & 1;
    // Up to four players may be read but a side has three places; a fourth on the same side is
    // left out instead of overrunning the arrays.
    if (m_anMembers[s] >= kMembers) continue;
    m_anMember[s][m_anMembers[s]] = p;
    m_pFace[s][m_anMembers[s]++] = ResultFace_Load(state.m_aPlayer[p]);
  }
}

void CResultSides::Open() {
  StandardOpen();
  m_pSprite[kVs].SetColor(CColor(GetPlayerColor(-1)));
  for (int s = 0; s < 2; ++s) {
    m_pSprite[kWindow + s].SetColor(CColor(GetPlayerColor(s)));
    for (int k = 0; k < kMembers; ++k) {
      CMenuSprite& face = m_pSprite[kFace + 3 * s + k];
      face.SetTexture(m_pFace[s][k]);
      face.SetColor(CColor(255, 255, 255, 255));
      // Places beyond the member count have no loaded face, so their sprites are hidden.
      face.SetVisible(k < m_anMembers[s] ? 1 : 0);
      const float a[2] = {0.05f, 0.05f}, b[2] = {1.0f, 1.0f};
      face.SetUVRect(a, b);
    }
  }
}

void CResultSides::OpenTick() {
  if (AnyPadPressed(7) != 1) return;
  m_nState = STATE_CLOSING;
  Close();
  const int mode = g_pGameState->m_Round.m_nGameMode;
  // Both subclasses share this method, so the successor is chosen from the round's mode and not
  // from the class.
  m_nNextScreen = mode == GAMEMODE_BESTBALL || mode == GAMEMODE_FOURSOME ? RESULT_GET : RESULT_FINISHED;
  GameSe_Play(1, 3, 0);
}

std::uint32_t CResultSides::BannerColor(int side) const {
  const int s = side & 1;
  if (m_anTotal[s] > m_anTotal[1 - s]) return 0x606060FFu;
  if (m_anTotal[s] == m_anTotal[1 - s]) return 0xFFFFFFFFu;
  // The cycling colour is fetched anew on each call, so the winner's banner changes only because
  // Refresh asks again.
  CColor cycle;
  GetCycleColor(&cycle, 1);
  return cycle.ToPacked();
}

void CResultSides::Refresh() {
  if (!m_bAttached) return;
  for (int i = 0; i < kSpriteCount; ++i) PlaceSprite(i);
  // The members' faces centred in their side's window.
  for (int s = 0; s < 2; ++s) {
    float offsets[kMembers];
    const int n = ResultSides_FaceOffsets(m_anMembers[s], offsets);
    for (int k = 0; k < n; ++k) {
      const int i = kFace + 3 * s + k;
      // This overrides the position PlaceSprite has just given, so it must follow that loop.
      // Adding the sprite's offset keeps the faces moving with the slide; at rest, two left
      // members stand at 40 + 32 = 72 and 40 + 96 = 136.
      m_pSprite[i].SetPos(SpriteX(i) + m_pSpriteOfs[i].x + offsets[k], SpriteY(i) + m_pSpriteOfs[i].y);
    }
  }
  for (int s = 0; s < 2; ++s) m_pSprite[kBanner + s].SetColor(CColor(BannerColor(s)));
  CMenuPoly& glyphs = m_pPoly[0];
  int n = 0;
  char line[16];
  for (int s = 0; s < 2; ++s) {
    const int w = kWindow + s;
    ResultSides_TotalText(m_anTotal[s], line, sizeof line);
    // n carries the next free glyph slot from the first total to the second; "+12" and "-10" fill
    // all six. Subtracting the screen centre converts top-left coordinates to centred ones, and
    // 108 is half the window's width: 28 + 108 - 320 = -184.
    n = PutGlyphText2(&glyphs, SpriteX(w) + m_pSpriteOfs[w].x + 108.0f - kScreenCentreX,
                      SpriteY(w) + m_pSpriteOfs[w].y + 120.0f - kScreenCentreY, line, n, 1, 1.0f, 2.0f);
  }
  glyphs.m_nDrawCount = n;
}
