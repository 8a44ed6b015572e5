#pragma once
// Stand-ins for the effects that draw themselves until their own library lands: the shot bursts, the
// ground shot effects, the water ripples, the tree hits, the bounce dust, drizzle, rain and the
// master ball. Each is a scriptless scripted effect that draws nothing and only remembers what the
// manager asked of it; the names and calls are those the real classes answer.
#include <cstdint>

#include "Lib/Effect/EffectMain.h"

// What a stand-in was last asked.
struct StandInCalls {
  std::int32_t m_nFired = 0;
  std::int32_t m_nPrepared = 0;
  std::int32_t m_nAdded = 0;
  std::int32_t m_nLastMode = -1;
  Vector4 m_vLastPosition{0, 0, 0, 1};
  Vector4 m_vLastVector{0, 0, 0, 1};
};

class CStandInEffect : public CEffectMain {
 public:
  void Draw() override {}
  void Step() override {}
  void Start() override {}
  void Stop() override {}
  StandInCalls m_Calls;
};

class CNormalShot : public CStandInEffect {
 public:
  const char* GetName() const override { return "CNormalShot"; }
  void Fire() { ++m_Calls.m_nFired; }
};

class CPowerShot : public CStandInEffect {
 public:
  const char* GetName() const override { return "CPowerShot"; }
  void Prepare() { ++m_Calls.m_nPrepared; }
  void Fire() { ++m_Calls.m_nFired; }
};

class CEFCommonShot : public CStandInEffect {
 public:
  const char* GetName() const override { return "CEFCommonShot"; }
  virtual void Fire(const Vector4& position, const Vector4& direction) {
    ++m_Calls.m_nFired;
    m_Calls.m_vLastPosition = position;
    m_Calls.m_vLastVector = direction;
  }
  std::int32_t m_nClubIndex = 0;
};

class CEFFairwayshot : public CEFCommonShot {
 public:
  const char* GetName() const override { return "CEFFairwayshot"; }
};
class CEFRoughshot : public CEFCommonShot {
 public:
  const char* GetName() const override { return "CEFRoughshot"; }
};
class CEFBankershot : public CEFCommonShot {
 public:
  const char* GetName() const override { return "CEFBankershot"; }
};
class CEFSnowshot : public CEFCommonShot {
 public:
  const char* GetName() const override { return "CEFSnowshot"; }
};

class CRipple : public CStandInEffect {
 public:
  const char* GetName() const override { return "CRipple"; }
  void AddRipple(const Vector4& position, const Vector4& vector) {
    ++m_Calls.m_nAdded;
    m_Calls.m_vLastPosition = position;
    m_Calls.m_vLastVector = vector;
  }
};

class CBoundEffect : public CStandInEffect {
 public:
  const char* GetName() const override { return "CBoundEffect"; }
  void Add(const Vector4& position, const Vector4& velocity, const Vector4& third, int mode) {
    (void)third;
    ++m_Calls.m_nAdded;
    m_Calls.m_nLastMode = mode;
    m_Calls.m_vLastPosition = position;
    m_Calls.m_vLastVector = velocity;
  }
};

class CEFTree : public CStandInEffect {
 public:
  const char* GetName() const override { return "CEFTree"; }
  void AddHit(const Vector4& position, int attribute) {
    ++m_Calls.m_nAdded;
    m_Calls.m_nLastMode = attribute;
    m_Calls.m_vLastPosition = position;
  }
};

class CEFDrizzle : public CStandInEffect {
 public:
  const char* GetName() const override { return "CEFDrizzle"; }
};
class CEFRain : public CStandInEffect {
 public:
  const char* GetName() const override { return "CEFRain"; }
};
class CEFMasterBall : public CStandInEffect {
 public:
  const char* GetName() const override { return "CEFMasterBall"; }
};
