// The tournament winner screen.
#include "Game/Result/ResultWinner.h"

#include <algorithm>
#include <cstdio>

#include "Game/Camera/CameraRound.h"
#include "Game/Course/CourseRound.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/Result/ResultTournament.h"
#include "Game/Sound/RoundSoundServices.h"
#include "GameSystem/PadQuery.h"
#include "Lib/File/FileDevice.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Sprite/Texture.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuSprite.h"
#include "Menu/Main/MenuText.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

constexpr int kClasses = 7;
constexpr int kFirstCustom = 13;
constexpr int kCustomSlots = 4;

#define WHITE \
  { 255, 255, 255, 255 }
// Used by index throughout the class. Sprites 0 to 7 load under the names given here; 8 and 9 get
// theirs in Load, from the prize and the tournament record.
constexpr MenuLayoutEntry kSprites[CResultWinner::kSpriteCount] = {
    {"Winner_Title", 0, 16, 160, 32, 3.0f, 10, 10, 10, 0, WHITE},
    {"Ranking_1", 180, 40, 280, 124, 5.0f, 0, 0, 0, 0, WHITE},
    {"Winner_TourBack", 16, 250, 300, 36, 3.0f, 10, 10, 10, 0, WHITE},
    {"Winner_TourFrame", 16, 250, 300, 36, 3.1f, 10, 10, 10, 0, WHITE},
    {"Winner_Result", 16, 294, 300, 72, 3.0f, 10, 10, 10, 0, WHITE},
    {"Winner_NewRecord", 212, 300, 96, 24, 3.2f, 10, 10, 10, 0, WHITE},
    {"Winner_ItemBack", 336, 250, 288, 116, 3.0f, 10, 10, 10, 0, WHITE},
    {"Winner_ItemFrame", 336, 250, 288, 116, 3.1f, 10, 10, 10, 0, WHITE},
    {"Get_Item", 344, 268, 96, 80, 3.2f, 10, 10, 10, 0, WHITE},
    {"Winner_CourseR", 336, 374, 288, 40, 3.0f, 10, 10, 10, 0, WHITE},
};
#undef WHITE
constexpr InpaneVec2 kL{-600, 0}, kR{600, 0};
// Parallel to kSprites: plates slide in from the side they stand on, while the banner has no
// offset because it only fades.
constexpr InpaneVec2 kSpriteStart[CResultWinner::kSpriteCount] = {kL, {0, 0}, kL, kL, kL, kL, kR, kR, kR, kR};
constexpr TextLayoutEntry kTexts[1] = {{"ResultFont", 4.0f, 0x262626FFu}};
// In the order of the texts array in Refresh. The first two entries print the tournament's name
// twice, black and then white two pixels up and left, which makes a drop shadow.
constexpr ResultTextEntry kPrint[CResultWinner::kTextCount] = {
    {0, 2, 0, 14, 10, 10, 10, 10, 0, 0x000000FFu, 0},  {0, 2, 0, 12, 8, 10, 10, 10, 0, 0xFFFFFFFFu, 0},
    {0, 4, 0, 12, 10, 10, 10, 10, 0, 0x262626FFu, 0},  {0, 4, 0, 288, 40, 10, 10, 10, 0, 0x262626FFu, 2},
    {0, 6, 0, 108, 44, 10, 10, 10, 0, 0x262626FFu, 0}, {0, 9, 0, 12, 10, 10, 10, 10, 0, 0x262626FFu, 0},
};

// Null when the round's tournament id lies outside the master data; callers then fall back to 0
// for the class, the tee choice and the trophy.
const TournamentRecord* Record() {
  const int t = g_pGameState->m_Round.m_ucTournament;
  return t < MasterData::GetTournamentCount() ? MasterData::GetTournamentByte(t) : nullptr;
}

}  // namespace

void ResultWinner_TrophyPath(char* out, int size, int trophy) {
  std::snprintf(out, static_cast<std::size_t>(size), "result/platform/t_%02d/t_%02d.gom", trophy, trophy);
}

// Only 1 selects 'B'; any other value, including the 0 passed for a missing record, gives 'R'.
void ResultWinner_CoursePlate(char* out, int size, int byte5) {
  std::snprintf(out, static_cast<std::size_t>(size), "Winner_Course%c", byte5 == 1 ? 'B' : 'R');
}

CResultWinner::CResultWinner() {
  Layout layout;
  layout.sprites = kSprites;
  layout.spriteStart = kSpriteStart;
  layout.spriteCount = kSpriteCount;
  layout.textItems = 1;
  layout.texts = kPrint;
  layout.textCount = kTextCount;
  AllocItems(layout);
  m_Trophy.SetShown(0);
}

CResultWinner::~CResultWinner() {
  for (int i = 0; i < kSpriteCount; ++i) Texture_Release(m_pSpriteTex[i]);
  // The light node was borrowed from the course round in Load, so the link is dropped before the
  // model is unloaded.
  m_Trophy.SetAttachA(nullptr);
  m_Trophy.Unload();
}

void CResultWinner::Load() {
  CInpaneCore::SetupSprites(m_pSprite, m_pSpriteTex, kSprites, 0, 8);
  const TournamentRecord* record = Record();
  const int t = g_pGameState->m_Round.m_ucTournament;
  // Kept in a member because Refresh prints the prize's name from it on every call; 0 means no
  // prize.
  m_nPrize = g_pGameState->m_SaveData.FindNewReward(t);
  char name[64];
  CPackDir* previous = g_FileDevice.m_pCurPack;
  // The prize's icon and the trophy lie in the mounted archives, not in the screen's pack.
  g_FileDevice.m_pCurPack = nullptr;
  // Without a prize sprite 8 gets no texture here, and Show hides it on that ground.
  if (m_nPrize != 0) {
    std::snprintf(name, sizeof name, "item/sprite/item%03d", MasterData::GetItemCode(m_nPrize) & 0xFFFF);
    SetupSprite(m_pSprite, m_pSpriteTex, kSprites, 8, name);
  }
  // The pack is switched back for the course plate and cleared once more for the trophy. Keep each
  // load between the right pair of assignments, or it will look in the wrong place.
  g_FileDevice.m_pCurPack = previous;
  ResultWinner_CoursePlate(name, sizeof name, record ? record->m_ucTeeChoice : 0);
  SetupSprite(m_pSprite, m_pSpriteTex, kSprites, 9, name);
  SetupTexts(m_pText, kTexts, 0, 1);
  g_FileDevice.m_pCurPack = nullptr;
  ResultWinner_TrophyPath(name, sizeof name, record ? static_cast<std::uint8_t>(record->m_cOrder) : 0);
  m_bTrophyLoaded = m_Trophy.LoadByName(name);
  // A trophy that cannot be read is only logged; the rest of the screen carries on.
  if (!m_bTrophyLoaded) AppLog("result: the trophy \"%s\" could not be read.\n", name);
  g_FileDevice.m_pCurPack = previous;
  if (ICourseRound* round = GetCourseRound()) m_Trophy.SetAttachA(round->GetLightNode(2));
  m_Trophy.SetShown(0);
}

void CResultWinner::Show() {
  StandardShow();
  m_pSprite[5].SetVisible(0);
  if (!m_pSprite[8].GetTexture()) m_pSprite[8].SetVisible(0);
  m_Trophy.SetShown(1);
  if (ICameraRound* round = GetCameraRound())
    if (CCameraNode* world = round->GetCameraNode(0)) {
      // Taken off any earlier parent first, so showing the screen again does not link the node
      // into the scene twice.
      m_Trophy.Detach();
      world->AddChild(&m_Trophy);
    }
}

void CResultWinner::Open() {
  StandardOpen();
  m_nBanner = 0;
  const TournamentRecord* record = Record();
  // Caps the class at 6 to stay within the colour table's seven classes.
  const int cls = record ? std::min<int>(record->m_ucClass, kClasses - 1) : 0;
  CColor top, bottom;
  GetPlayerColorTbl(&top, cls, 0);
  GetPlayerColorTbl(&bottom, cls, 1);
  // Vertices 0 and 1 take the first class colour and 2 and 3 the second, shading the tournament
  // plate from one to the other.
  m_pSprite[2].SetVertexColor(0, top);
  m_pSprite[2].SetVertexColor(1, top);
  m_pSprite[2].SetVertexColor(2, bottom);
  m_pSprite[2].SetVertexColor(3, bottom);
}

void CResultWinner::OpenTick() {
  // Stops at 60 because 60 * 4.25 is exactly 255 in BannerAlpha.
  m_nBanner = std::min(m_nBanner + 1, 60);
  // Confirm is taken from the first open frame, while the banner still fades in too.
  if (GetPadButtonFrames(7) != 1) return;
  m_nState = STATE_CLOSING;
  Close();
  m_nNextScreen = RESULT_FINISHED;
  GameSe_Play(1, 3, 0);
}

void CResultWinner::Close() {
  StandardClose();
  // Closing fades twice as fast, so a full banner keeps its brightness as the count is cut: 60 *
  // 4.25 and 30 * 8.5 are both 255. A banner still below 30 keeps its count.
  m_nBanner = std::min(m_nBanner, 30);
}

void CResultWinner::ClosingStep() {
  CResultCore::ClosingStep();
  if (m_nBanner > 0) --m_nBanner;
}

// Reads the state as well as the counter, so the closing state must be set along with the cap in
// Close. The product never passes 255, so the mask cuts nothing off; 59 open frames give 250.
std::uint8_t CResultWinner::BannerAlpha() const {
  if (m_nState == STATE_OPENING) return 0;
  const float rate = m_nState == STATE_CLOSING ? 8.5f : 4.25f;
  return static_cast<std::uint8_t>(static_cast<int>(static_cast<float>(m_nBanner) * rate) & 0xFF);
}

void CResultWinner::Refresh() {
  if (!m_bAttached) return;
  for (int i = 0; i < kSpriteCount; ++i) PlaceSprite(i);
  // Set anew on each Refresh, since the banner's alpha follows m_nBanner and not the slide.
  m_pSprite[1].SetColor(CColor(255, 255, 255, BannerAlpha()));
  const CRoundState& round = g_pGameState->m_Round;
  const CPlayerState& player = round.GetCurrentPlayer();
  const int t = round.m_ucTournament;
  const char* tournament = t < MasterData::GetTournamentCount() ? MasterData::GetTournamentName(t) : nullptr;
  const int chara = player.m_sCharaId;
  const char* golfer = nullptr;
  // Ids 13 to 16 are custom golfers and map to save slots 0 to 3; all others are looked up in the
  // master data.
  if (chara >= kFirstCustom && chara < kFirstCustom + kCustomSlots)
    golfer = g_pGameState->m_SaveData.GetCustomName(chara - kFirstCustom);
  else
    golfer = MasterData::GetCharacterShortName(chara);
  char score[16];
  ResultTournament_ScoreText(score, sizeof score, player.m_sTotal);
  // An id past the seven courses leaves a null, which the print loop turns into an empty string.
  const char* course = round.m_ucCourse < 7 ? MasterData::GetCourseName(round.m_ucCourse) : nullptr;
  const char* texts[kTextCount] = {
      tournament, tournament, golfer, score, ResultTournament_PrizeName(m_nPrize), course};
  m_pText[0].SetScale(20.0f);
  for (int i = 0; i < kTextCount; ++i) {
    const int anchor = kPrint[i].anchor;
    // Adding the anchor sprite's slide offset keeps each text on its plate while the plate moves.
    const float x = SpriteX(anchor) + m_pSpriteOfs[anchor].x + kPrint[i].x;
    const float y = SpriteY(anchor) + m_pSpriteOfs[anchor].y + kPrint[i].y;
    // Custom names fill their 32 bytes without an end.
    PrintText(this, &m_pText[0], &kPrint[i], x, y, "%.32s", texts[i] ? texts[i] : "");
  }
}
