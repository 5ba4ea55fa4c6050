// ICameraShaker: the gameplay camera's timed shake as targets see it. The camera handler lives in
// the run folder, which builds on this one, so the punch meter finds the shaker at run time.
#pragma once

class ICameraShaker {
 public:
  virtual ~ICameraShaker() = default;

  /// Trembles the view for `duration` scaled seconds with these noise gains.
  virtual void Shake(float duration, float amplitude, float frequency) = 0;

  /// The shaker made last among the active ones of the loaded level; nullptr when it has none.
  static ICameraShaker* Find();
};
