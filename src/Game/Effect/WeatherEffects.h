#pragma once
// The weather of a hole drawn over the course as three scrolling full-screen layers of streaks:
// CEFDrizzle for light rain, CEFRain for rain. They scroll only while shown.
#include "Lib/Effect/EffectMain.h"

class CPrimitiveNode;

struct WeatherLayer {
  std::uint32_t colour;  // 0xRRGGBBAA
  float start[2];
  float span[2];
  float scroll[2];
};

class CEFWeather : public CEffectMain {
 public:
  static constexpr int kLayers = 3;

  CEFWeather(const char* path, const char* name, const WeatherLayer* layers);
  ~CEFWeather() override;
  CEFWeather(const CEFWeather&) = delete;
  CEFWeather& operator=(const CEFWeather&) = delete;

  void Draw() override;
  void Step() override;
  // These effects have no definition, so no name.
  const char* GetName() const override { return nullptr; }
  void Start() override {}
  void Stop() override {}

  TexRecord* m_pTexture = nullptr;
  CPrimitiveNode* m_apLayers[kLayers] = {};
  float m_afOffset[kLayers][2] = {};

 private:
  const WeatherLayer* m_pRows;
};

class CEFDrizzle : public CEFWeather {
 public:
  CEFDrizzle();
};

class CEFRain : public CEFWeather {
 public:
  CEFRain();
};
