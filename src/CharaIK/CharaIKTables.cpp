/*
 * Answers the solvers' questions about a model from fixed tables: what its bones are called, how
 * they hang together, which chains to compose and how far joints may turn. A bone is known
 * throughout by its place in the name list, so the numbers in the pairs, chains, renames and
 * limits all depend on that order. Functions that take a model pass it through ModelOf, directly
 * or through another lookup, before using it.
 */
#include "CharaIK/CharaIKTables.h"

#include <cstring>

namespace charaik {
namespace {

// Inserting or moving a name shifts the bones after it and breaks the other tables; place 39, for
// example, is the machine's pivot "Bone03".
const char* const kStandardNames[kStandardBoneCount] = {
    "Bip01_L_Toe0",
    "Bip01_L_Foot",
    "Bip01_L_Calf",
    "Bip01_L_Thigh",
    "Bip01_R_Toe0",
    "Bip01_R_Foot",
    "Bip01_R_Calf",
    "Bip01_R_Thigh",
    "clublink",
    "hand_L",
    "Bip01_L_Hand",
    "Bip01_L_Forearm",
    "Bip01_L_UpperArm",
    "Bip01_L_Clavicle",
    "hand_R",
    "Bip01_R_Hand",
    "Bip01_R_Forearm",
    "Bip01_R_UpperArm",
    "Bip01_R_Clavicle",
    "face",
    "eye",
    "hair",
    "Bip01_Head",
    "Bip01_Neck",
    "Bip01_Spine1",
    "Bip01_Spine",
    "Bip01_Pelvis",
    "Bip01_Footsteps",
    "Bip01",
    "footstep",
    "SceneRoot",
    "Bip01_pony1",
    "Bip01_pony2",
    "Bip01_pony3",
    "acce",
    "sunglasses_bust",
    "tabako_1",
    "Bone01",
    "Bone02",
    "Bone03",
    "Bone04",
    "Bone05",
    "Bone06",
    "n",
    "Bone07",
    "Bone08",
    "Bone09",
    "Bone10",
    "Bone11",
    "Bone12",
    "Bone13",
    "Bone14",
    "Bone15",
    "Bone16",
    "Bone17",
    "Bone18",
    "Bone19",
    "Bone20",
    "Bone21",
    "Bone22",
    "Bone23",
    "Bone24",
    "body_dummy",
};

// These places continue after the standard names: "cockpit" is bone 63, and "Layer5", at entry 21,
// is bone 84, which has its own limit in kMachineLimits.
const char* const kMachineExtra[kMachineBoneCount - kStandardBoneCount] = {
    "cockpit",    "c_Bone01",   "c_Bone02", "c_Bone03", "c_Bone04", "c_Bone05",   "c_Bone06",   "c_Bone07",
    "c_Bone08",   "c_Bone09",   "c_Bone10", "c_Bone11", "c_Bone12", "c_Bone13",   "c_Bone14",   "c_Bone15",
    "c_Bone16",   "c_Bone17",   "c_Bone18", "asi",      "sune",     "Layer5",     "momo_R",     "asi01",
    "sune01",     "Layer06",    "momo_L",   "body",     "foot_R",   "IK_Chain02", "IK_Chain01", "foot_L",
    "IK_Chain04", "IK_Chain03", "head",     "saki",
};

struct Rename {
  std::int8_t model;
  std::int8_t bone;
  const char* name;
};
// Where a model's list differs from the standard one.
const Rename kRenames[] = {
    {2, 9, "L_hand"},
    {2, 14, "R_hand"},
    {2, 20, "hair_eyes"},
    {2, 23, "Bip01_8ef1"},
    {2, 24, "Bip01_90d292c51"},
    {2, 25, "Bip01_90d292c5"},
    {2, 27, "Bip01_91ab90d5"},
    {3, 20, "hair_eyes"},
    {3, 23, "Bip01_8ef1"},
    {3, 24, "Bip01_90d292c51"},
    {3, 25, "Bip01_90d292c5"},
    {3, 27, "Bip01_91ab90d5"},
    {5, 21, "hat"},
    {6, 9, "L_hand"},
    {6, 14, "R_hand"},
    {6, 20, "eyes"},
    {6, 23, "Bip01_8ef1"},
    {6, 24, "Bip01_90d292c51"},
    {6, 25, "Bip01_90d292c5"},
    {6, 27, "Bip01_91ab90d5"},
    {7, 19, "tongue"},
    {9, 19, "n"},
    {10, 9, "Left_hand"},
    {10, 14, "Right_hand"},
    {10, 19, "Face"},
    {10, 20, "Eyes"},
    {10, 21, "Hair"},
    {11, 9, "L_hand"},
    {11, 14, "R_hand"},
    {11, 20, "eyes"},
    {11, 21, "Hair"},
    {12, 9, "hand_l"},
    {12, 14, "hand_r"},
    {12, 21, "Hair"},
};

// A model number out of range counts as model 0, so the lookups below always have an answer.
int ModelOf(int model) { return model >= 0 && model < kModelCount ? model : 0; }

}  // namespace

// Null comes back for a bone outside the model's list. Otherwise a rename goes before the standard
// name: bone 19 is "tongue" for model 7 but "face" for model 0.
const char* BoneName(int model, int bone) {
  model = ModelOf(model);
  if (bone < 0 || bone >= BoneCount(model)) return nullptr;
  if (bone >= kStandardBoneCount) return kMachineExtra[bone - kStandardBoneCount];
  for (const Rename& r : kRenames)
    if (r.model == model && r.bone == bone) return r.name;
  return kStandardNames[bone];
}

int BoneCount(int model) { return ModelOf(model) == kMachineModel ? kMachineBoneCount : kStandardBoneCount; }

// Child first, then parent. A bone's own pair stands below the pairs that use it as parent, as in
// {3, 25} before {25, 26}, because composition runs from the last entry to the first. Bone 30 is
// never a child and serves as the top.
const BonePair kStandardPairs[29] = {
    {0, 1},   {1, 2},   {2, 3},   {3, 25},  {4, 5},   {5, 6},   {6, 7},   {7, 25},  {8, 10},  {9, 10},
    {10, 11}, {11, 12}, {12, 13}, {13, 23}, {14, 15}, {15, 16}, {16, 17}, {17, 18}, {18, 23}, {19, 22},
    {20, 22}, {21, 22}, {22, 23}, {23, 24}, {24, 25}, {25, 26}, {26, 28}, {28, 29}, {29, 30},
};

// These models take the table as it is, so for them even a missing face bone makes the binding
// fail.
bool UsesStandardPairs(int model) {
  model = ModelOf(model);
  return model == 0 || model == 4 || model == 6 || model == 9;
}

// Models outside the standard set may lack these three bones; their pairs and chains are then left
// out instead of failing the binding.
bool IsFaceBone(int bone) { return bone >= 19 && bone <= 21; }

namespace {
// BodyTurn composes this chain alone after each turn, so it must hold both the pivot and the club
// link, or the grip would not move with the turn. The machine's chain has its pivot, 39, at the
// fourth place.
const Chain kHumanShoulder = {8, 10, 11, 12, 13, 23, 24, 25, 26, 28, 29, -1, -1, -1, -1, -1};
const Chain kMachineShoulder = {8, 41, 40, 39, 38, 62, 29, -1, -1, -1, -1, -1, -1, -1, -1, -1};
}  // namespace

const std::int16_t* ShoulderChain(int model) {
  return ModelOf(model) == kMachineModel ? kMachineShoulder : kHumanShoulder;
}

// The first chain must stay first: it places the spine and neck from which the later ones start.
// The chain {20, 22}, for instance, needs bone 23 already composed.
const Chain kStandardChains[kStandardChainCount] = {
    {8, 10, 11, 12, 13, 23, 24, 25, 26, 28, 29, -1, -1, -1, -1, -1},
    {19, 22, 23, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {20, 22, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {21, 22, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {14, 15, 16, 17, 18, 23, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 2, 3, 25, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 5, 6, 7, 25, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

// The leg step subtracts the sole offset from the ground point, so a more negative value holds the
// foot higher: -0.12 aims 0.12 above the ground, -0.07 only 0.07.
float SoleOffsetY(int model) {
  switch (ModelOf(model)) {
    case 6:
      return -0.12f;
    case 7:
      return -0.07f;
    case 8:
      return -0.1f;
    case 12:
      return 0.0f;
    default:
      return -0.08f;
  }
}

float ToeOffsetY(int model) {
  switch (ModelOf(model)) {
    case 6:
      return -0.012f;
    case 7:
      return -0.005f;
    case 8:
      return -0.0201f;
    case 12:
      return 0.0f;
    default:
      return -0.02f;
  }
}

float FootDepthScale(int model) { return ModelOf(model) == kMachineModel ? 2.2f : -0.8f; }
float StancePull(int model) { return ModelOf(model) == kMachineModel ? 0.1f : 0.4f; }
float HandScale(int model) {
  model = ModelOf(model);
  return model == 7 || model == 13 ? 1.0f : 0.97f;
}

// The caller provides room for three floats. A kind outside 0 to 3 takes the last row, so kind 7
// gives -0.035, -0.052, 0.
void GripOffset(int kind, float out[3]) {
  static const float kOffsets[4][3] = {{-0.042f, -0.062f, -0.03f},
                                       {-0.026f, -0.052f, -0.032f},
                                       {-0.016f, -0.052f, -0.022f},
                                       {-0.035f, -0.052f, 0.0f}};
  const float* o = kOffsets[kind >= 0 && kind < 4 ? kind : 3];
  std::memcpy(out, o, 3 * sizeof(float));
}

// Radians, compared with the angle stored for the bone. Left and right share their ranges: bones 1
// and 5 may turn 50 degrees either way, 2 and 6 from -90 to 40, 3 and 7 from -12 to 60. The solver
// passes the count 7 by hand, so a new row needs that call changed too.
const JointLimit kHumanLimits[7] = {
    {1, -0.8726646f, 0.8726646f},  {5, -0.8726646f, 0.8726646f}, {2, -1.5707964f, 0.6981317f},
    {6, -1.5707964f, 0.6981317f},  {3, -0.2094395f, 1.0471976f}, {7, -0.2094395f, 1.0471976f},
    {13, -0.7853982f, 0.7853982f},
};
// These three joints are turned by the negation of their stored angle, and the limits apply to the
// stored one: -60 to 10 degrees for 84 and 88, -25 to 10 for the pivot.
const JointLimit kMachineLimits[3] = {
    {84, -1.0471976f, 0.1745329f}, {88, -1.0471976f, 0.1745329f}, {39, -0.4363323f, 0.1745329f}};

}  // namespace charaik
