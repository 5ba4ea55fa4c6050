// The card detail panel, one per collection screen: opened by tapping a card tile or an equip
// slot, it shows a card's art, texts, stat rows and copies, and levels the card up (Enhance),
// equips or unequips it. It refuses to open while an equip choice waits; opening it again while
// open shows the new card. All it does to cards goes through the card and the collection.
#pragma once

#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "progression/cards/card.h"
#include "progression/cards/card_panel_stat.h"

namespace Velka::Cards {

class CardsHandler;

class CardPanel : public platform::Component {
 public:
  using Stat = CardPanelStat;

  /// Real time between the "hide" trigger and the frame going.
  static constexpr float kCloseSeconds = 0.1f;

  /// The panel; tests false once its level is gone.
  static platform::Ref<CardPanel> Instance;
  /// Instance, or else the first active CardPanel of the loaded scene (then remembered);
  /// nullptr when there is none.
  static CardPanel* GetInstance();

  /// True from opening until a closing action.
  bool IsActive() const { return isActive_; }
  /// Opens on `card` (a catalogue card) of `cardsHandler`; nothing happens for no card or while
  /// an equip choice waits.
  void ShowPanel(Card* card, CardsHandler* cardsHandler);
  void UpdateUI();
  /// Levels the shown card up when it has the copies, plays the effect and stores the collection.
  void Enhance();
  /// Starts the equip choice for the shown card, then closes.
  void Equip();
  /// Takes the shown card out of its slot, then closes.
  void Unequip();
  void CloseButton();
  void Close();

  Card* GetCard() const { return _card; }

  void Describe(platform::Fields& f) override;
  void OnCreate() override;
  void OnDestroy() override;

  std::vector<Stat> stats;
  platform::Ref<platform::TextLabel> nameText;
  platform::Ref<platform::TextLabel> descriptionText;
  platform::Ref<platform::TextLabel> levelText;
  platform::Ref<platform::Image> icon;
  std::vector<platform::Ref<platform::SceneObject>> iconBGs;  // per rarity
  std::vector<platform::Ref<platform::SceneObject>> nameBGs;  // per rarity
  platform::Ref<platform::Button> equipButton;
  platform::Ref<platform::SceneObject> unequipButton;
  platform::Ref<platform::Button> enhanceButton;
  platform::Ref<platform::Animator> anim;
  platform::Ref<platform::TextLabel> upgradeCardCountText;
  platform::Ref<platform::Slider> upgradeCardSlider;
  platform::Ref<platform::SceneObject> upgradeFullHolder;
  platform::Ref<platform::SceneObject> upgradeNormalHolder;
  platform::Ref<platform::SceneObject> upgradeHolder;
  platform::Ref<platform::SceneObject> frame;
  platform::Ref<platform::ParticleEffect> upgradeFX;

 private:
  platform::Routine CloseEnum();
  void StartClosing();
  /// The collection the card belongs to: the remembered one, else the current one.
  CardsHandler* Handler() const;

  Card* _card = nullptr;
  platform::Ref<CardsHandler> _cardsHandler;
  bool isActive_ = false;
  platform::RoutineHandle panelRoutine_;  // the close under way; opening stops it
};

}  // namespace Velka::Cards
