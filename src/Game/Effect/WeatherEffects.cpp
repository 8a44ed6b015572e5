// The drizzle and rain layers: their looks, scrolling and drawing.
#include "Game/Effect/WeatherEffects.h"

#include "Game/Effect/EffectDrawState.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/PrimitiveNode.h"
#include "Lib/Sprite/Texture.h"

namespace {

// Covers the screen with three textured sprites whose texture coordinates move. The constructor
// builds the sprites from a table of layers, Step moves each layer's offset and Draw turns offset
// and span into the two corner coordinates. Drizzle and rain share all of this and differ in
// texture and table.
constexpr std::uint32_t kKindSprite = 6;

// A larger span repeats the texture more often across the sprite, so its streaks look smaller. The
// first layer scrolls 0.0283 per step, a whole turn in about 35 steps.
const WeatherLayer kDrizzle[CEFWeather::kLayers] = {
    {0x80808014u, {0.0f, 0.0f}, {5.9f, 5.8f}, {0.0f, -0.028328612f}},
    {0x50648028u, {0.6689f, 0.0f}, {4.5f, 4.45f}, {0.00012616969f, -0.04524887f}},
    {0x80646432u, {0.23689f, 0.0f}, {3.8f, 3.0f}, {0.00019192384f, -0.06849315f}},
};
const WeatherLayer kRain[CEFWeather::kLayers] = {
    {0x80808028u, {0.0f, 0.0f}, {5.9f, 5.8f}, {0.0f, -0.02915452f}},
    {0x50648032u, {0.6689f, 0.0f}, {4.5f, 4.45f}, {0.00012616969f, -0.055248618f}},
    {0x80646446u, {0.23689f, 0.0f}, {3.8f, 3.0f}, {0.00019192384f, -0.08620689f}},
};

}  // namespace

// The table is kept by pointer and read in each Step and Draw, so it must outlive the effect.
CEFWeather::CEFWeather(const char* path, const char* name, const WeatherLayer* layers) : m_pRows(layers) {
  m_pTexture = Texture_Load(path, name);
  for (int i = 0; i < kLayers; ++i) {
    CPrimitiveNode* layer = GAME_NEW CPrimitiveNode;
    layer->Setup(1, kKindSprite);
    // Opposite corners of a 640 by 480 rectangle centred on the origin.
    const float corners[2][3] = {{-320.0f, -240.0f, 0.0f}, {320.0f, 240.0f, 0.0f}};
    layer->SetXYZ(0, corners[0]);
    layer->SetXYZ(1, corners[1]);
    layer->SetColorAll(layers[i].colour);
    if (m_pTexture) layer->SetTexture(m_pTexture);
    m_afOffset[i][0] = layers[i].start[0];
    m_afOffset[i][1] = layers[i].start[1];
    m_apLayers[i] = layer;
  }
}

CEFWeather::~CEFWeather() {
  for (CPrimitiveNode* layer : m_apLayers) delete layer;
  if (m_pTexture) Texture_Release(m_pTexture);
}

void CEFWeather::Step() {
  if (!IsVisible()) return;
  for (int i = 0; i < kLayers; ++i) {
    float* offset = m_afOffset[i];
    // The wraps below cover just the directions the tables use, v downwards and u upwards; a layer
    // scrolling the other way would need its own wrap. An offset of -1.02 becomes -0.02, which
    // shows the same picture.
    offset[0] += m_pRows[i].scroll[0];
    offset[1] += m_pRows[i].scroll[1];
    // The texture repeats, so whole turns are dropped to keep the offsets small.
    if (offset[1] < -1.0f) offset[1] += 1.0f;
    if (offset[0] > 1.0f) offset[0] -= 1.0f;
  }
}

void CEFWeather::Draw() {
  if (!IsVisible()) return;
  EffectDrawState state(EFFECT_ZTEST_ALWAYS, GS_BLEND_ALPHA, false, true);
  for (int i = 0; i < kLayers; ++i) {
    const float* offset = m_afOffset[i];
    const float first[2] = {offset[0], offset[1]};
    // The span is constant, so the streaks keep their size and just move: after 10 steps the first
    // drizzle layer runs from v -0.283 to 5.517.
    const float second[2] = {offset[0] + m_pRows[i].span[0], offset[1] + m_pRows[i].span[1]};
    m_apLayers[i]->SetUV(0, first);
    m_apLayers[i]->SetUV(1, second);
    m_apLayers[i]->Draw();
  }
}

CEFDrizzle::CEFDrizzle() : CEFWeather("effect/drizzleEx.tm2", "drizzleEx", kDrizzle) {}
CEFRain::CEFRain() : CEFWeather("effect/rainEx.tm2", "rainEx", kRain) {}
