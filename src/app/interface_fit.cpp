/*
 * Gathers the screen rectangles of the scene's buttons and sliders, then tests each against the
 * screen's edges and each pair against one another. Faults come back as text, edge faults before
 * overlaps.
 */
#include "app/interface_fit.h"

#include <fmt/format.h>

#include <utility>

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/interface_raycaster.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace app {
namespace {

using Rect = platform::RectTransform::Rect;
constexpr float kSlack = 0.5f;  // pixels: rounding of the layout

// Appends to out, so successive calls for different control types build one list and a button is
// also compared with a slider. Controls without a rectangle transform or a screen rectangle are
// passed over.
template <typename Control>
void Collect(const platform::Scene& scene, glm::vec2 screen,
             std::vector<std::pair<std::string, Rect>>& out) {
  std::vector<Control*> found;
  scene.FindObjectsOfType(found);
  for (Control* c : found) {
    const auto* rt = c->object().template GetComponent<platform::RectTransform>();
    if (!rt) continue;
    const std::optional<Rect> r = platform::InterfaceRaycaster::ScreenRect(*rt);
    if (!r) continue;
    // A rectangle that starts at or before the top-left corner and spans the screen is left out;
    // it would otherwise overlap every other control.
    if (r->x <= kSlack && r->y <= kSlack && r->width >= screen.x - kSlack &&
        r->height >= screen.y - kSlack) {
      continue;
    }
    out.emplace_back(c->object().name(), *r);
  }
}

// One separating axis is enough. If a ends at x = 100, a b starting at 99.6 is apart (100 <=
// 100.1), while one starting at 99 must be clear of it vertically.
bool Apart(const Rect& a, const Rect& b) {
  return a.x + a.width <= b.x + kSlack || b.x + b.width <= a.x + kSlack ||
         a.y + a.height <= b.y + kSlack || b.y + b.height <= a.y + kSlack;
}

}  // namespace

std::vector<std::string> InterfaceFit::Faults(const platform::Scene& scene, glm::ivec2 screen) {
  const glm::vec2 size(screen);
  std::vector<std::pair<std::string, Rect>> controls;
  Collect<platform::Button>(scene, size, controls);
  Collect<platform::Slider>(scene, size, controls);
  std::vector<std::string> faults;
  for (const auto& [name, r] : controls) {
    if (r.x < -kSlack || r.y < -kSlack || r.x + r.width > size.x + kSlack ||
        r.y + r.height > size.y + kSlack) {
      faults.push_back(fmt::format("'{}' leaves the screen ({:.0f}, {:.0f}, {:.0f} x {:.0f})", name,
                                   r.x, r.y, r.width, r.height));
    }
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    // Starting at i + 1 names a pair once and never compares a control with itself.
    for (size_t j = i + 1; j < controls.size(); ++j) {
      if (!Apart(controls[i].second, controls[j].second)) {
        faults.push_back(fmt::format("'{}' overlaps '{}'", controls[i].first, controls[j].first));
      }
    }
  }
  return faults;
}

}  // namespace app
