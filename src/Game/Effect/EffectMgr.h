#pragma once
// CEffectMgr: the round's sixteen effect slots. It creates the course, club and ball effects by type
// id, and once a frame decides from the round's step, the golfer's swing, the ball and the hole's
// weather which effects start, show, stop and hide, then steps the visible ones. It also takes the
// ball's trajectory events into the ripples (slot 2) and the bounce effect (slot 15).
#include <cstdint>

#include "Game/Ball/BallSeams.h"

class CEFBaseCore;
class CEFBallline;
class CFlyingLine;
class CBoundEffect;
class CRipple;

// Slots of the manager.
enum EffectSlot {
  EFSLOT_DRIZZLE = 0,
  EFSLOT_RAIN = 1,
  EFSLOT_RIPPLE = 2,
  EFSLOT_TREE = 3,
  EFSLOT_NORMAL_SHOT = 4,
  EFSLOT_POWER_SHOT = 5,
  EFSLOT_FAIRWAY = 6,
  EFSLOT_ROUGH = 7,
  EFSLOT_BUNKER = 8,
  EFSLOT_SNOW = 9,
  EFSLOT_CLUB = 10,
  EFSLOT_BALL = 11,
  EFSLOT_FIRE_CIRCLE = 12,
  EFSLOT_BALL_LINE = 13,
  EFSLOT_FLYING_LINE = 14,
  EFSLOT_BOUND = 15,
  EFSLOT_COUNT = 16,
};

// Type ids served by classes without a definition.
constexpr int kEffectTypeFlyingLine = 39;
constexpr int kEffectTypeBound = 41;

class CEffectMgr : public IBallEffects {
 public:
  CEffectMgr();
  ~CEffectMgr() override;
  CEffectMgr(const CEffectMgr&) = delete;
  CEffectMgr& operator=(const CEffectMgr&) = delete;

  // False, and nothing done, when the slot is occupied.
  bool Create(int slot, int typeId);
  void Delete(int slot);
  void DeleteAll();
  CEFBaseCore* GetSlot(int slot) const { return m_pSlots[slot]; }

  bool CreateCourseEffects();
  void SetClubEffect(int clubSetItem);
  bool SetBallEffect(int ballItem);
  void ClearClubEffect() { Delete(EFSLOT_CLUB); }
  void ClearBallEffects();
  void StopCourseEffects();
  void StopClubEffect();
  void StopBallEffects();
  void SetWeatherEnabled(bool on);

  void Update();
  void ResetShotEffects();
  void UpdateBallEffects();
  void UpdateClubEffect();
  void UpdateWeather();
  void UpdateShotEffect();
  void UpdateTreeEffect();
  static bool IsPowerShot();

  CEFBallline* GetBallLine() const;
  CFlyingLine* GetFlyingLine() const;
  CBoundEffect* GetBoundEffect() const;
  CRipple* GetRipple() const;

  // IBallEffects: the ball's trajectory events.
  void StartRipple(const Vector4& position, const Vector4& velocity) override;
  void StartBounce(const Vector4& position, const Vector4& velocity, const Vector4& normal,
                   int variant) override;

  CEFBaseCore* m_pSlots[EFSLOT_COUNT] = {};

 private:
  // Tells the effects that feed others (bursts and splashes into the streaks, the bunker shot into
  // the bounce effect) where those are.
  void LinkSlots();

 public:
  std::uint8_t m_bShotFired = 0;
  std::uint8_t m_bClubFired = 0;
  std::uint8_t m_bBallFired = 0;
  std::uint8_t m_bWeatherEnabled = 1;
  std::uint8_t m_bTreeArmed = 0;
  std::uint32_t m_dwReserved = 0;
  // 0 while the round swaps the current player's ball and club.
  std::uint32_t m_bBallGroup = 1;
  std::uint32_t m_bClubGroup = 1;
};

// The effect type of a club-set item (-1: none) and of a ball item's slot-11 effect (-1: none).
int EffectMgr_ClubEffectType(int clubSetItem);
int EffectMgr_BallEffectType(int ballItem);
// The ground effect slot of a lie kind; -1 for lies without one.
int EffectMgr_GroundSlot(int lie);
