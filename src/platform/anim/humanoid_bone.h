// HumanoidBone: the named bones the procedural poses move, found by object name below an Animator
// ("Hips", "LeftUpperArm"...). A skeleton may lack any of them; poses skip what is missing.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

enum class HumanoidBone : uint8_t {
  Hips,
  Spine,
  Chest,
  UpperChest,
  Neck,
  Head,
  LeftShoulder,
  LeftUpperArm,
  LeftForeArm,
  LeftHand,
  RightShoulder,
  RightUpperArm,
  RightForeArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
};
inline constexpr int kHumanoidBoneCount = 20;

/// The object name a bone is found by ("LeftUpperArm").
std::string_view HumanoidBoneName(HumanoidBone bone);
/// The bone of that name, or -1.
int FindHumanoidBone(std::string_view name);

}  // namespace platform
