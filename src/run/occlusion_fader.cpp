#include "run/occlusion_fader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "run/movement_handler.h"
#include "run/player_behaviour.h"

namespace {

// Things this far behind the camera, or past the runner, along the track are not looked at;
// the margin takes in fighters walking out and bags swinging.
constexpr float kBehindCameraUnits = 2.0f;
constexpr float kPastRunnerUnits = 10.0f;
// A mesh must begin this far in front of the runner's nearest point to stand between, and end
// within this far beyond its farthest.
constexpr float kInFrontUnits = 0.05f;
constexpr float kBeyondRunnerUnits = 3.0f;
constexpr float kHuge = 1e9f;
// Points nearer the camera than its near plane plus this are cut off.
constexpr float kNearMarginUnits = 0.01f;
// Glyph height of a world label per unit of font size, in world units.
constexpr float kLabelUnitsPerFontSize = 0.1f;

glm::vec3 HalfExtents(std::string_view mesh) {
  if (mesh == "capsule" || mesh == "cylinder" || mesh == "torso" || mesh == "limb") {
    return {0.5f, 1.0f, 0.5f};
  }
  if (mesh == "head") return {0.52f, 0.72f, 0.53f};
  if (mesh == "plane") return {5.0f, 0.0f, 5.0f};
  if (mesh == "quad") return {0.5f, 0.5f, 0.0f};
  return {0.5f, 0.5f, 0.5f};  // cube, sphere
}

OcclusionFader::ScreenBox Project(const platform::Camera& camera, const glm::mat4& toWorld,
                                  glm::vec3 center, glm::vec3 half) {
  OcclusionFader::ScreenBox box;
  box.lo = glm::vec2(kHuge);
  box.hi = glm::vec2(-kHuge);
  box.nearDepth = kHuge;
  box.farDepth = -kHuge;
  std::array<glm::vec3, 8> world{};
  std::array<float, 8> depth{};
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner =
        center + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                           (i & 4) ? half.z : -half.z);
    world[i] = glm::vec3(toWorld * glm::vec4(corner, 1.0f));
    depth[i] = camera.WorldToScreenPoint(world[i]).z;
    box.nearDepth = std::min(box.nearDepth, depth[i]);
    box.farDepth = std::max(box.farDepth, depth[i]);
  }
  const float nearPlane = camera.nearClipPlane() + kNearMarginUnits;
  auto add = [&](glm::vec3 p) {
    const glm::vec2 s(camera.WorldToScreenPoint(p));
    box.lo = glm::min(box.lo, s);
    box.hi = glm::max(box.hi, s);
  };
  for (int i = 0; i < 8; ++i) {
    if (depth[i] >= nearPlane) add(world[i]);
    // A box reaching behind the camera shows only its part in front: cut its edges at the
    // near plane.
    for (int bit : {1, 2, 4}) {
      if ((i & bit) != 0) continue;
      const int j = i | bit;
      if ((depth[i] < nearPlane) == (depth[j] < nearPlane)) continue;
      const float t = (nearPlane - depth[i]) / (depth[j] - depth[i]);
      add(world[i] + (world[j] - world[i]) * t);
    }
  }
  box.valid = box.farDepth >= nearPlane && box.lo.x <= box.hi.x;
  return box;
}

}  // namespace

float OcclusionFader::ScreenBox::CoveredBy(const ScreenBox& other) const {
  const glm::vec2 a = glm::max(lo, other.lo);
  const glm::vec2 b = glm::min(hi, other.hi);
  const glm::vec2 size = hi - lo;
  const float area = size.x * size.y;
  if (area <= 0.0f || b.x <= a.x || b.y <= a.y) return 0.0f;
  return (b.x - a.x) * (b.y - a.y) / area;
}

OcclusionFader::ScreenBox OcclusionFader::BoxOf(const platform::Camera& camera,
                                                const platform::MeshRenderer& mesh) {
  return Project(camera, mesh.transform().localToWorld(), glm::vec3(0.0f),
                 HalfExtents(mesh.mesh().name));
}

OcclusionFader::ScreenBox OcclusionFader::RunnerBox(const platform::Camera& camera,
                                                    const platform::Transform& runner) {
  const glm::vec3 at = runner.position();
  glm::mat4 toWorld(1.0f);
  toWorld[3] = glm::vec4(at, 1.0f);
  return Project(camera, toWorld, {0.0f, kRunnerHeight * 0.5f, 0.0f},
                 {kRunnerHalfWidth, kRunnerHeight * 0.5f, kRunnerHalfDepth});
}

bool OcclusionFader::Covers(const ScreenBox& mesh, const ScreenBox& runner) {
  // In front of the runner, or around it (a cabinet run through), but not the track itself,
  // which reaches far beyond.
  return mesh.valid && runner.valid && mesh.nearDepth < runner.nearDepth - kInFrontUnits &&
         mesh.farDepth < runner.farDepth + kBeyondRunnerUnits &&
         runner.CoveredBy(mesh) >= kCoverFraction;
}

void OcclusionFader::OnFirstFrame() { List(); }

void OcclusionFader::List() {
  listed_.clear();
  platform::Scene& scene = platform::Engine::Current().scene();
  const PlayerBehaviour* player = PlayerBehaviour::instance.get();
  const MovementHandler* mover = scene.FindObjectOfType<MovementHandler>();
  runner_ = mover && mover->player ? mover->player : platform::Ref<platform::Transform>();
  platform::Transform* runnerRoot = player ? &player->transform() : nullptr;
  if (runnerRoot) runnerRoot = runnerRoot->root();

  std::vector<platform::MeshRenderer*> meshes;
  scene.FindObjectsOfType(meshes, true);
  for (platform::MeshRenderer* m : meshes) {
    // The runner's own meshes never hide the runner.
    if (runnerRoot && m->transform().IsChildOf(*runnerRoot)) continue;
    Listed l;
    l.z = m->transform().position().z;
    l.mesh = m;
    listed_.push_back(l);
  }
  std::vector<platform::TextLabel*> labels;
  scene.FindObjectsOfType(labels, true);
  for (platform::TextLabel* t : labels) {
    if (t->object().GetComponentInParent<platform::Canvas>()) continue;  // an overlay label
    Listed l;
    l.z = t->transform().position().z;
    l.label = t;
    l.labelScale = t->transform().localScale();
    listed_.push_back(l);
  }
  std::sort(listed_.begin(), listed_.end(),
            [](const Listed& a, const Listed& b) { return a.z < b.z; });
}

void OcclusionFader::Fade(platform::MeshRenderer& mesh) {
  auto it = std::find_if(faded_.begin(), faded_.end(),
                         [&](const Faded& f) { return f.mesh.get() == &mesh; });
  if (it == faded_.end()) {
    Faded f;
    f.mesh = &mesh;
    for (const auto& m : mesh.materials()) f.alphas.push_back(m ? m->color.a : 1.0f);
    faded_.push_back(std::move(f));
    it = faded_.end() - 1;
  }
  it->covering = true;
  // Every frame: other code (a flash, a health tint) may have written the colour meanwhile.
  for (const auto& m : mesh.materials()) {
    if (m) m->color.a = std::min(m->color.a, fadeAlpha);
  }
}

void OcclusionFader::Restore(Faded& f) {
  platform::MeshRenderer* mesh = f.mesh.get();
  if (!mesh) return;
  const auto& materials = mesh->materials();
  for (size_t i = 0; i < materials.size() && i < f.alphas.size(); ++i) {
    if (materials[i]) materials[i]->color.a = f.alphas[i];
  }
}

void OcclusionFader::KeepReadable(const platform::Camera& camera, Listed& l) {
  platform::TextLabel* label = l.label.get();
  if (!label || !label->object().activeInHierarchy()) return;
  platform::Transform& t = label->transform();
  const float depth = camera.WorldToScreenPoint(t.position()).z;
  if (depth <= camera.nearClipPlane() || std::fabs(t.localScale().y) <= 0.0f) return;
  // The glyphs' height on screen at the label's own scale, as a fraction of the screen's.
  const float parentScale = t.lossyScale().y / t.localScale().y;
  const float tanHalf = std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
  const float glyph =
      label->fontSize() * kLabelUnitsPerFontSize * std::fabs(parentScale * l.labelScale.y);
  const float fraction = glyph / (2.0f * tanHalf * depth);
  const float shrink = fraction > labelScreenFraction ? labelScreenFraction / fraction : 1.0f;
  const glm::vec3 want = l.labelScale * shrink;
  // Set only on a change: a label at rest costs no transform update.
  if (want != t.localScale()) t.SetLocalScale(want);
}

void OcclusionFader::OnAfterAnimation() {
  platform::Camera* camera = platform::Camera::Main();
  platform::Transform* runner = runner_.get();
  for (Faded& f : faded_) f.covering = false;
  if (camera && runner) {
    const ScreenBox runnerBox = RunnerBox(*camera, *runner);
    const float from = camera->transform().position().z - kBehindCameraUnits;
    const float to = runner->position().z + kPastRunnerUnits;
    auto it = std::lower_bound(listed_.begin(), listed_.end(), from,
                               [](const Listed& l, float z) { return l.z < z; });
    for (; it != listed_.end() && it->z <= to; ++it) {
      if (it->label) {
        KeepReadable(*camera, *it);
        continue;
      }
      platform::MeshRenderer* mesh = it->mesh.get();
      if (!mesh || !mesh->enabled() || !mesh->object().activeInHierarchy()) continue;
      if (Covers(BoxOf(*camera, *mesh), runnerBox)) Fade(*mesh);
    }
  }
  // What no longer covers the runner looks as it did.
  for (size_t i = faded_.size(); i-- > 0;) {
    if (faded_[i].covering) continue;
    Restore(faded_[i]);
    faded_.erase(faded_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void OcclusionFader::OnDestroy() {
  for (Faded& f : faded_) Restore(f);
  faded_.clear();
}

void OcclusionFader::Describe(platform::Fields& f) {
  f.Field("fadeAlpha", fadeAlpha);
  f.Field("labelScreenFraction", labelScreenFraction);
}
