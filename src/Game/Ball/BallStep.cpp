// One physics tick of the ball: gravity, lift, side spin, wind, the contacts of the tick against
// the course (pass-through, water, bounce, roll, every stop), sink depth, drag and the visual spin.
#include <algorithm>
#include <cmath>

#include "Game/Ball/Ball.h"
#include "Game/Ball/BallMath.h"
#include "Game/Ball/BallPlayer.h"
#include "Game/GameData/MasterData.h"
#include "Lib/Collision/CollisionHits.h"
#include "Lib/Utillty/MathUtil.h"

using namespace ballmath;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kGravity = 0.0026775957f;
// A ball resting on the ground picks up one gravity step per tick, so its reflected speed stays
// under this limit and the contact counts as a roll, not a bounce.
constexpr float kBounceLimit = 0.0053551914f;   // twice the gravity step
constexpr float kWaterSkipAngle = 0.43633232f;  // 25 degrees
constexpr float kSandPlugAngle = 2.7925267f;    // 160 degrees
// The check is sub + 1 > 200, so the 201st pass through the contact loop is the one that stops the
// ball.
constexpr int kSubStepLimit = 200;

bool IsSand(int k) { return k == 11 || k == 48 || k == 49; }
bool IsWater(int k) { return k == 24 || k == 45; }
bool IsDamper(int k) { return k >= 20 && k <= 22; }

// Deepest sink each attribute allows. The default of 0 means UpdateSink never deepens the ball
// there.
float SinkLimit(int k) {
  switch (k) {
    case 7:
      return 0.2f;
    case 8:
      return 0.3f;
    case 9:
    case 11:
      return 0.4f;
    case 10:
    case 50:
      return 0.5f;
    case 48:
      return 0.43f;
    case 49:
      return 0.47f;
    default:
      return 0.0f;
  }
}

// The query record of one tick, with its own scratch arrays.
struct TickQuery : CCollisionResult {
  // The base record's pointers refer to these arrays inside the object itself, so a copied
  // TickQuery would still point at the arrays of its source.
  COctreeNode* leaves[kLeafCapacity];
  CCollisionPart* candidates[kCandidateCapacity];
  TickQuery() {
    Init();
    m_leaves = leaves;
    m_candidates = candidates;
    m_name = "default";
    CollisionHits_Clear(*this);
  }
};

}  // namespace

// Multiplier on the wind speed: the slot item picks at most one change, and ball item 43 then
// subtracts on top. With mastery 2 on both, item 21 gives 1 - 0.4 = 0.6 and ball item 43 takes it
// to 0.4. High mastery can push the sum below zero, which Step clamps to no wind.
float CBall::WindFactor() const {
  const CPlayerState* player = Ball_CurrentPlayer();
  float f = 1.0f;
  if (player != nullptr) {
    const int item = player->m_asItem[0];
    const float m = static_cast<float>(Ball_ItemMastery(item));
    if (item == 7)
      f = 1.0f + 0.1f + 0.05f * m;
    else if (item == 20)
      f = 1.0f - (0.1f + 0.05f * m);
    else if (item == 21)
      f = 1.0f - (0.2f + 0.1f * m);
    else if (item == 28)
      f = 0.9f;
  }
  if (m_nBallItem == 43) f -= 0.1f + 0.05f * static_cast<float>(Ball_ItemMastery(43));
  return f;
}

// Above a speed of 0.03 the ball climbs out by 0.02 a tick. Slower but still moving, it sinks by
// 0.02 up to the limit, so attribute 11 takes about 20 ticks to reach 0.4. A depth already over
// the limit stays until the ball speeds up.
void CBall::UpdateSink(int attribute) {
  const float limit = SinkLimit(attribute);
  const float speed = Length(m_vVelocity);
  if (speed > 0.03f) {
    m_fSinkDepth = std::max(m_fSinkDepth - 0.02f, 0.0f);
  } else if (speed > 0.0f && m_fSinkDepth < limit) {
    m_fSinkDepth = std::min(m_fSinkDepth + 0.02f, limit);
  }
}

// The forces change the velocity first, then the contact loop spends the tick along it, and drag
// and the visual angle follow from the result. The return value is true only for a real ball that
// met an attribute other than 0; a prediction returns false.
bool CBall::Step() {
  const bool real = m_bPredicting == 0;
  bool tickContact = false;
  float aw = 0.0f;
  int tickK = 47;  // attribute of the tick's last contact; 47 = none
  m_bContact = 0;

  // 1. Start position; a held ball waits for its countdown.
  m_vTickStart = m_vPosition;
  bool held = false;
  if (m_nState == BALL_HELD) {
    // With a count of 20 the ball stands still for 19 ticks, and on the 20th it takes the release
    // velocity and runs through the physics of that same tick. While held it skips all forces and
    // contacts, but the tick limit still counts.
    if (--m_nHoldCount <= 0) {
      m_vVelocity = m_vReleaseVelocity;
      m_nState = BALL_ROLLING;
    } else {
      held = true;
    }
  }

  if (!held) {
    // 2. Gravity.
    if (m_bInWater) {
      m_vVelocity.y -= kGravity * 0.2f;
      m_vVelocity.x *= 0.95f;
      m_vVelocity.z *= 0.95f;
    } else {
      m_vVelocity.y -= kGravity;
    }

    // 3. Lift across the flight path.
    if (m_nState == BALL_FLIGHT || m_nState == BALL_BOUNCED) {
      const Vector4& v = m_vVelocity;
      // This vector is square to the velocity and never points down: v = (3, 4, 0) gives (-12, 9,
      // 0), and the dot product is -36 + 36 = 0. It is zero for a purely vertical flight, which
      // has no defined lift direction, hence the test before normalising.
      const Vector4 lift = Make(-v.x * v.y, v.x * v.x + v.z * v.z, -v.z * v.y);
      if (!IsZero(lift)) {
        const Vector4 push = Scale(Scale(Scale(Normalise(lift), Length(v)), m_fSpin), 0.03f);
        m_vVelocity = Add(m_vVelocity, push);
      }
    }

    // 4. Side spin.
    if (m_nState == BALL_FLIGHT && m_fSideSpin != 0.0f) {
      // Level and square to the travel. The push does not grow with speed, and it ends with the
      // first bounce because only BALL_FLIGHT gets it.
      const Vector4 side = Make(-m_vVelocity.z, 0.0f, m_vVelocity.x);
      if (!IsZero(side))
        m_vVelocity = Add(m_vVelocity, Scale(Scale(Normalise(side), m_fSideSpin), 0.000588f));
    }

    // 5. Wind (the prediction has none).
    const HoleInfo* hole = real ? Ball_HoleInfo() : nullptr;
    if (hole != nullptr && hole->m_ucWindSpeed != 0) {
      const float f = WindFactor();
      const float w = f < 0.0f ? 0.0f : f * static_cast<float>(hole->m_ucWindSpeed);
      // Heading 0 is travel along +z and a quarter turn is travel along +x.
      const float heading = WrapAngleRad(std::atan2(-m_vVelocity.z, m_vVelocity.x) + kPi / 2.0f);
      const float delta = WrapAngleRad(-WrapAngleRad(hole->m_fWindDir) - heading);
      const float cross = std::sin(delta) * w;
      // The along part is not added here but goes into the drag of step 9. At delta 0 it is
      // negative and lowers the drag, at half a turn it raises it.
      const float along = -std::cos(delta) * w;
      float h = m_vPosition.y - (m_pCourse ? m_pCourse->GetGroundHeight(m_vPosition.x, m_vPosition.z) : 0.0f);
      h = std::min(std::max(h, 5.0f), 20.0f);
      // Wind fades with height over the ground: nothing at 5 or lower, half at 12.5, full from 20
      // up. A rolling ball therefore feels none.
      const float hf = (h - 5.0f) / 15.0f;
      Matrix4 turn;
      MatUnit(turn);
      MatRotY(turn, turn, WrapAngleRad(heading + kPi / 2.0f));
      Vector4 dir;
      MatApply(dir, turn, Make(0.0f, 0.0f, 1.0f));
      const Vector4 drift = Scale(Scale(dir, cross), hf);
      m_vVelocity = Add(m_vVelocity, Make(drift.x / 14000.0f, drift.y / 14000.0f, drift.z / 14000.0f));
      aw = along * hf;
    }

    // 6. Sub-steps through the contacts of this tick.
    TickQuery q;
    // Share of the tick still to be travelled. A contact a quarter of the way along leaves 0.75,
    // and one halfway along the rest leaves 0.375.
    float fraction = 1.0f;
    int prevK = 47;
    CCollisionPart* prevPart = nullptr;
    std::uint32_t prevTriangle = kNoTriangle;
    Vector4 push = Make(0, 0, 0);
    bool hasPush = false;
    int ring[3] = {47, 47, 47};
    int ringAt = 0;
    int plainContacts = 0;
    int zeroContacts = 0;
    int rimContacts = 0;
    bool firstRoll = true;
    CSphere sphere{&m_vSphereCentre, &m_fRadius};
    for (int sub = 0;; ++sub) {
      q.Init();
      q.m_velocity = Make(0, 0, 0);
      // The next segment starts on the surface just crossed, so that triangle is entered in the
      // query before the search. Attribute 24 qualifies only once the ball is in the water,
      // because before that it may still act as a solid surface for a skip.
      const bool passedThrough = prevK == 0 || IsDamper(prevK) || prevK == 45 || (prevK == 24 && m_bInWater);
      if (passedThrough && prevPart != nullptr && prevTriangle != kNoTriangle)
        CollisionHits_Add(q, prevPart, prevTriangle);

      Vector4 start = m_vPosition;
      Vector4 end = Add(m_vPosition, Scale(m_vVelocity, fraction));
      if (hasPush) {
        // The shift from a moving surface is used for one segment only and is not scaled by the
        // remaining fraction.
        end = Add(end, Scale(push, 1.1f));
        push = Make(0, 0, 0);
        hasPush = false;
      }
      m_vSphereCentre = start;
      CSegmentPtrs segment{&start, &end};
      if (!FindContact(q, sphere, segment)) {
        m_vPosition = end;
        break;
      }

      int k = static_cast<int>(q.m_attribute);
      ring[ringAt] = k;
      ringAt = (ringAt + 1) % 3;
      // Three contacts in a row with attribute 19 make the third a pass-through, so the ball
      // cannot hang there. The ring starts at 47, so fewer than three never match, and it keeps
      // the raw 19 so that a fourth passes too.
      if (ring[0] == 19 && ring[1] == 19 && ring[2] == 19) k = 0;
      if (real && k != 0) {
        tickContact = true;
        m_nLastAttribute = k;
      }
      tickK = k;
      prevK = k;
      prevPart = q.m_part;
      prevTriangle = q.m_triangle;
      const float t = q.m_distance;
      const Vector4 hitNormal = q.m_normal;

      // Pass-through surfaces and water.
      bool skip = false;
      if (k == 0 || IsDamper(k) || IsWater(k)) {
        if (IsWater(k)) {
          const float speed = Length(m_vVelocity);
          const float descent = std::atan2(-m_vVelocity.y, speed);
          // A skip treats the water as a plain contact: first landing, nearly level surface,
          // shallow and fast. The angle is taken against the full speed, so 0.2 down at speed 0.5
          // gives atan(0.4), about 21.8 degrees, and skips.
          skip = m_nBounceCount == 0 && hitNormal.y > 0.9f && descent < kWaterSkipAngle && speed > 0.2f;
        }
        if (!skip) {
          m_vPosition = q.m_position;
          fraction *= 1.0f - t;
          if (IsDamper(k)) {
            if (m_nBallItem != 49)
              m_vVelocity = Scale(m_vVelocity, k == 20 ? 0.85f : k == 21 ? 0.75f : 0.65f);
            m_fBounceSpin = 0.0f;
            // Counting this as a bounce also rules out a later water skip and sand plug, which
            // both need a bounce count of zero.
            ++m_nBounceCount;
          } else if (IsWater(k) && !m_bInWater) {
            if (real && hitNormal.y > 0.9f) AddEvent(BALLEVENT_RIPPLE, m_vPosition, m_vVelocity, hitNormal);
            // The cut to a fifth happens once, on entry. The tick stored below starts the 240 tick
            // limit checked at the next plain contacts under water.
            m_vVelocity = Scale(m_vVelocity, 0.2f);
            m_vWaterEntry = m_vPosition;
            m_nWaterTick = m_nTickCount;
            m_bInWater = 1;
          }
          if (sub + 1 > kSubStepLimit) {
            m_nState = BALL_STOPPED;
            m_vVelocity = Make(0, 0, 0);
            // Wherever the sub-step limit stops the ball, a last attribute of 16 is stored as 17.
            if (m_nLastAttribute == 16) m_nLastAttribute = 17;
            break;
          }
          continue;
        }
      }

      // Plain contact.
      m_bContact = 1;
      float a = MasterData::GetAttributeCoefA(k);
      float b = MasterData::GetAttributeCoefB(k);
      const float d = -m_vVelocity.y;
      if (m_nBallItem == 58 && (d > 0.05f || k == 16 || k == 17)) {
        const float m = static_cast<float>(Ball_EquippedMastery(1) + 1);
        const float g = k == 16 ? 10.0f : k == 17 ? 7.0f : 4.0f;
        // The gain grows with falling speed but is capped, unless the surface's own value is
        // already higher. With d = 0.1, attribute 16 and m = 1 the factor is 2, so 0.4 would
        // become 0.8 and is held to 0.62.
        a = std::min(a * (1.0f + d * g * m), std::max(a, 0.6f + 0.02f * m));
      }
      if (k == 27 && std::fabs(m_fPinHeight - q.m_position.y) < 0.1f) a *= 0.5f;
      if (m_bInWater) {
        if (m_bRecord && m_nTickCount - m_nWaterTick > 240) {
          m_nState = BALL_STOPPED;
          m_vVelocity = Make(0, 0, 0);
          break;
        }
        a *= 0.1f;
        // Friction is tripled and then kept between 2.5 and 10: 0.5 becomes 2.5, 1 becomes 3 and 4
        // becomes 10.
        b = std::min(std::max(3.0f * b, 2.5f), 10.0f);
      }
      m_vPosition = q.m_position;
      Vector4 n = hitNormal;
      if (k == 19) {
        // Averaging with the travel direction softens the hit. Head-on the two cancel, n becomes
        // zero and the whole velocity survives as the tangent part.
        n = Scale(Add(n, Normalise(m_vVelocity)), 0.5f);
        if (t == 0.0f) {
          m_vPosition = end;
          break;
        }
      }

      // The velocity is split into a part along the normal, reflected by a, and a tangent part.
      // For v = (0.1, -0.2, 0), n = (0, 1, 0) and a = 0.5, vr is (0, 0.1, 0), vt is (0.1, 0, 0)
      // and s is 0.1, which is a bounce.
      const Vector4 vn = Scale(n, Dot(m_vVelocity, n));
      Vector4 vt = Sub(m_vVelocity, vn);
      const Vector4 vr = Scale(vn, -a);
      const float s = Length(vr);

      if (IsSand(k) && m_nState != BALL_BOUNCED && m_nState != BALL_ROLLING && m_nBounceCount == 0) {
        // 180 degrees is straight into the surface. Steeper than 160 with enough rebound the ball
        // plugs; otherwise a flatter landing keeps more tangent speed, for example 0.2 + 0.358 *
        // 0.698 = 0.45 at 120 degrees.
        const float alpha = VecAngle(m_vVelocity, hitNormal);
        if (alpha > kSandPlugAngle && s > 0.009f) {
          m_nState = BALL_STOPPED;
          m_fSinkDepth = 0.6f;
          m_vVelocity = Make(0, 0, 0);
          tickK = 50;
          m_nLastAttribute = 50;
          break;
        }
        vt = Scale(vt, 0.2f + 0.35809863f * std::min(kSandPlugAngle - alpha, 1.6755161f));
      }
      if (!IsZero(vt)) m_vVisualAxis = Normalise(Cross(n, vt));

      if (s > kBounceLimit) {
        // Bounce.
        if (real) AddLandingEvent(k, n);
        // A bounce off water leaves state and count alone, so the ball can skip again.
        if (!IsWater(k)) {
          m_nState = BALL_BOUNCED;
          ++m_nBounceCount;
        }
        // Positive bounce spin survives only bounces on attribute 2. There 0.8 keeps half the
        // tangent speed, while a negative spin of -0.6 raises it by a tenth.
        if (k != 2 && m_fBounceSpin > 0.0f) m_fBounceSpin = 0.0f;
        if (m_fBounceSpin > 0.0f) {
          vt = Scale(vt, 1.0f - std::max(m_fBounceSpin - 0.3f, 0.0f));
        } else if (m_fBounceSpin < 0.0f) {
          vt = Scale(vt, 1.0f - m_fBounceSpin / 6.0f);
        }
        // The count was raised just above, so this is the third bounce. A spin of 1.0 gives a
        // return speed of 0.035 + 0.2 * 0.0625 = 0.0475.
        if (real && m_fBounceSpin > 0.8f && k == 2 && m_nBounceCount == 3) {
          // Hold and spin back: the ball waits, then rolls back the way it came.
          Vector4 back = Make(-m_vVelocity.x, 0.0f, -m_vVelocity.z);
          back = Scale(Normalise(back), 0.035f + (m_fBounceSpin - 0.8f) * 0.0625f);
          m_vReleaseVelocity = back;
          m_vVelocity = Make(0, 0, 0);
          m_fSinkDepth = 0.45f;
          m_nHoldCount = 20;
          m_nState = BALL_HELD;
          break;
        }
        m_fVisualAngle = -Length(vt) / m_fRadius;
      } else {
        // Roll.
        if (IsWater(k)) {
          // Reached when a skip had too little rebound. The ball enters the water here without the
          // speed cut, and the same fraction is travelled again, now passing through the surface.
          if (!m_bInWater) {
            if (real && hitNormal.y > 0.9f) AddEvent(BALLEVENT_RIPPLE, m_vPosition, m_vVelocity, hitNormal);
            m_vWaterEntry = m_vPosition;
            m_nWaterTick = m_nTickCount;
            m_bInWater = 1;
          }
          if (sub + 1 > kSubStepLimit) {
            m_nState = BALL_STOPPED;
            m_vVelocity = Make(0, 0, 0);
            if (m_nLastAttribute == 16) m_nLastAttribute = 17;
            break;
          }
          continue;
        }
        m_nState = BALL_ROLLING;
        const float u = Length(vt);
        float mu = b;
        if (IsSand(k) && u < 0.009f) mu *= 4.0f;
        const float friction = mu * s;
        // This also catches u = 0, so the division by u below is never by zero.
        if (friction >= 0.5f * u) {
          // Stuck: the tick keeps the velocity it came in with.
          if (++m_nStuckCount >= 3) {
            m_nState = BALL_STOPPED;
            m_vVelocity = Make(0, 0, 0);
          }
          break;
        }
        // Friction is taken once per tick, however many contacts the tick has. With u = 0.01 and
        // friction 0.002 the ball keeps 0.8 of its speed.
        if (firstRoll) {
          vt = Scale(vt, 1.0f - friction / u);
          firstRoll = false;
        }
        if (m_nBallItem == 65 && k == 2 && real && u < 0.003f && !m_bHomingUsed && m_pCourse != nullptr) {
          const Vector4 pin = m_pCourse->GetPinPosition();
          const Vector4& from = m_Info.m_vStart;
          auto flat = [](const Vector4& p, const Vector4& q2) {
            const float dx = q2.x - p.x, dz = q2.z - p.z;
            return std::sqrt(dx * dx + dz * dz);
          };
          const float d0 = flat(from, pin), d1 = flat(from, m_vPosition), d2 = flat(m_vPosition, pin);
          const float m = static_cast<float>(Ball_EquippedMastery(1));
          // The ball must not have gone farther from the start than the pin stands, and must lie
          // within reach of it: 2 units at mastery 2.
          if (d0 > d1 && d2 < std::max(1.0f, 1.0f + 0.5f * m)) {
            m_bHomingUsed = 1;
            const int v65 = MasterData::GetItemExpPerLevel(65);
            // An item table without a level value gives no push rather than a division by zero.
            const float per = v65 != 0 ? m / static_cast<float>(v65) : 0.0f;
            // Sets a new speed along the current roll direction, not toward the pin. With per =
            // 0.5 and d2 = 1 it is 0.5 * 0.012 * 1.5 = 0.009.
            vt = Scale(Normalise(vt), per * 0.012f * (0.5f * d2 + 1.0f));
          }
        }
        // Counts contacts, not ticks. One faster contact, or one on attribute 16, starts the count
        // of 60 again.
        if (u < 0.0029f && k != 16) {
          ++m_nSlowRollCount;
        } else {
          m_nSlowRollCount = 0;
        }
        if (m_nSlowRollCount >= 60) {
          m_nState = BALL_STOPPED;
          m_vVelocity = Make(0, 0, 0);
          break;
        }
      }

      // Combine.
      if (++plainContacts > 3) m_nStuckCount = 0;
      m_vVelocity = Add(vr, vt);
      if (!IsZero(q.m_velocity)) {
        // A moving surface adds its velocity only when it moves outward along the normal or across
        // it; one drawing away leaves the ball alone.
        if (Dot(Normalise(q.m_velocity), hitNormal) >= 0.0f) {
          m_vVelocity = Add(m_vVelocity, Scale(q.m_velocity, 1.3f));
          push = q.m_velocity;
          hasPush = true;
        }
      }
      if (IsZero(m_vVelocity) || t == 1.0f) break;
      float tt = t;
      bool forceLimit = false;
      // A contact at distance zero would use up none of the tick, so a growing share is charged:
      // 0.05 for the first, 0.1 for the second, up to 0.9. The first sub-step is exempt.
      if (t == 0.0f && sub != 0) {
        ++zeroContacts;
        if (k == 27 && ++rimContacts == 7) {
          // Resting on the rim too long: the ball drops.
          k = 16;
          if (real) m_nLastAttribute = 16;
          tickK = 16;
          forceLimit = true;
        }
        if (k == 16 || k == 17) {
          // A small lift off the surface that grows with the sub-step, 0.001 at sub-step 10, to
          // break up repeated contacts.
          const float nudge = std::min(std::max(static_cast<float>(sub) * 0.0001f, 0.0003f), 0.0015f);
          m_vVelocity = Add(m_vVelocity, Scale(hitNormal, nudge));
        }
        tt = std::min(0.05f * static_cast<float>(zeroContacts), 0.9f);
      }
      fraction *= 1.0f - tt;
      if (forceLimit || sub + 1 > kSubStepLimit) {
        m_nState = BALL_STOPPED;
        m_vVelocity = Make(0, 0, 0);
        if (m_nLastAttribute == 16) m_nLastAttribute = 17;
        break;
      }
    }

    // 7. A last contact on attribute 45 marks the shot out of bounds.
    if (tickK == 45) m_bTouched45 = 1;

    // 8. Sink depth of a rolling ball.
    if (m_nState == BALL_ROLLING && real) UpdateSink(tickK);

    // 9. Drag.
    m_vVelocity = Scale(m_vVelocity, 0.994f - aw / (10.0f * 9.0f / (1.0f - 0.994f)));
  }

  // 10. Visual spin.
  switch (m_nState) {
    case BALL_FLIGHT:
      m_fVisualAngle = -std::min(m_fSpin * (8.0f * kPi), 5.0f * kPi / 6.0f);
      break;
    case BALL_ROLLING:
      // Distance over radius is the angle of rolling without slipping. A bounced ball falls to the
      // default case and keeps the angle set at its bounce.
      m_fVisualAngle = Length(Sub(m_vPosition, m_vTickStart)) / m_fRadius;
      break;
    case BALL_HELD:
      m_fVisualAngle = 5.0f * kPi / 6.0f;
      break;
    case BALL_STOPPED:
      m_fVisualAngle = 0.0f;
      break;
    default:
      break;
  }
  if (m_nState == BALL_FLIGHT || m_nState == BALL_BOUNCED) m_fSpin *= 0.994f;

  // 11. Fall-out below the course.
  if (real && m_pCourse != nullptr && m_vPosition.y < m_pCourse->GetModelY() - 11.0f) {
    m_nState = BALL_STOPPED;
    m_vVelocity = Make(0, 0, 0);
  }

  // 12. Tick limit.
  if (++m_nTickCount >= kBallTickLimit) {
    m_nState = BALL_STOPPED;
    m_vVelocity = Make(0, 0, 0);
  }
  return tickContact;
}
