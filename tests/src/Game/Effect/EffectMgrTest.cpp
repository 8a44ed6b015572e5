// The effect manager: its slot and type tables, the club and ball effects, the step rules of a shot,
// the weather, and the ball's trajectory events routed into the ripples and the bounce effect.
#include <cstring>

#include "EffectTestEnv.h"
#include "Game/Effect/BallLine.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/Effect/ClassEffects.h"
#include "Lib/Effect/FlyingLine.h"
#include "Lib/Scene/Camera.h"
#include "fixtures/EffectFiles.h"

namespace {

// Runs the manager against the round stub: a test writes the shot into the game state, sets the
// round's step and looks at the slots after Update.
class EffectManager : public EffectTestEnv {
 protected:
  void SetUp() override {
    EffectTestEnv::SetUp();
    mgr = std::make_unique<CEffectMgr>();
  }
  void TearDown() override {
    // The manager is freed first, while the round, the ball and the game state its effects work
    // with still exist.
    mgr.reset();
    EffectTestEnv::TearDown();
  }
  // An empty slot gives -1, which the tables below use for "no effect".
  int Type(int slot) const { return mgr->GetSlot(slot) ? mgr->GetSlot(slot)->m_nTypeId : -1; }
  bool Visible(int slot) const { return mgr->GetSlot(slot) && mgr->GetSlot(slot)->IsVisible(); }
  // Whether the shot effect of the slot went off: the power shot's state, the tee burst's streaks,
  // the ground spray's particles.
  bool Fired(int slot) {
    // The casts go by the slot number alone, so this may be asked only of the six shot slots, and
    // only when they are filled.
    CEFBaseCore* effect = mgr->GetSlot(slot);
    if (slot == EFSLOT_POWER_SHOT) return static_cast<CPowerShot*>(effect)->m_sState == CPowerShot::kFired;
    // The burst is recognised by its exact streak count in the shared line pool, so no other
    // streaks may be alive when this is asked.
    if (slot == EFSLOT_NORMAL_SHOT) return mgr->GetFlyingLine()->GetLiveCount() == 64;
    return static_cast<CEFCommonShot*>(effect)->m_aParticles[0].m_nLife > 0;
  }
  // A frame of the round in the step.
  void Frame(int step) {
    // One call is one frame: Update runs once with this step, and repeated calls with the same
    // step let the effects move on.
    round->step = step;
    mgr->Update();
  }
  // A shot's values in the round record.
  void Shot(int clubKind, int club, int accuracy, float power, bool onTee, int lie) {
    state->m_Round.m_nClubKind = clubKind;
    state->m_Round.m_nClub = club;
    state->m_Round.m_nAccuracyClass = accuracy;
    state->m_Round.m_Shot.m_fPowerRatio = power;
    Player().m_ucOnTee = onTee ? 1 : 0;
    Player().m_nLie = lie;
  }
  // The set-up, then the swing's impact.
  void SwingToImpact() {
    // The set-up frame has to come before the impact. The caller must have pastImpact false here,
    // as it stays true once this has run.
    Frame(6);
    round->pastImpact = true;
    Frame(12);
  }

  std::unique_ptr<CEffectMgr> mgr;
};

TEST_F(EffectManager, CourseEffectsFillTheirSlotsByType) {
  EXPECT_TRUE(mgr->CreateCourseEffects());
  // Indexed by slot. The four places with -1 belong to the club, the ball, the fire circle and the
  // trail, which are filled by the club and ball setters and not by the course.
  const int types[EFSLOT_COUNT] = {33, 34, 35, 37, 0, 1, 2, 3, 4, 5, -1, -1, -1, -1, 39, 41};
  // Drizzle and rain have no definition and so no name.
  const char* names[EFSLOT_COUNT] = {nullptr,         nullptr,       "CRipple",        "CEFTree",
                                     "CNormalShot",   "CPowerShot",  "CEFFairwayshot", "CEFRoughshot",
                                     "CEFBankershot", "CEFSnowshot", nullptr,          nullptr,
                                     nullptr,         nullptr,       "CFlyingLine",    "CBoundEffect"};
  for (int slot = 0; slot < EFSLOT_COUNT; ++slot) {
    EXPECT_EQ(Type(slot), types[slot]) << slot;
    if (names[slot]) {
      EXPECT_STREQ(mgr->GetSlot(slot)->GetName(), names[slot]) << slot;
      // Class-made effects hang under the world pass, shown.
      EXPECT_TRUE(Visible(slot)) << slot;
      EXPECT_EQ(mgr->GetSlot(slot)->GetParent(), &env.CameraNode()) << slot;
      EXPECT_EQ(mgr->GetSlot(slot)->GetPriority(), 260) << slot;
    }
  }
  for (int slot : {EFSLOT_DRIZZLE, EFSLOT_RAIN}) {
    EXPECT_EQ(mgr->GetSlot(slot)->GetName(), nullptr);
    EXPECT_TRUE(Visible(slot)) << slot;
  }
  EXPECT_NE(mgr->GetFlyingLine(), nullptr);
  EXPECT_NE(mgr->GetBoundEffect(), nullptr);
  EXPECT_NE(mgr->GetRipple(), nullptr);
  // The trail comes with a ball, so there is none until SetBallEffect has run.
  EXPECT_EQ(mgr->GetBallLine(), nullptr);
}

TEST_F(EffectManager, ClubSetsAndBallsPickTheirEffects) {
  struct Club {
    // Items 22 and 23 share one effect, and items without an effect leave the slot empty.
    int item, type;
  } clubs[] = {{12, 27}, {21, 28}, {22, 30}, {23, 30}, {37, 31}, {38, 32}, {0, -1}, {13, -1}, {39, -1}};
  for (const Club& c : clubs) {
    mgr->ClearClubEffect();
    mgr->SetClubEffect(c.item);
    EXPECT_EQ(Type(EFSLOT_CLUB), c.type) << c.item;
  }
  // Another club set empties the slot without a clear first.
  mgr->SetClubEffect(12);
  // Item 5 has no effect of its own, so the slot must end empty and not keep the effect of item
  // 12.
  mgr->SetClubEffect(5);
  EXPECT_EQ(mgr->GetSlot(EFSLOT_CLUB), nullptr);

  struct Ball {
    int item, type;
    bool fireCircle;
  } balls[] = {{44, 14, false}, {46, 15, false}, {48, 16, true},  {49, 17, true},  {50, 18, false},
               {51, 19, false}, {52, 20, false}, {53, 21, false}, {54, 22, false}, {56, 23, false},
               {57, 24, false}, {69, 25, false}, {45, -1, false}, {60, -1, false}, {0, -1, false}};
  // There is no clear between the balls, so each call must also remove what the last one left:
  // ball 50 has to lose the fire circle of ball 49. A ball without an effect still succeeds and
  // still gets the trail.
  for (const Ball& b : balls) {
    EXPECT_TRUE(mgr->SetBallEffect(b.item)) << b.item;
    EXPECT_EQ(Type(EFSLOT_BALL), b.type) << b.item;
    EXPECT_EQ(Type(EFSLOT_FIRE_CIRCLE), b.fireCircle ? 38 : -1) << b.item;
    EXPECT_EQ(Type(EFSLOT_BALL_LINE), 8) << b.item;
    EXPECT_NE(mgr->GetBallLine(), nullptr);
  }
  // Scripted effects end hidden; the master ball and the trail are classes and end shown.
  mgr->SetBallEffect(48);
  EXPECT_FALSE(Visible(EFSLOT_BALL));
  EXPECT_FALSE(Visible(EFSLOT_FIRE_CIRCLE));
  EXPECT_TRUE(Visible(EFSLOT_BALL_LINE));
  EXPECT_STREQ(mgr->GetSlot(EFSLOT_BALL)->GetName(), "fire");
  mgr->ClearBallEffects();
  for (int slot : {EFSLOT_BALL, EFSLOT_FIRE_CIRCLE, EFSLOT_BALL_LINE}) EXPECT_EQ(mgr->GetSlot(slot), nullptr);
}

// Create refuses a filled slot and leaves it untouched, so whoever wants another effect there has
// to empty the slot first.
TEST_F(EffectManager, CreateOnAnOccupiedSlotKeepsTheOldEffect) {
  ASSERT_TRUE(mgr->Create(10, 27));
  CEFBaseCore* old = mgr->GetSlot(10);
  EXPECT_FALSE(mgr->Create(10, 31));
  EXPECT_EQ(mgr->GetSlot(10), old);
  EXPECT_EQ(Type(10), 27);
}

TEST_F(EffectManager, ShotSetUpStepsHideAllButWeatherRipplesStreaksAndBounces) {
  mgr->CreateCourseEffects();
  // Ball 48 fills the ball, fire circle and trail slots and club 12 the club slot. The loop below
  // calls SetVisible on every slot, so none may be empty.
  mgr->SetBallEffect(48);
  mgr->SetClubEffect(12);
  for (int step : {6, 9, 16}) {
    for (int slot = 0; slot < EFSLOT_COUNT; ++slot) mgr->GetSlot(slot)->SetVisible(true);
    mgr->SetWeatherEnabled(false);  // the weather rules would hide drizzle and rain on a fine hole
    // Turning the weather off can hide these two itself, so they are shown again to test the step
    // alone.
    for (int slot : {0, 1}) mgr->GetSlot(slot)->SetVisible(true);
    Frame(step);
    for (int slot = 3; slot <= 13; ++slot) {
      // The aim set-up starts the ball effect again; the force club shows in steps 9 and 16.
      const bool shownAgain = (slot == EFSLOT_BALL && step != 6) || (slot == EFSLOT_CLUB && step != 6);
      EXPECT_EQ(Visible(slot), shownAgain) << "step " << step << " slot " << slot;
    }
    for (int slot : {0, 1, 2, 14, 15}) EXPECT_TRUE(Visible(slot)) << "step " << step << " slot " << slot;
  }
}

TEST_F(EffectManager, PowerShotsNeedMoreThanNinetyPercentAndAccuracyOne) {
  // Only club kind 1 with accuracy 0 or 1 qualifies, and the power must be above 0.9: exactly 0.9
  // fails and 0.91 passes.
  struct Case {
    int kind, accuracy;
    float power;
    bool power_shot;
  } cases[] = {{1, 1, 0.9f, false}, {1, 1, 0.91f, true}, {1, 0, 1.0f, true},
               {1, 2, 1.0f, false}, {0, 0, 1.0f, false}, {2, 0, 1.0f, false}};
  for (const Case& c : cases) {
    Shot(c.kind, 0, c.accuracy, c.power, true, 3);
    EXPECT_EQ(CEffectMgr::IsPowerShot(), c.power_shot) << c.kind << " " << c.accuracy << " " << c.power;
  }
}

TEST_F(EffectManager, TheImpactFiresOneShotEffectAndStartsTheTrail) {
  // The power shot is tried first, then the tee burst, which needs the tee, a power above 0.7 and
  // an accuracy better than 3. Otherwise the lie picks the ground effect: 3 and 4 fairway, 8
  // rough, 12 bunker, 22 snow, and 1 none. The trail starts for any of these but not for a putt.
  struct Case {
    int kind, club, accuracy;
    float power;
    bool onTee;
    int lie;
    int firedSlot;  // -1: none
    bool trail;
  } cases[] = {
      {1, 0, 1, 0.95f, true, 3, EFSLOT_POWER_SHOT, true},   // a power shot
      {0, 0, 2, 0.71f, true, 3, EFSLOT_NORMAL_SHOT, true},  // the tee burst
      {0, 0, 3, 0.9f, true, 3, EFSLOT_FAIRWAY, true},       // accuracy 3: the lie's ground effect
      {0, 4, 2, 0.7f, true, 4, EFSLOT_FAIRWAY, true},       // exactly 0.7 is no burst
      {0, 4, 0, 0.9f, false, 8, EFSLOT_ROUGH, true},
      {0, 9, 0, 0.9f, false, 12, EFSLOT_BUNKER, true},
      {0, 9, 0, 0.9f, false, 22, EFSLOT_SNOW, true},
      {0, 9, 0, 0.9f, false, 1, -1, true},
      {3, 12, 0, 0.9f, false, 3, -1, false},  // a putt
      {0, 13, 0, 0.9f, false, 3, -1, false},  // the putter
  };
  for (const Case& c : cases) {
    // Create keeps an old effect in a filled slot, so all are deleted first. Otherwise Fired would
    // still see the state left by the case before.
    mgr->DeleteAll();
    mgr->CreateCourseEffects();
    // Ball 0 has no effect of its own and brings just the trail.
    mgr->SetBallEffect(0);
    ball->m_Info.m_vLaunchVelocity = Vector4{0, 0.5f, 1, 1};
    Shot(c.kind, c.club, c.accuracy, c.power, c.onTee, c.lie);
    // The case before left this true, and the set-up frame must run before the impact.
    round->pastImpact = false;
    SwingToImpact();
    // One frame after the impact the fired effect must still show and no second one may have gone
    // off.
    Frame(13);
    for (int slot :
         {EFSLOT_POWER_SHOT, EFSLOT_NORMAL_SHOT, EFSLOT_FAIRWAY, EFSLOT_ROUGH, EFSLOT_BUNKER, EFSLOT_SNOW}) {
      EXPECT_EQ(Fired(slot), slot == c.firedSlot) << "lie " << c.lie << " slot " << slot;
      EXPECT_EQ(Visible(slot), slot == c.firedSlot) << "lie " << c.lie << " slot " << slot;
    }
    EXPECT_EQ(Visible(EFSLOT_BALL_LINE), c.trail) << c.kind << " " << c.club;
    // The ground effects start at the fairway slot. Power, tee burst and the -1 for none lie below
    // it, and only the ground effects have the class of this cast.
    if (c.firedSlot >= EFSLOT_FAIRWAY) {
      EXPECT_EQ(static_cast<CEFCommonShot*>(mgr->GetSlot(c.firedSlot))->m_nClubIndex, c.club);
    }
  }
}

TEST_F(EffectManager, ThePowerShotPreparesThroughTheDownswingAndHidesAtRest) {
  mgr->CreateCourseEffects();
  Shot(1, 0, 0, 1.0f, true, 3);
  Frame(6);
  // The action is the downswing but the impact is never signalled, so the effect gets as far as
  // prepared and does not fire.
  round->action = GOLFER_ACTION_DOWNSWING;
  Frame(12);
  Frame(12);
  EXPECT_EQ(static_cast<CPowerShot*>(mgr->GetSlot(EFSLOT_POWER_SHOT))->m_sState, CPowerShot::kPrepared);
  EXPECT_TRUE(Visible(EFSLOT_POWER_SHOT));
  // Step 14 hides the effect although it never went off.
  Frame(14);
  EXPECT_FALSE(Visible(EFSLOT_POWER_SHOT));
}

TEST_F(EffectManager, ASkippedReplayHidesTheTrail) {
  mgr->SetBallEffect(0);
  Shot(0, 0, 0, 0.5f, false, 3);
  SwingToImpact();
  ball->m_nState = BALL_FLIGHT;
  Frame(13);
  ASSERT_TRUE(Visible(EFSLOT_BALL_LINE));
  // Setting the flag hides nothing by itself; the next frame in the same step does.
  ball->m_bSkipped = 1;
  Frame(13);
  EXPECT_FALSE(Visible(EFSLOT_BALL_LINE));
}

TEST_F(EffectManager, WeatherShowsDrizzleOrRainNeverBoth) {
  mgr->CreateCourseEffects();
  struct Step {
    int weather;
    bool drizzle, rain;
  } steps[] = {{2, true, false},  {3, false, true},  {2, true, false},
               {0, false, false}, {1, false, false}, {3, false, true}};
  for (const Step& s : steps) {
    state->m_aHole[0].m_nWeather = s.weather;
    Frame(10);
    EXPECT_EQ(Visible(EFSLOT_DRIZZLE), s.drizzle) << s.weather;
    EXPECT_EQ(Visible(EFSLOT_RAIN), s.rain) << s.weather;
  }
  // The weather is still 3 here. Turning it off acts at once, without a frame, and later frames
  // must not bring the rain back.
  mgr->SetWeatherEnabled(false);
  EXPECT_FALSE(Visible(EFSLOT_RAIN));
  Frame(10);
  EXPECT_FALSE(Visible(EFSLOT_RAIN));
  mgr->SetWeatherEnabled(true);
  Frame(10);
  EXPECT_TRUE(Visible(EFSLOT_RAIN));
}

TEST_F(EffectManager, HiddenEffectsAreNotStepped) {
  mgr->CreateCourseEffects();
  CFlyingLine* lines = mgr->GetFlyingLine();
  lines->AddLine(Vector4{0, 0, 0, 1}, Vector4{1, 0, 0, 1}, 0xFFFFFF80u, 0xFFFFFF80u, 0.3f, 80, 20, 0.1f, 0.0f,
                 0.0f);
  // An empty pool hands out its last record first.
  const FlyingLineRecord* record = lines->GetRecord(CFlyingLine::kPoolSize - 1);
  Frame(10);
  // One frame takes the life from 80 to 79. While the effect is hidden its lives stand still, so
  // the two later frames change nothing.
  EXPECT_EQ(record->m_nLife, 79);
  lines->SetVisible(false);
  Frame(10);
  Frame(10);
  EXPECT_EQ(record->m_nLife, 79);
}

TEST_F(EffectManager, BallEventsReachTheRipplesAndTheBounceModes) {
  mgr->CreateCourseEffects();
  // The manager is handed to the ball as the receiver of its events, so that FireEvents ends up in
  // the ripples and the bounce effect.
  ball->SetSeams(nullptr, nullptr, mgr.get(), nullptr);
  const Vector4 at{1, 2, 3, 1}, v{0, -1, 0, 1}, n{0, 1, 0, 1};
  ball->AddEvent(BALLEVENT_RIPPLE, at, v, n);
  ball->AddEvent(BALLEVENT_RAIN, at, v, n);
  ball->AddEvent(BALLEVENT_FINE, at, v, n);
  ball->AddEvent(BALLEVENT_CLOUDY, at, v, n);
  // Every event gets a tick of its own, so that one FireEvents call fires exactly one of them and
  // its result can be told apart.
  int tick = 0;
  for (CLinkNode* node = ball->m_Events.GetHead(); node != nullptr; node = node->next)
    static_cast<BallEvent*>(node)->m_nTick = tick++;
  // Kinds 2-4 (rain, fine, cloudy) reach the bounce effect in modes 1 (a splash of streaks), 0 and
  // 2 (dust puffs of two shades).
  const std::uint32_t dustOfKind[5] = {0, 0, 0, 0x736B5E00u, 0x534B3E00u};
  int seen = 0;
  for (CLinkNode* node = ball->m_Events.GetHead(); node != nullptr; node = node->next, ++seen) {
    const BallEvent& e = *static_cast<const BallEvent*>(node);
    // Earlier events leave their puffs, rings and streaks alive, so the checks compare with the
    // counts just before the call.
    const int puffs = mgr->GetBoundEffect()->GetLiveCount();
    const int ripples = mgr->GetRipple()->GetLiveCount();
    const int streaks = mgr->GetFlyingLine()->GetLiveCount();
    ball->FireEvents(e.m_nTick);
    if (e.m_nKind == BALLEVENT_RIPPLE) {
      EXPECT_EQ(mgr->GetRipple()->GetLiveCount(), ripples + 1);
      EXPECT_EQ(mgr->GetBoundEffect()->GetLiveCount(), puffs);
      EXPECT_FLOAT_EQ(mgr->GetRipple()->GetLive(0)->m_vPosition.z, 3.0f);
    } else if (e.m_nKind == BALLEVENT_RAIN) {
      // The speed of 1 is high enough for the full 32 streaks, and a splash leaves the puff count
      // alone.
      EXPECT_EQ(mgr->GetFlyingLine()->GetLiveCount(), streaks + 32);
      EXPECT_EQ(mgr->GetBoundEffect()->GetLiveCount(), puffs);
    } else {
      EXPECT_EQ(mgr->GetBoundEffect()->GetLiveCount(), puffs + 1) << e.m_nKind;
      // The newest puff comes first in the live list, so index 0 is the one just made. Alpha is
      // masked off and only the shade is compared.
      EXPECT_EQ(mgr->GetBoundEffect()->GetLive(0)->m_dwColour & 0xFFFFFF00u, dustOfKind[e.m_nKind])
          << e.m_nKind;
    }
  }
  // Shows that the list held all four events and the loop checked each one.
  EXPECT_EQ(seen, 4);
  ball->ClearEvents();
}

}  // namespace

namespace {

// The fire ball (item 48) seen from behind: its fire shows while the player aims, and in flight the
// fire gives way to the fire circle turning around the ball.
TEST_F(EffectManager, TheFireBallShowsItsFireWhileAimingAndItsCircleInFlight) {
  // The textures are written before SetBallEffect makes the effects that use them.
  fixtures::WriteEffectTextures(env.Folder(), "fire", {0xFF602080u, 0xFF802080u, 0xFFA03080u, 0xFFC04080u});
  fixtures::WriteEffectTextures(env.Folder(), "fire_circle", {0xFF400080u, 0xFF800080u, 0xFFC00080u});
  fixtures::WriteBallLineTexture(env.Folder(), 0xC0D0FF80u);
  env.Camera().m_vEye = Vector4{0, 0.3f, -1.2f, 1};
  env.Camera().m_vTarget = Vector4{0, 0.1f, 0, 1};
  ball->m_vPosition = Vector4{0, 0, 0, 1};
  ball->m_nState = BALL_STOPPED;
  mgr->SetBallEffect(48);
  // Step 9 starts the ball effect; the 30 frames of step 10 then let the fire build up before it
  // is drawn.
  Frame(9);
  for (int i = 0; i < 30; ++i) Frame(10);
  EXPECT_TRUE(Visible(EFSLOT_BALL));
  EXPECT_FALSE(Visible(EFSLOT_FIRE_CIRCLE));
  env.Clear(0);
  env.DrawFrame();
  const int aiming = env.CountNot(0);
  EXPECT_GT(aiming, 100);
  float x = 0, y = 0;
  ASSERT_TRUE(env.Centroid(0xFF8020, 0x7F, &x, &y));
  EXPECT_NEAR(x, 320.0f, 60.0f);

  // The flight: the fire stops, the circle turns around the ball as it moves.
  ball->m_nState = BALL_FLIGHT;
  // A single frame after the ball's state changes is enough to swap the two effects.
  Frame(13);
  EXPECT_FALSE(Visible(EFSLOT_BALL));
  EXPECT_TRUE(Visible(EFSLOT_FIRE_CIRCLE));
  for (int i = 0; i < 20; ++i) {
    // Twenty moves of 0.01 bring the ball to x = 0.2, where all four instances of the circle must
    // have followed it.
    ball->m_vPosition.x += 0.01f;
    Frame(13);
  }
  env.Clear(0);
  env.DrawFrame();
  EXPECT_GT(env.CountNot(0), 100);
  const auto* circle = static_cast<CEffectMain*>(mgr->GetSlot(EFSLOT_FIRE_CIRCLE));
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(const_cast<CEffectMain*>(circle)->GetInstance(i)->m_vPosition.x, 0.2f, 1e-4f);
  ASSERT_TRUE(env.Centroid(0xFF8000, 0x7F, &x, &y));
  ball->m_nState = BALL_STOPPED;
}

}  // namespace
