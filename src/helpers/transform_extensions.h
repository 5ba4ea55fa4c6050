// Velka::Helpers::TransformExtensions: remove a transform's children down to a count (the bought
// card display rebuilds this way). The tween library has a class of the same name in
// AsyncOperands.
#pragma once

namespace platform {
class Transform;
}

namespace Velka::Helpers {

class TransformExtensions {
 public:
  /// While `tr` has more than `remainingChildCount` children: detach its first child (`fromTop`)
  /// or its last, then destroy that child's object now (`clearImmidiate`) or at the end of the
  /// frame. The child count drops at once either way.
  static void ClearChildren(platform::Transform& tr, int remainingChildCount = 0,
                            bool fromTop = true, bool clearImmidiate = false);
};

}  // namespace Velka::Helpers
