// Image: an interface sprite with a colour and, for filled images, a fill amount (health bars,
// radial timers). Data only; the interface drawer reads it.
#pragma once

#include "platform/core/asset_ref.h"
#include "platform/core/fields.h"
#include "platform/ui/graphic.h"

namespace platform {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
 public:
  const SpriteRef& sprite() const { return sprite_; }
  void SetSprite(SpriteRef s) { sprite_ = std::move(s); }

  ImageType type() const { return type_; }
  void SetType(ImageType t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  /// Which edge or corner the fill starts from (0 = left / bottom, as the method reads it).
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o) { fillOrigin_ = o; }

  /// Share shown of a filled image, always within [0, 1].
  float fillAmount() const;
  /// Clamps to [0, 1]; NaN is ignored (the amount stays).
  void SetFillAmount(float amount);

  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

  void Describe(Fields& fields) override;

 private:
  SpriteRef sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
};

}  // namespace platform

PL_ENUM(platform::ImageType, {"Simple", platform::ImageType::Simple},
        {"Sliced", platform::ImageType::Sliced}, {"Tiled", platform::ImageType::Tiled},
        {"Filled", platform::ImageType::Filled})
PL_ENUM(platform::FillMethod, {"Horizontal", platform::FillMethod::Horizontal},
        {"Vertical", platform::FillMethod::Vertical}, {"Radial90", platform::FillMethod::Radial90},
        {"Radial180", platform::FillMethod::Radial180},
        {"Radial360", platform::FillMethod::Radial360})
