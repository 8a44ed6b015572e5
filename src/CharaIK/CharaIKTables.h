#pragma once
// The golfers' per-model constants: bone name lists (a bone number is a position in its model's list),
// the standard skeleton's pairs and chains, the stance and foot constants, the grip offsets and the
// joint limits.
#include <cstdint>

namespace charaik {

constexpr int kModelCount = 17;
constexpr int kMachineModel = 12;
constexpr int kStandardBoneCount = 63;
constexpr int kMachineBoneCount = 99;

// Bone names of a model (ids outside 0-16 read as model 0); null past the list.
const char* BoneName(int model, int bone);
int BoneCount(int model);

struct BonePair {
  std::int16_t child, parent;
};
// The standard skeleton's (child, parent) pairs, the root end last.
extern const BonePair kStandardPairs[29];
// Models whose pair list is exactly the standard one.
bool UsesStandardPairs(int model);
// Face bones a model may lack: their pairs are dropped rather than reported.
bool IsFaceBone(int bone);

// A chain of bones, each the child of the next; -1 ends it.
constexpr int kChainLength = 16;
using Chain = std::int16_t[kChainLength];
// The shoulder step's chain (list 0, first chain) of a model.
const std::int16_t* ShoulderChain(int model);
// The standard models' list of every chain.
constexpr int kStandardChainCount = 8;
extern const Chain kStandardChains[kStandardChainCount];

float SoleOffsetY(int model);
float ToeOffsetY(int model);
float FootDepthScale(int model);
float StancePull(int model);
float HandScale(int model);
// Grip offset by club kind (0 wood, 1 iron, 2 wedge, 3 putter); the putter's for other kinds.
void GripOffset(int kind, float out[3]);

struct JointLimit {
  std::int16_t bone;
  float min, max;
};
extern const JointLimit kHumanLimits[7];
extern const JointLimit kMachineLimits[3];

// The standard bone numbers the solvers name.
enum Bone : int {
  kLeftToe = 0,
  kLeftFoot = 1,
  kLeftCalf = 2,
  kLeftThigh = 3,
  kRightToe = 4,
  kRightFoot = 5,
  kRightCalf = 6,
  kRightThigh = 7,
  kClubLink = 8,
  kLeftClavicle = 13,
  kRightClavicle = 18,
  kHead = 22,
  kSpine = 25,
  kRootBone = 29,
  kSceneRoot = 30,
};

}  // namespace charaik
