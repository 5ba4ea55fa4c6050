// The bone names skeletons are authored with.
#include "platform/anim/humanoid_bone.h"

#include <array>

namespace platform {

namespace {
// Translates bones to names and back through one table indexed by the enum's value, so the entries
// must stay in the enum's order. The search is linear and needs an exact match: "Chest" gives 2,
// "chest" gives -1.
constexpr std::array<std::string_view, kHumanoidBoneCount> kNames{
    "Hips",          "Spine",         "Chest",         "UpperChest",    "Neck",
    "Head",          "LeftShoulder",  "LeftUpperArm",  "LeftForeArm",   "LeftHand",
    "RightShoulder", "RightUpperArm", "RightForeArm",  "RightHand",     "LeftUpperLeg",
    "LeftLowerLeg",  "LeftFoot",      "RightUpperLeg", "RightLowerLeg", "RightFoot"};
}  // namespace

std::string_view HumanoidBoneName(HumanoidBone bone) { return kNames[static_cast<size_t>(bone)]; }

int FindHumanoidBone(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace platform
