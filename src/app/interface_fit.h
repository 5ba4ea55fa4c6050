// InterfaceFit: whether the interface on show fits the screen as it is now (after a phone turns,
// say): every active control (button or slider) of a screen canvas lies inside the screen and
// no two overlap. A control as large as the screen (a tap-anywhere surface) is left out.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace platform {
class Scene;
}

namespace app {

class InterfaceFit {
 public:
  /// One line per fault, naming the control(s); empty when everything fits.
  static std::vector<std::string> Faults(const platform::Scene& scene, glm::ivec2 screen);
};

}  // namespace app
