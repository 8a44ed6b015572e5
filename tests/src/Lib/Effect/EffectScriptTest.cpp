// The effect definitions and their scripts: the type table, the shape of every created type's
// script as its row gives it, and the random draws, durations and start delays of the keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Lib/Effect/EffectDef.h"
#include "Lib/Effect/EffectMain.h"

namespace {

// Adds up the instances of one kind over all elements of a script. An element holds several
// instances, so this is not the number of elements.
int InstanceCount(const EffectDef* def, int kind) {
  int n = 0;
  for (int e = 0; e < EffectScript_ElementCount(def->m_pScript); ++e)
    if (def->m_pScript[e].m_cKind == kind) n += def->m_pScript[e].m_cCount;
  return n;
}

// The script column only tells whether the pointer is set. Types 9, 26 and 36 have a script that
// nevertheless holds no elements, which is why the list at the end checks the element count
// separately.
TEST(EffectDefs, TheTableNamesEveryTypeWithItsTexturesAndScript) {
  struct Row {
    int id;
    const char* name;
    int textures;
    bool script;
  } rows[] = {{0, "shot", 1, false},         {1, "power_shot", 1, false},   {4, "banker_shot", 1, false},
              {8, "shot_line", 1, false},    {9, "burning_line", 4, true},  {14, "air-spin", 3, true},
              {16, "fire", 4, true},         {22, "master", 0, false},      {26, "nitro", 6, true},
              {27, "force", 1, true},        {28, "tornado", 0, true},      {33, "drizzle", 0, false},
              {35, "water_hamon", 1, false}, {36, "water_sibuki", 0, true}, {37, "tree", 1, false},
              {38, "fire_circle", 3, true}};
  for (const Row& row : rows) {
    const EffectDef* def = EffectDef_Get(row.id);
    ASSERT_NE(def, nullptr) << row.id;
    EXPECT_STREQ(def->m_pName, row.name) << row.id;
    EXPECT_EQ(def->m_nTextureCount, row.textures) << row.id;
    EXPECT_EQ(def->m_pScript != nullptr, row.script) << row.id;
  }
  // Ids outside the table, just below 0 and just past 38, give null instead of a neighbouring row.
  EXPECT_EQ(EffectDef_Get(-1), nullptr);
  EXPECT_EQ(EffectDef_Get(39), nullptr);
  // The types never created play an empty list.
  for (int id : {6, 7, 9, 10, 11, 12, 13, 26, 29, 36})
    EXPECT_EQ(EffectScript_ElementCount(EffectDef_Get(id)->m_pScript), 0) << id;
}

// The instance counts cover a type's whole script, while loops, blend, width and delay step are
// read from its first element only. The inner loops then apply the general key rules to every
// element of these types.
TEST(EffectDefs, EveryCreatedScriptHasTheShapeOfItsRow) {
  struct Row {
    int id;
    int quads, points, models;
    int loops;      // of the first element
    int blend;      // of the first element
    float width;    // of the first element
    int delayStep;  // of the first element
  } rows[] = {
      {14, 8, 0, 0, -1, 1, 0.1f, 0},   {15, 4, 0, 0, -1, 0, 0.1f, 0},   {16, 14, 0, 0, -1, 1, 0.15f, 0},
      {17, 14, 0, 0, -1, 1, 0.3f, 0},  {18, 10, 0, 0, 3, 1, 0.01f, 1},  {19, 27, 6, 0, -1, 1, 0.01f, 0},
      {20, 27, 6, 0, -1, 1, 0.01f, 0}, {21, 27, 6, 0, -1, 1, 0.01f, 0}, {23, 4, 0, 0, -1, 1, 0.1f, 0},
      {24, 3, 0, 0, -1, 1, 0.1f, 0},   {25, 3, 0, 0, -1, 0, 0.1f, 0},   {27, 3, 0, 0, -1, 1, 0.1f, 0},
      {28, 0, 0, 1, 1, 1, 0.0f, 0},    {30, 0, 0, 1, 1, 0, 0.0f, 0},    {31, 5, 0, 0, 3, 0, 0.1f, 2},
      {32, 5, 0, 0, 3, 0, 0.1f, 2},    {38, 4, 0, 0, -1, 1, 0.15f, 0}};
  for (const Row& row : rows) {
    const EffectDef* def = EffectDef_Get(row.id);
    SCOPED_TRACE(def->m_pName);
    EXPECT_EQ(InstanceCount(def, EFFECT_QUADS), row.quads);
    EXPECT_EQ(InstanceCount(def, EFFECT_POINTS), row.points);
    EXPECT_EQ(InstanceCount(def, EFFECT_MODEL), row.models);
    const EffectElement& first = def->m_pScript[0];
    EXPECT_EQ(first.m_cLoops, row.loops);
    EXPECT_EQ(first.m_ucBlend, row.blend);
    EXPECT_FLOAT_EQ(first.m_fWidth, row.width);
    EXPECT_EQ(first.m_pStart->m_ucDelayStep, row.delayStep);
    for (int e = 0; e < EffectScript_ElementCount(def->m_pScript); ++e) {
      const EffectElement& el = def->m_pScript[e];
      const int keys = EffectScript_KeyCount(el.m_pKeys);
      ASSERT_GE(keys, 2);
      EXPECT_EQ(el.m_pKeys[0].m_ucMode, KEY_SET) << "element " << e;
      EXPECT_EQ(el.m_pStart->m_ucSpreadMode, 0);
      // A definition without textures is treated as having one, so index 0 and the negative "none"
      // values pass while 1 and above fail.
      EXPECT_LT(el.m_pKeys[0].m_cFirstTexture, def->m_nTextureCount > 0 ? def->m_nTextureCount : 1);
      // A random key draws against a later hold key.
      for (int k = 0; k < keys; ++k) {
        if (el.m_pKeys[k].m_ucMode != KEY_RANDOM) continue;
        bool partner = false;
        // The search starts after the random key itself, since only a hold key further down the
        // list can supply the other end of its range.
        for (int j = k + 1; j < keys; ++j) partner = partner || el.m_pKeys[j].m_ucMode == KEY_HOLD;
        EXPECT_TRUE(partner) << "element " << e << " key " << k;
      }
      // Texture steps stay within the definition's textures.
      for (int k = 0; k < keys; ++k)
        EXPECT_LT(el.m_pKeys[k].m_cLastTexture, def->m_nTextureCount > 0 ? def->m_nTextureCount : 1);
    }
  }
  // The bolts' joints fade 128, 64, 0 along the trail; their flashes are yellow, blue and red.
  const EffectElement& bolt = EffectDef_Get(19)->m_pScript[0];
  EXPECT_EQ(bolt.m_ucSharedNode, 1);
  EXPECT_EQ(bolt.m_cCount, 3);
  // With three instances and a step of -64 from 128, the alphas come to 128, 64 and 0.
  EXPECT_EQ(bolt.m_pStart->m_vColour.w, -64.0f);
  const float flash[3][3] = {{255, 255, 0}, {0, 0, 255}, {255, 0, 0}};
  for (int t = 0; t < 3; ++t) {
    const EffectKey& k0 = EffectDef_Get(19 + t)->m_pScript[9].m_pKeys[0];
    // The key stores colour as an offset from 128, so a full channel needs 127 and an empty one
    // -128. Types 19, 20 and 21 keep their flash in element 9.
    EXPECT_EQ(128 + k0.m_vColour.x, flash[t][0]);
    EXPECT_EQ(128 + k0.m_vColour.y, flash[t][1]);
    EXPECT_EQ(128 + k0.m_vColour.z, flash[t][2]);
  }
}

TEST(EffectDefs, RandomDrawsTakeTheDividendsSignLikeC) {
  struct Case {
    float v, w;
    int draw;
    float expected;
  } cases[] = {{0.5f, 0.0f, 1234, 0.34f},
               {-0.05f, 0.05f, 17, 0.02f},
               {0.2f, 0.2f, 999, 0.2f},
               {360.0f, 0.0f, 36000 - 1, 359.99f},
               {0.0f, -0.8f, 79, -0.01f}};
  for (const Case& c : cases)
    EXPECT_NEAR(EffectRandomValue(c.v, c.w, c.draw), c.expected, 1e-4f) << c.v << " " << c.w;
  struct Duration {
    // Durations are the draw modulo (d - partner) with no lower end added, so 119 % 119 gives 0
    // frames. Equal values return d unchanged, which avoids a remainder by zero.
    int d, partner, draw, expected;
  } durations[] = {{120, 1, 118, 118}, {120, 1, 119, 0}, {1, 30, 1234, 1234 % -29},
                   {1, 30, 28, 28},    {5, 5, 777, 5},   {60, 0, 61, 1}};
  for (const Duration& c : durations) EXPECT_EQ(EffectRandomDuration(c.d, c.partner, c.draw), c.expected);
  // Remainders in C++ follow the sign of the dividend: 1234 = 42 x 29 + 16, so a negative divisor
  // still leaves 16 and a draw of zero or more cannot yield a negative duration.
  EXPECT_EQ(1234 % -29, 16);
}

TEST(EffectDefs, InstancesStartByTheirGroupsDelay) {
  EffectStartParam start{};
  start.m_ucDelayStep = 5;
  start.m_ucGroupSize = 4;
  // The delay is 1 + step x (index / group size) in whole numbers: instance 7 gives 1 + 5 x 1 = 6
  // and instance 8 gives 1 + 5 x 2 = 11.
  const int expected[] = {1, 1, 1, 1, 6, 6, 6, 6, 11};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(EffectStartDelay(start, i), expected[i]) << i;
  // A group size of 0 must not be divided by; the instance then starts with the first group.
  start.m_ucGroupSize = 0;
  EXPECT_EQ(EffectStartDelay(start, 7), 1);
}

}  // namespace
