// Hold-button state changes and the sprite each state shows.
#include "progression/stats/button_values.h"

namespace Velka::Stats {

// Keeps the pressed and interactable flags and, after each change, picks the one sprite that
// matches both. The flags still change when no image is set, since only the drawing is skipped.
void ButtonValues::Show(const platform::SpriteRef& sprite) {
  if (platform::Image* i = image.get()) i->SetSprite(sprite);
}

void ButtonValues::Down() {
  isPressed = true;
  Show(pressedImage);
}

void ButtonValues::Up() {
  isPressed = false;
  Show(interactable ? normalImage : disabledImage);
}

void ButtonValues::SetInteractable(bool value) {
  if (platform::Image* i = image.get()) i->SetRaycastTarget(value);
  interactable = value;
  if (!value) {
    Show(disabledImage);
  } else {
    // isPressed is kept while the button is disabled, so enabling it again during a press brings
    // back the pressed sprite.
    Show(isPressed ? pressedImage : normalImage);
  }
}

void ButtonValues::Describe(platform::Fields& f) {
  f.Field("image", image);
  f.Field("normalImage", normalImage);
  f.Field("pressedImage", pressedImage);
  f.Field("disabledImage", disabledImage);
  f.Field("interactable", interactable);
  f.Field("isPressed", isPressed);
}

}  // namespace Velka::Stats
