// FistsHandler: turns the player's year into a fist model. Picks the fist of the table for the
// year, shows its model, the year and the progress towards the next fist, and carries the fist's
// rank in the Power stat's temporary effect. Sits on the player's character; the player calls
// SetFist whenever it re-derives its stats.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/render/renderer.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

class FistsHandler : public platform::Component {
 public:
  /// One fist of the table, in ascending order of `year`.
  struct Fist {
    platform::Ref<platform::SceneObject> fist;  // the model of this rank
    int year = 0;                               // the least year that wears it
    float value = 0;                            // not read

    /// Shows or hides the model (a missing model is skipped).
    void SetActive(bool active);
    void Describe(platform::Fields& f);
  };

  /// The index of the last fist before the first whose year is above `year`; 0 when even the
  /// first is above it, or the table is empty.
  int FistIndex(int year) const;
  /// Shows the fist for `year` and moves the Power effect to its rank. `fromStart` (the
  /// player's first frame only) also sets the icons and raises no pulse.
  void SetFist(int year, bool fromStart);

  void Describe(platform::Fields& f) override;

  std::vector<platform::Ref<platform::SceneObject>> fists;  // the models again, table order
  std::vector<Fist> fistData;
  platform::Ref<platform::TextLabel> yearText;
  platform::Ref<platform::TextLabel> currentYearText;
  platform::Ref<platform::TextLabel> nextYearText;
  platform::Ref<platform::Slider> yearSlider;  // 0 at the current fist's year, 1 at the next's
  std::vector<platform::Ref<platform::SceneObject>> leftFistIcons;
  std::vector<platform::Ref<platform::SceneObject>> rightFistIcons;
  /// The other hand's glove (may be empty): it takes the colour and size of the fist model shown.
  platform::Ref<platform::Renderer> leftGlove;
  int currentYear = 0;  // the year last shown

  /// Raised when the year goes up after the first call, fist changed or not: the player
  /// subscribes its arm pulse (OnFistsUpgraded).
  std::vector<std::function<void()>> OnYearRaised;

 private:
  void ShowIcons(int index);
  void MatchGlove(int index);
  static void Show(const platform::Ref<platform::SceneObject>& o, bool on);
  static void Write(const platform::Ref<platform::TextLabel>& label, std::string text);
};
