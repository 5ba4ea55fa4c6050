// OcclusionFader: keeps the runner in sight. Every frame, after the animation, the meshes that
// stand between the main camera and the runner and cover the runner on screen (a punch meter's
// cabinet run through, a bag swinging back, a fighter walking past) are drawn see-through, and
// put back when they no longer cover it; world labels close to the camera are shrunk so they
// stay a readable size. Sits on the gameplay camera. The level's meshes and labels are listed
// once, by where they stand along the track, so a frame looks only at the stretch between the
// camera and the runner.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text_label.h"

namespace platform {
class Camera;
}

class OcclusionFader : public platform::Component {
 public:
  /// A screen rectangle in pixels, and how far its nearest and farthest points lie in front of
  /// the camera (world units).
  struct ScreenBox {
    glm::vec2 lo{0.0f}, hi{0.0f};
    float nearDepth = 0, farDepth = 0;
    bool valid = false;
    /// Overlap area as a fraction of this box's own area.
    float CoveredBy(const ScreenBox& other) const;
  };
  /// The screen box of a mesh renderer's mesh, from its bounds; of a mesh reaching behind the
  /// camera only the part in front of its near plane counts.
  static ScreenBox BoxOf(const platform::Camera& camera, const platform::MeshRenderer& mesh);
  /// The screen box of the runner's body: its character's transform and standing height.
  static ScreenBox RunnerBox(const platform::Camera& camera, const platform::Transform& runner);
  /// Whether `mesh` stands between the camera and the runner (or around the runner, a little
  /// beyond it at most) and covers it on screen.
  static bool Covers(const ScreenBox& mesh, const ScreenBox& runner);

  /// Standing height and half widths of the runner's body, world units.
  static constexpr float kRunnerHeight = 1.9f;
  static constexpr float kRunnerHalfWidth = 0.45f;
  static constexpr float kRunnerHalfDepth = 0.3f;
  /// A mesh covering at least this fraction of the runner's box counts as covering it.
  static constexpr float kCoverFraction = 0.1f;

  void Describe(platform::Fields& f) override;
  void OnFirstFrame() override;
  void OnAfterAnimation() override;
  void OnDestroy() override;

  float fadeAlpha = 0.3f;  // editor-set; colour alpha of a covering mesh
  /// editor-set; tallest a world label's glyphs may stand on screen, as a fraction of its height.
  float labelScreenFraction = 0.05f;

 private:
  struct Listed {
    float z;
    platform::Ref<platform::MeshRenderer> mesh;
    platform::Ref<platform::TextLabel> label;
    glm::vec3 labelScale{1.0f};  // the label's own local scale
  };
  struct Faded {
    platform::Ref<platform::MeshRenderer> mesh;
    std::vector<float> alphas;  // each material's own alpha
    bool covering = false;
  };

  void List();
  void Fade(platform::MeshRenderer& mesh);
  void Restore(Faded& f);
  void KeepReadable(const platform::Camera& camera, Listed& l);

  std::vector<Listed> listed_;  // by z
  std::vector<Faded> faded_;
  platform::Ref<platform::Transform> runner_;
};
