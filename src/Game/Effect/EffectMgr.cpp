// The effect manager's slots: creating effects by type id, the course, club and ball effects, and
// stopping and hiding them.
#include "Game/Effect/EffectMgr.h"

#include <cstring>
#include <initializer_list>

#include "Game/Effect/BallLine.h"
#include "Game/Effect/EffectRound.h"
#include "Game/Effect/ClassEffects.h"
#include "Lib/Effect/FlyingLine.h"
#include "Lib/Memory/GameNew.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Owns the effects in a fixed array of slots. A type id becomes an object, either of a class of
// its own or a CEffectMain set up from a definition, and stays until its slot is deleted. An
// occupied slot refuses a new effect, so replacing one means deleting it first. Successful
// creations and deletions both set the pointers between effects again from the slots. Stopping
// only hides effects here; the objects remain and can be shown again.
constexpr int kClassPriority = 260;

// The object of a type made by a class of its own; null for the scripted types.
CEFBaseCore* NewClassEffect(int typeId) {
  switch (typeId) {
    case 0:
      return GAME_NEW CNormalShot;
    case 1:
      return GAME_NEW CPowerShot;
    case 2:
      return GAME_NEW CEFFairwayshot;
    case 3:
      return GAME_NEW CEFRoughshot;
    case 4:
      return GAME_NEW CEFBankershot;
    case 5:
      return GAME_NEW CEFSnowshot;
    case 8:
      return GAME_NEW CEFBallline;
    // Type 22 is the one type in EffectMgr_BallEffectType's table with a class; the others there
    // are scripted.
    case 22:
      return GAME_NEW CEFMasterBall;
    case 33:
      return GAME_NEW CEFDrizzle;
    case 34:
      return GAME_NEW CEFRain;
    case 35:
      return GAME_NEW CRipple;
    case 37:
      return GAME_NEW CEFTree;
    case kEffectTypeFlyingLine:
      return GAME_NEW CFlyingLine;
    case kEffectTypeBound:
      return GAME_NEW CBoundEffect;
    default:
      return nullptr;
  }
}

// Compares the effect's own name before the cast, because Create lets any type id into any slot
// and a bare static_cast could then reach the wrong class. An empty slot, a null name or a
// different name gives null.
template <class T>
T* SlotAs(CEFBaseCore* effect, const char* name) {
  if (effect == nullptr) return nullptr;
  const char* own = effect->GetName();
  return own != nullptr && std::strcmp(own, name) == 0 ? static_cast<T*>(effect) : nullptr;
}

void Hide(CEFBaseCore* effect) {
  if (effect) effect->SetVisible(false);
}

}  // namespace

int EffectMgr_ClubEffectType(int clubSetItem) {
  switch (clubSetItem) {
    case 12:
      return 27;
    case 21:
      return 28;
    case 22:
    case 23:
      return 30;
    case 37:
      return 31;
    case 38:
      return 32;
    default:
      return -1;
  }
}

int EffectMgr_BallEffectType(int ballItem) {
  // Pairs of item and type. The items have gaps, so an offset would not do: 54 gives 22, while 55
  // runs through the table and gives -1.
  static const int kItems[][2] = {{44, 14}, {46, 15}, {48, 16}, {49, 17}, {50, 18}, {51, 19},
                                  {52, 20}, {53, 21}, {54, 22}, {56, 23}, {57, 24}, {69, 25}};
  for (const auto& row : kItems)
    if (row[0] == ballItem) return row[1];
  return -1;
}

int EffectMgr_GroundSlot(int lie) {
  if (lie >= 3 && lie <= 6) return EFSLOT_FAIRWAY;
  if (lie >= 7 && lie <= 10) return EFSLOT_ROUGH;
  if (lie >= 11 && lie <= 14) return EFSLOT_BUNKER;
  if (lie == 22) return EFSLOT_SNOW;
  return -1;
}

CEffectMgr::CEffectMgr() = default;

CEffectMgr::~CEffectMgr() { DeleteAll(); }

bool CEffectMgr::Create(int slot, int typeId) {
  // The range test comes first, so that a bad slot is refused before the array is read.
  if (slot < 0 || slot >= EFSLOT_COUNT || m_pSlots[slot] != nullptr) return false;
  IEffectRound* round = GetEffectRound();
  CSceneNode* parent = round ? round->GetEffectParent() : nullptr;
  CEFBaseCore* effect = NewClassEffect(typeId);
  if (effect != nullptr) {
    effect->m_nTypeId = typeId;
    effect->SetPriority(kClassPriority);
    effect->m_pParentNode = parent;
    effect->SetVisible(false);
    effect->SetVisible(true);
  } else {
    auto* scripted = GAME_NEW CEffectMain;
    scripted->m_nTypeId = typeId;
    scripted->Setup(EffectDef_Get(typeId), parent, 0);
    effect = scripted;
  }
  // Must be stored before LinkSlots, which finds the effects through the slots.
  m_pSlots[slot] = effect;
  LinkSlots();
  return true;
}

// Looks up both targets afresh, so the order of creation does not matter: the shots in slots 4 and
// 5 exist before the flying line in slot 14 and get their pointer once that is made. A missing
// target is passed on as null, which clears pointers to a deleted effect.
void CEffectMgr::LinkSlots() {
  CFlyingLine* lines = GetFlyingLine();
  CBoundEffect* bound = GetBoundEffect();
  if (auto* normal = SlotAs<CNormalShot>(m_pSlots[EFSLOT_NORMAL_SHOT], "CNormalShot"))
    normal->m_pFlyingLine = lines;
  if (auto* power = SlotAs<CPowerShot>(m_pSlots[EFSLOT_POWER_SHOT], "CPowerShot"))
    power->m_pFlyingLine = lines;
  if (auto* bunker = SlotAs<CEFBankershot>(m_pSlots[EFSLOT_BUNKER], "CEFBankershot"))
    bunker->m_pBound = bound;
  if (bound != nullptr) bound->m_pFlyingLine = lines;
}

void CEffectMgr::Delete(int slot) {
  delete m_pSlots[slot];
  // Emptied before linking, or LinkSlots would read the freed object. An empty slot passes through
  // unharmed, as delete accepts null.
  m_pSlots[slot] = nullptr;
  LinkSlots();
}

void CEffectMgr::DeleteAll() {
  for (int slot = 0; slot < EFSLOT_COUNT; ++slot) Delete(slot);
}

bool CEffectMgr::CreateCourseEffects() {
  Create(EFSLOT_DRIZZLE, 33);
  Create(EFSLOT_RAIN, 34);
  Create(EFSLOT_RIPPLE, 35);
  Create(EFSLOT_TREE, 37);
  // Slots 4 to 9 take types 0 to 5 in the same order: i = 3 puts CEFRoughshot into slot 7,
  // EFSLOT_ROUGH.
  for (int i = 0; i < 6; ++i) Create(EFSLOT_NORMAL_SHOT + i, i);
  Create(EFSLOT_FLYING_LINE, kEffectTypeFlyingLine);
  // The result speaks for the bounce slot alone.
  return Create(EFSLOT_BOUND, kEffectTypeBound);
}

void CEffectMgr::SetClubEffect(int clubSetItem) {
  const int type = EffectMgr_ClubEffectType(clubSetItem);
  if (type < 0)
    Delete(EFSLOT_CLUB);
  else
    Create(EFSLOT_CLUB, type);
}

bool CEffectMgr::SetBallEffect(int ballItem) {
  // Cleared first because Create refuses occupied slots. Item 48 then gets type 16 in slot 11,
  // type 38 in slot 12 and the line in slot 13.
  ClearBallEffects();
  const int type = EffectMgr_BallEffectType(ballItem);
  if (type >= 0) Create(EFSLOT_BALL, type);
  if (ballItem == 48 || ballItem == 49) Create(EFSLOT_FIRE_CIRCLE, 38);
  return Create(EFSLOT_BALL_LINE, 8);
}

void CEffectMgr::ClearBallEffects() {
  Delete(EFSLOT_BALL);
  Delete(EFSLOT_FIRE_CIRCLE);
  Delete(EFSLOT_BALL_LINE);
}

void CEffectMgr::StopCourseEffects() {
  // Slot 2, the ripples, is left out and keeps its state.
  for (int slot : {0, 1, 3, 4, 5, 6, 7, 8, 9}) Hide(m_pSlots[slot]);
}

void CEffectMgr::StopClubEffect() { Hide(m_pSlots[EFSLOT_CLUB]); }

void CEffectMgr::StopBallEffects() {
  for (int slot = EFSLOT_BALL; slot <= EFSLOT_BALL_LINE; ++slot) Hide(m_pSlots[slot]);
}

void CEffectMgr::SetWeatherEnabled(bool on) {
  // Acts only on the change from on to off. Switching on shows nothing by itself; UpdateWeather
  // picks the effect from the hole's weather.
  if (!on && m_bWeatherEnabled) {
    for (int slot : {EFSLOT_RAIN, EFSLOT_DRIZZLE})
      if (m_pSlots[slot] && m_pSlots[slot]->IsVisible()) m_pSlots[slot]->SetVisible(false);
  }
  m_bWeatherEnabled = on ? 1 : 0;
}

CEFBallline* CEffectMgr::GetBallLine() const {
  return SlotAs<CEFBallline>(m_pSlots[EFSLOT_BALL_LINE], "CEFBallline");
}
CFlyingLine* CEffectMgr::GetFlyingLine() const {
  return SlotAs<CFlyingLine>(m_pSlots[EFSLOT_FLYING_LINE], "CFlyingLine");
}
CBoundEffect* CEffectMgr::GetBoundEffect() const {
  return SlotAs<CBoundEffect>(m_pSlots[EFSLOT_BOUND], "CBoundEffect");
}
CRipple* CEffectMgr::GetRipple() const { return SlotAs<CRipple>(m_pSlots[EFSLOT_RIPPLE], "CRipple"); }

void CEffectMgr::StartRipple(const Vector4& position, const Vector4& velocity) {
  AppLog("effect: ripple\n");
  if (CRipple* ripple = GetRipple()) ripple->AddRipple(position, velocity);
}

void CEffectMgr::StartBounce(const Vector4& position, const Vector4& velocity, const Vector4& normal,
                             int variant) {
  AppLog("effect: bounce %d\n", variant);
  // Without a bounce effect the event is dropped, though it has been logged.
  if (CBoundEffect* bound = GetBoundEffect()) bound->Add(position, velocity, normal, variant);
}
