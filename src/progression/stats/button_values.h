// The look and state of a hold button (HoldButton::ButtonValues): which image shows the state,
// the sprite of each state, and whether the button is interactable and pressed. The HoldButton
// that owns it calls Down and Up around a press and SetInteractable when the shop row's state
// changes.
#pragma once

#include "platform/core/asset_ref.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace Velka::Stats {

class ButtonValues {
 public:
  /// Pressed: the image shows pressedImage.
  void Down();
  /// Released: the image shows normalImage, or disabledImage when not interactable.
  void Up();
  /// The image takes pointer hits only while interactable; it shows disabledImage when not,
  /// else pressedImage while pressed, else normalImage.
  void SetInteractable(bool value);

  void Describe(platform::Fields& f);

  platform::Ref<platform::Image> image;
  platform::SpriteRef normalImage;
  platform::SpriteRef pressedImage;
  platform::SpriteRef disabledImage;
  bool interactable = true;
  bool isPressed = false;

 private:
  void Show(const platform::SpriteRef& sprite);
};

}  // namespace Velka::Stats
