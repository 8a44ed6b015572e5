// A weather's lights and fogs from the hep's records.
#include <cmath>
#include <utility>

#include "Game/Course/Course.h"
#include "Game/Course/CourseRound.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Scene/LightNode.h"

namespace {

// Turns the hep's record for a weather into light and fog values and hands them to the round's
// nodes. Course_WeatherValues only computes, while Course::ApplyWeather stores the result in the
// course and then copies it to whichever nodes exist. Without a hep nothing changes; without a
// round the values and the record number are still kept.
constexpr float kByte = 1.0f / 255.0f;

// Brings each channel from the 0 to 255 range to 0 to 1, so 51 becomes 0.2.
Vector4 Colour(const HepColor& c) { return {c.r * kByte, c.g * kByte, c.b * kByte, c.a * kByte}; }

Vector4 Scaled(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }

// Fog colours pass through unscaled, unlike the light colours.
CourseFogValues Fog(const HepFog& fog) {
  return {fog.m_Color.r, fog.m_Color.g, fog.m_Color.b, fog.m_fStart, fog.m_fFar};
}

enum { AMB_GROUND = 0, AMB_LIGHT = 1, AMB_TREE = 2, AMB_SKY = 3, AMB_SHADOW = 4, AMB_DIRECTIONAL = 5 };

}  // namespace

CourseWeatherValues Course_WeatherValues(const CHep& hep, int weather) {
  CourseWeatherValues v{};
  // Records 2 (Rain) and 3 (Drizzle) answer weathers 3 (rain) and 2 (light rain).
  v.record = weather == 2 ? 3 : weather == 3 ? 2 : weather;
  // Any other weather falls back to record 0, which keeps the index inside the records: 7 and -1
  // both give 0.
  if (v.record < 0 || v.record > 3) v.record = 0;
  const HepWeatherEnv& env = hep.m_Weather[v.record];
  Vector4 direction;
  VecNormalize(direction, hep.m_Light.m_vPos);
  v.light1.position = hep.m_Light.m_vPos;
  v.light1.direction = direction;
  v.light1.colour = Colour(env.m_Ambient[AMB_LIGHT].m_Color);
  v.light1.colour2 = Colour(env.m_Ambient[AMB_DIRECTIONAL].m_Color);
  // Copied once light1 is complete, so both share position and direction; only the two colours are
  // then dimmed to 0.9, alpha included.
  v.light11 = v.light1;
  v.light11.colour = Scaled(v.light1.colour, 0.9f);
  v.light11.colour2 = Scaled(v.light1.colour2, 0.9f);
  v.light2 = Colour(env.m_Ambient[AMB_GROUND].m_Color);
  v.light3 = Colour(env.m_Ambient[AMB_SKY].m_Color);
  v.light4 = Colour(env.m_Ambient[AMB_TREE].m_Color);
  v.light9 = v.light4;
  // Differs from light4 in alpha alone.
  v.light9.w = 0.4f;
  v.fog[0] = Fog(env.m_Fog[0]);
  v.fog[1] = Fog(env.m_Fog[1]);
  return v;
}

void Course::ApplyWeather(int weather) {
  if (!m_pHep) return;
  m_Weather = Course_WeatherValues(*m_pHep, weather);
  // Set before the round is checked, because Course::Update reads it to show placed objects for
  // records 0 and 1 only.
  m_nWeatherRecord = m_Weather.record;
  ICourseRound* round = GetCourseRound();
  if (!round) return;
  const CourseWeatherValues& v = m_Weather;
  for (int i : {1, 11}) {
    CLightNode* light = round->GetLightNode(i);
    if (!light) continue;
    const CourseLightValues& values = i == 1 ? v.light1 : v.light11;
    light->m_Light[0].vector = values.position;
    light->m_Light[0].direction = values.direction;
    light->m_Light[0].direction.w = 1.0f;
    light->m_vAmbient = values.colour;
    light->m_Light[0].colour = values.colour2;
  }
  const std::pair<int, const Vector4*> single[] = {
      {2, &v.light2}, {3, &v.light3}, {4, &v.light4}, {9, &v.light9}};
  for (const auto& [i, colour] : single) {
    if (CLightNode* light = round->GetLightNode(i)) light->m_vAmbient = *colour;
  }
  // Each overhead model carries a light set of its own in the Ground colour.
  for (int i = 0; i < m_nOverheadCount; ++i) {
    // The light set is created and attached on the first call only; later weather changes just
    // recolour it.
    if (!m_pOverheadLights[i]) {
      m_pOverheadLights[i] = GAME_NEW CLightNode;
      m_pOverheadModels[i]->SetAttachA(m_pOverheadLights[i]);
    }
    m_pOverheadLights[i]->m_vAmbient = v.light2;
  }
  CLightNode::ForgetCurrent();
  for (int i = 0; i < 2; ++i) {
    CFogNode* fog = round->GetFogNode(i);
    if (!fog) continue;
    fog->m_r = m_Weather.fog[i].r;
    fog->m_g = m_Weather.fog[i].g;
    fog->m_b = m_Weather.fog[i].b;
    fog->m_fNear = m_Weather.fog[i].start;
    fog->m_fFar = m_Weather.fog[i].far;
  }
}
