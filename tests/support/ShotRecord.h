#pragma once
// Synthetic shot records for the readers of a ball's trajectory (the cameras): states laid along a
// path tick by tick with their velocities, bounce counts and the highest point, contacts, the
// result flags and the water entry, and the replay cursor set to a tick.
#include <cstdint>
#include <functional>

#include "Game/Ball/Ball.h"

namespace support {

class ShotRecord {
 public:
  explicit ShotRecord(CBall& ball) : m_ball(ball) {
    m_ball.m_Info.Init(Vector4{0, 0, 0, 1}, Vector4{0, 0, 0, 1}, 0.0f, 0, Identity());
  }

  // ticks + 1 states at path(0) ... path(ticks), the velocity the difference to the next state (per
  // tick, times 60); the highest state becomes the highest point.
  ShotRecord& Path(int ticks, const std::function<Vector4(int)>& path) {
    BallInfo& info = m_ball.m_Info;
    for (int i = 0; i <= ticks; ++i) {
      BallState* s = info.m_States.NewElement();
      const Vector4 p = path(i), next = path(i < ticks ? i + 1 : i);
      s->m_vPosition = p;
      s->m_vVelocity = Vector4{(next.x - p.x) * 60.0f, (next.y - p.y) * 60.0f, (next.z - p.z) * 60.0f, 1.0f};
      s->m_usTick = static_cast<std::uint16_t>(i);
      s->m_usBounceCount = 0;
      info.m_States.Append(s);
      if (p.y > info.m_vHighest.y) {
        info.m_vHighest = p;
        info.m_nHighestIndex = i;
      }
    }
    info.m_nTick = ticks + 1;
    info.m_vStop = path(ticks);
    info.m_bStopSet = 1;
    return *this;
  }
  // A bounce at tick: a contact there, and every state from it on counts one more bounce.
  ShotRecord& Bounce(int tick) {
    BallInfo& info = m_ball.m_Info;
    for (BallState* s = info.m_States.First(); s; s = info.m_States.Next(s)) {
      if (s->m_usTick < tick) continue;
      if (s->m_usTick == tick) {
        BallContact* c = info.m_Contacts.NewElement();
        c->m_vPosition = s->m_vPosition;
        c->m_usTick = s->m_usTick;
        info.m_Contacts.Append(c);
        ++info.m_nContactCount;
      }
      ++s->m_usBounceCount;
    }
    return *this;
  }
  ShotRecord& Flags(std::uint16_t flags, const Vector4& waterEntry = Vector4{0, 0, 0, 1}) {
    m_ball.m_Info.m_usResultFlags = flags;
    m_ball.m_Info.m_vWaterEntry = waterEntry;
    return *this;
  }
  // The replayed state of the tick, the ball standing at it.
  void Cursor(int tick) {
    BallInfo& info = m_ball.m_Info;
    for (BallState* s = info.m_States.First(); s; s = info.m_States.Next(s))
      if (s->m_usTick == tick) {
        m_ball.m_pCursor = s;
        m_ball.m_vPosition = s->m_vPosition;
      }
  }
  int Ticks() const { return m_ball.m_Info.m_States.Count() - 1; }

 private:
  static Matrix4 Identity() {
    Matrix4 m;
    MatUnit(m);
    return m;
  }
  CBall& m_ball;
};

}  // namespace support
