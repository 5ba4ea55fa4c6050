// One card tile: in the collection's card list, and in the bought-card panel as a pack is
// revealed. It shows a catalogue card (art, level, rarity frame, lock, equipped mark and the copies
// toward the next level) and opens the card panel when tapped. The collection makes the tiles
// and refreshes them; a tile never stores anything itself.
#pragma once

#include <optional>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "progression/cards/card.h"

namespace Velka::Cards {

class CardsHandler;

class CardBehaviour : public platform::Component {
 public:
  /// Real time after which the tile's show animation is switched off for good.
  static constexpr float kAnimatorOffSeconds = 1.0f;

  /// Shows `card` (a catalogue card, valid while the catalogue lives) of `cardsHandler`.
  void SetCard(Card* card, CardsHandler* cardsHandler);
  void UpdateUI();
  /// The look of a tile in the bought-card panel: no lock, level, counter or equipped mark.
  void SetAsBought();
  /// Lock cover shown and copy counter hidden while `value`.
  void SetLocked(bool value);
  /// The card gains `amount` copies; the tile refreshes.
  void AddCard(int amount);
  /// Only the frame of `rarity` shown.
  void SetRareness(CardRarity rarity);
  /// Opens the card panel on this tile's card (the tile's button).
  void OnClicked();
  Card::SaveUnit GetSaveUnit() const;
  void Load(const std::optional<Card::SaveUnit>& unit);

  Card* GetCard() const { return _card; }

  void Describe(platform::Fields& f) override;
  void OnFirstFrame() override;

  platform::Ref<platform::Image> icon;
  platform::Ref<platform::TextLabel> levelText;
  std::vector<platform::Ref<platform::SceneObject>> rarenesses;  // one frame per rarity
  platform::Ref<platform::SceneObject> lockCover;
  platform::Ref<platform::SceneObject> equippedCover;
  platform::Ref<platform::SceneObject> readyToUpgrade;
  platform::Ref<platform::SceneObject> normalUpgrade;
  platform::Ref<platform::SceneObject> upgradeHodler;
  std::vector<platform::Ref<platform::SceneObject>> hideObjectsWhenItsBought;
  platform::Ref<platform::Slider> upgradeSlider;
  platform::Ref<platform::TextLabel> upgradeText;
  platform::Ref<platform::Animator> anim;

 private:
  Card* _card = nullptr;
  platform::Ref<CardsHandler> _cardsHandler;
};

}  // namespace Velka::Cards
